// The hot-block report: its member-quote request and answer, the block refresh, the stored
// report, the grid's columns, sorting and commands.
#include "host/CommandIds.h"
#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/reports/BlockReportTestSupport.h"

#include "common/DateHelpers.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/comm/CommLibraryAbi.h"
#include "dialogs/ProgressDlg.h"
#include "platform/controls/ControlConstants.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "quote/reports/GridBlockReport.h"
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace grid_block_report_local {

// The report with the child frame replaced by records.
class TestBlockReport : public CGridBlockReport {
public:
    bool online = true;
    bool frame = true;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::uint32_t> commands;
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> posts;

    bool IsOnline() override { return frame && online; }
    bool HasChildFrame() override { return frame; }
    bool SendPacket(const std::uint8_t* packet, int length) override
    {
        sent.emplace_back(packet, packet + length);
        return true;
    }
    void PostCommandToChildFrame(std::uint32_t command) override { commands.push_back(command); }
    void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l) override { posts.emplace_back(code, l); }
    std::vector<std::string> headerMenus;
    int cellMenus = 0;
    std::vector<std::string> shown;
    void ShowHeaderMenu(plat::Point, std::string text) override { headerMenus.push_back(text); }
    void ShowContextMenu(int, int, const CCellID&) override { ++cellMenus; }
    void ShowStockInChildFrame(const StockUserInfo& stock) override { shown.push_back(stock.key.codeText()); }
    // Builds the request as SendBlockRequest does.
    std::vector<std::uint8_t> Request(const std::vector<StockUserInfo*>& codes)
    {
        sent.clear();
        SendBlockRequest(&codes);
        return sent.empty() ? std::vector<std::uint8_t>{} : sent.back();
    }
};

void Le32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BlockReportFixture : public gridtabletest::GridTableFixture {
protected:
    void SetUp() override
    {
        gridtabletest::GridTableFixture::SetUp();
        // Sector index records for three blocks.
        ASSERT_NE(blockreporttest::SetSectorBlocks({"银行", "地产", "钢铁"}), nullptr);
        GetBlockAnalysisData().FreeBlockList();
        GetBlockAnalysisData().FreeQuoteMap();
        BlockRefreshFlag().store(0);
        report.Create(plat::Rect{0, 0, 600, 400}, &host, 1002);
    }
    void TearDown() override
    {
        // A worker still running finishes before the folder goes.
        for (int i = 0; i < 200 && BlockRefreshFlag().load(); ++i) plat::App::processEvents(5);
        report.destroy();
        ResetCompileWindows();
        GetBlockAnalysisData().FreeBlockList();
        GetBlockAnalysisData().FreeQuoteMap();
        gridtabletest::GridTableFixture::TearDown();
    }
    StockUserInfo* BlockStock(int i) { return FindBourse(0x1400)->GetStockAt(i); }
    void WriteBlock(const std::string& name, const std::vector<int>& shares)
    {
        std::string bytes;
        Le32(bytes, 888);
        for (int s : shares) {
            std::uint8_t key[8];
            Share(s)->key.toBytes(key);
            bytes.append(reinterpret_cast<const char*>(key), 8);
        }
        std::ofstream(box.dir() + "Block/" + name + ".blk", std::ios::binary) << bytes;
    }
    // Three block files and a definition file of two types.
    void WriteBlockFolder()
    {
        WriteBlock("银行", {0, 1});
        WriteBlock("地产", {2});
        WriteBlock("钢铁", {3, 4, 5});
        plat::profile::writeString("行业", "银行", "1", BlockDefPath());
        plat::profile::writeString("行业", "钢铁", "1", BlockDefPath());
        plat::profile::writeString("地区", "地产", "1", BlockDefPath());
    }
    void RunRefresh()
    {
        report.StartBlockRefresh();
        for (int i = 0; i < 400 && BlockRefreshFlag().load(); ++i) plat::App::processEvents(5);
        plat::App::processEvents(0);
    }
    // An answer of records {code, open, newest, hands, amount}; L as given (-1: the records').
    static std::vector<std::uint8_t> Answer(std::uint32_t owner, const std::vector<std::pair<std::string, int>>& records,
                                            std::int64_t declared = -1)
    {
        std::vector<std::uint8_t> a(28 + 24 * records.size(), 0);
        a[0] = 0x02;
        a[1] = 0x02;
        for (int i = 0; i < 4; ++i) a[4 + i] = std::uint8_t(owner >> (8 * i));
        const std::uint32_t length = declared < 0 ? std::uint32_t(24 * records.size()) : std::uint32_t(declared);
        for (int i = 0; i < 4; ++i) a[24 + i] = std::uint8_t(length >> (8 * i));
        for (std::size_t r = 0; r < records.size(); ++r) {
            std::uint8_t* p = a.data() + 28 + 24 * r;
            CodeInfo(0x1101, records[r].first).toBytes(p);
            const std::int32_t v = records[r].second;
            std::memcpy(p + 8, &v, 4);       // open
            const std::int32_t newest = v + 10;
            std::memcpy(p + 12, &newest, 4);
            const std::int32_t hands = 500;
            std::memcpy(p + 16, &hands, 4);
            const float amount = 1234.5f;
            std::memcpy(p + 20, &amount, 4);
        }
        return a;
    }
    std::intptr_t Deliver(const std::vector<std::uint8_t>& packet, int subKind, int total = -1)
    {
        CommEventRecord event;
        event.size = 40;
        event.word4 = subKind;
        event.received = int(packet.size());
        event.total = total < 0 ? int(packet.size()) : total;
        event.data = packet.data();
        return report.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&event));
    }
    // A result record of one block: its cells by column id.
    void AddResult(StockUserInfo* stock, const std::map<int, double>& values,
                   const std::map<int, std::string>& texts = {})
    {
        ReportInstrumentResult result;
        result.stock = stock;
        ReportFormulaResult f;
        std::vector<std::unique_ptr<double>> keep;
        std::vector<std::unique_ptr<std::string>> keepTexts;
        for (const auto& [id, v] : values) {
            keep.push_back(std::make_unique<double>(v));
            f.values[id] = keep.back().get();
        }
        for (const auto& [id, t] : texts) {
            keepTexts.push_back(std::make_unique<std::string>(t));
            f.texts[id] = keepTexts.back().get();
        }
        result.formulas.push_back(f);
        ReportProgressRecord progress;
        progress.count = 3;
        progress.done = 1;
        progress.result = &result;
        report.OnCompileData(reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress));
    }

    // The header and the result columns, as a calculation start makes them.
    void ShowColumns()
    {
        GridTableInfo columns;
        report.CKtGridTable::SetupTable(&columns);
        report.SetResultColumns(nullptr);
    }
    // The rows of the blocks that have results, as the end of a run shows them.
    void ShowRows(int count)
    {
        GridTableInfo info;
        info.rows = count;
        info.flags = kTableReportRows;
        report.CKtGridTable::SetupTable(&info);
    }

    TestBlockReport report;
};

