#include "chart/objects/TabText.h"

#include <cstring>

#include "chart/objects/LayoutRecordBytes.h"
#include "platform/base/Text.h"

namespace {

constexpr char kTabTextLineEnd[] = "\r\n";

} // namespace

std::string TabText::GetText() const
{
    return LayoutRecordFieldText(reinterpret_cast<const std::uint8_t*>(bytes.data()), kFieldSize);
}

void TabText::SplitLines(std::vector<std::string>& out) const
{
    out.clear();
    const std::string text = GetText();
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find(kTabTextLineEnd, from);
        if (end == std::string::npos) {
            out.push_back(text.substr(from));
            break;
        }
        out.push_back(text.substr(from, end - from));
        from = end + 2;
    }
}

void TabText::SetText(const std::string& text)
{
    bytes.fill(0);
    const std::string gbk = plat::toGbk(text);
    std::size_t keep = gbk.size();
    if (keep > std::size_t(kMaxTextBytes)) {
        // The end of the last line that ends (with its CR LF) inside the field.
        const std::size_t end = gbk.rfind(kTabTextLineEnd, std::size_t(kMaxTextBytes) - 2);
        keep = end == std::string::npos ? 0 : end + 2;
    }
    std::memcpy(bytes.data(), gbk.data(), keep);
}

void TabText::JoinLines(const std::vector<std::string>& lines)
{
    bytes.fill(0);
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::string gbk = plat::toGbk(line) + kTabTextLineEnd;
        if (at + gbk.size() > std::size_t(kMaxTextBytes))
            break;
        std::memcpy(bytes.data() + at, gbk.data(), gbk.size());
        at += gbk.size();
    }
}
