#include "comm/core/FrameHunter.h"

#include "comm/core/SecondLogin.h"

FrameHunter::FrameHunter(std::string marker) : m_marker(std::move(marker)) {}

void FrameHunter::Reset()
{
    m_state = State::Hunting;
    m_window.clear();
    m_held.clear();
    m_packet.clear();
    m_filled = 0;
}

FrameHunter::Result FrameHunter::Feed(std::span<const std::uint8_t> chunk, Events& events)
{
    for (std::uint8_t byte : chunk) {
        const Result r = Step(byte, events);
        if (r != Result::Done)
            return r;
    }
    return Result::Done;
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
        m_packet.resize(kSecondLoginHeadSize + std::size_t(length));
        m_filled = kSecondLoginHeadSize;
        m_window.clear();
        m_state = State::SecondBody;
        if (length > 0)
            return Result::Done;
        byte = 0;  // nothing follows: complete below without storing
    }
    if (m_state == State::SecondBody) {
        if (m_filled < m_packet.size())
            m_packet[m_filled++] = byte;
        if (m_filled < m_packet.size())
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
    case State::Collecting:
        return Store(byte, events);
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
    m_window.clear();
    m_packet.assign(std::size_t(length), 0);
    m_filled = 0;
    m_state = State::Collecting;
    if (events.started)
        events.started(length);
    // An empty payload is complete at once.
    return length == 0 ? Complete(events) : Result::Done;
}

FrameHunter::Result FrameHunter::Store(std::uint8_t byte, Events& events)
{
    const std::size_t left = m_packet.size() - m_filled;
    // A marker can only begin a new frame where it fits into what is still missing.
    if (!m_held.empty() || (left >= kCommMarkerSize + m_held.size() && byte == std::uint8_t(m_marker[0]))) {
        m_held.push_back(char(byte));
        if (m_marker.compare(0, m_held.size(), m_held) == 0) {
            if (m_held.size() < kCommMarkerSize)
                return Result::Done;
            m_held.clear();
            const CommBytes partial = std::move(m_packet);
            m_packet.clear();
            m_filled = 0;
            m_state = State::Length;
            if (events.abandoned)
                events.abandoned(partial);
            return Result::Done;
        }
        // No marker after all: the first held byte is payload, the rest is looked at again.
        const std::string held = std::move(m_held);
        m_held.clear();
        m_packet[m_filled++] = std::uint8_t(held[0]);
        if (m_filled == m_packet.size()) {
            const Result r = Complete(events);
            if (r != Result::Done)
                return r;
        }
        return Replay(held.substr(1), events);
    }
    m_packet[m_filled++] = byte;
    return m_filled == m_packet.size() ? Complete(events) : Result::Done;
}

FrameHunter::Result FrameHunter::Complete(Events& events)
{
    CommBytes packet = std::move(m_packet);
    m_packet.clear();
    m_filled = 0;
    m_held.clear();
    m_window.clear();
    m_state = State::Hunting;
    return events.complete && !events.complete(packet) ? Result::Stopped : Result::Done;
}
