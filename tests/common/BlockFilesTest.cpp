// Block files in every stored form, their updates, listings and the start-up merge.
#include "common/blocks/BlockDefinitions.h"
#include "common/blocks/BlockFiles.h"
#include "common/RunLog.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "tests/common/WriteAccessTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using instrtest::le16;
using instrtest::le32;

std::string key(uint16_t market, const std::string& code)
{
    std::string b;
    le16(b, market);
    std::string c = code.substr(0, 6);
    c.resize(6, '\0');
    return b + c;
}

std::string magic888() { std::string b; le32(b, 888); return b; }

class BlockFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1,
            {{"A股", 0x1101, 2, 0}},
            {{"浦发银行", 0x1101, "600000", 3, 0}, {"华夏银行", 0x1101, "600015", 4, 0}})), nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20051215, 1,
            {{"A股", 0x1201, 1, 0}}, {{"万科A", 0x1201, "000002", 9, 0}})), nullptr);
        std::filesystem::create_directories(box.dir() + "Block");
        pf = stock(0x1101, "600000");
        hx = stock(0x1101, "600015");
        wk = stock(0x1201, "000002");
        ASSERT_TRUE(pf && hx && wk);
    }
    static StockUserInfo* stock(uint16_t m, const std::string& code)
    {
        const CodeInfo k(m, code);
        return FindStockByCodeInfo(&k, false);
    }
    std::string blk(const std::string& name) const { return box.dir() + "Block/" + name + ".blk"; }
    void write(const std::string& path, const std::string& bytes) const
    {
        ASSERT_TRUE(plat::writeFileAtomic(path, bytes));
    }
    std::string read(const std::string& path) const { return instrtest::ReadAll(path); }

    instrtest::Sandbox box;
    StockUserInfo* pf = nullptr;
    StockUserInfo* hx = nullptr;
    StockUserInfo* wk = nullptr;
};

