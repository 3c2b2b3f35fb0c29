/*
 * Serves HTTP on the loopback address from a background thread. The constructor binds and listens,
 * records the bound port, then starts `serve`. `serve` polls a stop pipe, the listener and every
 * open connection. `readFrom` gathers a connection's bytes and hands the request head to the
 * responder once. `connections` is shared between that thread and `getReceived` under `lock`.
 * `DroppingListener` fills a listen queue that is never accepted from, so new connections cannot
 * complete.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace
{
sockaddr_in loopbackAddress (int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Port and address are stored in network byte order.
    address.sin_port = htons (static_cast<uint16_t> (port));
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    return address;
}

int boundPort (int socket)
{
    sockaddr_in address {};
    socklen_t length = sizeof (address);
    // After binding to port 0 the kernel picks the port, and getsockname reads the chosen one
    // back.
    getsockname (socket, reinterpret_cast<sockaddr*> (&address), &length);
    return ntohs (address.sin_port);
}

std::string reasonFor (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 202: return "Accepted";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        // Any status not listed gets the generic phrase "Status".
        default:  return "Status";
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer (Responder responderToUse, int portToUse)
    : responder (std::move (responderToUse))
{
    listener = socket (AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    // SO_REUSEADDR lets a fixed port be bound again while earlier connections on it are still in
    // TIME_WAIT.
    setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof (reuse));
    auto address = loopbackAddress (portToUse);

    if (bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 || listen (listener, 16) != 0)
    {
        close (listener);
        throw std::runtime_error ("cannot listen on 127.0.0.1:" + std::to_string (portToUse));
    }

    port = boundPort (listener);

    if (pipe (stopPipe) != 0)
        throw std::runtime_error ("no pipe");

    // The thread starts last, once the listener and stop pipe it polls both exist.
    thread = std::thread ([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    const char stop = 0;
    // One byte on the stop pipe wakes poll, and serve returns; joining first means no socket is
    // closed while the thread still uses it.
    [[maybe_unused]] const auto written = write (stopPipe[1], &stop, 1);
    thread.join();

    for (auto& connection : connections)
        if (connection.open)
            close (connection.socket);

    close (listener);
    close (stopPipe[0]);
    close (stopPipe[1]);
}

std::vector<std::string> LoopbackHttpServer::getReceived() const
{
    // Copies under the lock, because the serve thread appends to the strings and the vector.
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<std::string> received;

    for (auto& connection : connections)
        received.push_back (connection.received);

    return received;
}

int LoopbackHttpServer::findClosedPort()
{
    const auto probe = socket (AF_INET, SOCK_STREAM, 0);
    auto address = loopbackAddress (0);
    // Binding to port 0 gets a free port; closing the probe leaves nothing listening there.
    bind (probe, reinterpret_cast<sockaddr*> (&address), sizeof (address));
    const auto port = boundPort (probe);
    close (probe);
    return port;
}

std::string LoopbackHttpServer::answer (int status, const std::string& extraHeaders)
{
    // For example, answer (404) gives "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection:
    // close\r\n\r\n"; each extra header must end in "\r\n".
    return "HTTP/1.1 " + std::to_string (status) + " " + reasonFor (status) + "\r\n"
         + extraHeaders + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

void LoopbackHttpServer::serve()
{
    for (;;)
    {
        // The list is rebuilt each pass because connections come and close: index 0 is the stop
        // pipe, 1 the listener, and 2 onward follow watchedConnections.
        std::vector<pollfd> watched { { stopPipe[0], POLLIN, 0 }, { listener, POLLIN, 0 } };
        std::vector<size_t> watchedConnections;

        {
            // The lock is held only while copying the list, not during the poll, so getReceived is
            // never blocked by waiting.
            const std::lock_guard<std::mutex> guard (lock);

            for (size_t i = 0; i < connections.size(); ++i)
            {
                if (connections[i].open)
                {
                    watched.push_back ({ connections[i].socket, POLLIN, 0 });
                    watchedConnections.push_back (i);
                }
            }
        }

        // A timeout of -1 blocks until some descriptor is ready.
        poll (watched.data(), watched.size(), -1);

        // A stop request wins over any pending data or connections.
        if (watched[0].revents != 0)
            return;

        const std::lock_guard<std::mutex> guard (lock);

        // watched[i + 2] belongs to connections[watchedConnections[i]]; entries are never erased,
        // so these indices stay valid.
        for (size_t i = 0; i < watchedConnections.size(); ++i)
            if (watched[i + 2].revents != 0)
                readFrom (connections[watchedConnections[i]]);

        if (watched[1].revents != 0)
            connections.push_back ({ accept (listener, nullptr, nullptr), {} });
    }
}

void LoopbackHttpServer::readFrom (Connection& connection)
{
    char buffer[4096];
    const auto count = read (connection.socket, buffer, sizeof (buffer));

    // A count of 0 means the peer closed, and a negative count is an error; either way the socket
    // is closed and skipped from then on.
    if (count <= 0)
    {
        close (connection.socket);
        connection.open = false;
        return;
    }

    connection.received.append (buffer, static_cast<size_t> (count));

    // The head ends at the first blank line; the responder runs at most once per connection, and
    // later bytes are still recorded.
    if (connection.answered || connection.received.find ("\r\n\r\n") == std::string::npos)
        return;

    // With nullopt the connection stays open unanswered; after a reply, shutting down writing
    // signals the end of the answer while reading goes on.
    if (const auto reply = responder (connection.received))
    {
        [[maybe_unused]] const auto written = write (connection.socket, reply->data(), reply->size());
        shutdown (connection.socket, SHUT_WR);
    }

    connection.answered = true;
}

DroppingListener::DroppingListener()
{
    listener = socket (AF_INET, SOCK_STREAM, 0);
    auto address = loopbackAddress (0);

    // A queue of no place beyond the one connection that takes it.
    if (bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 || listen (listener, 0) != 0)
    {
        close (listener);
        throw std::runtime_error ("cannot listen on 127.0.0.1");
    }

    port = boundPort (listener);
    address = loopbackAddress (port);
    queued = socket (AF_INET, SOCK_STREAM, 0);

    // Connect completes once the kernel queues the connection; it is never accepted, so it stays
    // in the queue.
    if (connect (queued, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        throw std::runtime_error ("cannot fill the queue of 127.0.0.1:" + std::to_string (port));
}

DroppingListener::~DroppingListener()
{
    close (queued);
    close (listener);
}
