// The data download window: its market list, the files it writes and merges, the names it
// refuses, the relay's stop, and a download from the stand-in.
#include "dialogs/operator/DataDownload.h"

#include "common/FolderBuilder.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketName.h"
#include "data/store/DataFileName.h"
#include "dialogs/operator/DataToSrv.h"
#include "dialogs/tools/UpdatePanHouData.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Text.h"
#include "tests/dialogs/operator/OperatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace datadownloadtest {

using oper::Bytes;

Bytes ListAnswer(std::initializer_list<std::pair<std::uint16_t, const char*>> markets, int claimed = -1)
{
    Bytes b(26 + 66 * markets.size(), 0);
    oper::Put16(b, 0, 0x0403);
    oper::Put16(b, 16, 128);
    oper::Put32(b, 22, claimed >= 0 ? claimed : int(markets.size()));
    std::size_t at = 26;
    for (const auto& [word, name] : markets) {
        oper::Put16(b, at, word);
        const std::string gbk = plat::toGbk(name);
        std::memcpy(&b[at + 2], gbk.data(), gbk.size());
        at += 66;
    }
    return b;
}

Bytes BarsOf(std::initializer_list<std::int32_t> dates, std::int32_t close)
{
    Bytes out(40 * dates.size(), 0);
    std::size_t at = 0;
    for (std::int32_t d : dates) {
        oper::Put32(out, at, d);
        oper::Put32(out, at + 16, close);
        at += 40;
    }
    return out;
}

Bytes FileAnswer(std::int16_t sub, const CodeInfo& code, std::int16_t period, const Bytes& data)
{
    Bytes b(26 + data.size(), 0);
    oper::Put16(b, 0, 0x0403);
    oper::Put16(b, 16, sub);
    code.toBytes(&b[8]);
    oper::Put16(b, 18, period);
    oper::Put32(b, 22, std::int32_t(data.size()));
    std::memcpy(b.data() + 26, data.data(), data.size());
    return b;
}

Bytes RawAnswer(const std::string& name, const std::string& data)
{
    Bytes b(282 + data.size(), 0);
    oper::Put16(b, 0, 0x0403);
    oper::Put16(b, 16, 4);
    oper::Put32(b, 22, std::int32_t(data.size()));
    std::memcpy(&b[26], name.data(), name.size());
    std::memcpy(&b[282], data.data(), data.size());
    return b;
}