// ===== request and answer =====

TEST_F(BlockReportFixture, TheMemberRequestCarriesTheCodesAfterItsHeader)
{
    const std::vector<std::uint8_t> r = report.Request({Share(0), Share(1), Share(2)});
    ASSERT_EQ(r.size(), 60u);
    auto u16 = [&](int at) { return r[std::size_t(at)] | (r[std::size_t(at) + 1] << 8); };
    auto u32 = [&](int at) { return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16); };
    EXPECT_EQ(u16(0), 0x0202);
    EXPECT_EQ(r[3] & 0xFC, 4);
    EXPECT_EQ(u32(4), report.GetOwnerWord());
    EXPECT_NE(report.GetOwnerWord(), 0u);
    EXPECT_EQ(u16(16), 5);
    EXPECT_EQ(u32(20), 57u);
    EXPECT_EQ(u16(28), 0x0800);
    EXPECT_EQ(u16(30), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CodeInfo::fromBytes(r.data() + 32 + 8 * i).codeText(), std::to_string(600000 + i));
    EXPECT_EQ(CodeInfo::fromBytes(r.data() + 8).codeText(), "600000");
    EXPECT_EQ(u32(56), 0u);
    // Nothing is built outside the request step.
    std::uint16_t length = 7;
    EXPECT_EQ(report.BuildBlockRequest(nullptr, 1, &length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(BlockReportFixture, AnAnswerFillsTheQuoteMapAndTheTextDump)
{
    const std::string dump = box.dir() + "Setting/TextHq.dat";
    ASSERT_EQ(report.CopyNowData(Answer(1, {{"600000", 1000}, {"600001", 2000}}).data(), 76), 1);
    EXPECT_EQ(GetBlockAnalysisData().quotes.size(), 2u);
    const BlockMemberQuote& q = *GetBlockAnalysisData().quotes.at("600001");
    EXPECT_EQ(q.Open(), 2000);
    EXPECT_EQ(q.Newest(), 2010);
    EXPECT_EQ(q.Hands(), 500);
    EXPECT_FLOAT_EQ(q.Amount(), 1234.5f);
    EXPECT_EQ(CodeInfo::fromBytes(q.bytes.data()).codeText(), "600001");
    const std::string text = ReadAll(dump);
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              "代码:600000 \t最新价: 1010 \t开盘价: 1000 \t金额: 1234.500 \t总手: 500\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

    // L = 0 empties both.
    ASSERT_EQ(report.CopyNowData(Answer(1, {}).data(), 28), 1);
    EXPECT_TRUE(GetBlockAnalysisData().quotes.empty());
    EXPECT_EQ(ReadAll(dump), "");

    // A length past the bytes received counts only the whole records received.
    const auto cut = Answer(1, {{"600000", 1000}, {"600001", 2000}}, 24 * 100);
    ASSERT_EQ(report.CopyNowData(cut.data(), 28 + 24 + 10), 1);
    EXPECT_EQ(GetBlockAnalysisData().quotes.size(), 1u);
}

// ===== refresh and calculation =====

TEST_F(BlockReportFixture, TheRefreshLoadsBlocksAndTypesThenCalculates)
{
    WriteBlockFolder();
    std::atomic<int> flag{1};
    BlockRefreshResult loaded;
    std::vector<double> steps;
    std::string message;
    ASSERT_EQ(CGridBlockReport::LoadBlocks(flag, loaded, [&](double p) { steps.push_back(p); }, &message), 1);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_DOUBLE_EQ(steps.front(), 0.05);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_LT(steps.back(), 0.85);
    EXPECT_EQ(loaded.types.size(), 2u);
    // The favourites block comes first, then the three files.
    EXPECT_GE(loaded.blocks.size(), 3u);

    report.frame = true;
    report.online = true;
    RunRefresh();
    ASSERT_EQ(report.GetGroups().size(), 3u);
    EXPECT_EQ(report.GetGroups()[0]->name, kAllSystemBlocks);
    EXPECT_EQ(BlockRefreshFlag().load(), 0);
    // Online with no stored report: the member quotes are asked for.
    ASSERT_EQ(report.sent.size(), 1u);
    EXPECT_TRUE(report.IsAwaitingAnswer());
    EXPECT_EQ(report.GetCommand(), int(kCmdBlockReport));
    // The complete answer hands the calculation to the child frame.
    Deliver(Answer(report.GetOwnerWord(), {{"600000", 1000}}), 4);
    ASSERT_EQ(report.posts.size(), 1u);
    EXPECT_EQ(report.posts[0].first, kCmdBlockReport);
    EXPECT_TRUE(report.IsRunning());
    // The library's request and rows: one row per block.
    auto* request = reinterpret_cast<formula::SelStockRequest*>(report.OnCompileData(kCmdBlockReport, 0));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->options, kBlockCalcKind);
    EXPECT_EQ(report.GetColumnBlock().blockList, &GetBlockAnalysisData().blocks);
    for (int i = 0; i < 3; ++i) AddResult(BlockStock(i), {{11373, double(i + 1)}});
    report.OnCompileData(reportcode::kRunEnd, 0);
    EXPECT_FALSE(report.IsRunning());
    int rows = 0;
    for (StockUserInfo* s : report.rowStocks) rows += s != nullptr;
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(plat::fileExists(box.dir() + "Setting/BlockReport.dat"));
}

TEST_F(BlockReportFixture, TheNameColumnTakesTheLongestBlockName)
{
    const std::string longest = "一个用户起的很长很长的板块名称";
    ASSERT_NE(blockreporttest::SetSectorBlocks({"银行", longest}), nullptr);
    WriteBlock("银行", {0, 1});
    WriteBlock(longest, {2});
    plat::profile::writeString("行业", "银行", "1", BlockDefPath());
    plat::profile::writeString("行业", longest, "1", BlockDefPath());
    RunRefresh();
    GridTableInfo info;
    report.SetupTable(&info);
    int col = -1;
    ASSERT_NE(report.FindColumnById(quotecol::kName, &col), nullptr);
    ASSERT_GE(col, 0);
    const int row = report.GetFixedRowCount();
    ASSERT_LT(row, report.GetRowCount());
    // The name is drawn centred: a character's room on each side keeps it off the row number.
    const int character = report.cellPainter.GetStringExtent(row, col, "板", nullptr).cx;
    EXPECT_GE(report.sizes.GetColumnWidth(col), report.cellPainter.GetStringExtent(row, col, longest, nullptr).cx + 2 * character);
}

TEST_F(BlockReportFixture, TheStandInServersAnswerGivesEveryBlockItsRow)
{
    WriteBlockFolder();
    RunRefresh();
    ASSERT_EQ(report.sent.size(), 1u);
    // The stand-in quote server answers the member request as it would on the wire.
    const std::vector<std::uint8_t> answer = quoteserver::StarFieldAnswer(report.sent[0], 7);
    ASSERT_GT(answer.size(), 28u);
    Deliver(answer, 4);
    // Every member of the three block files got its quote.
    EXPECT_EQ(GetBlockAnalysisData().quotes.size(), 6u);
    ASSERT_EQ(report.posts.size(), 1u);
    auto* request = reinterpret_cast<formula::SelStockRequest*>(report.OnCompileData(kCmdBlockReport, 0));
    ASSERT_NE(request, nullptr);
    // The library reaches the block list and the quote map through the request.
    ASSERT_EQ(request->columnBlock, &report.GetColumnBlock());
    const auto* block = static_cast<const ReportColumnBlock*>(request->columnBlock);
    EXPECT_EQ(block->quoteMap, &GetBlockAnalysisData().quotes);
    for (int i = 0; i < 3; ++i) AddResult(BlockStock(i), {{11373, double(i + 1)}});
    report.OnCompileData(reportcode::kRunEnd, 0);
    std::vector<std::string> names;
    for (StockUserInfo* s : report.rowStocks)
        if (s) names.push_back(s->GetName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"地产", "钢铁", "银行"}));
}

