#include "data/files/KtTrendFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/StoreTestSupport.h"
#include "data/files/TrendFileStore.h"
#include "common/instruments/BourseRegistry.h"
#include "common/SessionState.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"

using storetest::MakeTable;
using storetest::StocksOf;
using storetest::StoreSandbox;

namespace {

constexpr uint16_t kSh = 0x1100;
constexpr int32_t kDate = 20240315;

TrendFileHeader preparedHeader(int32_t date = kDate)
{
    TrendFileHeader h;
    h.date = date;
    return h;
}

std::vector<std::string> codes(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::to_string(600000 + i));
    return out;
}



class TrendFileTest : public ::testing::Test {
protected:
    CKtTrendFile* openTable(const std::vector<std::string>& list, int32_t date = kDate)
    {
        table = MakeTable(kSh, list, date);
        EXPECT_NE(table, nullptr);
        CKtTrendFile* f = GetTrendFile(table, false);
        EXPECT_NE(f, nullptr);
        return f;
    }

    std::string path() const { return TrendCachePath(table); }

    StoreSandbox box;
    CKtBourseInfo* table = nullptr;
};

} // namespace

TEST_F(TrendFileTest, NewIndexOfThreeStocks)
{
    CKtTrendFile* f = openTable(codes(3));
    EXPECT_FALSE(IsTrendFileReady(f));  // opened, but the map is still empty
    EXPECT_EQ(path(), box.dir() + "FenshiDat/4352.fen");
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    EXPECT_TRUE(IsTrendFileReady(f));
    EXPECT_EQ(table->trendFile(), f);
    EXPECT_EQ(f->GetOpenFile()->GetLength(), 970);
    const int32_t own[] = {24, 342, 660};
    for (int i = 0; i < 3; ++i) {
        const CodeInfo code(0x1101, std::to_string(600000 + i));
        NewStockPosition* p = f->FindPosition(&code);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->m_ownOffset, own[i]);
        EXPECT_EQ(p->m_dataOffset, 0);
    }
    FlushAllMemDiskFiles();
    const std::string disk = instrtest::ReadAll(path());
    ASSERT_EQ(disk.size(), 970u);
    EXPECT_EQ(storetest::I32At(disk, 0), kTrendFileMagic);
    EXPECT_EQ(storetest::I32At(disk, 4), kDate);
    EXPECT_EQ(storetest::I32At(disk, 8), 4000);
    EXPECT_EQ(storetest::I32At(disk, 12), 3);
    EXPECT_EQ(disk.substr(16, 8), std::string("\x00\x11" "600000", 8));
    EXPECT_EQ(storetest::I32At(disk, 16 + 8 + 4), 24);  // the entry's own offset
}

TEST_F(TrendFileTest, SameHeaderKeepsTheFileAndItsBlocks)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    const CodeInfo code(0x1101, "600001");
    ASSERT_TRUE(f->WriteStockData(&code, storetest::Pattern(500, 1), 500, 9108));
    const int32_t dataOffset = f->FindPosition(&code)->m_dataOffset;
    EXPECT_EQ(dataOffset, 970);
    FlushAllMemDiskFiles();
    const std::string before = instrtest::ReadAll(path());

    // The positions are forgotten as after a restart; the same header finds them again.
    ReleaseTrendFile(table);
    CKtTrendFile* again = GetTrendFile(table, false);
    TrendFileHeader h2 = preparedHeader();
    ASSERT_EQ(again->InitIndex(&h2, StocksOf(table), false), 1);
    EXPECT_FALSE(again->GetOpenFile()->FlushIfChanged());  // nothing written
    EXPECT_EQ(instrtest::ReadAll(path()), before);
    NewStockPosition* p = again->FindPosition(&code);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_dataOffset, dataOffset);
    EXPECT_EQ(p->m_dataLength, 500);
    std::vector<uint8_t> data;
    uint8_t record[kPositionExSize];
    ASSERT_TRUE(again->ReadStockData(&code, data, record, sizeof record));
    EXPECT_EQ(data, storetest::Pattern(500, 1));
    // The block's room is known again: a write past it is refused.
    EXPECT_FALSE(again->WriteStockData(&code, storetest::Pattern(9200, 1), 9200, 0));
    EXPECT_TRUE(again->WriteStockData(&code, storetest::Pattern(9108, 1), 9108, 0));
}