std::vector<std::int32_t> FileDates(const std::string& path)
{
    std::string bytes;
    plat::readFile(path, bytes);
    std::vector<std::int32_t> out;
    for (std::size_t at = 0; at + 40 <= bytes.size(); at += 40)
        out.push_back(oper::Get32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
    return out;
}

class DownloadTest : public operatortest::OperatorTest {
protected:
    void SetUp() override
    {
        OperatorTest::SetUp();
        GetDataDownloadShared() = DataDownloadShared{};
    }
    void TearDown() override
    {
        window.reset();
        GetDataDownloadShared() = DataDownloadShared{};
        OperatorTest::TearDown();
    }
    CDataDownload& Open()
    {
        window = std::make_unique<CDataDownload>();
        EXPECT_TRUE(window->CreateModeless());
        return *window;
    }
    void Feed(const Bytes& b) { window->HandleAnswer(b.data(), int(b.size())); }
    std::vector<std::string> Children()
    {
        std::vector<std::string> out;
        CTorTreeCtrl& tree = window->Tree();
        for (plat::TreeItem c = tree.getChildItem(window->RootItem()); c; c = tree.getNextSiblingItem(c))
            out.push_back(tree.getItemText(c));
        return out;
    }
    std::unique_ptr<CDataDownload> window;
};

TEST_F(DownloadTest, TheMarketListFillsTheRootAndAListPastItsPacketIsDropped)
{
    CDataDownload& w = Open();
    EXPECT_EQ(w.text(), "数据下载/维护(通讯只要配置主服务器即可)");
    Feed(ListAnswer({{0x1100, "国内股票-上证证券"}, {0x1200, "国内股票-深证证券"}}, 3));
    EXPECT_FALSE(w.HasMarketList());
    Feed(ListAnswer({{0x1100, "国内股票-上证证券"}, {0x1200, "国内股票-深证证券"}}));
    ASSERT_TRUE(w.HasMarketList());
    EXPECT_EQ(w.Tree().getItemText(w.RootItem()), "所有品种");
    EXPECT_EQ(Children(), (std::vector<std::string>{"国内股票-上证证券", "国内股票-深证证券"}));
    ASSERT_EQ(w.Items().size(), 2u);
    EXPECT_TRUE(w.Items()[1].IsMarket());
    EXPECT_EQ(w.Items()[1].Code().market, 0x1200);

    // A dropped instrument joins once, checked; an unknown one does not.
    formula::DragDataInfo drag;
    const CodeInfo known(0x1101, "600003");
    known.toBytes(drag.code);
    const plat::MsgId dragMsg = plat::registerMessage("Compile Drag Data");
    w.send(dragMsg, 0, plat::LParam(&drag));
    w.send(dragMsg, 0, plat::LParam(&drag));
    CodeInfo(0x1101, "699999").toBytes(drag.code);
    w.send(dragMsg, 0, plat::LParam(&drag));
    EXPECT_EQ(Children().size(), 3u);
    EXPECT_EQ(Children().back(), "600003");
}

TEST_F(DownloadTest, FilesGoToTheStoreOrBelowTheAfterCloseFolderAndMergeByDate)
{
    CDataDownload& w = Open();
    const CodeInfo code(0x1101, "600000");
    const Bytes first = BarsOf({20240102, 20240103}, 100);
    Feed(FileAnswer(1, code, 16, first));
    const std::string store = MakeDataFileName(&code, 16, kNameModeSubFolder, {}, nullptr);
    std::string bytes;
    ASSERT_TRUE(plat::readFile(store, bytes));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), first);
    EXPECT_EQ(w.GetStatusText(), store);
    EXPECT_EQ(w.text(), "600000");
    EXPECT_EQ(w.GetReceivedCount(), 1);

    Feed(FileAnswer(8, code, 16, BarsOf({20240104, 20240105}, 200)));
    EXPECT_EQ(FileDates(store), (std::vector<std::int32_t>{20240102, 20240103, 20240104, 20240105}));
    Feed(FileAnswer(8, code, 16, BarsOf({20240103, 20240104}, 300)));
    EXPECT_EQ(FileDates(store), (std::vector<std::int32_t>{20240102, 20240103, 20240104, 20240105}));
    ASSERT_TRUE(plat::readFile(store, bytes));
    EXPECT_EQ(oper::Get32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 40 + 16), 300) << "replaced";
    EXPECT_EQ(oper::Get32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 120 + 16), 200) << "kept";
    const std::string before = bytes;
    Feed(FileAnswer(8, code, 16, BarsOf({20240109, 20240106}, 400)));
    ASSERT_TRUE(plat::readFile(store, bytes));
    EXPECT_EQ(bytes, before) << "a run that is not ascending leaves the file";
    Feed(FileAnswer(1, code, 99, first));
    EXPECT_EQ(w.GetReceivedCount(), 5) << "an unknown period is counted and ignored";

    // With an after-close folder the market's sub-folder takes the file.
    const std::string after = (dir / "after").string() + "/";
    GetDataDownloadShared().afterClosePath = after;
    Feed(FileAnswer(1, code, 192, first));
    const std::string below = MakeDataFileName(&code, 192, kNameModeSubFolder, after + GetMarketName(0x1101) + "/", nullptr);
    EXPECT_EQ(below.rfind(after + "国内股票-上证证券/", 0), 0u) << below;
    ASSERT_TRUE(plat::readFile(below, bytes));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), first);

    // The SUN-Linux structure swaps the first eight words of each record.
    GetDataDownloadShared().afterClosePath.clear();
    w.SetSwitches(false, false, false, true);
    Feed(FileAnswer(1, code, 48, BarsOf({0x01020304}, 0)));
    ASSERT_TRUE(plat::readFile(MakeDataFileName(&code, 48, kNameModeSubFolder, {}, nullptr), bytes));
    EXPECT_EQ(oper::Get32(reinterpret_cast<const std::uint8_t*>(bytes.data())), 0x04030201);
}

