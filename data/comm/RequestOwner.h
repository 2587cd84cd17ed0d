// Owner words of requests: handles of one process-wide table, so an answer finds the window
// that asked while it lives, and nothing once it is gone.
#pragma once

#include <cstddef>
#include <cstdint>

// Base of every window (or part of one, such as a grid) that sends requests. Each owner holds
// its own word, unique among the live owners of the whole process; the word is released when
// the owner is destroyed (or earlier, from a window's destroy handler). Answers are matched on
// the UI thread, where owners are destroyed.
class RequestOwner {
public:
    RequestOwner();
    virtual ~RequestOwner();
    RequestOwner(const RequestOwner&) = delete;
    RequestOwner& operator=(const RequestOwner&) = delete;

    // The word this owner's requests carry in their header; 0 once released.
    std::uint32_t GetOwnerWord() const { return m_ownerWord; }
    // Puts the owner word into a request; false for a buffer shorter than a header.
    bool StampRequest(std::uint8_t* request, std::size_t length) const;
    // Whether the answer's owner word is this owner (never after the word was released).
    bool IsOwnAnswer(const std::uint8_t* answer, std::size_t length) const;
    // Ends the word now: answers still on their way find nothing.
    void ReleaseOwnerWord();

private:
    std::uint32_t m_ownerWord = 0;
};

// The live owner named by an owner word, or null (0, never given, or released).
RequestOwner* FindRequestOwner(std::uint32_t word);
// The live owner that an answer's header names, or null.
RequestOwner* FindAnswerOwner(const std::uint8_t* answer, std::size_t length);
// The number of live owner words in the process.
std::size_t CountRequestOwners();