TEST_F(TrendFileTest, ChangedHeaderOrRebuildEmptiesTheFile)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    const CodeInfo code(0x1101, "600000");
    ASSERT_TRUE(f->WriteStockData(&code, storetest::Pattern(500, 1), 500, 9108));

    // Rebuild even though the headers match.
    TrendFileHeader same = preparedHeader();
    ASSERT_EQ(f->InitIndex(&same, StocksOf(table), true), 1);
    EXPECT_EQ(f->GetOpenFile()->GetLength(), 970);
    EXPECT_EQ(f->FindPosition(&code)->m_dataOffset, 0);

    // One stock more: the header differs.
    ASSERT_TRUE(f->WriteStockData(&code, storetest::Pattern(500, 1), 500, 9108));
    std::vector<StockUserInfo*> stocks = StocksOf(table);
    StockUserInfo extra;
    extra.key = CodeInfo(0x1101, "600009");
    stocks.push_back(&extra);
    TrendFileHeader four = preparedHeader();
    ASSERT_EQ(f->InitIndex(&four, stocks, false), 1);
    EXPECT_EQ(four.count, 4);
    EXPECT_EQ(f->GetOpenFile()->GetLength(), 16 + 4 * 318);
    EXPECT_EQ(f->FindPosition(&code)->m_dataOffset, 0);

    // A code left out of a rebuild keeps its map entry, but no place in the new file.
    std::vector<StockUserInfo*> two = StocksOf(table);
    two.pop_back();
    const CodeInfo dropped(0x1101, "600002");
    ASSERT_TRUE(f->WriteStockData(&dropped, storetest::Pattern(500, 1), 500, 9108));
    TrendFileHeader fewer = preparedHeader();
    ASSERT_EQ(f->InitIndex(&fewer, two, false), 1);
    NewStockPosition* left = (*f->GetPositionMap())["600002"];
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->m_ownOffset, 0);
    EXPECT_EQ(left->m_dataOffset, 0);
    EXPECT_FALSE(f->WriteStockData(&dropped, storetest::Pattern(500, 1), 500, 9108));
    EXPECT_EQ(f->GetOpenFile()->GetLength(), 16 + 2 * 318);

    // An empty stock array: emptied, refused.
    TrendFileHeader none = preparedHeader();
    EXPECT_EQ(f->InitIndex(&none, {}, false), 0);
    EXPECT_EQ(f->GetOpenFile()->GetLength(), 0);
}

// A day's list may swap codes and keep its count: the index stored for the old list is not taken.
TEST_F(TrendFileTest, AListOfOtherCodesOfTheSameSizeAndDayGetsAFreshIndex)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    const CodeInfo kept(0x1101, "600000");
    ASSERT_TRUE(f->WriteStockData(&kept, storetest::Pattern(500, 1), 500, 9108));

    // The next start of the day: its list came with 600009 in place of 600002.
    FlushAllMemDiskFiles();
    ReleaseTrendFile(table);
    RemoveBourse(kSh);
    table = MakeTable(kSh, {"600000", "600001", "600009"});
    ASSERT_EQ(table->GetStockCount(), 3);
    CKtTrendFile* again = GetTrendFile(table, false);
    TrendFileHeader same = preparedHeader();
    ASSERT_EQ(again->InitIndex(&same, StocksOf(table), false), 1);
    const CodeInfo added(0x1101, "600009");
    NewStockPosition* p = again->FindPosition(&added);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_ownOffset, 660);
    EXPECT_TRUE(again->WriteStockData(&added, storetest::Pattern(500, 2), 500, 9108));
    // The cache of the day starts again with the new list.
    EXPECT_EQ(again->FindPosition(&kept)->m_dataOffset, 0);

    // The same list once more keeps what was written.
    FlushAllMemDiskFiles();
    ReleaseTrendFile(table);
    CKtTrendFile* third = GetTrendFile(table, false);
    TrendFileHeader once = preparedHeader();
    ASSERT_EQ(third->InitIndex(&once, StocksOf(table), false), 1);
    EXPECT_FALSE(third->GetOpenFile()->FlushIfChanged());
    EXPECT_EQ(third->FindPosition(&added)->m_dataLength, 500);

    // The same codes in another order keep it too: lookups go by code.
    FlushAllMemDiskFiles();
    ReleaseTrendFile(table);
    RemoveBourse(kSh);
    table = MakeTable(kSh, {"600009", "600000", "600001"});
    CKtTrendFile* fourth = GetTrendFile(table, false);
    TrendFileHeader reordered = preparedHeader();
    ASSERT_EQ(fourth->InitIndex(&reordered, StocksOf(table), false), 1);
    EXPECT_FALSE(fourth->GetOpenFile()->FlushIfChanged());
    EXPECT_EQ(fourth->FindPosition(&added)->m_dataLength, 500);
}

