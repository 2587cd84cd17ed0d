// The tab-line text field of the quote-table windows: one tab definition per CR LF line.
#pragma once

#include <array>
#include <string>
#include <vector>

class TabText {
public:
    static constexpr int kFieldSize = 14402;
    static constexpr int kMaxTextBytes = kFieldSize - 1; // the NUL always fits

    std::array<char, kFieldSize> bytes{};

    // The stored text (UTF-8) and its lines, split at CR LF; a final CR LF ends the last line.
    std::string GetText() const;
    void SplitLines(std::vector<std::string>& out) const;
    // Text that doesn't fit with its NUL is cut after the last whole line that fits.
    void SetText(const std::string& text);
    void JoinLines(const std::vector<std::string>& lines);
};
