#include "data/store/DataFileName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

#include "data/StoreTestSupport.h"
#include "common/settings/IniFile.h"
#include "data/store/DataFolders.h"
#include "data/store/DataManagerBase.h"
#include "data/store/HisDataIndex.h"
#include "data/store/KtDisk.h"
#include "common/instruments/MarketName.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"

#include "common/instruments/StockDay.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"

using storetest::StoreSandbox;

namespace {

std::string quillonIni(const StoreSandbox& box)
{
    return box.dir() + "Setting/Quillon.INI";
}

} // namespace

TEST(DataFolders, MissingSectionWritesBothKeysEmptyAndUsesTheDefaults)
{
    StoreSandbox box;
    InitDataFolders();
    EXPECT_EQ(AfterCloseDataPath(), box.dir() + "data/");
    EXPECT_EQ(IntradayDataPath(), box.dir() + "LOND/dat/");
    const std::string ini = instrtest::ReadAll(quillonIni(box));
    EXPECT_NE(ini.find("[数据读取路径]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("盘后数据="), std::string::npos) << ini;
    EXPECT_NE(ini.find("盘中数据="), std::string::npos) << ini;
    EXPECT_TRUE(plat::dirExists(box.dir() + "data/qsinfo"));
    EXPECT_TRUE(plat::dirExists(box.dir() + "data/OTHER"));
    EXPECT_TRUE(plat::dirExists(box.dir() + "LOND/dat"));
    EXPECT_EQ(InfoDataPath(), box.dir() + "InfoData/lumo/");
    for (const char* sub : {"SHASE/INFO2", "SHASE/F10", "SZNSE/INFO1", "spec"})
        EXPECT_TRUE(plat::dirExists(InfoDataPath() + sub)) << sub;
}

TEST(DataFolders, ConfiguredRootsGetOneTrailingSlashAndIniIsFoundInAnyCase)
{
    StoreSandbox box;
    const std::string ini = box.dir() + "Setting/quillon.ini";
    ASSERT_TRUE(plat::makeDirs(box.dir() + "Setting"));
    ASSERT_TRUE(IniWriteString(kDataRootSection, kAfterCloseRootKey, box.dir() + "hist", ini));
    ASSERT_TRUE(IniWriteString(kDataRootSection, kIntradayRootKey, box.dir() + "live/", ini));
    InitDataFolders();
    EXPECT_EQ(AfterCloseDataPath(), box.dir() + "hist/");
    EXPECT_EQ(IntradayDataPath(), box.dir() + "live/");
    // Read once: a later change waits for the next start.
    ASSERT_TRUE(IniWriteString(kDataRootSection, kAfterCloseRootKey, box.dir() + "other", ini));
    InitDataFolders();
    EXPECT_EQ(AfterCloseDataPath(), box.dir() + "hist/");
}

TEST(DataFileName, PeriodsKindsAndFixedNames)
{
    StoreSandbox box;
    InitDataFolders();
    const std::string root = box.dir() + "data/";
    const std::string sh = root + "国内股票-上证证券/";
    const CodeInfo stock(0x1101, "600000");
    struct Case {
        int16_t type;
        int16_t period;  // -1: none
        std::string expected;
    } cases[] = {
        {kNameDayBars, 360, sh + "year/600000.year"},
        {kNameDayBars, 7, sh + "week/600000.week"},
        {kNameDayBars, 30, sh + "month/600000.month"},
        {kNameDayBars, 90, sh + "season/600000.season"},
        {kNameDayBars, -1, sh + "day/600000.day"},
        {kNameMinuteBars, 5, sh + "min/600000.nmn"},
        {kNameMinuteBars, 3, sh + "min15/600000.15"},
        {kNameMinuteBars, 48, sh + "min240/600000.240"},
        {kNameOneMinuteBars, -1, sh + "min1/600000.nmn"},
        {kNameTrend, -1, sh + "tend/600000.ten3"},
        {kNameTicks, -1, sh + "TICK/600000.tik"},
        {kNameBigOrderTrend, -1, sh + "tend/600000.bso"},
        {kNameFinance, -1, sh + "FINANCE/600000.fin"},
        {kNameOtherGeneral, -1, sh + "OTHER/"},
        {kNameOtherBigOrders, -1, sh + "OTHER/"},
        {kNameNotice, -1, root + "notice.txt"},
        {kNameShenzhenNews, -1, root + "szNew.txt"},
        {kNameQtNews, -1, root + "qtNew.txt"},
        {kNameBaseText, -1, sh + "BASE/600000.txt"},
        {0x0402, -1, sh + "600000"},
    };
    for (const Case& c : cases) {
        const int16_t period = c.period;
        EXPECT_EQ(MakeDataFileName(&stock, c.type, 0, "", c.period >= 0 ? &period : nullptr), c.expected)
            << std::hex << c.type << std::dec << " period " << c.period;
    }
    EXPECT_TRUE(plat::dirExists(sh + "year"));
}

TEST(DataFileName, GivenFolderWithModeZeroAndTwo)
{
    StoreSandbox box;
    InitDataFolders();
    const CodeInfo stock(0x1101, "600000");
    const std::string folder = box.dir() + "import/";
    EXPECT_EQ(MakeDataFileName(&stock, kNameDayBars, 0, folder, nullptr), folder + "600000");
    EXPECT_FALSE(plat::dirExists(folder));  // nothing made
    EXPECT_EQ(MakeDataFileName(&stock, kNameDayBars, 2, folder, nullptr), folder + "day/600000.day");
    EXPECT_TRUE(plat::dirExists(folder + "day"));
    // Other kinds add their file part whether or not the sub-folder applies.
    EXPECT_EQ(MakeDataFileName(&stock, kNameTicks, 0, folder, nullptr), folder + "600000.tik");
    // The news lists ignore instrument and folder.
    EXPECT_EQ(MakeDataFileName(&stock, kNameShenzhenNews, 2, folder, nullptr),
              box.dir() + "data/szNew.txt");
}

TEST(DataFileName, AReadersScopeLooksEachSubFolderUpOnceOnItsOwnThreadOnly)
{
    StoreSandbox box;
    InitDataFolders();
    const CodeInfo stock(0x1101, "600000");
    const std::string day = plat::folderOf(MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr));
    const std::string ticks = plat::folderOf(MakeDataFileName(&stock, kNameTicks, 0, "", nullptr));
    ASSERT_TRUE(plat::dirExists(day));
    const auto removed = [](const std::string& folder) { return plat::removeTree(folder) && !plat::dirExists(folder); };
    // step: where the name is made; made: whether the day folder is there after it.
    const struct {
        const char* step;
        bool inScope;
        bool otherThreadScope;
        bool made;
    } cases[] = {
        {"no scope: made at every name", false, false, true},
        {"a scope of another thread does not count here", false, true, true},
        {"in a scope, once looked up: not made again", true, false, false},
    };
    for (const auto& c : cases) {
        std::optional<MadeFoldersScope> scope;
        if (c.inScope) {
            scope.emplace();
            ASSERT_FALSE(MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr).empty());
        }
        std::thread other;
        if (c.otherThreadScope) {
            other = std::thread([&stock] {
                MadeFoldersScope theirs;
                MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr);
            });
            other.join();
        }
        ASSERT_TRUE(removed(day)) << c.step;
        EXPECT_FALSE(MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr).empty()) << c.step;
        EXPECT_EQ(plat::dirExists(day), c.made) << c.step;
        // Another kind's folder is still made the first time in the scope.
        ASSERT_TRUE(removed(ticks)) << c.step;
        MakeDataFileName(&stock, kNameTicks, 0, "", nullptr);
        EXPECT_TRUE(plat::dirExists(ticks)) << c.step;
        scope.reset();
        // Once the scope has ended the folder is made again.
        MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr);
        EXPECT_TRUE(plat::dirExists(day)) << c.step;
    }
}

