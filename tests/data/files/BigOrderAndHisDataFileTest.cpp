#include "data/files/BigOrderFile.h"
#include "data/files/HisDataFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/StoreTestSupport.h"
#include "data/store/DataFolders.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

using storetest::MakeTable;
using storetest::StoreSandbox;

namespace {

std::vector<uint8_t> bigOrder(uint16_t market, uint8_t tag)
{
    std::vector<uint8_t> r(kBigOrderRecordSize, tag);
    r[kBigOrderMarketOffset] = static_cast<uint8_t>(market);
    r[kBigOrderMarketOffset + 1] = static_cast<uint8_t>(market >> 8);
    return r;
}

std::vector<uint8_t> records(int n, std::size_t size, uint8_t seed)
{
    std::vector<uint8_t> v(static_cast<std::size_t>(n) * size);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<uint8_t>(seed + i / size);
    return v;
}


} // namespace

TEST(OtherFiles, PathsOfTheOtherFolder)
{
    StoreSandbox box;
    InitDataFolders();
    const std::string root = box.dir() + "data/";
    EXPECT_EQ(MakeOtherFilePath(0x1100, 0x0205), root + "国内股票-上证证券/OTHER/1100.GEN");
    EXPECT_EQ(MakeOtherFilePath(0x1200, 0x0901), root + "国内股票-深证证券/OTHER/901.MSS");
    EXPECT_EQ(MakeOtherFilePath(0x8100, 0x0205), root + "外汇-基本汇率/OTHER/FFFF8100.GEN");
    EXPECT_EQ(MakeOtherFilePath(0x1200, 0x0300), root + "国内股票-深证证券/OTHER/");
    EXPECT_TRUE(plat::dirExists(root + "外汇-基本汇率/OTHER"));
}

TEST(BigOrders, AlternatingMarketsKeepEveryRecord)
{
    StoreSandbox box;
    InitDataFolders();
    MakeTable(0x1100, {"600000"});
    MakeTable(0x1200, {"000001"});
    std::vector<uint8_t> all;
    for (auto [market, tag] : {std::pair<uint16_t, uint8_t>{0x1101, 1}, {0x1101, 2}, {0x1201, 3}, {0x1101, 4}}) {
        const auto r = bigOrder(market, tag);
        all.insert(all.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(WriteBigOrders(all, 4));
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadBigOrders(a, 0x1100));
    ASSERT_TRUE(ReadBigOrders(b, 0x1200));
    ASSERT_EQ(a.size(), 3u * kBigOrderRecordSize);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[24], 2);
    EXPECT_EQ(a[48], 4);
    ASSERT_EQ(b.size(), 1u * kBigOrderRecordSize);
    EXPECT_EQ(b[0], 3);

    const std::string file = instrtest::ReadAll(MakeOtherFilePath(0x1100, 0x0901));
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(storetest::I32At(file, 0), kBigOrderMagic);
    EXPECT_EQ(storetest::I32At(file, 8), 20240315);
    EXPECT_EQ(storetest::I32At(file, 16), kBigOrderVersion);

    // The next write replaces what the market's file held.
    ASSERT_TRUE(WriteBigOrders(bigOrder(0x1201, 9), 1));
    ASSERT_TRUE(ReadBigOrders(b, 0x1200));
    ASSERT_EQ(b.size(), 24u);
    EXPECT_EQ(b[0], 9);
    ASSERT_TRUE(ReadBigOrders(a, 0x1100));
    EXPECT_EQ(a.size(), 72u);

    EXPECT_FALSE(WriteBigOrders({}, 0));
    EXPECT_FALSE(WriteBigOrders(bigOrder(0x1201, 9), 2));  // fewer bytes than records
}

TEST(BigOrders, YesterdaysFileIsResetOnRead)
{
    StoreSandbox box;
    InitDataFolders();
    CKtBourseInfo* table = MakeTable(0x1100, {"600000"}, 20240314);
    ASSERT_TRUE(WriteBigOrders(bigOrder(0x1101, 5), 1));
    table->record().date = 20240315;
    std::vector<uint8_t> buffer;
    EXPECT_FALSE(ReadBigOrders(buffer, 0x1100));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(plat::fileSize(MakeOtherFilePath(0x1100, 0x0901)), kBigOrderHeaderSize);
    // No table: no file.
    plat::File f;
    EXPECT_FALSE(OpenBigOrderFile(f, 0x2100, false));
}

TEST(BigOrders, ACutLastRecordIsNotHandedOn)
{
    StoreSandbox box;
    InitDataFolders();
    MakeTable(0x1100, {"600000"});
    std::vector<uint8_t> two = bigOrder(0x1101, 1);
    const auto second = bigOrder(0x1101, 2);
    two.insert(two.end(), second.begin(), second.end());
    ASSERT_TRUE(WriteBigOrders(two, 2));
    const std::string path = MakeOtherFilePath(0x1100, 0x0901);
    std::string bytes = instrtest::ReadAll(path);
    ASSERT_TRUE(plat::writeFileAtomic(path, bytes.substr(0, bytes.size() - 10)));
    std::vector<uint8_t> buffer;
    ASSERT_TRUE(ReadBigOrders(buffer, 0x1100));
    EXPECT_EQ(buffer.size(), 24u);
}

