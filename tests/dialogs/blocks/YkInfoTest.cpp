// The profit/loss records and the history file: field order, string prefixes, round trips bit
// for bit, and files that end early or announce more than they hold.
#include "dialogs/blocks/YkInfo.h"

#include "platform/base/Archive.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

namespace ykinfo_test {

std::string Le16(std::uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string Le32(std::uint32_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
std::string F32(float v) { return Le32(std::bit_cast<std::uint32_t>(v)); }
std::string Counted(const std::string& gbk) { return char(gbk.size()) + gbk; }

std::string Bytes(const plat::Archive& ar)
{
    return std::string(reinterpret_cast<const char*>(ar.data().data()), ar.data().size());
}

tagYkInfo Record(const std::string& code, std::uint16_t market)
{
    tagYkInfo r;
    r.m_codeKey = CodeInfo(market, code);
    r.m_strCode = code;
    r.m_strName = "浦发";
    r.m_strDate = "2024/1/2";
    r.m_fBuyPrice = 10.0f;
    r.m_nBuyQuantity = 1000;
    r.m_fProfit = 316.0f;
    return r;
}

TEST(YkInfo, ARecordIsWrittenInTheFilesOrder)
{
    tagYkInfo r = Record("600000", 0x1101);
    r.m_fSellPrice = 11.0f;
    r.m_nSellQuantity = 400;
    r.m_fFloating = -1.5f;
    plat::Archive empty;
    r.Serialize(empty);
    const std::string expected = "600000" + Le16(0x1101) + Counted("600000") + Counted(plat::toGbk("浦发")) +
                                 F32(10.0f) + Le32(1000) + F32(11.0f) + Le32(400) + Counted("2024/1/2") +
                                 F32(316.0f) + F32(-1.5f) + std::string(16, '\0');
    EXPECT_EQ(Bytes(empty), expected);

    // Each entry keeps its quantity before its price, the four lists in their order.
    r.m_buysAdded = {{10.5f, 300}, {12.0f, 1}};
    r.m_sellsTaken = {{9.0f, 7}};
    plat::Archive withEntries;
    r.Serialize(withEntries);
    const std::string lists = Le32(2) + Le32(300) + F32(10.5f) + Le32(1) + F32(12.0f) + Le32(0) + Le32(0) + Le32(1) +
                              Le32(7) + F32(9.0f);
    const std::string bytes = Bytes(withEntries);
    ASSERT_GE(bytes.size(), lists.size());
    EXPECT_EQ(bytes.substr(bytes.size() - lists.size()), lists);
}

TEST(YkInfo, LongTextsTakeTheWidePrefixAndComeBack)
{
    tagYkInfo r = Record("600000", 0x1101);
    r.m_strName = std::string(300, 'n');
    r.m_strDate = std::string(255, 'd');
    plat::Archive ar;
    r.Serialize(ar);
    const std::string bytes = Bytes(ar);
    const std::size_t nameAt = 8 + 7;
    EXPECT_EQ(bytes.substr(nameAt, 3), "\xFF" + Le16(300));
    const std::size_t dateAt = nameAt + 3 + 300 + 16;
    EXPECT_EQ(bytes.substr(dateAt, 3), "\xFF" + Le16(255));
    plat::Archive in(ar.data());
    tagYkInfo back;
    back.Serialize(in);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(back, r);
}

TEST(YkInfo, AHistoryComesBackBitForBit)
{
    std::vector<tagYkInfo> records = {Record("600000", 0x1101), Record("000001", 0x1201)};
    records[0].m_buysAdded = {{10.0f, 1000}, {12.0f, 1000}};
    records[0].m_buysTaken = {{std::numeric_limits<float>::denorm_min(), 5}};
    records[1].m_fFloating = std::bit_cast<float>(0x7FC01234u);  // a NaN with a payload
    records[1].m_fSellPrice = -0.0f;
    records[1].m_nSellQuantity = -3;  // taken as stored
    plat::Archive out;
    WriteYkHistory(out, 123456.789, -0.5, 7.5f, records);
    const std::string bytes = Bytes(out);
    EXPECT_EQ(bytes.substr(0, 24), Le32(std::uint32_t(std::bit_cast<std::uint64_t>(123456.789))) +
                                       Le32(std::uint32_t(std::bit_cast<std::uint64_t>(123456.789) >> 32)) +
                                       Le32(std::uint32_t(std::bit_cast<std::uint64_t>(-0.5))) +
                                       Le32(std::uint32_t(std::bit_cast<std::uint64_t>(-0.5) >> 32)) + F32(7.5f) +
                                       Le32(2));
    plat::Archive in(out.data());
    double total = 0, remaining = 0;
    float rate = 0;
    std::vector<tagYkInfo> back;
    ASSERT_TRUE(ReadYkHistory(in, total, remaining, rate, back));
    EXPECT_EQ(total, 123456.789);
    EXPECT_EQ(remaining, -0.5);
    EXPECT_EQ(rate, 7.5f);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], records[0]);
    EXPECT_EQ(back[1], records[1]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back[1].m_fFloating), 0x7FC01234u);
}

TEST(YkInfo, AShortOrOverCountedFileKeepsNoRecords)
{
    std::vector<tagYkInfo> three = {Record("600000", 0x1101), Record("600001", 0x1101), Record("600002", 0x1101)};
    plat::Archive whole;
    WriteYkHistory(whole, 5000, 4000, 10, three);
    const std::string full = Bytes(whole);
    plat::Archive two;
    WriteYkHistory(two, 5000, 4000, 10, {three[0], three[1]});
    const std::size_t thirdAt = Bytes(two).size();
    const std::string header = full.substr(0, 20);  // funds and rate
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        std::size_t records;
    } cases[] = {
        {"whole", full, true, 3},
        {"cut inside the third record", full.substr(0, thirdAt + 10), false, 0},
        {"cut in its last list", full.substr(0, full.size() - 1), false, 0},
        {"no records", header + Le32(0), true, 0},
        {"a negative count", header + Le32(0xFFFFFFFFu), true, 0},
        {"a huge count in 40 bytes", header + Le32(0x7FFFFFFF) + std::string(16, 'x'), false, 0},
        {"a huge entry count", full.substr(0, full.size() - 16) + Le32(0x7FFFFFFF), false, 0},
        {"a name longer than the file", full.substr(0, 24 + 8 + 7) + "\xFF" + Le16(60000) + "ab", false, 0},
        {"cut in the funds", full.substr(0, 12), false, 0},
        {"trailing bytes", full + "more", true, 3},
    };
    for (const auto& c : cases) {
        plat::Archive in(c.bytes);
        double total = -1, remaining = -1;
        float rate = -1;
        std::vector<tagYkInfo> records(1);
        EXPECT_EQ(ReadYkHistory(in, total, remaining, rate, records), c.ok) << c.what;
        EXPECT_EQ(records.size(), c.records) << c.what;
        if (c.bytes.size() >= 20) {
            // The funds and the rate keep what was read before the failure.
            EXPECT_EQ(total, 5000) << c.what;
            EXPECT_EQ(rate, 10.0f) << c.what;
        }
    }
}

}  // namespace ykinfo_test