TEST(DataFileName, ARunLooksEachSubFolderUpOnceOverAllItsSlicesAndTheNextRunAgain)
{
    StoreSandbox box;
    InitDataFolders();
    const CodeInfo stock(0x1101, "600000");
    const std::string day = plat::folderOf(MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr));
    const auto slice = [&stock](MadeFolders& run) {
        MadeFoldersScope scope(run);
        return !MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr).empty();
    };
    MadeFolders first;
    ASSERT_TRUE(slice(first));
    ASSERT_TRUE(plat::removeTree(day));
    // A later slice of the same run: looked up already.
    ASSERT_TRUE(slice(first));
    EXPECT_FALSE(plat::dirExists(day));
    // Between two slices, outside any scope, the folder is made as ever.
    MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr);
    EXPECT_TRUE(plat::dirExists(day));
    // The next run sees a folder removed after the last one.
    ASSERT_TRUE(plat::removeTree(day));
    MadeFolders second;
    ASSERT_TRUE(slice(second));
    EXPECT_TRUE(plat::dirExists(day));
}

namespace {

// Bar i of a day file: every field its own number, so a field read from the wrong place shows.
StockDay NumberedBar(int i)
{
    StockDay bar;
    bar.date = std::uint32_t(20240101 + i);
    bar.open = 1000 + i;
    bar.high = 2000 + i;
    bar.low = -3000 - i;
    bar.close = 4000 + i;
    bar.amount = 5000 + i;
    bar.volume = 0xF0000000u + std::uint32_t(i);
    bar.further = 7000 + i;
    bar.flags = 8000 + i;
    return bar;
}

std::string DayImages(int from, int to)
{
    std::string bytes;
    for (int i = from; i < to; ++i) {
        std::uint8_t image[StockDay::kImageSize];
        StockDayToBytes(NumberedBar(i), image);
        bytes.append(reinterpret_cast<const char*>(image), sizeof image);
    }
    return bytes;
}

// The store's read of the code's day file: mode 1 the whole file, else count bars skip back
// from its end.
std::vector<StockDay> ReadDays(const CodeInfo& code, int mode, int skip = 0, int count = 0)
{
    std::vector<std::uint8_t> request(kRequestHeadSize + 20, 0);
    std::uint8_t* body = request.data() + kRequestHeadSize;
    pkt::Put<std::int16_t>(request.data(), 16, 3);
    pkt::Put<std::int16_t>(body, 0, 1);
    pkt::Put<std::int16_t>(body, 2, std::int16_t(skip));
    pkt::Put<std::int16_t>(body, 8, std::int16_t(count));
    pkt::Put<std::int16_t>(body, 10, kNameDayBars);
    code.toBytes(body + 12);
    // A buffer with bars of an earlier file, as a run's kept one.
    std::vector<StockDay> bars(3, NumberedBar(99));
    CDataManagerBase::ReadRequestFile(request.data(), int(request.size()), mode, bars);
    return bars;
}

} // namespace

