// The parsed head of an HTTP message: the start line's parts, the query of its second token
// and the headers by lower-case name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CHttpRequest {
public:
    CHttpRequest();
    // Reads the head up to its first empty line; the start line first, then "name: value"
    // lines (a later header of a name replaces the earlier; lines without ":" are ignored).
    void ParseHead(std::string_view head);
    void Reset();
    // An absent header gives an empty text.
    std::string Header(const std::string& name) const;
    bool Empty() const { return m_first.empty() && m_headers.empty(); }

    const std::string& First() const { return m_first; }
    const std::string& Second() const { return m_second; }
    const std::string& Rest() const { return m_rest; }
    const std::string& Query() const { return m_query; }
    std::int64_t Created() const { return m_created; }

private:
    void ReadStartLine(const std::string& line);
    void ReadHeaderLine(const std::string& line);

    std::string m_first;
    std::string m_second;
    std::string m_rest;
    std::string m_query;
    std::map<std::string, std::string> m_headers;
    std::int64_t m_created = 0;
};

// The next line of a buffer from `at`: CR characters skipped, ended by LF (not part of it);
// false at the end of the buffer.
bool HttpNextLine(std::string_view buffer, std::size_t& at, std::string& line);

// The non-empty pieces of a text between any of the delimiter characters; the count.
int SplitText(const std::string& text, const std::string& delimiters, std::vector<std::string>& pieces);