TEST(HisDataFile, FirstBlockLiesBehindTheIndex)
{
    StoreSandbox box;
    const std::string path = box.dir() + "600000.tik";
    const std::int64_t made = plat::makeTime(plat::fromPacked(20240315, 71500), 0);
    std::optional<plat::test::TestClockScope> clock(std::in_place, made);
    CHisDataFile f(path, kHisKindTicks);
    clock.reset();
    EXPECT_EQ(f.header().created, made);  // the program's clock
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.WriteBlock(records(10, 24, 1), 10, {}, 20240315));
    EXPECT_EQ(f.header().used, 1);
    EXPECT_EQ(f.entryAt(0).offset, 4028);
    EXPECT_EQ(f.entryAt(0).count, 10);
    EXPECT_EQ(plat::fileSize(path), 4268);

    std::vector<uint8_t> buffer, entry;
    ASSERT_TRUE(f.ReadBlock(&buffer, &entry, 0, -1, 0, 20240315));
    EXPECT_EQ(buffer, records(10, 24, 1));
    EXPECT_EQ(entry.size(), 16u);
    // The last three records, and two that end three before the last.
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, 20240315, 0, 3, 20240316));
    const std::vector<uint8_t> ten = records(10, 24, 1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(ten.begin() + 7 * 24, ten.end()));
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, 20240315, 3, 2, 20240316));
    EXPECT_EQ(buffer[0], 1 + 5);

    // The header and index come back on the next load.
    CHisDataFile again(path, kHisKindTicks);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.header().used, 1);
    EXPECT_EQ(again.header().created, f.header().created);
    EXPECT_EQ(again.entryAt(0).offset, 4028);
}

// A .tik whose entry announces 10 records where the file holds 4 (and a piece of a fifth):
// the whole records present are read, as from any other layout.
TEST(HisDataFile, AnOverCountedBlockYieldsTheRecordsPresent)
{
    StoreSandbox box;
    const std::string path = box.dir() + "600000.tik";
    {
        CHisDataFile f(path, kHisKindTicks);
        ASSERT_TRUE(f.Load());
        ASSERT_TRUE(f.WriteBlock(records(10, 24, 1), 10, {}, 20240315));
    }
    std::string bytes = instrtest::ReadAll(path);
    ASSERT_EQ(bytes.size(), 4028u + 240u);
    ASSERT_TRUE(plat::writeFileAtomic(path, bytes.substr(0, 4028 + 4 * 24 + 10)));

    CHisDataFile f(path, kHisKindTicks);
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.entryAt(0).count, 10);
    const std::vector<uint8_t> ten = records(10, 24, 1);
    const std::vector<uint8_t> four(ten.begin(), ten.begin() + 4 * 24);
    std::vector<uint8_t> buffer, entry;
    ASSERT_TRUE(f.ReadBlock(&buffer, &entry, 0, -1, 0, 20240315));
    EXPECT_EQ(buffer, four);
    EXPECT_EQ(entry.size(), 16u);
    // The last two present, and more than are present.
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, 20240315, 0, 2, 20240316));
    EXPECT_EQ(buffer, std::vector<uint8_t>(four.begin() + 2 * 24, four.end()));
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, 20240315, 0, 9, 20240316));
    EXPECT_EQ(buffer, four);
    // Nothing of the block left: no block.
    ASSERT_TRUE(plat::writeFileAtomic(path, bytes.substr(0, 4028 + 20)));
    CHisDataFile none(path, kHisKindTicks);
    ASSERT_TRUE(none.Load());
    EXPECT_FALSE(none.ReadBlock(&buffer, nullptr, 20240315, -1, 0, 20240315));
}

TEST(HisDataFile, AGrowingBlockMovesToTheEnd)
{
    StoreSandbox box;
    const std::string path = box.dir() + "grow.tik";
    CHisDataFile f(path, kHisKindTicks);
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.WriteBlock(records(10, 24, 1), 10, {}, 20240314));
    ASSERT_TRUE(f.WriteBlock(records(10, 24, 50), 10, {}, 20240315));
    ASSERT_TRUE(f.WriteBlock(records(12, 24, 100), 12, {}, 20240314));
    EXPECT_EQ(f.header().used, 2);
    // 20240315's block moved down into the gap; 20240314 now lies at the end with room for 12.
    EXPECT_EQ(f.entryAt(1).key, 20240315);
    EXPECT_EQ(f.entryAt(1).offset, 4028);
    EXPECT_EQ(f.entryAt(0).key, 20240314);
    EXPECT_EQ(f.entryAt(0).offset, 4028 + 240);
    EXPECT_EQ(f.entryAt(0).capacity, 12);
    EXPECT_EQ(plat::fileSize(path), 4028 + 240 + 288);
    std::vector<uint8_t> buffer;
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, 20240315, -1, 0, 20240316));
    EXPECT_EQ(buffer, records(10, 24, 50));
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, 20240314, -1, 0, 20240316));
    EXPECT_EQ(buffer, records(12, 24, 100));
    // Fewer records than the room: written in place.
    ASSERT_TRUE(f.WriteBlock(records(5, 24, 7), 5, {}, 20240314));
    EXPECT_EQ(f.entryAt(0).offset, 4028 + 240);
    EXPECT_EQ(f.entryAt(0).count, 5);
}

