// The stand-in's system blocks: the block indices its market initialisation lists (market 0x1400)
// and the archive of their block files it sends after the login (0x0806).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quoteserver {

// One system block: its index code, its name and group (GBK, as the files and tables hold them),
// its index level in the market's price unit and its members (type word, code).
struct SystemBlock {
    const char* code;
    const char* nameGbk;
    const char* groupGbk;
    std::int32_t level;
    std::vector<std::pair<std::uint16_t, const char*>> members;
};
const std::vector<SystemBlock>& SystemBlocks();

// The block files of the blocks: "block.def" (a section per group, a key per block) and one
// "<name>.blk" per block (the 32-bit 888, then an 8-byte code image per member), names in GBK.
std::vector<std::pair<std::string, std::string>> SystemBlockFiles();
// A zip archive of the files, stored without compression.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files);
// The system block archive (0x0806): the name "sysblock.zip" at 224 (192 bytes), the length at
// 416 and the archive from 420.
std::vector<std::uint8_t> SystemBlockAnswer();

}  // namespace quoteserver