// While files arrive the caption names the instrument at hand, without the blanks of its code
// field; when the download ends the server's caption comes back.
TEST_F(DownloadTest, TheCaptionNamesTheInstrumentAtHandOnlyWhileTheDownloadRuns)
{
    CDataDownload& w = Open();
    const std::string rest = w.text();
    ASSERT_FALSE(rest.empty());
    Bytes finished(26, 0);
    oper::Put16(finished, 0, 0x0403);
    oper::Put16(finished, 16, 4096);
    const struct {
        const char* what;
        Bytes answer;
        std::string caption;
    } steps[] = {
        {"a short code", FileAnswer(1, CodeInfo(0x1101, "2C05"), 16, BarsOf({20240102}, 100)), "2C05"},
        {"the next one", FileAnswer(8, CodeInfo(0x1101, "600000"), 16, BarsOf({20240102}, 100)), "600000"},
        {"a file of no kept period", FileAnswer(1, CodeInfo(0x1101, "600001"), 99, BarsOf({20240102}, 100)), "600000"},
        {"the end", finished, rest},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Feed(step.answer);
        EXPECT_EQ(w.text(), step.caption);
    }
}

TEST_F(DownloadTest, NamesFromTheServerThatLeaveTheirFolderWriteNothing)
{
    CDataDownload& w = Open();
    Feed(FileAnswer(1, CodeInfo(0x1101, "../x"), 16, BarsOf({20240102}, 1)));
    EXPECT_FALSE(std::filesystem::exists(GetUserDataPath(0) + "x.day"));
    EXPECT_EQ(w.GetStatusText(), "");
    for (const char* name : {"a/b", "..", "/etc/passwd", "c:x"}) {
        Feed(RawAnswer(name, "data"));
        EXPECT_TRUE(w.GetReceivedFiles().empty()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(w.GetTodayFolder() + "a"));
    Feed(RawAnswer("ok.real", "data"));
    ASSERT_EQ(w.GetReceivedFiles().size(), 1u);
    std::string bytes;
    ASSERT_TRUE(plat::readFile(w.GetTodayFolder() + "ok.real", bytes));
    EXPECT_EQ(bytes, "data");
    // A raw length past the packet is dropped whole.
    Bytes past = RawAnswer("big.real", "data");
    oper::Put32(past, 22, 5);
    Feed(past);
    EXPECT_EQ(w.GetReceivedFiles().size(), 1u);
}

TEST_F(DownloadTest, ARelayWithoutAConnectedTargetStopsTheDownload)
{
    CDataDownload& w = Open();
    Feed(ListAnswer({{0x1100, "国内股票-上证证券"}}));
    CDataToSrv* relay = w.CreateRelay();
    ASSERT_NE(relay, nullptr);
    oper::ConnectBlock target;
    target.SetAddress("127.0.0.1");
    target.SetPort(1);
    ASSERT_TRUE(relay->AddTarget(target, 1, 0));
    EXPECT_EQ(relay->CountConnectedTargets(), 0);
    const Bytes packet = BarsOf({1}, 1);
    EXPECT_EQ(relay->RelayPacket(packet.data(), int(packet.size()), 1), 0);
    EXPECT_EQ(relay->TargetAt(0).cells[CDataToSrv::kColInfo], "没有连接！");
    // As while a download runs: the button offers the stop and the controls are off.
    w.setDlgItemText(CDataDownload::kStartId, "&S终止");
    w.childById(CDataDownload::kComboId)->enable(false);
    w.OnPacket(packet.data(), int(packet.size()));
    EXPECT_EQ(w.GetStatusText(), "接收端网络断开,需要确定网络。");
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.getDlgItemText(CDataDownload::kStartId), "&B开始");
    EXPECT_EQ(w.GetProgressText(), "");
    EXPECT_TRUE(w.childById(CDataDownload::kComboId)->isEnabled()) << "the controls are enabled again";
    // The relay goes with its download window.
    window.reset();
}

