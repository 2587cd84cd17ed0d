// Installing downloaded answers: minute blocks, ticks, big-order trend, downloaded files with
// their digests and follow-ups, information files, and the handlers of downloaded kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "data/files/HisDataFile.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/FinanceData.h"
#include "data/store/BlockBuildThread.h"
#include "data/store/DataFileName.h"
#include "data/store/DiskChannelFixture.h"
#include "data/store/DownloadedKinds.h"
#include "data/store/SimTradingPeer.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "tools/quoteserver/QuoteServer.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Ipc.h"

using storetest::CodeBytes;
using storetest::DiskChannelTest;
using storetest::Request;

namespace {

// An answer header of type with the code, then the body bytes from 16.
std::vector<uint8_t> Answer(uint16_t type, const CodeInfo& code, std::size_t size)
{
    std::vector<uint8_t> a(size, 0);
    pkt::Put<uint16_t>(a.data(), 0, type);
    code.toBytes(a.data() + 8);
    return a;
}

// A commentary push (0x0A08) of provider 5 holding one untitled long item (kind 2) of that date,
// second and text.
std::vector<uint8_t> LongCommentary(int32_t date, int32_t second, const std::string& text)
{
    std::vector<uint8_t> c = Answer(0x0A08, CodeInfo(), 20 + 76 + text.size());
    pkt::Put<uint16_t>(c.data(), 16, 5);
    pkt::Put<int16_t>(c.data(), 18, 1);
    pkt::Put<int32_t>(c.data(), 20, date);
    pkt::Put<int32_t>(c.data(), 24, second);
    pkt::Put<uint16_t>(c.data(), 20 + 72, 2);
    pkt::Put<uint16_t>(c.data(), 20 + 74, uint16_t(text.size()));
    std::memcpy(c.data() + 96, text.data(), text.size());
    return c;
}

// A downloaded-file answer (0x0501-0x0505) naming path, with content and a digest.
std::vector<uint8_t> FileAnswer(uint16_t type, const CodeInfo& code, const std::string& path,
                                const std::string& content, const std::string& source = "")
{
    std::vector<uint8_t> a = Answer(type, code, 420 + content.size());
    for (int i = 0; i < 16; ++i)
        a[16 + i] = uint8_t(0xA0 + i);
    const std::string gbkSource = plat::toGbk(source);
    std::memcpy(a.data() + 32, gbkSource.data(), std::min<std::size_t>(gbkSource.size(), 127));
    const std::string gbkPath = plat::toGbk(path);
    std::memcpy(a.data() + 224, gbkPath.data(), std::min<std::size_t>(gbkPath.size(), 191));
    pkt::Put<int32_t>(a.data(), 416, int32_t(content.size()));
    std::memcpy(a.data() + 420, content.data(), content.size());
    return a;
}

class MainWindow : public plat::Window {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> seen;
    const uint8_t* packet = nullptr;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("OST_GET_OSTMAIN"))
            packet = reinterpret_cast<const uint8_t*>(l);
        seen.emplace_back(msg, w);
        return 0;
    }
};

class PeerWindow : public plat::Window {
public:
    std::intptr_t kind = 0;
    std::string data;

protected:
    bool onCopyData(std::uint64_t, const plat::CopyData& d) override
    {
        kind = d.kind;
        data.assign(static_cast<const char*>(d.data), d.size);
        return true;
    }
};

class StoreInstallTest : public DiskChannelTest {
protected:
    void SetUp() override
    {
        DiskChannelTest::SetUp();
        ASSERT_TRUE(mainWindow.create({}));
        SetRequestMainWindow(mainWindow.id());
        plat::setOpenLocalFileHookForTests([this](const std::string& path) { opened.push_back(path); });
    }
    void TearDown() override
    {
        plat::setOpenLocalFileHookForTests(nullptr);
        JoinBlockBuildThreads();
        SetRequestMainWindow(0);
        DiskChannelTest::TearDown();
    }
    std::string Setting(const std::string& name) { return GetUserDataPath(kFolderSetting) + name; }

    MainWindow mainWindow;
    std::vector<std::string> opened;  // what the desktop was asked to open
};

} // namespace

