// The serials of a reader's own requests, by which it takes their answers. Other windows draw
// serials before an answer comes, so the newest serial drawn can't tell a reader's answer; the
// reader's own newer request makes the answers to its older ones stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class RequestSerials {
public:
    // The most requests kept waiting side by side: past it the oldest is given up.
    static constexpr std::size_t kKept = 8;

    // The request just sent: its answer replaces those of the reader's earlier requests.
    void Asked(std::uint8_t serial);
    // A request sent beside the ones still waiting, whose answers stay good.
    void AskedToo(std::uint8_t serial);
    // Whether an answer of the serial is one the reader waits for.
    bool Answers(std::uint8_t serial) const;
    // The same read from a packet's serial byte; false for a packet too short to carry one.
    bool Answers(const std::uint8_t* packet, std::size_t length) const;
    // Answered or given up: no answer is taken until the next request.
    void Clear() { m_serials.clear(); }
    bool Empty() const { return m_serials.empty(); }
    // Oldest first.
    const std::vector<std::uint8_t>& Serials() const { return m_serials; }

private:
    std::vector<std::uint8_t> m_serials;
};

} // namespace host
