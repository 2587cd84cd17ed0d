// A plain client of the stand-in on 127.0.0.1 for tests: framed packets out, framed answers in.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

class FramedClient {
public:
    explicit FramedClient(std::uint16_t port);
    ~FramedClient();
    FramedClient(const FramedClient&) = delete;
    FramedClient& operator=(const FramedClient&) = delete;

    bool Connected() const { return m_connected; }
    // One frame with the marker "0001"; false when it did not go out whole.
    bool Send(const std::vector<std::uint8_t>& payload);
    // The whole payloads that arrive until nothing more comes within the wait.
    std::vector<std::vector<std::uint8_t>> Receive(int waitMs);

private:
    int m_fd = -1;
    bool m_connected = false;
};

}  // namespace quoteserver
