// What every stand-in server does alike: listen on the loopback address only, and run until
// SIGINT or SIGTERM.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace standin {

// A listening socket on 127.0.0.1 (port 0 lets the system choose), or -1; the bound port goes to
// *boundPort. The sockets it accepts send without Nagle's wait: a server writes one frame per
// send, and a small frame right behind another would otherwise wait for the client's delayed
// acknowledgement (some 40 ms on loopback).
inline int ListenOnLoopback(std::uint16_t port, std::uint16_t* boundPort, int backlog = 16)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Accepted sockets inherit it from the listening one.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        ::close(fd);
        return -1;
    }
    if (boundPort)
        *boundPort = ntohs(sa.sin_port);
    return fd;
}

// Blocks the stop signals in the calling thread and waits for one of them.
inline void WaitForStopSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    int sig = 0;
    sigwait(&set, &sig);
}

} // namespace standin