TEST(DataFileName, ABarFileIsReadWholeAsStoredAndAgainAfterItGrew)
{
    StoreSandbox box;
    InitDataFolders();
    const CodeInfo stock(0x1101, "600000");
    const std::string path = MakeDataFileName(&stock, kNameDayBars, 0, "", nullptr);
    const auto expect = [](const std::vector<StockDay>& bars, int from, int to, const char* step) {
        ASSERT_EQ(int(bars.size()), to - from) << step;
        for (int i = from; i < to; ++i) {
            const StockDay want = NumberedBar(i);
            const StockDay& got = bars[std::size_t(i - from)];
            EXPECT_TRUE(got.date == want.date && got.open == want.open && got.high == want.high &&
                        got.low == want.low && got.close == want.close && got.amount == want.amount &&
                        got.volume == want.volume && got.further == want.further && got.flags == want.flags &&
                        got.marks == nullptr)
                << step << " bar " << i;
        }
    };
    // The image: the nine numbers in their places, the last four bytes zero.
    std::uint8_t image[StockDay::kImageSize];
    std::memset(image, 0xAB, sizeof image);
    StockDayToBytes(NumberedBar(3), image);
    EXPECT_EQ(pkt::Get<std::uint32_t>(image, 0), 20240104u);
    EXPECT_EQ(pkt::I32(image, 12), -3003);
    EXPECT_EQ(pkt::Get<std::uint32_t>(image, 24), 0xF0000003u);
    EXPECT_EQ(pkt::I32(image, 32), 8003);
    EXPECT_EQ(pkt::I32(image, 36), 0);
    EXPECT_TRUE(ReadDays(stock, 1).empty()) << "no file";
    EXPECT_FALSE(plat::fileExists(path)) << "a read makes no file";
    ASSERT_TRUE(plat::writeFileAtomic(path, DayImages(0, 7)));
    expect(ReadDays(stock, 1), 0, 7, "whole");
    expect(ReadDays(stock, 0, 1, 3), 3, 6, "three before the last");
    expect(ReadDays(stock, 0, 5, 4), 0, 2, "more asked than there are before the skipped");
    // The file grows between two reads: the next read has the new bars too.
    {
        plat::File file;
        ASSERT_TRUE(file.open(path, plat::File::Mode::readWrite));
        ASSERT_TRUE(file.seekToEnd());
        const std::string more = DayImages(7, 60);
        ASSERT_TRUE(file.write(more.data(), more.size()));
    }
    expect(ReadDays(stock, 1), 0, 60, "grown");
    expect(ReadDays(stock, 0, 0, 2), 58, 60, "the last two of the grown file");
    // A torn last record: not a bar file of ours.
    {
        plat::File file;
        ASSERT_TRUE(file.open(path, plat::File::Mode::readWrite));
        ASSERT_TRUE(file.seekToEnd());
        ASSERT_TRUE(file.write("torn", 4));
    }
    EXPECT_TRUE(ReadDays(stock, 1).empty()) << "torn";
    ASSERT_TRUE(plat::writeFileAtomic(path, ""));
    EXPECT_TRUE(ReadDays(stock, 1).empty()) << "empty";
}