TEST_F(DownloadTest, TheOperationsFollowTheModeAndTodaysFilesInstallWhenComplete)
{
    const auto plain = DownloadOperationRows(false);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_STREQ(plain[2].text, "日线");
    const auto all = DownloadOperationRows(true);
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all[0].item, 100);
    EXPECT_EQ(all[1].item, 0) << "dashes";
    int modify = 0;
    for (const auto& r : all) modify += r.operation == oper::kOpModify ? 1 : 0;
    EXPECT_EQ(modify, 8);
    std::vector<int> items;
    for (const auto& r : all) items.push_back(r.item);
    EXPECT_EQ(items, (std::vector<int>{100, 0, 102, 103, 110, 0, 104, 105, 106, 0, 108, 109, 0, 101, 0, 111, 112, 119,
                                       0, 113, 114, 115, 0, 117, 118, 0, 121, 122, 129, 0, 123, 124, 125, 0, 127, 128}));
    EXPECT_EQ((std::vector<int>{plain[0].item, plain[1].item, plain[2].item}), (std::vector<int>{102, 103, 110}));
    // Operation, period and multiple of each kind of row.
    struct Row {
        int item;
        std::int16_t operation;
        std::int32_t period;
        std::int16_t multiple;
    } const expected[] = {
        {100, 4, 0, 0},    {102, 1, 192, 0},  {103, 1, 48, 0},   {110, 1, 16, 0},  {104, 1, 48, 3},  {105, 1, 48, 6},
        {106, 1, 48, 12},  {108, 1, 16, 7},   {109, 1, 16, 30},  {101, 1, 772, 0}, {111, 16, 192, 0}, {112, 16, 48, 0},
        {119, 16, 16, 0},  {113, 16, 48, 3},  {114, 16, 48, 6},  {115, 16, 48, 12}, {117, 16, 16, 7}, {118, 16, 16, 30},
        {121, 2, 192, 0},  {122, 2, 48, 0},   {129, 2, 16, 0},   {123, 2, 48, 3},  {124, 2, 48, 6},  {125, 2, 48, 12},
        {127, 2, 16, 7},   {128, 2, 16, 30}};
    std::size_t checked = 0;
    for (const Row& e : expected)
        for (const auto& r : all)
            if (r.item == e.item) {
                ++checked;
                EXPECT_EQ(r.operation, e.operation) << e.item;
                EXPECT_EQ(r.period, e.period) << e.item;
                EXPECT_EQ(r.multiple, e.multiple) << e.item;
            }
    EXPECT_EQ(checked, std::size(expected));
    for (const auto& r : all)
        if (r.item == 0) { EXPECT_STREQ(r.text, "------------------------------------------------------"); }

    CDataDownload& w = Open();
    GetDataDownloadShared().todayPath = (dir / "today").string() + "/";
    std::filesystem::create_directories(dir / "today");
    EXPECT_EQ(w.InstallTodayFiles(0x1100), 0);
    EXPECT_EQ(script.boxes.back(), "[国内股票-上证证券] 文件下载不完整，需要重新下载...");
    const std::pair<const char*, std::size_t> files[] = {{"real", 224}, {"bourseinfo", 4}, {"trend", 4},
                                                         {"stockinfo", 1424}, {"initinfo", 32}, {"other", 24}};
    for (const auto& [kind, size] : files)
        ASSERT_TRUE(plat::writeFileAtomic(oper::TodayFileName(w.GetTodayFolder(), 0x1100, kind), std::string(size, 'x')));
    EXPECT_EQ(w.InstallTodayFiles(0x1100), 1);
    std::string tick;
    ASSERT_TRUE(plat::readFile(oper::TodayFileName(GetDataDownloadShared().todayPath, 0x1100, "tick"), tick));
    EXPECT_EQ(tick.size(), 2u * 14008);
    EXPECT_FALSE(plat::fileExists(oper::TodayFileName(w.GetTodayFolder(), 0x1100, "real")));
}

