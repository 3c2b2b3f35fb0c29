#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// A name server on 127.0.0.1:53 that takes queries and never answers, as one behind a firewall that
// drops its answers: a lookup through it lasts until the resolver gives up. Port 53 is free to take
// in the network namespace of update-check-with-silent-name-server.sh.
class SilentNameServer
{
public:
    SilentNameServer()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons (53);
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

        if (bind (server, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        {
            close (server);
            throw std::runtime_error ("cannot take 127.0.0.1:53");
        }
    }

    ~SilentNameServer() { close (server); }

    SilentNameServer (const SilentNameServer&) = delete;
    SilentNameServer& operator= (const SilentNameServer&) = delete;

    // Whether a query has come; the queries stay unread.
    bool wasAsked() const
    {
        pollfd waiting { server, POLLIN, 0 };
        return poll (&waiting, 1, 0) == 1;
    }

private:
    int server = socket (AF_INET, SOCK_DGRAM, 0);
};