TEST_F(BlockReportFixture, TheRefreshDialogHasNoCancelButton)
{
    WriteBlockFolder();
    report.StartBlockRefresh();
    CProgressDlg* dialog = GetCompileWindows().runProgress.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStatusText(), kTextRefreshingBlocks);
    EXPECT_EQ(dialog->cancelKind, CProgressDlg::kModeDataTask);
    ASSERT_NE(dialog->item(plat::IDCANCEL), nullptr);
    EXPECT_EQ(dialog->item(plat::IDCANCEL)->style() & plat::WS_VISIBLE, 0u);
    for (int i = 0; i < 400 && BlockRefreshFlag().load(); ++i) plat::App::processEvents(5);
    plat::App::processEvents(0);
}

TEST_F(BlockReportFixture, NoBlockFilesGivesUpWithTheMessage)
{
    std::atomic<int> flag{1};
    BlockRefreshResult loaded;
    std::string message;
    // The favourites block is always listed; with no block file beside it nothing loads.
    std::filesystem::remove_all(box.dir() + "Block");
    EXPECT_EQ(CGridBlockReport::LoadBlocks(flag, loaded, [](double) {}, &message), 0);
    EXPECT_EQ(message, kTextNoBlockFiles);
    EXPECT_TRUE(loaded.blocks.empty());
    // Through the report: the message over it, the dialog closed, the flag cleared.
    RunRefresh();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTextNoBlockFiles);
    EXPECT_EQ(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    EXPECT_EQ(BlockRefreshFlag().load(), 0);
    EXPECT_TRUE(report.GetGroups().empty());
    // A cleared flag gives up at once.
    std::atomic<int> cleared{0};
    BlockRefreshResult none;
    EXPECT_EQ(CGridBlockReport::LoadBlocks(cleared, none, [](double) {}, nullptr), 0);
    EXPECT_TRUE(none.blocks.empty());
}

