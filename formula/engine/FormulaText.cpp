#include "formula/engine/FormulaText.h"

#include <algorithm>

#include "formula/engine/GbkText.h"

#include <strings.h>

namespace formula {

std::string AppendChar(const std::string& text, char c)
{
    std::string out = text;
    out.push_back(c);
    return out;
}

int TokenizeToArray(const std::string& text, const std::string& delimiters, std::vector<std::string>& out)
{
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of(delimiters, i);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        i = end;
    }
    return static_cast<int>(out.size());
}

std::string JoinTokens(const std::string& text, const std::string& delimiters, const char* separator)
{
    std::vector<std::string> pieces;
    TokenizeToArray(text, delimiters, pieces);
    std::string out;
    for (const std::string& p : pieces) {
        out += p;
        if (separator)
            out += separator;
    }
    return out;
}

void EnsureTrailingSemicolon(std::string& text)
{
    // The length rule counts the bytes the text has in the formula code page.
    if (ToGbk(text).size() < 2)
        return;
    static const std::string kFullWidth = "；";
    const bool ends = (!text.empty() && text.back() == ';')
                      || (text.size() >= kFullWidth.size()
                          && text.compare(text.size() - kFullWidth.size(), kFullWidth.size(), kFullWidth) == 0);
    if (!ends)
        text += ";";
}

namespace {

// Bytes of the UTF-8 character that starts with lead (1 for a stray continuation byte).
std::size_t Utf8CharLength(unsigned char lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

std::string CutTextAtLength(const std::string& text, int maxBytes)
{
    std::string out;
    int taken = 0;
    for (std::size_t i = 0; i < text.size() && taken < maxBytes;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = std::min(Utf8CharLength(lead), text.size() - i);
        if (lead < 0x20 || lead == 0x7F) {
            ++i;
            continue;
        }
        out.append(text, i, n);
        taken += lead < 0x80 ? 1 : 2;
        i += n;
    }
    return out;
}

std::string TrimNumberText(std::string text)
{
    if (text.empty())
        return text;
    int i = static_cast<int>(text.size()) - 1;
    if (text.find('.') != std::string::npos) {
        while (i > 0) {
            if (text[i] == '0') {
                text.erase(i, 1);
                --i;
            } else if (text[i] == '.') {
                text.erase(i, 1);
                break;
            } else {
                break;
            }
        }
    }
    // A zero left alone is the number, not a leading zero: "0.0" gives "0".
    if (i == 1 && text.size() > 1 && text[0] == '0')
        text.erase(0, 1);
    return text;
}

const std::vector<std::string>& PeriodNames()
{
    static const std::vector<std::string> kNames = {"1分钟线", "5分钟线", "15分钟线", "30分钟线", "60分钟线",
                                                    "日线",    "周线",    "月线",     "多日线"};
    return kNames;
}

void FillPeriodCombo(const std::function<void(const std::string&)>& addItem)
{
    if (!addItem)
        return;
    for (const std::string& name : PeriodNames())
        addItem(name);
}

int PeriodIndexFromName(const std::string& name)
{
    const auto& names = PeriodNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name.c_str()) == 0)
            return static_cast<int>(i) + 1;
    return 6;
}

const std::vector<std::string>& GetConditionOperatorNames(int& count)
{
    static const std::vector<std::string> kNames = {"大于", "小于", "等于", "介于", "上穿", "下破"};
    count = static_cast<int>(kNames.size());
    return kNames;
}

} // namespace formula
