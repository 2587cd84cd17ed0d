// What the stand-in web servers share: reading one HTTP request (head and Content-Length body)
// from a connection.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace standin {

// The request's head (up to the blank line) and body; false when the peer closes, stays silent
// for waitMs or sends more than maxBytes before the head is whole.
inline bool ReadHttpRequest(int fd, std::size_t maxBytes, std::string& head, std::string& body,
                            int waitMs = 2000)
{
    std::string in;
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    char buf[4096];
    while (in.size() < maxBytes) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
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

}  // namespace standin
