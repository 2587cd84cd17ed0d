// What the stand-in web servers share: reading one HTTP request (head and Content-Length body)
// from a connection.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace standin {

// The request's head (up to the blank line) and body from a reader of the connection (read(buf,
// size): the bytes read, 0 or less when the peer closed or failed); false when it ends or sends
// more than maxBytes before the head is whole.
template <typename Read>
bool ReadHttpRequestFrom(Read&& read, std::size_t maxBytes, std::string& head, std::string& body)
{
    std::string in;
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    char buf[4096];
    while (in.size() < maxBytes) {
        const long n = long(read(buf, int(sizeof buf)));
        if (n <= 0)
            return false;
        in.append(buf, std::size_t(n));
        if (headerEnd == std::string::npos) {
            headerEnd = in.find("\r\n\r\n");
            if (headerEnd == std::string::npos)
                continue;
            std::string lower = in.substr(0, headerEnd);
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const std::size_t cl = lower.find("content-length:");
            if (cl != std::string::npos)
                length = std::size_t(std::strtoul(lower.c_str() + cl + 15, nullptr, 10));
        }
        if (in.size() >= headerEnd + 4 + length)
            break;
    }
    if (headerEnd == std::string::npos)
        return false;
    head = in.substr(0, headerEnd);
    body = in.substr(headerEnd + 4, length);
    return true;
}

// The same from a socket; false also when the peer stays silent for waitMs.
inline bool ReadHttpRequest(int fd, std::size_t maxBytes, std::string& head, std::string& body,
                            int waitMs = 2000)
{
    return ReadHttpRequestFrom(
        [fd, waitMs](char* buf, int size) -> long {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, waitMs) <= 0)
                return -1;
            return long(::recv(fd, buf, std::size_t(size), 0));
        },
        maxBytes, head, body);
}

}  // namespace standin