TEST(BlockNames, ANameIsUsableWhenTheFileAndGbkCarryIt)
{
    const struct {
        const char* name;
        bool usable;
    } cases[] = {
        {"银行板块", true}, {"My Block 2", true}, {"自选·甲", true}, {"", false}, {"a/b", false},
        {"a\\b", false}, {"我的\xF0\x9F\x98\x80", false}, {"a\x01" "b", false}, {"bad\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUsableBlockName(c.name), c.usable) << c.name;
}

TEST_F(BlockFiles, CurrentFormListsKnownEntries)
{
    write(blk("A"), magic888() + key(0x1101, "600000") + key(0x1201, "000002") +
                        key(0x1101, "600015"));
    std::vector<StockUserInfo*> stocks;
    std::vector<std::string> names;
    EXPECT_EQ(ReadBlockFile(&stocks, " A ", 0, nullptr, &names), 3);
    EXPECT_EQ(stocks, (std::vector<StockUserInfo*>{pf, wk, hx}));
    EXPECT_EQ(names, (std::vector<std::string>{"浦发银行", "万科A", "华夏银行"}));

    // An entry the table doesn't know is left out of the list but found by search.
    write(blk("B"), magic888() + key(0x1101, "600000") + key(0x1101, "888888"));
    EXPECT_EQ(ReadBlockFile(nullptr, "B", 0, nullptr, nullptr), 1);
    const CodeInfo unknown(0x1101, "888888");
    EXPECT_EQ(ReadBlockFile(nullptr, "B", 1, &unknown, nullptr), 1);

    // Search with market 0 compares the code text alone.
    const CodeInfo anyMarket(0, "600000");
    const CodeInfo otherMarket(0x1201, "600000");
    EXPECT_EQ(ReadBlockFile(nullptr, "B", 1, &anyMarket, nullptr), 1);
    EXPECT_EQ(ReadBlockFile(nullptr, "B", 1, &otherMarket, nullptr), 0);
    EXPECT_EQ(ReadBlockFile(nullptr, "B", 1, nullptr, nullptr), 0);

    write(blk("M"), magic888());
    EXPECT_EQ(ReadBlockFile(nullptr, "M", 0, nullptr, nullptr), 0);
    write(blk("X"), std::string("\x01\x02\x03\x04", 4) + key(0x1101, "600000"));
    EXPECT_EQ(ReadBlockFile(nullptr, "X", 0, nullptr, nullptr), 0);
    EXPECT_EQ(ReadBlockFile(nullptr, "", 0, nullptr, nullptr), 0);
    EXPECT_EQ(ReadBlockFile(nullptr, "../A", 0, nullptr, nullptr), 0);
    EXPECT_EQ(ReadBlockFile(nullptr, "missing", 0, nullptr, nullptr), 0);
}

// A damaged block file (zeroed, cut inside an entry, an entry whose code is no text, no form a
// block has) is set aside as it is and reads as empty; a whole one, or one of up to two bytes, is
// left where it is.
TEST_F(BlockFiles, ADamagedBlockFileIsSetAsideAndReadsEmpty)
{
    plat::resetDamagedFilesForTests();
    const std::string whole = magic888() + key(0x1101, "600000") + key(0x1201, "000002");
    std::string badCode = whole;
    badCode[4 + 8 + 3] = '\x81';
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"zeroed", std::string(64, '\0'), true},
        {"cut inside an entry", whole.substr(0, 15), true},
        {"stray bytes after the entries", whole + "xy", true},
        {"a code that is no text", badCode, true},
        {"a code with bytes after its end", magic888() + std::string("\x01\x11" "60\0" "000", 8), true},
        {"no form", std::string("\x01\x02\x03\x04", 4) + key(0x1101, "600000"), true},
        {"whole", whole, false},
        {"a short code", magic888() + key(0x1101, "6000"), false},
        {"two bytes", "ab", false},
        {"the magic alone", magic888(), false},
    };
    for (const auto& c : cases) {
        const std::string path = blk(std::string("D") + std::to_string(&c - cases));
        write(path, c.bytes);
        std::vector<StockUserInfo*> stocks;
        const int read_ = ReadBlockFile(&stocks, plat::fileName(path).substr(0, plat::fileName(path).size() - 4), 0,
                                        nullptr, nullptr);
        EXPECT_EQ(plat::fileExists(path + ".bad"), c.damaged) << c.name;
        EXPECT_EQ(plat::fileExists(path), !c.damaged) << c.name;
        if (c.damaged) {
            EXPECT_EQ(read_, 0) << c.name;
            EXPECT_EQ(read(path + ".bad"), c.bytes) << c.name;
        }
    }
    std::size_t named = 0;
    for (const plat::DamagedFile& f : plat::damagedFiles())
        named += f.path.find("/Block/D") != std::string::npos;
    EXPECT_EQ(named, 6u);
    plat::resetDamagedFilesForTests();
}

TEST_F(BlockFiles, OldFormIsRewrittenKeepingEveryCode)
{
    std::string old;
    le16(old, 911);
    le16(old, 0);
    for (const char* code : {"600000", "999999", "000002"}) {
        old += "zz";
        old += code;
        old += "ABCD";
    }
    write(blk("Old"), old);
    std::vector<StockUserInfo*> stocks;
    EXPECT_EQ(ReadBlockFile(&stocks, "Old", 0, nullptr, nullptr), 2);
    EXPECT_EQ(stocks, (std::vector<StockUserInfo*>{pf, wk}));
    EXPECT_EQ(read(blk("Old")), magic888() + key(0x1101, "600000") + key(0, "999999") +
                                    key(0x1201, "000002"));
    stocks.clear();
    EXPECT_EQ(ReadBlockFile(&stocks, "Old", 0, nullptr, nullptr), 2);
}

