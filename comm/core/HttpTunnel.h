// The HTTP tunnels of a session: each packet in the URL of a GET through an HTTP proxy, or as
// the framed body of a POST; and the reader that cuts the packets out of the answers.
#pragma once

#include "comm/core/CommFrame.h"
#include "comm/core/ConnectBlock.h"
#include "comm/core/HttpRequest.h"

#include <cstdint>
#include <span>
#include <string>

// Proxy types of the tunnels.
constexpr int kProxyGetTunnel = 3;      // the packet as letter pairs behind a request number
constexpr int kProxyGetTextTunnel = 4;  // the packet as text
constexpr int kProxyPostTunnel = 6;
inline bool IsGetTunnel(int type) { return type == kProxyGetTunnel || type == kProxyGetTextTunnel; }
inline bool IsTunnel(int type) { return IsGetTunnel(type) || type == kProxyPostTunnel; }

// The gateway's path and the fixed part of a POST head.
inline constexpr const char* kTunnelPath = "/ruduz.dll?";
inline constexpr const char* kTunnelPostLoginType = "LoginType:ver=5";

// The process's next GET request number: 1 for the first, shared by every session.
std::uint32_t NextTunnelRequestNumber();
// Two characters per byte, 'A' + r then 'A' + q, with q the byte (signed) divided by 16
// toward zero and r what remains.
std::string TunnelLetterPairs(std::span<const std::uint8_t> packet);

// The GET request of a packet; the proxy's credential text is made on first use (its empty
// user name was replaced by the login name when the connection started). Request number 0
// takes the process's next one.
CommBytes BuildTunnelGet(const std::string& host, int port, std::span<const std::uint8_t> packet,
                         CommProxyRecord& proxy, std::uint32_t requestNumber = 0);
// The POST request of a packet: the head, then the frame (marker, length, packet) as body.
CommBytes BuildTunnelPost(std::span<const std::uint8_t> packet, const std::string& marker);

// Collects the bytes of HTTP answers and hands out one answer's body at a time.
class HttpAnswerReader {
public:
    enum class Step { Waiting, Answer, Dropped };

    // An answer's bytes; a chunk that begins with "HTTP" while no answer is in progress
    // starts the buffer afresh.
    void Append(std::span<const std::uint8_t> chunk);
    // The next complete answer: raw gives its whole body, otherwise the packet behind the
    // 8-byte frame head. A content length that is no number, too short for a packet (below
    // 16, raw: below 0) or at the frame bound drops the answer and what is buffered behind it.
    Step Take(bool raw, CommBytes& out);
    void Reset();
    std::size_t Buffered() const { return m_buffer.size(); }
    // The packet length announced by the current answer (content length minus 8), or -1.
    std::int64_t ContentLength() const { return m_contentLength; }
    const CHttpRequest& Head() const { return m_head; }

private:
    bool InProgress() const { return m_headEnd != 0; }
    // The head of the answer in the buffer: Waiting without its end, Dropped for a bad content
    // length, else Answer (the body may still be on its way).
    Step ParseHeader(bool raw);

    CommBytes m_buffer;
    CHttpRequest m_head;
    std::size_t m_headEnd = 0;  // just behind "\r\n\r\n", 0 while no head is parsed
    std::int64_t m_contentLength = -1;
    std::int64_t m_bodyLength = 0;
};