TEST_F(StoreInstallTest, MinuteBlocksKeepTheLastMinuteOfTheDay)
{
    int serial = 0;
    for (const auto& [figure, room] : std::vector<std::pair<int, int>>{{200, 241}, {240, 241}, {241, 242}, {1440, 1441}, {1500, 1441}}) {
        // A block keeps the room it was first given: each case has a code of its own.
        const std::string text = "60000" + std::to_string(++serial);
        const CodeInfo code(0x1100, text);
        instrtest::WireType type{"A股", 0x1100, 1, 0};
        type.minutes = int16_t(figure);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("测试", 0x1100, 20240315, 0, {type},
                                                       {{"", 0x1100, text, 1000, 0}})),
                  nullptr);
        ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
        const int sent = room + 5;
        std::vector<uint8_t> a = Answer(0x0301, code, 156 + sent * 8);
        pkt::Put<int16_t>(a.data(), 16, int16_t(sent));
        Install(a);
        std::vector<uint8_t> block;
        uint8_t record[kStoredRecordSize];
        int minutes = 0;
        ASSERT_TRUE(ReadMinuteBlock(code, block, record, minutes)) << figure;
        EXPECT_EQ(minutes, room) << figure;
    }
}

TEST_F(StoreInstallTest, TrendAnswerFillsTheMinuteBlockOfTheMarketsSize)
{
    instrtest::WireType type{"A股", 0x1100, 1, 0};
    type.minutes = 242;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("测试", 0x1100, 20240315, 0, {type},
                                                   {{"", 0x1100, "600000", 1000, 0}})),
              nullptr);
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    const CodeInfo code(0x1100, "600000");
    std::vector<uint8_t> a = Answer(0x0301, code, 156 + 240 * 8);
    pkt::Put<int16_t>(a.data(), 16, 240);
    for (int i = 0; i < 240; ++i)
        pkt::Put<int32_t>(a.data(), 156 + 8 * i, 5000 + i);
    pkt::Put<int32_t>(a.data(), 44 + 12, 777);  // newest price of the real-time record
    Install(a);

    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int minutes = 0;
    ASSERT_TRUE(ReadMinuteBlock(code, block, record, minutes));
    EXPECT_EQ(minutes, 240);
    EXPECT_EQ(pkt::I32(block.data(), kTickHeadSize + 36 * 239), 5239);
    EXPECT_EQ(pkt::I32(record, kRealTimeAt + 12), 777);
    // The block keeps room for 243 records: a later answer of 250 is cut there.
    pkt::Put<int16_t>(a.data(), 16, 250);
    a.resize(156 + 250 * 8, 0);
    Install(a);
    ASSERT_TRUE(ReadMinuteBlock(code, block, record, minutes));
    EXPECT_EQ(minutes, 243);

    // Buy/sell power merges into the words 12 and 16 and keeps the prices.
    std::vector<uint8_t> power = Answer(0x0303, code, 20 + 2 * 8);
    pkt::Put<int16_t>(power.data(), 16, 2);
    pkt::Put<int32_t>(power.data(), 20, 11);
    pkt::Put<int32_t>(power.data(), 24, 12);
    Install(power);
    ASSERT_TRUE(ReadMinuteBlock(code, block, record, minutes));
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(pkt::I32(block.data(), kTickHeadSize), 5000);
    EXPECT_EQ(pkt::I32(block.data(), kTickHeadSize + 12), 11);
    EXPECT_EQ(pkt::I32(block.data(), kTickHeadSize + 16), 12);
}

