#include "common/instruments/PinyinTable.h"

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace {

constexpr int kSettingFolder = 4;
constexpr int kAbbrevBytes = 16;
constexpr int kGroupLetters = 4;

// GBK character -> its initials in A..Z order. Loaded on the UI thread, read by the
// initialisation worker as it builds tables, hence the lock.
std::shared_mutex g_lock;
std::unordered_map<std::string, std::string> g_initials;

std::vector<std::string> splitChars(std::string_view gbk)
{
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < gbk.size();) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        if (c & 0x80 && i + 1 < gbk.size() && (static_cast<unsigned char>(gbk[i + 1]) & 0x80)) {
            chars.emplace_back(gbk.substr(i, 2));
            i += 2;
        } else {
            chars.emplace_back(gbk.substr(i, 1));
            i += 1;
        }
    }
    return chars;
}

} // namespace

int LoadPinyinTableFrom(const std::string& file)
{
    std::unordered_map<std::string, std::string> table;
    if (plat::fileExists(file)) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string section(1, letter);
            const std::string gbk = plat::toGbk(IniReadString(section, section, "", file));
            std::size_t start = 0;
            while (start <= gbk.size()) {
                std::size_t comma = gbk.find(',', start);
                if (comma == std::string::npos)
                    comma = gbk.size();
                const std::string ch(plat::trimBlanks(std::string_view(gbk).substr(start, comma - start)));
                start = comma + 1;
                if (ch.empty())
                    continue;
                std::string& initials = table[ch];
                if (initials.find(letter) != std::string::npos)
                    continue;
                if (!initials.empty())
                    initials += ',';
                initials += letter;
            }
        }
    }
    std::unique_lock guard(g_lock);
    g_initials = std::move(table);
    return static_cast<int>(g_initials.size());
}

int LoadPinyinTable()
{
    return LoadPinyinTableFrom(GetUserDataPath(kSettingFolder) + "pyjc.dat");
}

void FreePinyinTable()
{
    std::unique_lock guard(g_lock);
    g_initials.clear();
}

std::string GetCharInitials(std::string_view gbkChar)
{
    std::shared_lock guard(g_lock);
    const auto it = g_initials.find(std::string(gbkChar));
    return it == g_initials.end() ? std::string() : it->second;
}

void BuildPinyinAbbrev(std::string_view gbkName, char* out, int outSize)
{
    if (!out)
        return;
    const int size = outSize > 0 ? std::min(outSize, kAbbrevBytes) : kAbbrevBytes;
    char buf[kAbbrevBytes] = {};

    // Each character's list of initials; characters without a reading are left out.
    std::vector<std::string> letters;
    for (const std::string& ch : splitChars(gbkName)) {
        const std::string initials = GetCharInitials(ch);
        if (initials.empty())
            continue;
        std::string list;
        for (char c : initials)
            if (c != ',')
                list += c;
        letters.push_back(std::move(list));
    }

    // Positions 0-3: first initials; note how many of those characters read several ways.
    int state = 0;
    int pos = 0;
    for (const std::string& l : letters) {
        if (pos >= kGroupLetters)
            break;
        buf[pos++] = l.front();
        if (l.size() > 1 && state < 2)
            ++state;
    }

    if (state >= 1) {
        pos = 0;
        for (const std::string& l : letters) {
            if (pos >= kGroupLetters)
                break;
            buf[4 + pos++] = l.back();
        }
    }

    if (state == 2) {
        pos = 0;
        bool seenSeveral = false;
        for (const std::string& l : letters) {
            if (pos >= kGroupLetters)
                break;
            const bool several = l.size() > 1;
            buf[8 + pos++] = several && seenSeveral ? l[1] : l.front();
            seenSeveral = seenSeveral || several;
        }
        pos = 0;
        bool firstTaken = false;
        for (const std::string& l : letters) {
            if (pos >= kGroupLetters)
                break;
            const bool several = l.size() > 1;
            buf[12 + pos++] = several && !firstTaken ? l[1] : l.front();
            firstTaken = firstTaken || several;
        }
    }

    std::memcpy(out, buf, size);
}