TEST_F(BlockReportFixture, ASecondRecalculationWhileRefreshingDoesNothing)
{
    BlockRefreshFlag().store(1);
    EXPECT_EQ(report.OnCompileData(kCmdBlockRecalc, -1), 1);
    EXPECT_EQ(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    EXPECT_TRUE(report.GetGroups().empty());
    BlockRefreshFlag().store(0);
}

TEST_F(BlockReportFixture, RecalculationOfflineSaysSoAndShowsTheStoredReport)
{
    report.online = false;
    report.SetCommand(int(kCmdBlockRecalc));
    report.RefreshOrShowStored();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), kTextOnlineOnly);
    EXPECT_TRUE(report.sent.empty());
}

TEST_F(BlockReportFixture, PartialAnswersRestartTheWatchdogAndALateAnswerStillCalculates)
{
    plat::test::useSimulatedTimers(true);
    struct TimersOff {
        ~TimersOff() { plat::test::useSimulatedTimers(false); }
    } off;
    CompileWindowRegistry& w = GetCompileWindows();
    ASSERT_NE(LiveOrNewProgress(w.runProgress, w.runProgressSlot, &host), nullptr);
    report.SetCommand(int(kCmdBlockRecalc));
    GetBlockAnalysisData().blocks.push_back(std::make_unique<BlockInfo>());
    GetBlockAnalysisData().blocks.back()->name = "银行";
    WriteBlock("银行", {0, 1});
    report.RefreshOrShowStored();
    ASSERT_EQ(report.sent.size(), 1u);
    const auto answer = Answer(report.GetOwnerWord(), {{"600000", 1000}});
    plat::test::advanceTestClock(20000);
    Deliver(answer, 1, 1000);  // partial: the watchdog starts again
    plat::test::advanceTestClock(20000);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    EXPECT_GT(plat::test::advanceTestClock(10001), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTextAnswerTimeout);
    EXPECT_EQ(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    EXPECT_TRUE(report.IsAwaitingAnswer());
    // Answers of others are ignored; the late complete answer still calculates.
    Deliver(Answer(report.GetOwnerWord() + 1, {{"600000", 1000}}), 4);
    EXPECT_TRUE(report.posts.empty());
    Deliver(answer, 4);
    ASSERT_EQ(report.posts.size(), 1u);
    EXPECT_FALSE(report.IsAwaitingAnswer());
}

// ===== the stored report =====

TEST_F(BlockReportFixture, TheStoreIsFreshForLessThanAnHourOfTheSameDay)
{
    plat::test::TestClockScope clock(MarketTimeFromParts(2024, 5, 15, 10, 59, 30));
    BlockReportStore store;
    EXPECT_EQ(store.time, 105930);
    EXPECT_FALSE(store.IsFresh());  // no entries
    store.SetEntry(BlockStock(0), nullptr);
    EXPECT_TRUE(store.IsFresh());
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 5, 15, 11, 58, 59));
    EXPECT_TRUE(store.IsFresh());
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 5, 15, 11, 59, 30));
    EXPECT_FALSE(store.IsFresh());
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 5, 15, 23, 30, 0));
    store.Stamp();
    EXPECT_TRUE(store.IsFresh());
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 5, 16, 0, 0, 10));
    EXPECT_FALSE(store.IsFresh());
    store.reserved2 = -1;
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 5, 15, 23, 30, 5));
    EXPECT_FALSE(store.IsFresh());
}