TEST_F(StoreInstallTest, TrendAnswerStoresItsLastMinuteWhereItsOtherBlockHoldsTheDate)
{
    instrtest::WireType type{"A股", 0x1100, 1, 0};
    type.minutes = 242;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("测试", 0x1100, 20240315, 0, {type},
                                                   {{"", 0x1100, "600000", 1000, 0}})),
              nullptr);
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    const CodeInfo code(0x1100, "600000");
    uint8_t record[kStoredRecordSize];
    // The held record's minute is the last the answer counts, never the date's low word; the
    // rest of the block (outside and inside volumes) is kept. A lone minute is minute 0.
    for (const auto& [count, minute] : std::vector<std::pair<int, int>>{{30, 29}, {1, 0}, {241, 240}}) {
        std::vector<uint8_t> a = Answer(0x0301, code, 156 + std::size_t(count) * 8);
        pkt::Put<int16_t>(a.data(), 16, int16_t(count));
        pkt::Put<int32_t>(a.data(), 20, 20240315);
        pkt::Put<uint32_t>(a.data(), 20 + 8, 1234);
        pkt::Put<uint32_t>(a.data(), 20 + 12, 567);
        pkt::Put<int32_t>(a.data(), 44 + 12, 777);
        Install(a);
        ASSERT_TRUE(ReadStoredRecord(code, record)) << count;
        EXPECT_EQ(pkt::U16(record, kOtherDataAt), minute) << count;
        EXPECT_EQ(record[kOtherDataAt + 2], 0) << count;
        EXPECT_EQ(record[kOtherDataAt + 3], 0) << count;
        EXPECT_EQ(pkt::Get<uint32_t>(record, kOtherDataAt + 8), 1234u) << count;
        EXPECT_EQ(pkt::Get<uint32_t>(record, kOtherDataAt + 12), 567u) << count;
        EXPECT_EQ(pkt::I32(record, kRealTimeAt + 12), 777) << count;
    }
}