TEST(HisDataFile, RelativeKeys)
{
    StoreSandbox box;
    CHisDataFile f(box.dir() + "rel.tik", kHisKindTicks);
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.WriteBlock(records(2, 24, 1), 2, {}, 20240313));
    ASSERT_TRUE(f.WriteBlock(records(2, 24, 2), 2, {}, 20240314));
    ASSERT_TRUE(f.WriteBlock(records(2, 24, 3), 2, {}, 20240315));
    std::vector<uint8_t> buffer;
    // The last block is today's: -1 is the one before.
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, -1, -1, 0, 20240315));
    EXPECT_EQ(buffer[0], 2);
    // The last block is older than today: -1 is the last block.
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, -1, -1, 0, 20240318));
    EXPECT_EQ(buffer[0], 3);
    ASSERT_TRUE(f.ReadBlock(&buffer, nullptr, -3, -1, 0, 20240318));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_FALSE(f.ReadBlock(&buffer, nullptr, -3, -1, 0, 20240315));
    EXPECT_FALSE(f.ReadBlock(&buffer, nullptr, 20240301, -1, 0, 20240315));
    EXPECT_FALSE(f.ReadBlock(nullptr, nullptr, 20240315, -1, 0, 20240315));
}

TEST(HisDataFile, AFullIndexReusesItsFirstEntry)
{
    StoreSandbox box;
    const std::string path = box.dir() + "full.tik";
    CHisDataFile f(path, kHisKindTicks);
    ASSERT_TRUE(f.Load());
    for (int k = 0; k < 250; ++k)
        ASSERT_TRUE(f.WriteBlock(records(2, 24, static_cast<uint8_t>(k)), 2, {}, 20000000 + k));
    EXPECT_EQ(f.header().used, 250);
    const int64_t before = plat::fileSize(path);
    ASSERT_TRUE(f.WriteBlock(records(3, 24, 9), 3, {}, 20990000));
    EXPECT_EQ(f.header().used, 250);
    // The oldest key is gone; the new one is last, in a new block at the end of the file.
    EXPECT_EQ(f.entryAt(0).key, 20000001);
    EXPECT_EQ(f.entryAt(249).key, 20990000);
    EXPECT_EQ(f.entryAt(249).offset, before);
    EXPECT_EQ(f.entryAt(249).capacity, 3);
    EXPECT_EQ(plat::fileSize(path), before + 72);
}

TEST(HisDataFile, AnotherKindIsEmptiedAndTemplatesFillTheCallersPart)
{
    StoreSandbox box;
    const std::string path = box.dir() + "kind.dat";
    {
        CHisDataFile f(path, kHisKindTicks);
        ASSERT_TRUE(f.Load());
        ASSERT_TRUE(f.WriteBlock(records(2, 24, 1), 2, {}, 20240315));
    }
    CHisDataFile wide(path, kHisKindWide);
    ASSERT_TRUE(wide.Load());
    EXPECT_EQ(wide.header().used, 0);
    EXPECT_EQ(plat::fileSize(path), kHisHeaderSize);

    std::vector<uint8_t> tmpl(140, 0xAB);
    // A template claiming more room than the block has must not widen it.
    tmpl[12] = 2;
    tmpl[13] = 0;
    tmpl[14] = 0xFF;
    tmpl[15] = 0x7F;
    ASSERT_TRUE(wide.WriteBlock(records(2, 20, 1), 2, tmpl, 20240315));
    EXPECT_EQ(wide.entryAt(0).capacity, 2);
    std::vector<uint8_t> entry;
    ASSERT_TRUE(wide.ReadBlock(nullptr, &entry, 20240315, -1, 0, 20240315));
    ASSERT_EQ(entry.size(), 140u);
    EXPECT_EQ(entry[16], 0xAB);
    EXPECT_EQ(entry[139], 0xAB);
    EXPECT_EQ(wide.entryAt(0).offset, kHisHeaderSize + 140 * 250);

    // Writes that cannot be stored.
    EXPECT_FALSE(wide.WriteBlock(records(1, 20, 1), 2, {}, 20240316));
    EXPECT_FALSE(wide.WriteBlock(records(1, 20, 1), 0, {}, 20240316));
    CHisDataFile none("", kHisKindWide);
    EXPECT_FALSE(none.Load());
    EXPECT_FALSE(none.WriteBlock(records(1, 20, 1), 1, {}, 1));
}