TEST_F(BlockFiles, TextAndRecordFormsAttachTheirData)
{
    write(blk("Self"), "self header\r\n1101.600000=note one\r\n1201000002=no dot\r\n"
                       "1101.777777=unknown\r\nno equals\r\n1201.000002=note two\r\n");
    std::vector<StockUserInfo*> stocks;
    EXPECT_EQ(ReadBlockFile(&stocks, "Self", 0, nullptr, nullptr), 2);
    EXPECT_EQ(stocks, (std::vector<StockUserInfo*>{pf, wk}));
    const StockInfoData* info = FindBourse(0x1100)->GetStockInfoData("600000");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, "note one");
    EXPECT_EQ(read(blk("Self")).substr(0, 4), "self");  // converted in memory only

    std::string rec;
    le32(rec, 1974);
    std::string r = key(0x1201, "000002");
    r.resize(44, 'q');
    write(blk("Info"), rec + r);
    EXPECT_EQ(ReadBlockFile(nullptr, "Info", 0, nullptr, nullptr), 1);
    const StockInfoData* data = FindBourse(0x1200)->GetStockInfoData("000002");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->record[43], 'q');
    write(blk("Info"), rec + r + "q");  // not a whole number of records
    EXPECT_EQ(ReadBlockFile(nullptr, "Info", 0, nullptr, nullptr), 0);
}

TEST_F(BlockFiles, UpdateOperations)
{
    EXPECT_EQ(UpdateBlockFile("Mine", kBlockCreate, {}, kUserBlockSection, 0), 1);
    EXPECT_EQ(read(blk("Mine")), "");
    EXPECT_TRUE(plat::profile::hasKey(kUserBlockSection, "Mine", box.dir() + "Block/UsrDefblock.def"));

    EXPECT_EQ(UpdateBlockFile("Mine", kBlockAdd, {pf}, {}, 0), 1);
    EXPECT_EQ(read(blk("Mine")), magic888() + key(0x1101, "600000"));
    EXPECT_EQ(UpdateBlockFile("Mine", kBlockAdd, {pf}, {}, 0), 1);  // already there
    EXPECT_EQ(read(blk("Mine")), magic888() + key(0x1101, "600000"));
    EXPECT_EQ(UpdateBlockFile("Mine", kBlockAppend, {wk, nullptr, wk, pf}, {}, 0), 4);
    EXPECT_EQ(read(blk("Mine")), magic888() + key(0x1101, "600000") + key(0x1201, "000002"));
    // No instrument and no active view.
    EXPECT_EQ(UpdateBlockFile("Mine", kBlockAdd, {}, {}, 0), 0);

    // A file cut inside an entry is set aside whole: the append starts a new file, never one
    // rewritten from what could be read.
    write(blk("Stray"), magic888() + key(0x1101, "600000") + "x");
    EXPECT_EQ(UpdateBlockFile("Stray", kBlockAppend, {hx}, {}, 0), 1);
    EXPECT_EQ(read(blk("Stray")), magic888() + key(0x1101, "600015"));
    EXPECT_EQ(read(blk("Stray") + ".bad"), magic888() + key(0x1101, "600000") + "x");

    // Another form is left alone; files of up to 2 bytes count as new.
    const std::string other = std::string("SELF\r\n");
    write(blk("Text"), other);
    EXPECT_EQ(UpdateBlockFile("Text", kBlockAppend, {pf}, {}, 0), 0);
    EXPECT_EQ(read(blk("Text")), other);
    write(blk("Two"), "ab");
    EXPECT_EQ(UpdateBlockFile("Two", kBlockAppend, {pf}, {}, 0), 1);
    EXPECT_EQ(read(blk("Two")), magic888() + key(0x1101, "600000"));

    // Deleting a block registered in block.def leaves its key there.
    UpdateBlockFile("Sys", kBlockCreate, {}, "行业", 1);
    EXPECT_EQ(UpdateBlockFile("Sys", kBlockDelete, {}, {}, 1), 1);
    EXPECT_FALSE(plat::fileExists(blk("Sys")));
    EXPECT_TRUE(plat::profile::hasKey("行业", "Sys", box.dir() + "Block/block.def"));
    EXPECT_EQ(UpdateBlockFile("Mine", kBlockDelete, {}, {}, 0), 1);
    EXPECT_FALSE(plat::profile::hasKey(kUserBlockSection, "Mine", box.dir() + "Block/UsrDefblock.def"));
    // A block file that stays (here a folder with something in it) is a failure, and the block
    // keeps its key.
    UpdateBlockFile("Kept", kBlockRegister, {}, kUserBlockSection, 0);
    std::filesystem::create_directories(blk("Kept"));
    write(blk("Kept") + "/inner", "x");
    EXPECT_EQ(UpdateBlockFile("Kept", kBlockDelete, {}, {}, 0), 0);
    CloseRunLog();  // the failure was logged in this test's folder
    EXPECT_TRUE(plat::profile::hasKey(kUserBlockSection, "Kept", box.dir() + "Block/UsrDefblock.def"));
    // A block without a file is gone once its key is.
    EXPECT_EQ(UpdateBlockFile("Never", kBlockDelete, {}, {}, 0), 1);

    EXPECT_EQ(UpdateBlockFile("a/b", kBlockCreate, {}, {}, 0), 0);
    EXPECT_EQ(UpdateBlockFile("  ", kBlockCreate, {}, {}, 0), 0);
}