TEST_F(StoreInstallTest, TicksOnlyFillTheHeadAndWriteMinuteDataReportsFailures)
{
    CKtTrendFile* file = ReadyTable({"600000"});
    ASSERT_NE(file, nullptr);
    const CodeInfo code(0x1100, "600000");
    std::vector<uint8_t> minutes(3 * 36, 0);
    for (int i = 0; i < 3; ++i)
        pkt::Put<int32_t>(minutes.data(), 36 * i, 100 + i);
    ASSERT_TRUE(WriteMinuteData(code, nullptr, nullptr, nullptr, 0, minutes.data(), 3));

    std::vector<uint8_t> ticks = Answer(0x0603, code, 20 + 25 * 24);
    pkt::Put<int16_t>(ticks.data(), 16, 25);
    for (int i = 0; i < 25; ++i)
        pkt::Put<int32_t>(ticks.data(), 20 + 24 * i, i + 1);
    Install(ticks);
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int m = 0;
    ASSERT_TRUE(ReadMinuteBlock(code, block, record, m));
    EXPECT_EQ(pkt::I32(block.data(), 0), 8);
    EXPECT_EQ(pkt::I32(block.data(), 24 * 17), 25);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(pkt::I32(block.data(), kTickHeadSize + 36 * 2), 102);

    // Failures are reported: no minutes and no ticks, or a code without a market table.
    EXPECT_FALSE(WriteMinuteData(code, nullptr, nullptr, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(WriteMinuteData(CodeInfo(0x1200, "000001"), nullptr, nullptr, nullptr, 0, minutes.data(), 3));
}

TEST_F(StoreInstallTest, TickAndBigOrderTrendBlocks)
{
    ReadyTable({"600000"});
    const CodeInfo code(0x1100, "600000");
    std::vector<uint8_t> ticks = Answer(0x0601, code, 20 + 5 * 24);
    pkt::Put<int16_t>(ticks.data(), 16, 5);
    Install(ticks);
    Ask(Request(0x0601, 1, CodeBytes(0x1100, "600000")));
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(pkt::I32(window.events[0].bytes.data(), 16), 5);

    auto bso = [&](int32_t count, uint8_t seed) {
        std::vector<uint8_t> a = Answer(0x0602, code, 28 + 96 * count);
        pkt::Put<int32_t>(a.data(), 24, count);
        std::fill(a.begin() + 28, a.end(), seed);
        Install(a);
    };
    bso(3, 1);
    bso(2, 2);  // fewer than kept for today: not written
    CHisDataFile file(MakeDataFileName(&code, kNameBigOrderTrend, 0, std::string(), nullptr), kHisKindBigOrderTrend);
    ASSERT_TRUE(file.Load());
    std::vector<uint8_t> records;
    ASSERT_TRUE(file.ReadBlock(&records, nullptr, 0, -1, 0, 20240315));
    ASSERT_EQ(records.size(), 3u * 96);
    EXPECT_EQ(records[0], 1);
    file.Close();
    bso(4, 3);
    CHisDataFile again(MakeDataFileName(&code, kNameBigOrderTrend, 0, std::string(), nullptr), kHisKindBigOrderTrend);
    ASSERT_TRUE(again.Load());
    ASSERT_TRUE(again.ReadBlock(&records, nullptr, 0, -1, 0, 20240315));
    EXPECT_EQ(records.size(), 4u * 96);
}

TEST_F(StoreInstallTest, DownloadedFilesGoToTheirFoldersWithDigests)
{
    const CodeInfo none;
    struct Case {
        std::string path;
        std::string folder;  // empty: nothing is written
        std::string name;
    };
    const Case cases[] = {
        {"help.chm", GetUserDataPath(kFolderSetting), "help.chm"},
        {"a.cfg", GetUserDataPath(kFolderSetting), "a.cfg"},
        {"hkstatic.dat", GetUserDataPath(kFolderSetting), "hkstatic.dat"},
        {"data.bin", GetUserDataPath(kFolderDownloadDataTemp), "data.bin"},
        {"..\\Setting\\x.ini", GetUserDataPath(kFolderSetting), "x.ini"},
        {"/etc/y.bin", GetUserDataPath(kFolderDownloadDataTemp), "y.bin"},
        {"welcome.htm", "", "welcome.htm"},
        {"..", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Install(FileAnswer(0x0505, none, c.path, "content of " + c.name));
        if (c.folder.empty()) {
            EXPECT_FALSE(plat::fileExists(GetUserDataPath(kFolderSetting) + c.name));
            continue;
        }
        std::string bytes;
        ASSERT_TRUE(plat::readFile(c.folder + c.name, bytes));
        EXPECT_EQ(bytes, "content of " + c.name);
        uint8_t digest[16] = {};
        EXPECT_EQ(ReadFileDigest(digest, c.folder, c.name, "DownLoadCfg.cfg"), 32);
        EXPECT_EQ(digest[15], 0xAF);
    }
    EXPECT_FALSE(plat::fileExists("/etc/y.bin.tmp"));
    // The help file opens once written; nothing else does.
    EXPECT_EQ(opened, std::vector<std::string>{Setting("help.chm")});
    // A cut content range installs nothing.
    std::vector<uint8_t> cut = FileAnswer(0x0505, none, "cut.cfg", "12345");
    cut.pop_back();
    Install(cut);
    EXPECT_FALSE(plat::fileExists(Setting("cut.cfg")));
}

TEST_F(StoreInstallTest, FollowUpsOfDownloadedFiles)
{
    const CodeInfo none;
    // The yellow-boy list goes to the main window as the packet, and is not written.
    Install(FileAnswer(0x0505, none, "YellowBoyList.ini", "[x]"));
    const plat::MsgId main = plat::registerMessage("OST_GET_OSTMAIN");
    ASSERT_EQ(mainWindow.seen.size(), 1u);
    EXPECT_EQ(mainWindow.seen[0].first, main);
    EXPECT_EQ(mainWindow.seen[0].second, main + 113);
    EXPECT_NE(mainWindow.packet, nullptr);
    EXPECT_FALSE(plat::fileExists(Setting("YellowBoyList.ini")));

    // The client version file is written, then announced; the stand-in's unasked push of it
    // is installed as any answer. A list without its section replaces nothing and says nothing.
    const std::string list = "[version]\r\norvex=4.00.03.21\r\n";
    const std::vector<std::vector<uint8_t>> versionLists = {
        FileAnswer(0x0505, none, "clientversion.ini", "[version]\r\n"),
        quoteserver::DownloadedFilePush("clientversion.ini", list),
    };
    for (const auto& packet : versionLists) {
        mainWindow.seen.clear();
        Install(packet);
        plat::App::processEvents();
        ASSERT_EQ(mainWindow.seen.size(), 1u);
        EXPECT_EQ(mainWindow.seen[0].first, plat::registerMessage("OST_DOWNLOADDATA_MSG"));
        EXPECT_EQ(mainWindow.seen[0].second, 9u);
    }
    for (const std::string damaged : {"[v]", "[versi", "", "orvex=9.00.00.00"}) {
        mainWindow.seen.clear();
        Install(FileAnswer(0x0505, none, "clientversion.ini", damaged));
        plat::App::processEvents();
        EXPECT_TRUE(mainWindow.seen.empty()) << damaged;
        std::string kept;
        ASSERT_TRUE(plat::readFile(Setting("clientversion.ini"), kept));
        EXPECT_EQ(kept, list) << damaged;
    }

    // sysblock: the list alone starts nothing; the pair builds the block files once.
    SetRequestMainWindow(0);
    const std::string blocks = GetUserDataPath(kFolderBlock);
    Install(FileAnswer(0x0505, none, "sysblock.ini", "[A]\r\nK=0,2\r\n"));
    JoinBlockBuildThreads();
    EXPECT_FALSE(plat::fileExists(blocks + "block.def"));
    std::string data(24, '\0');
    CodeInfo(0x1101, "600000").toBytes(reinterpret_cast<uint8_t*>(data.data()));
    Install(FileAnswer(0x0505, none, "sysblock.dat", data));
    JoinBlockBuildThreads();
    EXPECT_TRUE(plat::fileExists(blocks + "block.def"));
    EXPECT_EQ(plat::fileSize(blocks + "K.blk"), 4 + 16);
    plat::removeFile(blocks + "K.blk");
    Install(FileAnswer(0x0505, none, "sysblock.ini", "[A]\r\nK=0,1\r\n"));
    JoinBlockBuildThreads();
    EXPECT_FALSE(plat::fileExists(blocks + "K.blk"));
    Install(FileAnswer(0x0505, none, "sysblock.dat", data));
    JoinBlockBuildThreads();
    EXPECT_EQ(plat::fileSize(blocks + "K.blk"), 4 + 8);
}

TEST_F(StoreInstallTest, CodeListGoesToThePublishedSimulatedTradingPeerOnly)
{
    PeerWindow peer;
    plat::CreateParams params;
    params.className = kSimTradingWindowClass;
    params.text = "exchange";
    ASSERT_TRUE(peer.create(params));
    ASSERT_TRUE(plat::Ipc::publish(peer.id()));
    // The window word of the answer names the main window: it is not used.
    std::vector<uint8_t> a = FileAnswer(0x0505, CodeInfo(), "monicodedata.dat", "codes");
    pkt::Put<int32_t>(a.data(), 4, int32_t(mainWindow.id()));
    Install(a);
    const std::string folder = GetProgramDir() + "Exchange/JySetting/";
    std::string bytes;
    ASSERT_TRUE(plat::readFile(folder + "MoniCodeData.dat", bytes));
    EXPECT_EQ(bytes, "codes");
    EXPECT_EQ(peer.kind, kMoniCodeCopyKind);
    EXPECT_EQ(peer.data, folder + "MoniCodeData.dat");
    EXPECT_TRUE(mainWindow.seen.empty());
    uint8_t digest[16] = {};
    EXPECT_EQ(ReadFileDigest(digest, folder, "MoniCodeData.dat", "DownLoadCfg.cfg"), 32);
    plat::Ipc::unpublish(peer.id());
}

TEST_F(StoreInstallTest, InfoFilesInstallIntoTheListFolderAndAnswerBack)
{
    ReadyTable({"600000"});
    const CodeInfo code(0x1100, "600000");
    const std::string source = "%s分时资讯路径;A;k;infopath.ini";
    Install(FileAnswer(0x0501, code, "D:\\lists\\600000.lst", "list bytes", source));
    const std::string folder = GetUserDataPath(kFolderInfoData) + "A/k/";
    std::string bytes;
    ASSERT_TRUE(plat::readFile(folder + "600000.lst", bytes));
    EXPECT_EQ(bytes, "list bytes");
    uint8_t digest[16] = {};
    EXPECT_EQ(ReadFileDigest(digest, folder, "600000.lst", "DownLoadCfg.cfg"), 32);

    // The request body is the answer's shifted by 4 bytes.
    std::vector<uint8_t> body(400, 0);
    const std::string gbk = plat::toGbk(source);
    std::memcpy(body.data() + 16, gbk.data(), gbk.size());
    const std::string path = "x/600000.lst";
    std::memcpy(body.data() + 208, path.data(), path.size());
    pkt::Put<int32_t>(body.data(), 4, 5);  // start 5, no end: the rest
    std::vector<uint8_t> request = Request(0x0501, -400, body);
    code.toBytes(request.data() + 8);
    Ask(request);
    ASSERT_EQ(window.events.size(), 2u);
    const std::vector<uint8_t>& a = window.events[0].bytes;
    ASSERT_EQ(pkt::I32(a.data(), 416), 5);
    EXPECT_EQ(std::string(a.begin() + 420, a.begin() + 425), "bytes");
    EXPECT_EQ(a.back(), 0);

    // Names that would leave the folder, or a code the tables lack: nothing.
    Install(FileAnswer(0x0501, code, "..", "x", source));
    Install(FileAnswer(0x0501, code, "a.lst", "x", "%s分时资讯路径;..;k;infopath.ini"));
    EXPECT_FALSE(plat::fileExists(GetUserDataPath(kFolderInfoData) + "k"));
    Install(FileAnswer(0x0501, CodeInfo(0x1100, "600009"), "b.lst", "x", source));
    EXPECT_FALSE(plat::fileExists(folder + "b.lst"));
    // The report kind is not answered locally.
    window.events.clear();
    const std::string report = plat::toGbk("%s报表资讯路径;A;k;infopath.ini");
    std::memset(body.data() + 16, 0, 128);
    std::memcpy(body.data() + 16, report.data(), report.size());
    request = Request(0x0501, -400, body);
    code.toBytes(request.data() + 8);
    Ask(request);
    EXPECT_TRUE(window.events.empty());
}

TEST_F(StoreInstallTest, FinanceExRightsAndCommentary)
{
    ReadyTable({"600000"});
    // Finance: a 20-byte head, then 168-byte records.
    std::string fin(20 + 168, '\0');
    CodeInfo(0x1100, "600000").toBytes(reinterpret_cast<uint8_t*>(fin.data()) + 20);
    const float value = 12.5f;
    std::memcpy(fin.data() + 20 + 12, &value, 4);
    Install(FileAnswer(0x0505, CodeInfo(), "curfinance.fin", fin));
    const CodeInfo code(0x1100, "600000");
    const HisFinanceData* finance = FindFinanceData(&code);
    ASSERT_NE(finance, nullptr);
    EXPECT_EQ(finance->values[0], 12.5f);
    EXPECT_EQ(IniGetIntDef("LastUpdated", "curfinance.fin", 0, Setting("Brannock.ini")), 20240315);

    // Ex-rights: one block with an event of 2005-03-15, one without events.
    std::string ex;
    auto block = [&](const char* text, bool event) {
        std::string head(16, '\0');
        CodeInfo(0x1100, text).toBytes(reinterpret_cast<uint8_t*>(head.data()));
        ex += head;
        if (event) {
            std::string e(20, '\0');
            const uint32_t packed = (0x7D5u << 20) | (3u << 16) | (15u << 11);
            std::memcpy(e.data(), &packed, 4);
            const float bonus = 0.5f;
            std::memcpy(e.data() + 4, &bonus, 4);
            ex += e;
        }
        ex += std::string("\xFF\xFF\xFF\xFF", 4);
    };
    block("600000", true);
    block("600001", false);
    Install(FileAnswer(0x0505, CodeInfo(), "exright.dat", ex));
    std::vector<ChuQuanData*> events;
    ASSERT_EQ(GetExRightList(&code, events), 1);
    EXPECT_EQ(events[0]->date, 20050315);
    EXPECT_FLOAT_EQ(events[0]->factor, 1.5f);

    // Commentary: the provider by number, short items in the index only.
    ASSERT_TRUE(plat::writeFileAtomic(Setting("serversetting.ini"),
                                      "[实时解盘-264]\r\n5=Other\r\n[实时解盘-263]\r\n5= Prov ;x\r\n"));
    std::string name;
    int loginType = 0;
    std::vector<std::string> names;
    EXPECT_EQ(GetCommentaryProvider(name, 5, &names, &loginType), "Prov");
    EXPECT_EQ(loginType, 263);
    EXPECT_EQ(names, (std::vector<std::string>{"Prov", "Other"}));

    std::vector<uint8_t> a = Answer(0x0A08, CodeInfo(), 20 + 76 + 100);
    pkt::Put<uint16_t>(a.data(), 16, 5);
    pkt::Put<int16_t>(a.data(), 18, 1);
    pkt::Put<int32_t>(a.data(), 20, 20240315);
    pkt::Put<int32_t>(a.data(), 24, 7);
    std::memcpy(a.data() + 28, "Title", 5);
    pkt::Put<uint16_t>(a.data(), 20 + 72, 1);
    pkt::Put<uint16_t>(a.data(), 20 + 74, 100);
    std::memset(a.data() + 96, 'x', 100);
    Install(a);
    Install(a);  // the same item again is not added
    const std::string fav = GetInfoDataSubDir("实时解盘") + "Prov.fav";
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(fav);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].item.filePath(), std::string(80, 'x'));
    EXPECT_EQ(records[0].item.loginType(), 263);
    EXPECT_TRUE(plat::listDir(GetInfoDataSubDir("实时解盘") + "Prov/", "*.cnt").empty());
}

TEST_F(StoreInstallTest, InstalledFilesAnswerBack)
{
    ReadyTable({"600000"});
    const CodeInfo code(0x1100, "600000");
    // Numbered file: 24 bytes, then rows x 16 x fields bytes; 8 modulo 16 by construction.
    std::vector<uint8_t> gen = Answer(0x0205, code, 24 + 2 * 16 * 3);
    pkt::Put<int16_t>(gen.data(), 16, 0x7);
    pkt::Put<int16_t>(gen.data(), 18, 2);
    pkt::Put<int16_t>(gen.data(), 22, 9);
    gen[30] = 0x5A;
    Install(gen);
    std::vector<uint8_t> body(8, 0);
    pkt::Put<uint16_t>(body.data(), 0, 0x1100);
    pkt::Put<int16_t>(body.data(), 2, 1);
    pkt::Put<int16_t>(body.data(), 4, 1);
    pkt::Put<int16_t>(body.data(), 6, 9);
    Ask(Request(0x0205, -8, body));
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(window.events[0].bytes.size(), gen.size());
    EXPECT_EQ(window.events[0].bytes[30], 0x5A);

    // Finance records of the answer's stock.
    std::vector<uint8_t> fin = Answer(0x0802, code, 20 + 2 * 160);
    pkt::Put<int16_t>(fin.data(), 16, 2);
    fin[20 + 160] = 0x33;
    Install(fin);
    window.events.clear();
    std::vector<uint8_t> ask = Request(0x0802, 0);
    code.toBytes(ask.data() + 8);
    Ask(ask);
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(pkt::I16(window.events[0].bytes.data(), 16), 2);
    EXPECT_EQ(window.events[0].bytes[20 + 160], 0x33);

    // Big orders: the count at 144 and the records from 148, answered for their market.
    std::vector<uint8_t> big = Answer(0x0901, code, 148 + 3 * 24);
    pkt::Put<uint16_t>(big.data(), 144, 3);
    for (int i = 0; i < 3; ++i)
        pkt::Put<uint16_t>(big.data(), 148 + 24 * i + 4, 0x1100);
    Install(big);
    std::vector<uint8_t> req(138, 0);
    pkt::Put<int32_t>(req.data(), 132, 1);
    pkt::Put<int16_t>(req.data(), 136, 0x1100);
    window.events.clear();
    Ask(Request(0x0901, -138, req));
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(pkt::I32(window.events[0].bytes.data(), 144), 3);

    // A count that runs past the answer installs nothing.
    pkt::Put<uint16_t>(fin.data(), 16, 3);
    fin[20] = 0x44;
    Install(fin);
    window.events.clear();
    Ask(ask);
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(window.events[0].bytes[20], 0);
}

TEST_F(StoreInstallTest, NonStockQuotesAndLongCommentary)
{
    instrtest::WireType type{"A股", 0x1101, 2, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("测试", 0x1100, 20240315, 0, {type},
                                                   {{"", 0x1101, "600000", 1000, 0}, {"", 0x1100, "1A0001", 1000, 0}})),
              nullptr);
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    // Mask A bit 3 (newest price), mask B bit 0: 8 + 4 + 4 bytes per record.
    std::vector<uint8_t> a = Answer(0x0202, CodeInfo(), 28 + 2 * 16);
    pkt::Put<uint32_t>(a.data(), 16, 0x8);
    pkt::Put<uint32_t>(a.data(), 20, 0x1);
    pkt::Put<int32_t>(a.data(), 24, 2 * 16);
    CodeInfo(0x1101, "600000").toBytes(a.data() + 28);
    pkt::Put<int32_t>(a.data(), 36, 1234);
    pkt::Put<int32_t>(a.data(), 40, 55);
    CodeInfo(0x1100, "1A0001").toBytes(a.data() + 44);
    pkt::Put<int32_t>(a.data(), 52, 999);
    Install(a);
    uint8_t record[kStoredRecordSize];
    ASSERT_TRUE(ReadStoredRecord(CodeInfo(0x1101, "600000"), record));
    EXPECT_EQ(pkt::I32(record, kRealTimeAt + 12), 1234);
    EXPECT_EQ(pkt::I32(record, kOtherDataAt), 55);
    ASSERT_TRUE(ReadStoredRecord(CodeInfo(0x1100, "1A0001"), record));
    EXPECT_EQ(pkt::I32(record, kRealTimeAt + 12), 0);  // an index: skipped

    // A long commentary item gets a content file; an item of a new date empties the index.
    ASSERT_TRUE(plat::writeFileAtomic(Setting("serversetting.ini"), "[实时解盘-263]\r\n5=Prov\r\n"));
    auto item = [&](int32_t date, int32_t second) { Install(LongCommentary(date, second, "0123456789")); };
    item(20240315, 1);
    item(20240315, 2);
    const std::string base = GetInfoDataSubDir("实时解盘");
    std::vector<InfoIndexRecord> records = ReadInfoIndexFile(base + "Prov.fav");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].item.title(), "0123456789");
    EXPECT_EQ(records[0].item.filePath(), "202403151.cnt");
    std::string text;
    ASSERT_TRUE(plat::readFile(base + "Prov/202403151.cnt", text));
    EXPECT_EQ(text, "0123456789");
    item(20240316, 1);
    records = ReadInfoIndexFile(base + "Prov.fav");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].item.date(), 20240316);
}