#if defined(ORVEX_TESSEL_LIB)
TEST_F(DownloadTest, FromTheStandInTheListArrivesAndAMinuteDownloadWritesItsBytes)
{
    ASSERT_TRUE(StartStandIn());
    CDataDownload& w = Open();
    ASSERT_TRUE(operatortest::Pump([&] { return w.HasMarketList(); })) << w.GetStatusText();
    EXPECT_EQ(Children(), (std::vector<std::string>{"国内股票-上证证券", "国内股票-深证证券"}));
    formula::DragDataInfo drag;
    CodeInfo(0x1101, "600000").toBytes(drag.code);
    w.send(plat::registerMessage("Compile Drag Data"), 0, plat::LParam(&drag));

    // An end before the start is refused.
    ASSERT_TRUE(w.SelectOperation(102));
    w.checkDlgButton(CDataDownload::kWholeHistoryId, 0);
    static_cast<plat::DateTimeCtrl*>(w.childById(CDataDownload::kFromId))->setTime(plat::DateTime{2024, 3, 5});
    static_cast<plat::DateTimeCtrl*>(w.childById(CDataDownload::kToId))->setTime(plat::DateTime{2024, 3, 4});
    w.OnStart();
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_EQ(script.boxes.back(), "起始终止日期不对");
    EXPECT_FALSE(w.IsRunning());

    w.checkDlgButton(CDataDownload::kWholeHistoryId, 1);
    w.OnStart();
    ASSERT_TRUE(w.IsRunning()) << w.GetStatusText();
    EXPECT_EQ(w.getDlgItemText(CDataDownload::kStartId), "&S终止");
    ASSERT_TRUE(operatortest::Pump([&] { return !w.IsRunning(); }));
    EXPECT_EQ(w.GetStatusText(), "顺利完成");
    const auto requests = Seen(0x0403);
    ASSERT_GE(requests.size(), 2u);
    const Bytes& download = requests.back();
    ASSERT_EQ(download.size(), 62u + 8);
    EXPECT_EQ(oper::Get16(&download[20]), 1);
    EXPECT_EQ(oper::Get32(&download[22]), 192);
    EXPECT_EQ(std::uint32_t(oper::Get32(&download[26])), 0xFFFFFFFFu);
    const CodeInfo code(0x1101, "600000");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(MakeDataFileName(&code, 192, kNameModeSubFolder, {}, nullptr), bytes));
    EXPECT_EQ(bytes.size(), 120u);
    const Bytes expected = quoteserver::OperatorAnswers(download, 1).front();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Bytes(expected.begin() + 26, expected.end()));
}
TEST_F(DownloadTest, FromTheStandInADayDownloadOfAMarketStoresEachSharesHistory)
{
    // Day bars are what screenings and back-tests read: a market's download gives every one of
    // its 20 A shares its history, oldest first, and nothing past them.
    ASSERT_TRUE(StartStandIn());
    CDataDownload& w = Open();
    ASSERT_TRUE(operatortest::Pump([&] { return w.HasMarketList(); })) << w.GetStatusText();
    CTorTreeCtrl& tree = w.Tree();
    const plat::TreeItem shanghai = tree.getChildItem(w.RootItem());
    ASSERT_EQ(tree.getItemText(shanghai), "国内股票-上证证券");
    tree.SetCheckTree(shanghai, true, true);
    ASSERT_TRUE(w.SelectOperation(110));
    w.checkDlgButton(CDataDownload::kWholeHistoryId, 1);
    w.OnStart();
    ASSERT_TRUE(w.IsRunning()) << w.GetStatusText();
    // A market's whole history takes more than 10 s in a checked (thread sanitizer) build.
    ASSERT_TRUE(operatortest::Pump([&] { return !w.IsRunning(); }, 60000));
    EXPECT_EQ(w.GetStatusText(), "顺利完成");
    for (int i = 0; i <= 20; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%06d", 600000 + i);
        SCOPED_TRACE(text);
        const CodeInfo code(0x1101, text);
        std::string bytes;
        const bool stored = plat::readFile(MakeDataFileName(&code, 16, kNameModeSubFolder, {}, nullptr), bytes);
        if (i == 20) {
            EXPECT_FALSE(stored);
            continue;
        }
        ASSERT_TRUE(stored);
        ASSERT_EQ(bytes.size() % 40, 0u);
        ASSERT_GE(bytes.size(), 40u * 100);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        for (std::size_t at = 40; at < bytes.size(); at += 40)
            ASSERT_GT(oper::Get32(data + at), oper::Get32(data + at - 40)) << "bar " << at / 40;
        EXPECT_GT(oper::Get32(data + bytes.size() - 40 + 16), 0) << "the last close";
    }
}