TEST_F(TrendFileTest, AtMostTenThousandEntries)
{
    CKtTrendFile* f = openTable(codes(12000));
    ASSERT_EQ(table->GetStockCount(), 12000);
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    EXPECT_EQ(h.count, 10000);
    EXPECT_EQ(f->GetOpenFile()->GetLength(), 16 + 10000 * 318);
    int count = 0;
    ASSERT_NE(f->ReadIndexTable(&count), nullptr);
    EXPECT_EQ(count, 10000);
    const CodeInfo beyond(0x1101, "611000");
    EXPECT_EQ(f->FindPosition(&beyond), nullptr);
    // The same table again keeps the file: the limit does not make the headers differ.
    FlushAllMemDiskFiles();
    TrendFileHeader again = preparedHeader();
    ASSERT_EQ(f->InitIndex(&again, StocksOf(table), false), 1);
    EXPECT_FALSE(f->GetOpenFile()->FlushIfChanged());
}

// Every pushed record looks its position up: what a lookup finds must follow the table as it is
// now, through refills that drop and add codes, a rebuilt index (a dropped record stays behind
// the list and gets an entry too), a record written over and cleared search maps, with each
// code looked up before every change.
TEST_F(TrendFileTest, LookupsFollowTheTableThroughItsChanges)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    auto reindex = [&] {
        TrendFileHeader again = preparedHeader();
        ASSERT_EQ(f->InitIndex(&again, StocksOf(table), true), 1);
    };
    const std::vector<std::string> looked = {"600000", "600001", "600002", "600005", "600009"};
    // The entry's own offset, 0 for no position.
    const struct {
        const char* step;
        std::function<void()> change;
        std::vector<int32_t> own;
    } steps[] = {
        {"as loaded", [] {}, {24, 342, 660, 0, 0}},
        {"a refill drops 600001 and adds 600005", [&] { MakeTable(kSh, {"600000", "600005", "600002"}); },
         {24, 0, 660, 0, 0}},
        {"the index is made for the new list", reindex, {24, 0, 660, 342, 0}},
        {"a record written over in place", [&] { table->GetStockAt(0)->key = CodeInfo(0x1101, "600009"); },
         {0, 0, 660, 342, 0}},
        {"put back", [&] { table->GetStockAt(0)->key = CodeInfo(0x1101, "600000"); }, {24, 0, 660, 342, 0}},
        {"the search maps cleared", [&] { table->FreeKeyMaps(); }, {0, 0, 0, 0, 0}},
        // The dropped record stayed behind the list with its entry; a refill takes it again.
        {"a refill of all five", [&] { MakeTable(kSh, looked); }, {24, 978, 660, 342, 0}},
        {"a refill of the first three", [&] { MakeTable(kSh, codes(3)); }, {24, 978, 660, 0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        for (std::size_t i = 0; i < looked.size(); ++i) {
            const CodeInfo code(0x1101, looked[i]);
            const NewStockPosition* p = f->FindPosition(&code);
            EXPECT_EQ(p ? p->m_ownOffset : 0, s.own[i]) << looked[i];
        }
    }
}

TEST_F(TrendFileTest, UnknownCodesReachNoEntry)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    // The active window's instrument would stand in for an unknown code through the default
    // record; the cache must not take that entry.
    InstallDefaultRecordHook([](StockUserInfo& record) { record.key = CodeInfo(0x1101, "600000"); });
    const CodeInfo unknown(0x1101, "999999");
    const int64_t length = f->GetOpenFile()->GetLength();
    EXPECT_EQ(f->FindPosition(&unknown), nullptr);
    EXPECT_FALSE(f->WriteStockData(&unknown, storetest::Pattern(500, 1), 500, 9108));
    EXPECT_FALSE(f->WriteStockBody(&unknown, storetest::Pattern(24, 1), 0));
    uint8_t out[16];
    EXPECT_FALSE(f->ReadStockRecord(&unknown, out, 16));
    std::vector<uint8_t> data;
    EXPECT_FALSE(f->ReadStockData(&unknown, data, nullptr, 0));
    EXPECT_EQ(f->GetOpenFile()->GetLength(), length);
    const CodeInfo known(0x1101, "600000");
    EXPECT_EQ(f->FindPosition(&known)->m_dataOffset, 0);
    ResetDefaultRecordHook();
}