TEST_F(BlockFiles, FavouriteToggleKeepsUnknownEntries)
{
    write(blk(kFavouriteBlock), magic888() + key(0x1101, "555555") + key(0x1201, "000002"));
    EXPECT_TRUE(ToggleFavouriteStock(pf));
    EXPECT_EQ(read(blk(kFavouriteBlock)),
              magic888() + key(0x1101, "555555") + key(0x1201, "000002") + key(0x1101, "600000"));
    EXPECT_TRUE(ToggleFavouriteStock(wk));
    EXPECT_EQ(read(blk(kFavouriteBlock)), magic888() + key(0x1101, "555555") + key(0x1101, "600000"));

    // Without a favourite file the first toggle makes one.
    std::filesystem::remove(blk(kFavouriteBlock));
    EXPECT_TRUE(ToggleFavouriteStock(hx));
    EXPECT_EQ(read(blk(kFavouriteBlock)), magic888() + key(0x1101, "600015"));

    EXPECT_EQ(ChangeBlockStocks("", {pf, wk, pf}, true), 3);
    EXPECT_EQ(ChangeBlockStocks(kFavouriteBlock, {hx}, false), 2);
    EXPECT_EQ(read(blk(kFavouriteBlock)), magic888() + key(0x1101, "600000") + key(0x1201, "000002"));
    EXPECT_EQ(ChangeBlockStocks("", {}, true), 0);
}

TEST_F(BlockFiles, Listings)
{
    write(blk("条件选股"), "");
    write(blk("Beta"), "");
    write(blk("alpha"), "");
    write(box.dir() + "Block/notes.txt", "");
    write(box.dir() + "Block/UsrDefblock.def",
          "[自定义板块]\r\n自选板块=-\r\nMine=\r\n[组]\r\nG=\r\n");
    write(box.dir() + "Block/block.def", "[行业]\r\n银行=\r\n地产=\r\n[自定义板块]\r\nX=\r\n[概念]\r\n新能源=\r\n");

    std::vector<std::string> names;
    EXPECT_EQ(EnumBlocks(0xF3, &names), 3);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], kFavouriteBlock);
    EXPECT_TRUE(std::find(names.begin(), names.end(), "条件选股") == names.end());
    EXPECT_EQ(EnumBlocks(0xF3, nullptr, "BETA"), 1);

    names.clear();
    EXPECT_EQ(EnumBlocks(0xF1, &names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{kFavouriteBlock, "Mine"}));
    names.clear();
    EXPECT_EQ(EnumBlocks(0xF2, &names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"银行", "地产", "新能源"}));
    EXPECT_EQ(BlockNameExists("mine"), 1);
    EXPECT_EQ(BlockNameExists("银行"), 0);
    EXPECT_EQ(BlockNameExists(""), 0);

    EXPECT_EQ(LoadBoardNames(), 3);
    EXPECT_EQ(GetBoardName(2), "新能源");
    EXPECT_EQ(GetBoardName(3), "");

    write(blk("Beta"), magic888() + key(0x1101, "600000"));
    write(blk("G"), magic888() + key(0x1101, "600000"));
    std::vector<std::string> found;
    EXPECT_EQ(FindBlocksContaining(pf, found, nullptr), 2);
    EXPECT_EQ(found, (std::vector<std::string>{"Beta", "G"}));
    found.clear();
    EXPECT_EQ(FindBlocksContaining(pf, found, "组"), 1);
}