// Long items pushed in one second: each keeps its own text in the file its index record names;
// the first keeps the file named by date and second, one sent again keeps its file.
TEST_F(StoreInstallTest, LongCommentaryItemsOfOneSecondKeepTheirOwnTexts)
{
    ASSERT_TRUE(plat::writeFileAtomic(Setting("serversetting.ini"), "[实时解盘-263]\r\n5=Prov\r\n"));
    for (const char* text : {"first item", "second item", "first item", "third item"})
        Install(LongCommentary(20240315, 93005, text));
    const std::string base = GetInfoDataSubDir("实时解盘");
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(base + "Prov.fav");
    ASSERT_EQ(records.size(), 3u);
    const struct {
        const char* title;
        const char* file;
    } expected[] = {{"first item", "2024031593005.cnt"},
                    {"second item", "2024031593005-2.cnt"},
                    {"third item", "2024031593005-3.cnt"}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].item.title(), expected[i].title) << i;
        EXPECT_EQ(records[i].item.filePath(), expected[i].file) << i;
        std::string text;
        ASSERT_TRUE(plat::readFile(base + "Prov/" + records[i].item.filePath(), text)) << i;
        EXPECT_EQ(text, expected[i].title) << i;
    }
}

TEST_F(StoreInstallTest, ShortAndHostilePacketsAreDroppedWhole)
{
    ReadyTable({"600000"});
    const uint16_t types[] = {0x0101, 0x0201, 0x0202, 0x0203, 0x0205, 0x0301, 0x0303, 0x0304, 0x0305,
                              0x040C, 0x0401, 0x0501, 0x0503, 0x0504, 0x0505, 0x0601, 0x0602, 0x0603,
                              0x0604, 0x0605, 0x060B, 0x0702, 0x0704, 0x0802, 0x0901, 0x0A01, 0x0A08,
                              0x0A0F, 0x0A10, 0x0E06};
    for (const uint16_t type : types) {
        for (const uint8_t fill : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
            for (std::size_t size = 16; size <= 600; size += 7) {
                std::vector<uint8_t> packet(size, fill);
                pkt::Put<uint16_t>(packet.data(), 0, type);
                CodeInfo(0x1100, "600000").toBytes(packet.data() + 8);
                Install(packet);
                if (size >= 20) {
                    pkt::Put<int16_t>(packet.data(), 16, int16_t(-int(size - 20)));
                    Ask(packet);
                }
            }
        }
    }
    // Nothing was written outside the program folder's own folders.
    EXPECT_FALSE(plat::fileExists(GetProgramDir() + "../600000.lst"));
}
