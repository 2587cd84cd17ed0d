#include "comm/core/HttpTunnel.h"

#include "comm/core/Base64Coding.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kNumberDigits = 8;
constexpr const char* kHeadEnd = "\r\n\r\n";
constexpr std::size_t kHeadEndSize = 4;

std::atomic<std::uint32_t> g_requestNumber{0};

void Append(CommBytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

bool StartsWithHttp(std::span<const std::uint8_t> chunk)
{
    static constexpr char kHttp[] = "http";
    if (chunk.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (std::tolower(chunk[std::size_t(i)]) != kHttp[i])
            return false;
    }
    return true;
}

// A decimal number and nothing else; -1 otherwise.
std::int64_t DecimalValue(const std::string& text)
{
    if (text.empty() || text.size() > 12)
        return -1;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::uint32_t NextTunnelRequestNumber() { return ++g_requestNumber; }

std::string TunnelLetterPairs(std::span<const std::uint8_t> packet)
{
    std::string out;
    out.reserve(packet.size() * 2);
    for (std::uint8_t byte : packet) {
        const int b = std::int8_t(byte);
        const int q = b / 16;
        const int r = b - 16 * q;
        out.push_back(char('A' + r));
        out.push_back(char('A' + q));
    }
    return out;
}

CommBytes BuildTunnelGet(const std::string& host, int port, std::span<const std::uint8_t> packet,
                         CommProxyRecord& proxy, std::uint32_t requestNumber)
{
    std::string text = "GET http://" + host + ":" + std::to_string(port) + kTunnelPath;
    if (proxy.type == kProxyGetTextTunnel) {
        const auto* p = reinterpret_cast<const char*>(packet.data());
        text.append(p, std::find(p, p + packet.size(), '\0'));
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%08d", int(requestNumber ? requestNumber : NextTunnelRequestNumber()));
        text += number;
        text += TunnelLetterPairs(packet);
    }
    text += " HTTP/1.1\r\nHost: " + proxy.address + ":" + std::to_string(proxy.port) + "\r\nProxy-Connection: Keep-Alive";
    // One line: a header value may not be broken, whatever the length of the credentials.
    if (proxy.credential.empty())
        proxy.credential = CBase64Coding::Encode(proxy.user + ":" + proxy.password, false);
    text += "\r\nProxy-Authorization: Basic " + proxy.credential + "\r\n\r\n";
    return CommBytes(text.begin(), text.end());
}

CommBytes BuildTunnelPost(std::span<const std::uint8_t> packet, const std::string& marker)
{
    CommBytes out;
    Append(out, "POST / HTTP/1.0\r\n");
    Append(out, std::string(kTunnelPostLoginType) + "\r\n");
    Append(out, "Content-Length: " + std::to_string(packet.size() + kCommFrameHeadSize) + kHeadEnd);
    const CommBytes frame = CommBuildFrame(marker, packet);
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

void HttpAnswerReader::Reset()
{
    m_buffer.clear();
    m_head.Reset();
    m_headEnd = 0;
    m_contentLength = -1;
    m_bodyLength = 0;
}

void HttpAnswerReader::Append(std::span<const std::uint8_t> chunk)
{
    if (!InProgress() && StartsWithHttp(chunk))
        m_buffer.clear();
    m_buffer.insert(m_buffer.end(), chunk.begin(), chunk.end());
}

HttpAnswerReader::Step HttpAnswerReader::ParseHeader(bool raw)
{
    const auto* text = reinterpret_cast<const char*>(m_buffer.data());
    const std::string_view view(text, m_buffer.size());
    const std::size_t end = view.find(kHeadEnd);
    if (end == std::string_view::npos)
        return Step::Waiting;
    m_head.ParseHead(view.substr(0, end + kHeadEndSize));
    m_headEnd = end + kHeadEndSize;
    const std::int64_t value = DecimalValue(m_head.Header("content-length"));
    m_bodyLength = value;
    m_contentLength = value < 0 ? -1 : value - std::int64_t(kCommFrameHeadSize);
    const std::int64_t smallest = raw ? 0 : std::int64_t(2 * kCommFrameHeadSize);
    if (value < smallest || m_contentLength >= kCommFrameLengthBound) {
        Reset();
        return Step::Dropped;
    }
    return Step::Answer;
}

HttpAnswerReader::Step HttpAnswerReader::Take(bool raw, CommBytes& out)
{
    if (!InProgress()) {
        if (const Step step = ParseHeader(raw); step != Step::Answer)
            return step;
    }
    const std::size_t have = m_buffer.size() - m_headEnd;
    if (std::int64_t(have) < m_bodyLength)
        return Step::Waiting;
    const auto body = m_buffer.begin() + std::ptrdiff_t(m_headEnd);
    const auto bodyEnd = body + std::ptrdiff_t(m_bodyLength);
    if (raw)
        out.assign(body, bodyEnd);
    else
        out.assign(body + std::ptrdiff_t(kCommFrameHeadSize), bodyEnd);
    // What follows the body starts the next answer.
    CommBytes rest(bodyEnd, m_buffer.end());
    Reset();
    m_buffer = std::move(rest);
    return Step::Answer;
}