TEST_F(BlockFiles, StartUpMergeIsTheUnion)
{
    const std::string def = box.dir() + "Block/block.def";
    const std::string ref = def + ".def";
    write(box.dir() + "Block/UsrDefblock.def", "[自定义板块]\r\nMine=\r\n[行业]\r\nMyBank=\r\n");
    write(def, "[行业]\r\n银行=x\r\n[概念]\r\n新能源=\r\n");
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    const std::vector<std::string> merged = plat::profile::sectionNames(def);
    EXPECT_EQ(merged, (std::vector<std::string>{"自定义板块", "行业", "概念"}));
    EXPECT_EQ(plat::profile::keyNames("行业", def), (std::vector<std::string>{"MyBank", "银行"}));
    EXPECT_EQ(plat::profile::readString("行业", "银行", "?", def), "");
    EXPECT_TRUE(plat::fileExists(box.dir() + "Block/UsrblockInfo.dat"));
    ASSERT_TRUE(plat::fileExists(ref));
    EXPECT_EQ(plat::fileInfo(ref)->modified, plat::fileInfo(def)->modified);

    // Unchanged: nothing is done.
    const std::string before = read(def);
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    EXPECT_EQ(read(def), before);

    // A replaced block.def is merged with the user's definitions again.
    write(def, "[地域]\r\n上海=\r\n");
    plat::setFileTime(def, plat::fileInfo(ref)->modified + 10);
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    EXPECT_TRUE(plat::profile::hasKey("地域", "上海", def));
    EXPECT_TRUE(plat::profile::hasKey("自定义板块", "Mine", def));
    EXPECT_TRUE(plat::profile::hasKey("行业", "MyBank", def));
}

// Every start runs the merge after the user's definitions were read: with block.def as the last
// merge left it, the merge reads nothing again and writes nothing.
TEST_F(BlockFiles, AnUnchangedStartUpMergeRereadsAndRewritesNothing)
{
    const std::string user = box.dir() + "Block/UsrDefblock.def";
    const std::string def = box.dir() + "Block/block.def";
    ASSERT_TRUE(plat::profile::writeString("自定义板块", std::string_view("自选板块"), std::string_view("-"), user));
    write(def, "[行业]\r\n银行=\r\n");
    ASSERT_EQ(MergeBlockDefinitions(), 1);
    const std::string merged = read(def);
    ASSERT_EQ(plat::profile::keyNames("自定义板块", user), std::vector<std::string>{"自选板块"});

    std::map<std::string, int> reads;
    std::map<std::string, int> writes;
    plat::setReadFileHookForTests([&](std::string_view path) { ++reads[plat::fileName(std::string(path))]; });
    plat::setWriteFileHookForTests([&](std::string_view path) {
        ++writes[plat::fileName(std::string(path))];
        return 0;
    });
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    EXPECT_EQ(plat::profile::keyNames("自定义板块", user), std::vector<std::string>{"自选板块"});
    EXPECT_EQ(plat::profile::sectionNames(def), (std::vector<std::string>{"自定义板块", "行业"}));
    plat::setReadFileHookForTests(nullptr);
    plat::setWriteFileHookForTests(nullptr);
    // Kept as the profile wrote it (block.def, just written, may be read again: a file changed
    // within the clock's tick is never taken as kept).
    EXPECT_EQ(reads["UsrDefblock.def"], 0);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(read(def), merged);
}

