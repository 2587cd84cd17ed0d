#include "tools/quoteserver/BlockAnswers.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace quoteserver {

namespace {

constexpr std::uint16_t kSystemBlockType = 0x0806;
constexpr std::size_t kNameAt = 224;
constexpr std::size_t kNameBytes = 192;
constexpr std::size_t kLengthAt = 416;
constexpr std::size_t kDataAt = 420;
constexpr std::int32_t kBlockFileMagic = 888;

void Put16(std::string& s, std::uint16_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8);
}

void Put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// GBK: 银行板块, 地产板块, 钢铁板块, 深圳本地; groups 行业板块, 地域板块.
const std::vector<SystemBlock>& SystemBlocks()
{
    static const std::vector<SystemBlock> blocks = {
        {"880001", "\xd2\xf8\xd0\xd0\xb0\xe5\xbf\xe9", "\xd0\xd0\xd2\xb5\xb0\xe5\xbf\xe9", 1250000,
         {{0x1101, "600000"}, {0x1101, "600001"}, {0x1101, "600002"}, {0x1201, "000001"}, {0x1201, "000002"}}},
        {"880002", "\xb5\xd8\xb2\xfa\xb0\xe5\xbf\xe9", "\xd0\xd0\xd2\xb5\xb0\xe5\xbf\xe9", 980000,
         {{0x1101, "600003"}, {0x1101, "600004"}, {0x1201, "000003"}, {0x1201, "000004"}, {0x1201, "000005"}}},
        {"880003", "\xb8\xd6\xcc\xfa\xb0\xe5\xbf\xe9", "\xd0\xd0\xd2\xb5\xb0\xe5\xbf\xe9", 760000,
         {{0x1101, "600005"}, {0x1101, "600006"}, {0x1101, "600007"}, {0x1101, "600008"}}},
        {"880004", "\xc9\xee\xdb\xda\xb1\xbe\xb5\xd8", "\xb5\xd8\xd3\xf2\xb0\xe5\xbf\xe9", 1530000,
         {{0x1201, "000006"}, {0x1201, "000007"}, {0x1201, "000008"}, {0x1201, "000009"}, {0x1201, "000010"}}},
    };
    return blocks;
}

std::vector<std::pair<std::string, std::string>> SystemBlockFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string def;
    std::vector<std::string> groups;
    for (const SystemBlock& b : SystemBlocks())
        if (std::find(groups.begin(), groups.end(), b.groupGbk) == groups.end())
            groups.emplace_back(b.groupGbk);
    for (const std::string& group : groups) {
        def += "[" + group + "]\r\n";
        for (const SystemBlock& b : SystemBlocks())
            if (group == b.groupGbk)
                def += std::string(b.nameGbk) + "=\r\n";
    }
    files.emplace_back("block.def", def);
    for (const SystemBlock& b : SystemBlocks()) {
        std::string image;
        Put32(image, std::uint32_t(kBlockFileMagic));
        for (const auto& [market, code] : b.members) {
            Put16(image, market);
            char text[6] = {};
            std::memcpy(text, code, std::min<std::size_t>(std::strlen(code), sizeof text));
            image.append(text, sizeof text);
        }
        files.emplace_back(std::string(b.nameGbk) + ".blk", image);
    }
    return files;
}

std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string out, central;
    for (const auto& [name, data] : files) {
        const auto offset = std::uint32_t(out.size());
        const auto crc = std::uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
        const auto size = std::uint32_t(data.size());
        // Local header: version 2.0, no flags (GBK names), stored, no time.
        Put32(out, 0x04034b50);
        Put16(out, 20); Put16(out, 0); Put16(out, 0); Put16(out, 0); Put16(out, 0);
        Put32(out, crc); Put32(out, size); Put32(out, size);
        Put16(out, std::uint16_t(name.size())); Put16(out, 0);
        out += name + data;
        Put32(central, 0x02014b50);
        Put16(central, 20); Put16(central, 20); Put16(central, 0); Put16(central, 0);
        Put16(central, 0); Put16(central, 0);
        Put32(central, crc); Put32(central, size); Put32(central, size);
        Put16(central, std::uint16_t(name.size())); Put16(central, 0); Put16(central, 0);
        Put16(central, 0); Put16(central, 0); Put32(central, 0); Put32(central, offset);
        central += name;
    }
    const auto at = std::uint32_t(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0); Put16(out, 0);
    Put16(out, std::uint16_t(files.size())); Put16(out, std::uint16_t(files.size()));
    Put32(out, std::uint32_t(central.size())); Put32(out, at);
    Put16(out, 0);
    return out;
}

std::vector<std::uint8_t> SystemBlockAnswer()
{
    const std::string zip = StoredZip(SystemBlockFiles());
    std::vector<std::uint8_t> answer(kDataAt + zip.size(), 0);
    answer[0] = std::uint8_t(kSystemBlockType & 0xFF);
    answer[1] = std::uint8_t(kSystemBlockType >> 8);
    const std::string name = "sysblock.zip";
    std::memcpy(answer.data() + kNameAt, name.data(), std::min(name.size(), kNameBytes - 1));
    for (int i = 0; i < 4; ++i)
        answer[kLengthAt + std::size_t(i)] = std::uint8_t(std::uint32_t(zip.size()) >> (8 * i));
    std::memcpy(answer.data() + kDataAt, zip.data(), zip.size());
    return answer;
}

}  // namespace quoteserver
