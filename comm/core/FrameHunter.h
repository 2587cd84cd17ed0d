// Cuts a received byte stream into frames: hunts the session marker, reads the length, collects
// the payload, across any number of reads; in the second login protocol it collects 0x1DBB
// packets instead.
#pragma once

#include "comm/core/CommFrame.h"

#include <functional>
#include <span>
#include <string>

// The read buffer bounds a 0x1DBB answer; a peer that sends more is cut off.
constexpr std::size_t kSecondLoginAnswerBound = 30590;

class FrameHunter {
public:
    struct Events {
        std::function<void(std::int32_t length)> started;
        // A whole payload; false stops the rest of the chunk.
        std::function<bool(CommBytes& packet)> complete;
        // A whole 0x1DBB packet; false stops the rest of the chunk.
        std::function<bool(const CommBytes& packet)> secondAnswer;
    };
    // TooLarge: a head declared more than SetLargestPayload allows (the hunter starts afresh).
    enum class Result { Done, Stopped, Overflow, TooLarge };

    explicit FrameHunter(std::string marker = kCommDefaultMarker);

    Result Feed(std::span<const std::uint8_t> chunk, Events& events);
    // The payload of the frame just completed was refused as cut (its head promised more than
    // its sender put in before the next frame): called from `complete`, its bytes are hunted
    // again from the first marker in them, before the rest of the chunk, so the frames they hold
    // are read.
    void GiveBack(std::span<const std::uint8_t> payload);
    // Gives up the frame in progress: the bytes it took are hunted again from the first marker in
    // them. Done when no frame was in progress.
    Result GiveUp(Events& events);
    // Whether the bytes of the frame in progress hold the given frame whole (marker, length,
    // payload), as a frame the peer sent after the one it promised.
    bool Holds(const CommBytes& payload) const;
    void SetMarker(const std::string& marker) { m_marker = marker; }
    void SetSecondProtocol(bool on) { m_second = on; }
    // Heads declaring more than this (but within the frame bound) end the feed as TooLarge.
    void SetLargestPayload(std::int32_t bytes) { m_largest = bytes; }
    // The length the last TooLarge head declared.
    std::int32_t RefusedLength() const { return m_refused; }
    bool SecondProtocol() const { return m_second; }
    void Reset();

    bool InProgress() const { return m_state == State::Collecting; }
    std::int32_t Expected() const { return std::int32_t(m_expected); }
    std::int32_t Filled() const { return std::int32_t(m_packet.size()); }
    // The payload bytes received so far.
    const CommBytes& Buffer() const { return m_packet; }

private:
    enum class State { Hunting, Length, Collecting, SecondHead, SecondBody };

    // Walks the bytes from `at` until their end or until bytes were given back.
    Result Walk(std::span<const std::uint8_t> bytes, std::size_t& at, Events& events);
    Result Step(std::uint8_t byte, Events& events);
    // Takes as much of the payload as the bytes hold; `used` gets how many it took.
    Result Store(std::span<const std::uint8_t> bytes, std::size_t& used, Events& events);
    Result Replay(const std::string& bytes, Events& events);
    Result Complete(Events& events);
    Result StartFrame(Events& events);

    std::string m_marker;
    bool m_second = false;
    State m_state = State::Hunting;
    std::string m_window;  // marker bytes matched so far, or the length bytes
    // The payload grows as its bytes arrive: a length field alone reserves nothing.
    CommBytes m_packet;
    std::size_t m_expected = 0;
    std::int32_t m_largest = std::int32_t(kCommFrameLengthBound - 1);
    std::int32_t m_refused = 0;
    // Bytes to hunt before the rest of the chunk (GiveBack, GiveUp).
    CommBytes m_back;
};