TEST_F(BlockFiles, ADefinitionsFileWithABadByteIsSetAsideNotMergedAsGarble)
{
    const std::string user = box.dir() + "Block/UsrDefblock.def";
    const std::string def = box.dir() + "Block/block.def";
    std::string damaged = "[自定义板块]\r\n自选板块=-\r\n我的=\r\n";
    damaged[damaged.find("我") + 1] = '\xFF';
    write(user, damaged);
    write(def, "[行业]\r\n银行=\r\n");
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    // Kept as it was, beside; nothing read from it reaches block.def.
    EXPECT_EQ(read(user + ".bad"), damaged);
    EXPECT_FALSE(plat::fileExists(user));
    EXPECT_EQ(read(def), "[行业]\r\n银行=\r\n");

    // The next block the user makes starts a new file of the right names.
    EXPECT_EQ(UpdateBlockFile("新板块", kBlockCreate, {}, kUserBlockSection, 0), 1);
    EXPECT_EQ(read(user), "[自定义板块]\r\n新板块=\r\n");
    EXPECT_EQ(read(user + ".bad"), damaged);
}

TEST_F(BlockFiles, GbkDefinitionsStayGbkThroughTheMergeAndEdits)
{
    const std::string user = box.dir() + "Block/UsrDefblock.def";
    const std::string def = box.dir() + "Block/block.def";
    write(user, plat::toGbk("[自定义板块]\r\n我的=\r\n"));
    write(def, plat::toGbk("[行业]\r\n银行=\r\n[概念]\r\n新能源=\r\n"));
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    EXPECT_EQ(read(def), plat::toGbk("[自定义板块]\r\n我的=\r\n[行业]\r\n银行=\r\n[概念]\r\n新能源=\r\n"));
    EXPECT_EQ(UpdateBlockFile("新板块", kBlockCreate, {}, kUserBlockSection, 0), 1);
    EXPECT_EQ(read(user), plat::toGbk("[自定义板块]\r\n我的=\r\n新板块=\r\n"));
    EXPECT_FALSE(plat::fileExists(user + ".bad"));

    // A UTF-8 block.def stays UTF-8 beside a GBK UsrDefblock.def.
    write(def, "[地域]\r\n上海=\r\n");
    plat::setFileTime(def, plat::fileInfo(def + ".def")->modified + 10);
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    EXPECT_EQ(read(def), "[自定义板块]\r\n我的=\r\n新板块=\r\n[地域]\r\n上海=\r\n");
}

using testsupport::RunWithoutWriteAccess;

TEST_F(BlockFiles, FailedRewriteLeavesTheOldFileAndReportsIt)
{
    const std::string folder = box.dir() + "Block";
    const std::string old = magic888() + key(0x1201, "000002");
    write(blk(kFavouriteBlock), old);
    write(box.dir() + "Block/UsrDefblock.def", "[自定义板块]\r\nMine=\r\n");
    const std::string defText = "[行业]\r\n银行=\r\n";
    write(folder + "/block.def", defText);
    if (geteuid() == 0) {
        // The child runs as nobody: it must reach the sandbox.
        for (std::filesystem::path p = box.dir(); p != p.root_path(); p = p.parent_path())
            chmod(p.c_str(), 0755);
        chmod(blk(kFavouriteBlock).c_str(), 0644);
        chmod((folder + "/block.def").c_str(), 0644);
        chmod((folder + "/UsrDefblock.def").c_str(), 0644);
    }
    const int code = RunWithoutWriteAccess(folder, [&] {
        int bad = 0;
        if (ToggleFavouriteStock(pf)) bad |= 1;       // reported
        if (ToggleFavouriteStock(wk)) bad |= 2;
        if (UpdateBlockFile(kFavouriteBlock, kBlockAppend, {hx}, {}, 0) != 0) bad |= 4;
        MergeBlockDefinitions();
        return bad;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read(blk(kFavouriteBlock)), old);
    EXPECT_EQ(read(folder + "/block.def"), defText);  // never emptied
}

} // namespace
