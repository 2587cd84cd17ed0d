#include "chart/NegativeBlock.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kNegativeBlockSection = "负数行情板块";
constexpr const char* kNegativeBlockKey = "板块";
constexpr const char* kNegativeBlockFile = "InfoTree.ini";

// The listed numbers, read once: a missing file or an empty list is not read again at every
// quote that asks.
struct NegativeBlocks {
    std::vector<long> list;
    bool read = false;
};

NegativeBlocks& negativeBlocks()
{
    static NegativeBlocks blocks;
    return blocks;
}

// The decimal reading of the digits at the start.
long NegativeBlockNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

} // namespace

bool IsInNegativeBlock(std::uint16_t market)
{
    NegativeBlocks& blocks = negativeBlocks();
    std::vector<long>& list = blocks.list;
    if (!blocks.read) {
        blocks.read = true;
        const std::string value = IniReadString(kNegativeBlockSection, kNegativeBlockKey, "",
                                                GetUserDataPath(kFolderSetting) + kNegativeBlockFile);
        std::stringstream parts(value);
        for (std::string part; std::getline(parts, part, ';');)
            if (!part.empty()) list.push_back(NegativeBlockNumber(part));
    }
    if (list.empty()) return false;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", market & 0xFFF0);
    return std::find(list.begin(), list.end(), NegativeBlockNumber(hex)) != list.end();
}

void ResetNegativeBlockList() { negativeBlocks() = NegativeBlocks(); }