TEST(DataFileName, PaddedAndUnsafeCodes)
{
    StoreSandbox box;
    InitDataFolders();
    const CodeInfo padded(0x1101, "1A0001");
    EXPECT_EQ(MakeDataFileName(&padded, kNameTicks, 0, "/x/", nullptr), "/x/1A0001.tik");
    const CodeInfo spaces(0x2100, "700   ");
    EXPECT_EQ(MakeDataFileName(&spaces, kNameTicks, 0, "/x/", nullptr), "/x/700.tik");
    // A code that would leave its folder names no file.
    for (const char* bad : {"..", "a/b", "x\\y"}) {
        const CodeInfo code(0x1101, bad);
        EXPECT_EQ(MakeDataFileName(&code, kNameDayBars, 0, "", nullptr), "") << bad;
    }
}

TEST(DataFileName, FuturesCodesFoldToTheirMonth)
{
    struct Case {
        uint16_t market;
        const char* code;
        const char* folded;  // null: not folded
    } cases[] = {
        {0x4101, "A1203", "A03A"}, {0x4101, "A1303", "A03"},   {0x4101, "M1205", "M05"},
        {0x4101, "A12", "A12A"},   {0x4201, "CU1203", "CU03"}, {0x4201, "CU123", "CU3"},
        {0x4201, "CU12", "CU12"},
        {0x4301, "SR305", "SR05"}, {0x4301, "WS203", "WS03A"}, {0x4301, "CF305", "CF05"},
        {0x4402, "AU1206", "AU06"}, {0x4611, "LW1203", "LW03"}, {0x4621, "X1203", "X03"},
        {0x4201, "CUALLL", nullptr}, {0x4101, "1203", nullptr}, {0x4401, nullptr, nullptr},
        {0x1101, "600000", nullptr}, {0x4411, "AU1206", nullptr},
    };
    for (const Case& c : cases) {
        const CodeInfo code(c.market, c.code ? c.code : "AU1206");
        CodeInfo out;
        const bool folded = FoldFuturesCode(code, out);
        if (!c.folded) {
            // 0x4401 has sub-market 1: never folded.
            EXPECT_FALSE(folded) << std::hex << c.market << " " << code.codeText();
            continue;
        }
        ASSERT_TRUE(folded) << std::hex << c.market << " " << c.code;
        EXPECT_EQ(out.codeText(), c.folded) << c.code;
        EXPECT_EQ(out.market, c.market);
    }
}