TEST_F(DownloadTest, TheBarCorrectionsBarReachesTheStandInAfterTheUsersYes)
{
    // The modification items are listed in server mode only, which this program doesn't have:
    // the correction window's bars are handed over directly.
    ASSERT_TRUE(StartStandIn());
    CDataDownload& w = Open();
    ASSERT_TRUE(operatortest::Pump([&] { return w.HasMarketList(); })) << w.GetStatusText();
    EXPECT_EQ(w.GetBarEditor(), nullptr);

    PanHouBar bar;
    bar.date = 20240105;
    bar.close = 1050;
    w.setDlgItemText(CDataDownload::kPasswordId, "1234");
    script.boxAnswer = plat::IDNO;
    EXPECT_EQ(w.SendPanHouBars(129, CodeInfo(0x1101, "600000"), &bar, 1), 0);
    script.boxAnswer = plat::IDYES;
    EXPECT_EQ(w.SendPanHouBars(129, CodeInfo(0x1101, "600000"), &bar, 1), 1);
    oper::Bytes sent;
    ASSERT_TRUE(operatortest::Pump([&] {
        for (const auto& p : Seen(0x0403))
            if (p.size() == 365u && oper::Get16(&p[20]) == 2) sent = p;
        return !sent.empty();
    }));
    EXPECT_EQ(oper::Get32(&sent[22]), 16);
    EXPECT_EQ(oper::Get32(&sent[34]), 1234);
    EXPECT_EQ(oper::Get32(&sent[304]), 40);
    EXPECT_EQ(std::uint32_t(oper::Get32(&sent[308])), 20240105u);
    EXPECT_EQ(oper::Get32(&sent[308 + 16]), 1050);
    EXPECT_EQ(w.SendPanHouBars(130, CodeInfo(0x1101, "600000"), &bar, 1), 0) << "not a modification item";
}
TEST_F(DownloadTest, AWholeMarketFromTheStandInEndsWithEveryInstrumentWrittenAndTheBarFull)
{
    // The stand-in's own market tables in place of the fixture's.
    ClearAllBourses();
    const auto init = quoteserver::MarketInitAnswer(1, false);
    MarketInitStages staged = StageMarketInitPacket(init.data(), int(init.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
    std::vector<StockUserInfo*> all, listed;
    CollectAllStocks(&all, 0x1000);
    for (StockUserInfo* stock : all)
        if (stock && (stock->key.market & 0xFF00) == 0x1100) listed.push_back(stock);
    ASSERT_GT(listed.size(), 3u);
    ASSERT_TRUE(StartStandIn());
    CDataDownload& w = Open();
    ASSERT_TRUE(operatortest::Pump([&] { return w.HasMarketList(); })) << w.GetStatusText();
    w.Tree().setCheck(w.Tree().getChildItem(w.RootItem()), true);  // 国内股票-上证证券
    ASSERT_TRUE(w.SelectOperation(102));
    w.checkDlgButton(CDataDownload::kWholeHistoryId, 1);
    w.OnStart();
    ASSERT_TRUE(w.IsRunning()) << w.GetStatusText();
    ASSERT_TRUE(operatortest::Pump([&] { return !w.IsRunning(); }));
    EXPECT_EQ(w.GetStatusText(), "顺利完成");
    EXPECT_EQ(w.GetExpectedCount(), int(listed.size()));
    EXPECT_EQ(w.GetReceivedCount(), w.GetExpectedCount());
    EXPECT_EQ(w.GetProgressPos(), w.GetExpectedCount()) << "the bar ends full";
    std::vector<std::string> missing;
    for (const StockUserInfo* stock : listed)
        if (!plat::fileExists(MakeDataFileName(&stock->key, 192, kNameModeSubFolder, {}, nullptr)))
            missing.push_back(stock->key.codeText());
    EXPECT_EQ(missing, std::vector<std::string>{});
}
#endif

}  // namespace datadownloadtest
