#include "comm/core/FrameHunter.h"

#include "comm/core/SecondLogin.h"

#include <algorithm>

FrameHunter::FrameHunter(std::string marker) : m_marker(std::move(marker)) {}

void FrameHunter::Reset()
{
    m_state = State::Hunting;
    m_window.clear();
    m_packet = CommBytes();
    m_expected = 0;
    m_back = CommBytes();
}

FrameHunter::Result FrameHunter::Feed(std::span<const std::uint8_t> chunk, Events& events)
{
    std::size_t at = 0;
    for (;;) {
        Result r = Result::Done;
        if (!m_back.empty()) {
            // Taken out first: a frame inside them may give bytes back again, which then come
            // before the rest of these.
            const CommBytes back = std::move(m_back);
            m_back = CommBytes();
            std::size_t backAt = 0;
            r = Walk(back, backAt, events);
            if (!m_back.empty())
                m_back.insert(m_back.end(), back.begin() + std::ptrdiff_t(backAt), back.end());
        } else if (at < chunk.size()) {
            r = Walk(chunk, at, events);
        } else {
            return Result::Done;
        }
        if (r != Result::Done) {
            m_back = CommBytes();
            return r;
        }
    }
}

FrameHunter::Result FrameHunter::Walk(std::span<const std::uint8_t> bytes, std::size_t& at, Events& events)
{
    while (at < bytes.size() && m_back.empty()) {
        Result r = Result::Done;
        if (m_state == State::Collecting) {
            // A payload of known length is taken whole, whatever bytes it holds.
            std::size_t used = 0;
            r = Store(bytes.subspan(at), used, events);
            at += used;
        } else {
            r = Step(bytes[at++], events);
        }
        if (r != Result::Done)
            return r;
    }
    return Result::Done;
}

void FrameHunter::GiveBack(std::span<const std::uint8_t> payload)
{
    // The frame's own head is gone already; hunting starts at the next marker, or nowhere.
    const auto from = std::search(payload.begin(), payload.end(), m_marker.begin(), m_marker.end(),
                                  [](std::uint8_t a, char b) { return a == std::uint8_t(b); });
    if (from == payload.end() || m_marker.size() != kCommMarkerSize)
        return;
    CommBytes back(from, payload.end());
    back.insert(back.end(), m_back.begin(), m_back.end());
    m_back = std::move(back);
}

FrameHunter::Result FrameHunter::GiveUp(Events& events)
{
    if (m_state != State::Collecting)
        return Result::Done;
    const CommBytes taken = std::move(m_packet);
    Reset();
    GiveBack(taken);
    return Feed({}, events);
}

bool FrameHunter::Holds(const CommBytes& payload) const
{
    if (m_state != State::Collecting || m_marker.size() != kCommMarkerSize)
        return false;
    const CommBytes frame = CommBuildFrame(m_marker, payload);
    return std::search(m_packet.begin(), m_packet.end(), frame.begin(), frame.end()) != m_packet.end();
}

FrameHunter::Result FrameHunter::Replay(const std::string& bytes, Events& events)
{
    for (char c : bytes) {
        const Result r = Step(std::uint8_t(c), events);
        if (r != Result::Done)
            return r;
    }
    return Result::Done;
}

FrameHunter::Result FrameHunter::Step(std::uint8_t byte, Events& events)
{
    if (m_second && (m_state == State::Hunting || m_state == State::SecondHead)) {
        m_state = State::SecondHead;
        m_window.push_back(char(byte));
        if (m_window.size() >= 2 && CommGetU16(reinterpret_cast<const std::uint8_t*>(m_window.data())) != kSecondLoginType) {
            m_window.erase(0, 1);  // slide on by one byte
            return Result::Done;
        }
        if (m_window.size() < kSecondLoginHeadSize)
            return Result::Done;
        const std::int32_t length = CommGetI32(reinterpret_cast<const std::uint8_t*>(m_window.data()) + 2);
        if (length < 0 || std::size_t(length) > kSecondLoginAnswerBound - kSecondLoginHeadSize)
            return Result::Overflow;
        m_packet.assign(m_window.begin(), m_window.end());
        m_expected = kSecondLoginHeadSize + std::size_t(length);
        m_window.clear();
        m_state = State::SecondBody;
        if (length > 0)
            return Result::Done;
        byte = 0;  // nothing follows: complete below without storing
    }
    if (m_state == State::SecondBody) {
        if (m_packet.size() < m_expected)
            m_packet.push_back(byte);
        if (m_packet.size() < m_expected)
            return Result::Done;
        const CommBytes packet = std::move(m_packet);
        Reset();
        return events.secondAnswer && !events.secondAnswer(packet) ? Result::Stopped : Result::Done;
    }

    switch (m_state) {
    case State::Hunting:
        m_window.push_back(char(byte));
        while (!m_window.empty() && m_marker.compare(0, m_window.size(), m_window) != 0)
            m_window.erase(0, 1);
        if (m_window.size() == kCommMarkerSize) {
            m_window.clear();
            m_state = State::Length;
        }
        return Result::Done;
    case State::Length:
        m_window.push_back(char(byte));
        if (m_window.size() < 4)
            return Result::Done;
        return StartFrame(events);
    case State::Collecting: {
        std::size_t used = 0;
        return Store(std::span<const std::uint8_t>(&byte, 1), used, events);
    }
    default:
        return Result::Done;
    }
}

FrameHunter::Result FrameHunter::StartFrame(Events& events)
{
    const std::int32_t length = CommGetI32(reinterpret_cast<const std::uint8_t*>(m_window.data()));
    if (length < 0 || length >= kCommFrameLengthBound) {
        // Not a frame: hunting goes on inside the length field.
        const std::string again = std::move(m_window);
        m_window.clear();
        m_state = State::Hunting;
        return Replay(again, events);
    }
    if (length > m_largest) {
        m_refused = length;
        Reset();
        return Result::TooLarge;
    }
    m_window.clear();
    m_packet = CommBytes();
    m_expected = std::size_t(length);
    m_state = State::Collecting;
    if (events.started)
        events.started(length);
    // An empty payload is complete at once.
    return length == 0 ? Complete(events) : Result::Done;
}

FrameHunter::Result FrameHunter::Store(std::span<const std::uint8_t> bytes, std::size_t& used, Events& events)
{
    used = std::min(bytes.size(), m_expected - m_packet.size());
    const std::size_t filled = m_packet.size() + used;
    if (filled > m_packet.capacity()) {
        // Grow geometrically for the bytes that came, never past the announced length.
        m_packet.reserve(std::min(m_expected, std::max(filled, 2 * m_packet.capacity())));
    }
    m_packet.insert(m_packet.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(used));
    return m_packet.size() == m_expected ? Complete(events) : Result::Done;
}

FrameHunter::Result FrameHunter::Complete(Events& events)
{
    CommBytes packet = std::move(m_packet);
    m_packet = CommBytes();
    m_expected = 0;
    m_window.clear();
    m_state = State::Hunting;
    return events.complete && !events.complete(packet) ? Result::Stopped : Result::Done;
}
