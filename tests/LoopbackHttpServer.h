#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 for the tests. Each connection's request head is handed to the
// responder, which gives the raw answer to send, or nothing to hold the connection open unanswered.
class LoopbackHttpServer
{
public:
    using Responder = std::function<std::optional<std::string> (const std::string& requestHead)>;

    // Listens on `port`, or on a free port when it is 0.
    explicit LoopbackHttpServer (Responder responder, int port = 0);
    ~LoopbackHttpServer();

    int getPort() const { return port; }
    std::string getOrigin() const { return "http://127.0.0.1:" + std::to_string (port); }

    // Everything each connection has sent so far, in the order the connections came.
    std::vector<std::string> getReceived() const;

    // A port on 127.0.0.1 where nothing listens.
    static int findClosedPort();

    // An answer with `status` and no body.
    static std::string answer (int status, const std::string& extraHeaders = {});

    // A responder that holds every connection open without a word.
    static std::optional<std::string> neverAnswer (const std::string&) { return std::nullopt; }

private:
    struct Connection
    {
        int socket;
        std::string received;
        bool answered = false;
        bool open = true;
    };

    void serve();
    void readFrom (Connection& connection);

    Responder responder;
    int listener = -1;
    int port = 0;
    int stopPipe[2] { -1, -1 };
    mutable std::mutex lock;
    std::vector<Connection> connections;
    std::thread thread;
};

// A port on 127.0.0.1 whose listener never takes another connection: its queue is full, so the
// packets that open a connection are dropped, as by a firewall, and connecting lasts until the
// client gives up.
class DroppingListener
{
public:
    DroppingListener();
    ~DroppingListener();

    DroppingListener (const DroppingListener&) = delete;
    DroppingListener& operator= (const DroppingListener&) = delete;

    std::string getOrigin() const { return "http://127.0.0.1:" + std::to_string (port); }

private:
    int listener = -1;
    int queued = -1;
    int port = 0;
};