TEST_F(BlockReportFixture, TheStoreRoundTripKeepsItsRecordsAndRows)
{
    const std::string path = box.dir() + "Setting/BlockReport.dat";
    AddResult(BlockStock(1), {{11373, 12}}, {{11371, "股票3"}});
    ASSERT_EQ(report.GetStore().entries.size(), 1u);
    ASSERT_EQ(report.SaveAs(nullptr), 1);
    const std::string bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xE9\x03\x00\x00", 4));

    report.ClearResults(true, -1);
    ASSERT_EQ(report.OpenFrom(nullptr), 1);
    EXPECT_TRUE(report.IsStoreLoaded());
    ASSERT_EQ(report.GetStore().entries.size(), 1u);
    const BlockReportEntry& e = *report.GetStore().entries.begin()->second;
    EXPECT_EQ(e.key.market, 0x1400);
    EXPECT_EQ(e.code, "880002");
    EXPECT_EQ(e.longName, "地产");
    EXPECT_EQ(std::memcmp(e.pinyin, BlockStock(1)->pinyin, 16), 0);
    const auto* row = report.FindRowMap(BlockStock(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(report.GetCellText(row, 11371), "股票3");
    EXPECT_EQ(report.GetCellValue(row, 11373), 12);

    // Written again, the file is the same.
    ASSERT_EQ(report.GetStore().Save(path + ".2"), 1);
    EXPECT_EQ(ReadAll(path + ".2").substr(20), bytes.substr(20));

    // Values in the int list (never written here) load the same entries.
    std::string listed = bytes.substr(0, 20);
    Le32(listed, 2);
    Le32(listed, 7);
    Le32(listed, 8);
    listed += bytes.substr(24);
    std::ofstream(path + ".3", std::ios::binary) << listed;
    ASSERT_EQ(report.GetStore().Load(path + ".3"), 1);
    EXPECT_EQ(report.GetStore().intList.values, (std::vector<std::int32_t>{7, 8}));
    ASSERT_EQ(report.GetStore().entries.size(), 1u);
    EXPECT_EQ(report.GetStore().entries.begin()->second->longName, "地产");
}

TEST_F(BlockReportFixture, ClosingTheDialogDuringTheRefreshGivesItUpAndKeepsTheLastLists)
{
    WriteBlockFolder();
    report.StartBlockRefresh();
    ASSERT_NE(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    // What the dialog's cancel does once the user confirms.
    BlockRefreshFlag().store(0);
    for (int i = 0; i < 400 && CGridReportAnalysisBase::LiveReportProgress(); ++i) plat::App::processEvents(5);
    EXPECT_EQ(CGridReportAnalysisBase::LiveReportProgress(), nullptr);
    EXPECT_TRUE(report.GetGroups().empty());
    EXPECT_TRUE(GetBlockAnalysisData().blocks.empty());
    EXPECT_TRUE(report.sent.empty());
}

TEST_F(BlockReportFixture, ACutOrReadOnlyFileFailsWithoutLosingTheOldOne)
{
    const std::string path = box.dir() + "Setting/BlockReport.dat";
    AddResult(BlockStock(0), {{11373, 5}}, {{11371, "股票1"}});
    ASSERT_EQ(report.SaveAs(nullptr), 1);
    const std::string bytes = ReadAll(path);
    for (std::size_t cut : {bytes.size() - 3, std::size_t(40), std::size_t(30)}) {
        std::ofstream(path + ".cut", std::ios::binary) << bytes.substr(0, cut);
        EXPECT_EQ(report.GetStore().Load(path + ".cut"), 0) << cut;
    }
    // A huge entry count is refused before anything is made.
    std::string huge = bytes.substr(0, 24);
    Le32(huge, 0x7FFFFFFF);
    std::ofstream(path + ".cut", std::ios::binary) << huge;
    EXPECT_EQ(report.GetStore().Load(path + ".cut"), 0);
    EXPECT_EQ(report.GetStore().Load(box.dir() + "Setting/none.dat"), 0);

    if (::geteuid() != 0) {
        const std::string folder = box.dir() + "ro/";
        std::filesystem::create_directories(folder);
        ASSERT_EQ(report.GetStore().Save(folder + "BlockReport.dat"), 1);
        const std::string old = ReadAll(folder + "BlockReport.dat");
        ::chmod(folder.c_str(), 0555);
        AddResult(BlockStock(2), {{11373, 9}});
        EXPECT_EQ(report.GetStore().Save(folder + "BlockReport.dat"), 0);
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(ReadAll(folder + "BlockReport.dat"), old);
    }
}

// ===== the grid =====

TEST_F(BlockReportFixture, TenResultColumnsInTheirOrder)
{
    const char* titles[] = {"涨幅(%)", "权涨幅(%)", "成交量", "成交金额", "成交比率(%)",
                            "换手率(%)", "市盈率(%)", "领涨股票", "领跌股票", "股票数"};
    const auto& columns = report.GetResultColumns();
    ASSERT_EQ(columns.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(columns[std::size_t(i)]->id, 11364 + i);
        EXPECT_EQ(columns[std::size_t(i)]->title, titles[i]);
    }
    EXPECT_EQ(report.GetColumnKey(11364), 2);
    EXPECT_EQ(report.GetColumnKey(11373), 3);
    // The volume is a count of lots; the amount keeps the plain number kind.
    EXPECT_EQ(report.GetColumnKey(11366), kReportCountKind);
    EXPECT_EQ(report.GetColumnKey(11367), 0);
    EXPECT_EQ(report.GetColumnFormat("股票数"), 0x10175);
    EXPECT_EQ(report.GetStockRangeText(), "股票:全部系统板块");
}

// An empty block's row says so with its count: 股票数 reads 0 (the count's zero was drawn blank, and
// the row with it), the figures it has none of stay blank.
TEST_F(BlockReportFixture, AnEmptyBlockReadsACountOfNone)
{
    AddResult(BlockStock(0), {{11373, 0}});
    AddResult(BlockStock(1), {{11373, 12}, {11364, 1.25}});
    const struct {
        int block;
        int column;
        const char* text;
    } cases[] = {{0, 11373, "0"}, {0, 11364, ""}, {1, 11373, "+12"}};
    for (const auto& c : cases) {
        const auto* row = report.FindRowMap(BlockStock(c.block));
        ASSERT_NE(row, nullptr) << c.block;
        EXPECT_EQ(report.GetCellText(row, c.column), c.text) << "block " << c.block << " column " << c.column;
    }
    EXPECT_EQ(report.GetCellValue(report.FindRowMap(BlockStock(0)), 11373), 0);
}

TEST_F(BlockReportFixture, SortingByNumberByTextAndNotBySequence)
{
    report.SetResultColumns(nullptr);
    AddResult(BlockStock(0), {{11373, 10}}, {{11371, "浦发"}});
    AddResult(BlockStock(1), {{11373, 9}}, {{11371, "阿里"}});
    AddResult(BlockStock(2), {{11373, 100}}, {{11371, "中国"}});
    auto order = [&] {
        std::vector<std::string> names;
        for (StockUserInfo* s : report.rowStocks)
            if (s) names.push_back(s->GetName());
        return names;
    };
    const auto before = order();
    report.SortByColumn(quotecol::kSequence);
    EXPECT_EQ(order(), before);
    report.OnFixedRowClick(CCellID{0, report.GetColumnIndexById(11373)}, 1);  // ascending
    EXPECT_EQ(order(), (std::vector<std::string>{"地产", "银行", "钢铁"}));
    // GBK byte order: 阿 (B0A2) < 浦 (C6D6) < 中 (D6D0).
    report.OnFixedRowClick(CCellID{0, report.GetColumnIndexById(11371)}, 1);
    EXPECT_EQ(order(), (std::vector<std::string>{"地产", "银行", "钢铁"}));
    report.OnFixedRowClick(CCellID{0, report.GetColumnIndexById(11371)}, -1);
    EXPECT_EQ(order(), (std::vector<std::string>{"钢铁", "银行", "地产"}));
}

TEST_F(BlockReportFixture, FunctionKeysAndSettingsWhileRunning)
{
    report.SetResultColumns(nullptr);
    AddResult(BlockStock(0), {{11373, 10}});
    report.SetFocusCell(1, 1);
    const CCellID focus = report.GetFocusCell();
    for (std::uint32_t key : {plat::VK_F1, plat::VK_F1 + 1, plat::VK_F1 + 4, plat::VK_F10}) {
        report.OnKeyDown(key, 1, 0);
        EXPECT_EQ(report.GetFocusCell().row, focus.row);
    }
    EXPECT_TRUE(boxes.empty());
    report.SetRunning();
    EXPECT_EQ(report.OnResultCommand(kCmdStrengthPeriods), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTextStopBeforeSettings);
    // Opening the leading stock runs no check; a name no stock has opens nothing.
    EXPECT_EQ(report.OnResultCommand(kCmdOpenLeader), 1);
    EXPECT_EQ(boxes.size(), 1u);
}

// A block's row has no company file, details or chart of an instrument to open by key; the trade
// key still reaches the frame.
TEST_F(BlockReportFixture, TheCompanyFileDetailAndChartKeysOpenNothingWhileTheTradeKeyTrades)
{
    FakeWorkspaceScope workspace;
    workspace.fake.frame = &host;
    AddResult(BlockStock(0), {{11373, 10}});
    report.SetFocusCell(1, 1);
    for (std::uint32_t key : {plat::VK_F1, plat::VK_F2, plat::VK_F5, plat::VK_F10}) {
        report.OnKeyDown(key, 1, 0);
        EXPECT_TRUE(workspace.fake.commands.empty()) << key;
    }
    report.OnKeyDown(plat::VK_F12, 1, 0);
    EXPECT_EQ(workspace.fake.commands, (std::vector<std::pair<std::uint32_t, bool>>{{kCmdTrade, false}}));
}

TEST_F(BlockReportFixture, CtrlPDoesNothingButOtherKeysReachTheGrid)
{
    ShowColumns();
    AddResult(BlockStock(0), {{11373, 10}});
    AddResult(BlockStock(1), {{11373, 9}});
    ShowRows(2);
    report.SetFocusCell(1, 1);
    plat::test::injectKey(host, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
    report.OnKeyDown('P', 1, 0);
    plat::test::injectKey(host, plat::WM_KEYUP, plat::VK_CONTROL, 0);
    EXPECT_EQ(report.GetFocusCell().row, 1);
    EXPECT_TRUE(boxes.empty());
    report.OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_EQ(report.GetFocusCell().row, 2);
}

TEST_F(BlockReportFixture, ARightClickShowsTheHeaderMenuOnTheHeaderAndTheCellMenuOnARow)
{
    ShowColumns();
    AddResult(BlockStock(0), {{11373, 10}});
    AddResult(BlockStock(1), {{11373, 9}});
    ShowRows(2);
    report.SetFocusCell(1, 1);
    plat::Point at;
    ASSERT_TRUE(report.geometry.GetCellTopLeft(0, 1, &at));
    report.OnRButtonDown(0, at.x + 2, at.y + 2);
    ASSERT_EQ(report.headerMenus.size(), 1u);
    EXPECT_EQ(report.headerMenus[0], report.GetDisplayText(0, 1));
    EXPECT_EQ(report.menuColumn, 1);
    EXPECT_EQ(report.cellMenus, 0);
    // On a row: the row takes the focus, then the grid's own menu (no host page here).
    ASSERT_TRUE(report.geometry.GetCellTopLeft(2, 1, &at));
    report.OnRButtonDown(0, at.x + 2, at.y + 2);
    EXPECT_EQ(report.cellMenus, 1);
    EXPECT_EQ(report.GetFocusCell().row, 2);
    // The release shows nothing more.
    report.OnRButtonUp(0, at.x + 2, at.y + 2);
    EXPECT_EQ(report.cellMenus, 1);
    EXPECT_EQ(report.headerMenus.size(), 1u);
}

TEST_F(BlockReportFixture, TheLeaderCommandsOpenOnlyAStockTheCellNames)
{
    ShowColumns();
    AddResult(BlockStock(0), {{11373, 2}}, {{11371, Share(1)->GetName()}, {11372, Share(2)->GetName()}});
    AddResult(BlockStock(1), {{11373, 2}}, {{11371, "无此股票"}});
    ShowRows(2);
    const struct {
        int row;
        std::uint32_t command;
        std::vector<std::string> shown;
    } cases[] = {
        {1, kCmdOpenLeader, {"600001"}},
        {1, kCmdOpenLaggard, {"600002"}},
        {2, kCmdOpenLeader, {}},   // a name no stock has: nothing, not the default record
        {2, kCmdOpenLaggard, {}},  // an empty cell
    };
    for (const auto& c : cases) {
        report.shown.clear();
        report.SetFocusCell(c.row, 1);
        EXPECT_EQ(report.OnResultCommand(c.command), 1) << c.row;
        EXPECT_EQ(report.shown, c.shown) << c.row << " " << c.command;
    }
}

TEST_F(BlockReportFixture, BeforeAnyRefreshTheTableAsksForOneWhenOnline)
{
    GridTableInfo info;
    EXPECT_EQ(report.SetupTable(&info), 1);
    EXPECT_EQ(report.commands, (std::vector<std::uint32_t>{kCmdBlockRecalc}));
    report.online = false;
    report.SetupTable(&info);
    EXPECT_EQ(report.commands.size(), 1u);
}

} // namespace grid_block_report_local

namespace grid_block_report_route_local {

class ReportServices : public FormulaRequestServices {
public:
    plat::WindowId grid = 0;
    plat::WindowId ReportGridOf(CKtChildFrame*) override { return grid; }
};

class RouteFixture : public gridtabletest::ChildFrameFixture {
protected:
    void TearDown() override
    {
        SetFormulaRequestServicesForTests(nullptr);
        report.destroy();
        BlockRefreshFlag().store(0);
        gridtabletest::ChildFrameFixture::TearDown();
    }
    grid_block_report_local::TestBlockReport report;
};

TEST_F(RouteFixture, TheRecalculationCommandReachesTheReportGrid)
{
    report.Create(plat::Rect{0, 0, 300, 200}, &host, 1006);
    ReportServices services;
    SetFormulaRequestServicesForTests(&services);
    // Without a report grid the frame leaves the command to its page.
    EXPECT_FALSE(RouteReportCommand(*child, kCmdBlockRecalc));
    services.grid = report.id();
    BlockRefreshFlag().store(1);  // a refresh runs: the report takes the command and does nothing
    EXPECT_TRUE(RouteReportCommand(*child, kCmdBlockRecalc));
    EXPECT_EQ(report.GetCommand(), int(kCmdBlockRecalc));
    EXPECT_FALSE(RouteReportCommand(*child, 29869));  // no report command
}

} // namespace grid_block_report_route_local
