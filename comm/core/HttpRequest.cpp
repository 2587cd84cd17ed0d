#include "comm/core/HttpRequest.h"

#include "platform/base/Time.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Trimmed(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

CHttpRequest::CHttpRequest() : m_created(std::int64_t(plat::tickCount())) {}

void CHttpRequest::Reset()
{
    m_first.clear();
    m_second.clear();
    m_rest.clear();
    m_query.clear();
    m_headers.clear();
}

bool HttpNextLine(std::string_view buffer, std::size_t& at, std::string& line)
{
    if (at >= buffer.size())
        return false;
    line.clear();
    while (at < buffer.size()) {
        const char c = buffer[at++];
        if (c == '\n')
            return true;
        if (c != '\r')
            line.push_back(c);
    }
    return true;
}

void CHttpRequest::ReadStartLine(const std::string& line)
{
    const std::size_t space = line.find(' ');
    m_first = line.substr(0, space);
    if (space == std::string::npos)
        return;
    const std::string rest = Trimmed(std::string_view(line).substr(space + 1));
    const std::size_t next = rest.find(' ');
    m_second = rest.substr(0, next);
    m_rest = next == std::string::npos ? std::string() : Trimmed(std::string_view(rest).substr(next + 1));
    if (const std::size_t q = m_second.find('?'); q != std::string::npos) {
        m_query = m_second.substr(q + 1);
        m_second.resize(q);
    }
}

void CHttpRequest::ReadHeaderLine(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    m_headers[Lower(line.substr(0, colon))] = Trimmed(std::string_view(line).substr(colon + 1));
}

void CHttpRequest::ParseHead(std::string_view head)
{
    Reset();
    std::size_t at = 0;
    std::string line;
    bool first = true;
    while (HttpNextLine(head, at, line)) {
        if (first) {
            ReadStartLine(line);
            first = false;
            continue;
        }
        if (line.empty())
            break;
        ReadHeaderLine(line);
    }
}

std::string CHttpRequest::Header(const std::string& name) const
{
    const auto it = m_headers.find(Lower(name));
    return it == m_headers.end() ? std::string() : it->second;
}

int SplitText(const std::string& text, const std::string& delimiters, std::vector<std::string>& pieces)
{
    pieces.clear();
    std::string piece;
    for (char c : text) {
        if (delimiters.find(c) != std::string::npos) {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return int(pieces.size());
}