TEST(DataFileName, FuturesFileUsesTheFoldedCode)
{
    StoreSandbox box;
    InitDataFolders();
    const CodeInfo code(0x4101, "A1203");
    EXPECT_EQ(MakeDataFileName(&code, kNameDayBars, 0, "", nullptr),
              box.dir() + "data/期货-大连期货/day/A03A.day");
}

TEST(DataFileName, OpenAndSize)
{
    StoreSandbox box;
    const std::string path = box.dir() + "f.day";
    EXPECT_EQ(OpenDataFile("", true), nullptr);
    EXPECT_EQ(GetDataFileSize(path), 0);
    {
        auto f = OpenDataFile(path, true);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->write("12345", 5));
    }
    EXPECT_EQ(GetDataFileSize(path), 5);
    {
        auto f = OpenDataFile(path, true);  // kept
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->length(), 5);
    }
    {
        auto f = OpenDataFile(path, false);  // emptied
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->length(), 0);
    }
    EXPECT_EQ(OpenDataFile(box.dir() + "no/such/folder/f.day", true), nullptr);
}

TEST(MarketName, TableAndUnknownWords)
{
    EXPECT_EQ(GetMarketName(0x1101), "国内股票-上证证券");
    EXPECT_EQ(GetMarketName(0x8305), "外汇-期汇");
    EXPECT_EQ(GetMarketName(0x4410), "期货-lme盘");
    EXPECT_EQ(GetMarketName(0x5F50), "5f50");
    EXPECT_EQ(GetMarketName(0x7001), "7001");
}

TEST(KtDisk, PlainStoreLeavesFoldersAloneWindowedStoreInitialisesThem)
{
    StoreSandbox box;
    {
        CKtDisk plain;
        EXPECT_EQ(plain.kind(), kStoreKindDisk);
        EXPECT_EQ(plain.answerWindow(), 0u);
        EXPECT_EQ(plain.openFile(), nullptr);
        EXPECT_EQ(AfterCloseDataPath(), "");
    }
    CKtDisk windowed(7, 0xC100, 0);
    EXPECT_EQ(windowed.answerWindow(), 7u);
    EXPECT_EQ(windowed.answerMessage(), 0xC100u);
    EXPECT_EQ(AfterCloseDataPath(), box.dir() + "data/");
}

TEST(HisDataIndex, ValidOnlyWithOffsetCountAndRoom)
{
    struct Case {
        int32_t offset;
        uint16_t count, capacity;
        bool valid;
    } cases[] = {{4028, 10, 10, true}, {4028, 10, 12, true}, {0, 10, 10, false},
                 {-5, 10, 10, false},  {4028, 0, 10, false}, {4028, 12, 10, false},
                 {4028, 0xFFFF, 0xFFFF, true}};
    for (const Case& c : cases) {
        CHisDataIndex e;
        e.offset = c.offset;
        e.count = c.count;
        e.capacity = c.capacity;
        EXPECT_EQ(e.IsValid(), c.valid) << c.offset << " " << c.count << " " << c.capacity;
        uint8_t image[CHisDataIndex::kImageSize];
        e.key = 20240315;
        e.write(image);
        CHisDataIndex back;
        back.read(image);
        EXPECT_EQ(back.key, 20240315);
        EXPECT_EQ(back.offset, c.offset);
        EXPECT_EQ(back.capacity, c.capacity);
    }
}
