#include "tools/pinyintable/PinyinTableText.h"

#include "common/TextUtils.h"
#include "platform/base/Text.h"

#include <map>

namespace {

// GB2312 level 1: rows 0xB0 to 0xD7, cells 0xA1 to 0xFE; the table the lookup's initials search
// uses names each one's reading.
constexpr int kFirstRow = 0xB0;
constexpr int kLastRow = 0xD7;
constexpr int kFirstCell = 0xA1;
constexpr int kLastCell = 0xFE;

} // namespace

std::string PinyinTableText()
{
    std::map<char, std::string> byLetter;
    for (int row = kFirstRow; row <= kLastRow; ++row)
        for (int cell = kFirstCell; cell <= kLastCell; ++cell) {
            const char gbk[] = {char(row), char(cell)};
            const std::string ch = plat::fromGbk(std::string_view(gbk, 2));
            const std::string initial = GetPinyinInitials(ch);
            if (initial.size() != 1 || initial[0] < 'A' || initial[0] > 'Z') continue;
            std::string& list = byLetter[initial[0]];
            if (!list.empty()) list += ',';
            list += ch;
        }
    std::string text;
    for (const auto& [letter, list] : byLetter)
        text += '[' + std::string(1, letter) + "]\r\n" + letter + '=' + list + "\r\n";
    return text;
}