TEST_F(TrendFileTest, IndexTableAndDamagedFiles)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    int count = -1;
    const std::vector<uint8_t>* index = f->ReadIndexTable(&count);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(index->size(), 3u * 318);

    // A count beyond the bytes there gives the whole entries present; the file stays as it is.
    CMemDiskFile* file = f->GetOpenFile();
    TrendFileHeader grown = h;
    grown.count = 5;
    ASSERT_TRUE(f->WriteHeader(grown));
    const int64_t length = file->GetLength();
    index = f->ReadIndexTable(&count);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(index->size(), 3u * 318);
    EXPECT_EQ(file->GetLength(), length);

    // A wrong magic gives no index.
    ASSERT_EQ(file->Seek(0), 0);
    ASSERT_TRUE(file->Write("\0\0\0\0", 4));
    EXPECT_EQ(f->ReadIndexTable(&count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(TrendFileTest, DamagedOffsetsOnDiskAreNotFollowed)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    const CodeInfo a(0x1101, "600000"), b(0x1101, "600001");
    ASSERT_TRUE(f->WriteStockData(&a, storetest::Pattern(500, 1), 500, 1000));
    ASSERT_TRUE(f->WriteStockData(&b, storetest::Pattern(500, 2), 500, 1000));
    ReleaseTrendFile(table);

    // Entry 0 claims a block far past the end; entry 1 a length longer than its block and a
    // wrong own offset.
    std::string disk = instrtest::ReadAll(path());
    auto put = [&](std::size_t at, int32_t v) {
        for (int k = 0; k < 4; ++k)
            disk[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put(24 + 8, 0x7FFF0000);
    put(342 + 4, 12);
    put(342 + 12, 5000);
    ASSERT_TRUE(plat::writeFileAtomic(path(), disk));

    CKtTrendFile* again = GetTrendFile(table, false);
    TrendFileHeader h2 = preparedHeader();
    ASSERT_EQ(again->InitIndex(&h2, StocksOf(table), false), 1);
    NewStockPosition* pa = again->FindPosition(&a);
    NewStockPosition* pb = again->FindPosition(&b);
    EXPECT_EQ(pa->m_dataOffset, 0);
    EXPECT_EQ(pb->m_dataOffset, 0);
    EXPECT_EQ(pb->m_ownOffset, 342);
    std::vector<uint8_t> data;
    EXPECT_FALSE(again->ReadStockData(&b, data, nullptr, 0));
    // A fresh block is made at the end on the next write.
    const int64_t end = again->GetOpenFile()->GetLength();
    ASSERT_TRUE(again->WriteStockData(&b, storetest::Pattern(500, 3), 500, 1000));
    EXPECT_EQ(pb->m_dataOffset, end);

    // A file cut inside its index is rebuilt.
    ReleaseTrendFile(table);
    ASSERT_TRUE(plat::writeFileAtomic(path(), disk.substr(0, 500)));
    CKtTrendFile* cut = GetTrendFile(table, false);
    TrendFileHeader h3 = preparedHeader();
    ASSERT_EQ(cut->InitIndex(&h3, StocksOf(table), false), 1);
    EXPECT_EQ(cut->GetOpenFile()->GetLength(), 970);
}

TEST_F(TrendFileTest, TheFileGoesWithItsTable)
{
    CKtTrendFile* f = openTable(codes(3));
    TrendFileHeader h = preparedHeader();
    ASSERT_EQ(f->InitIndex(&h, StocksOf(table), false), 1);
    const CodeInfo code(0x1101, "600002");
    ASSERT_TRUE(f->WriteStockData(&code, storetest::Pattern(600, 4), 600, 1000));
    const std::string file = path();
    EXPECT_EQ(RemoveBourse(kSh), 1);
    // Released with the table, and flushed on the way.
    EXPECT_EQ(plat::fileSize(file), 970 + 1000);

    // Truncate on open empties what was there.
    table = MakeTable(kSh, codes(3));
    CKtTrendFile* fresh = GetTrendFile(table, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetOpenFile(), nullptr);
    EXPECT_EQ(fresh->GetOpenFile()->GetLength(), 0);
    ClearAllBourses();
}
