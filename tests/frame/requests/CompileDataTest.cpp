// "Compile Data" at the child frame: the dispatcher's table, the data and block services, value
// copies, screening and report runs, block statistics, alarms and signal notifications.
#include "frame/requests/FormulaRequests.h"

#include "app/OpenPromptThread.h"
#include "app/mainframe/KtStatusWnd.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "common/FolderBuilder.h"
#include "common/ValueFormat.h"
#include "common/instruments/MarketTypes.h"
#include "host/CommandIds.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "data/comm/HostCallbacks.h"
#include "data/files/NewStockPosition.h"
#include "common/instruments/ExRightData.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/DiskIndicateData.h"
#include "data/store/StoreSources.h"
#include "chart/FormulaCalcAlarm.h"
#include "chart/FormulaCalcStates.h"
#include "formula/data/CompileDataRequests.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "dialogs/DlgBlockManager.h"
#include "host/DialogOpeners.h"
#include "host/AnswerBus.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/Time.h"
#include "platform/controls/ListBox.h"
#include "dialogs/trading/DlgHQAlarmList.h"
#include "dialogs/trading/HQAlarmSetSheet.h"
#include "common/PriceAlertList.h"
#include "dialogs/ProgressDlg.h"
#include "quote/pages/GridSelStockResult.h"
#include "quote/reports/GridTechSortResult.h"
#include "view/TableBaseWnd.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "platform/ui/TestSupport.h"
#include "frame/FrameServices.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "frame/requests/FrameRequests.h"
#include "frame/requests/RequestTestSupport.h"
#include "platform/frame/Sound.h"
#include "view/core/PageOpenServices.h"
#include "host/RequestSwitch.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <tuple>

namespace compiledatatest_local {

using namespace requesttest;

// A window of the formula library: records every "Compile Data" it gets and answers by code.
class LibraryWindow : public plat::Window {
public:
    struct Got {
        plat::WParam w;
        plat::LParam l;
        std::size_t listSize;
    };
    std::vector<Got> got;
    std::map<plat::WParam, plat::LParam> answers;
    StockUserInfo* watched = nullptr;
    // Lists sent with wParam 0 are name lists.
    bool namesAtZero = false;
    bool listAtZero = false;
    std::vector<std::string> names;
    // The answers sent to it as "OST Comm Data".
    int answersHeard = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCommData) && l) {
            ++answersHeard;
            return 0;
        }
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        std::size_t size = 0;
        if (w == 0 && l && namesAtZero) names = *reinterpret_cast<std::vector<std::string>*>(l);
        else if (w == 0 && l && listAtZero)
            size = reinterpret_cast<std::vector<void*>*>(l)->size();
        if (w == 7 && l && watched) reinterpret_cast<std::vector<StockUserInfo*>*>(l)->push_back(watched);
        got.push_back({w, l, size});
        auto it = answers.find(w);
        return it == answers.end() ? 0 : it->second;
    }
};

// The neighbouring services with what the tests choose.
struct FakeServices : FormulaRequestServices {
    int check = 1;
    int signalAnswer = 1;
    std::map<CKtChildFrame*, plat::WindowId> grids;
    CKtChildFrame* reportFrame = nullptr;
    int reportOpens = 0;
    std::vector<std::vector<StockUserInfo*>> subscribed;
    plat::WindowId settingsSheet = 0;
    int sheetsMade = 0;
    std::vector<formula::FormulaParamInfo> phasePages;
    bool OpenPhaseReportPage(CKtChildFrame*, const formula::FormulaParamInfo& record) override
    {
        phasePages.push_back(record);
        return true;
    }
    plat::WindowId CreatePriceAlertSettings(plat::WindowId) override
    {
        ++sheetsMade;
        return settingsSheet;
    }
    std::vector<std::pair<int, plat::Window*>> blockDialogs;
    int blockAnswer = 1;
    std::string chosenBlock = "Picked";
    int ShowBlockManager(int mode, plat::Window* parent, std::string* chosen) override
    {
        blockDialogs.emplace_back(mode, parent);
        if (chosen) *chosen = chosenBlock;
        return blockAnswer;
    }
    int CheckCalcRequest() override { return check; }
    int alarmStart = 1;
    int alarmPauses = 0;
    std::vector<void*> tradeTests;
    int StartAlarmCalc(void*) override { return alarmStart; }
    void AlarmPauseCheck() override { ++alarmPauses; }
    int RunTradeTestStock(void* record) override
    {
        tradeTests.push_back(record);
        return 100;
    }
    int OpenSignalRequest(int, plat::WindowId, void*) override { return signalAnswer; }
    CKtChildFrame* OpenReportFrame() override
    {
        ++reportOpens;
        return reportFrame;
    }
    plat::WindowId ReportGridOf(CKtChildFrame* frame) override
    {
        auto it = grids.find(frame);
        return it == grids.end() ? 0 : it->second;
    }
    void SubscribeWatched(const std::vector<StockUserInfo*>& stocks) override { subscribed.push_back(stocks); }
    // The library's block run, scripted: one result row, then the end.
    bool blockStarts = true;
    std::vector<std::pair<plat::WindowId, const SelStockRequest*>> blockRuns;
    bool StartBlockCalc(plat::WindowId grid, const SelStockRequest& request) override
    {
        blockRuns.emplace_back(grid, &request);
        if (!blockStarts) return false;
        SendCompileDataTo(grid, reportcode::kResultRow, 0);
        SendCompileDataTo(grid, reportcode::kRunEnd, 0);
        return true;
    }
};

// A page whose instruments are a fixed list.
class StocksPage : public RequestPage {
public:
    int AddRequestCode(std::vector<StockUserInfo*>* codes, int) override
    {
        codes->insert(codes->end(), stocks.begin(), stocks.end());
        return int(stocks.size());
    }
    std::vector<StockUserInfo*> stocks;
};

std::string CodeOf(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "6%05d", i);
    return text;
}

class CompileDataTest : public RequestFrameTest {
protected:
    void SetUp() override
    {
        RequestFrameTest::SetUp();
        std::vector<instrtest::WireStock> stocks;
        for (int i = 0; i < 5000; ++i) stocks.push_back({"股" + std::to_string(i), 0x1101, CodeOf(i), 1000 + i, 0});
        stocks.push_back({"B股一", 0x1102, "900901", 500, 0});
        instrtest::WireType index{"指数", 0x1100, 0, 0};
        instrtest::WireType a{"A股", 0x1101, 5000, 0};
        instrtest::WireType b{"B股", 0x1102, 1, 5000};
        b.decimals = 3;
        b.unit = 1000;
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {index, a, b}, stocks)), nullptr);
        std::filesystem::create_directories(BlockFolder());
        SetFormulaRequestServicesForTests(&services);
        sink = new plat::RecordingSoundSink;
        plat::setSoundSink(std::unique_ptr<plat::SoundSink>(sink));
        SetRequestSwitch(1);
        boxes.clear();
    }
    void TearDown() override
    {
        ResetCompileWindows();
        SetFormulaRequestServicesForTests(nullptr);
        plat::setSoundSink(nullptr);
        CloseAllNotices();
        ClearAllBourses();
        RequestFrameTest::TearDown();
    }
    template <class T>
    std::intptr_t Ask(std::uintptr_t code, const T* l)
    {
        return frame->OnCompileData(code, reinterpret_cast<std::intptr_t>(l));
    }
    std::intptr_t Ask(std::uintptr_t code, std::intptr_t l = 0) { return frame->OnCompileData(code, l); }
    StockUserInfo* Stock(int i) { return FindStockByCodeText(CodeOf(i), 0, 1, false); }
    void WriteBlock(const std::string& name, int first, int count)
    {
        std::vector<CodeInfo> entries;
        for (int i = first; i < first + count; ++i) entries.push_back(CodeInfo(0x1101, CodeOf(i)));
        ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath(name), BlockImageOf(entries)));
    }
    LibraryWindow* Library()
    {
        auto w = std::make_unique<LibraryWindow>();
        EXPECT_TRUE(w->createChild(*frame, plat::Rect{0, 0, 10, 10}, 900 + std::uint32_t(libraries.size())));
        libraries.push_back(std::move(w));
        return libraries.back().get();
    }
    // A range of single codes first .. first + count - 1.
    void CodeRange(int first, int count)
    {
        areaStore.clear();
        areas.clear();
        for (int i = first; i < first + count; ++i) {
            areaStore.push_back(std::make_unique<StockArea>(StockArea{CodeOf(i), kCodeStockArea}));
            areas.push_back(areaStore.back().get());
        }
        request.areas = &areas;
    }
    FakeServices services;
    plat::RecordingSoundSink* sink = nullptr;
    std::vector<std::unique_ptr<LibraryWindow>> libraries;
    std::vector<std::unique_ptr<StockArea>> areaStore;
    std::vector<StockArea*> areas;
    SelStockRequest request;
};

} // namespace compiledatatest_local
using namespace compiledatatest_local;

// --- the dispatcher and the data services ---

TEST_F(CompileDataTest, CodesWithoutAnEffectAnswerTheirFixedValueAndChangeNothing)
{
    GetFormulaCalcContext().stocks = {Stock(1)};
    LibraryWindow* library = Library();
    ASSERT_EQ(Ask(compile::kRegisterBlockAnalysis, library), 0);
    // 0x30 runs the intelligent screening's batch (IntelligentBatchTest); 0x14 stops it when one runs.
    const struct {
        std::uintptr_t code;
        std::intptr_t answer;
    } cases[] = {{0x999, 0}, {3, 0}, {0x14, 0}, {0x23, 0}, {0x26, 0}, {0x2D, 0}, {0x27, 1}, {0x45, 2}};
    for (const auto& c : cases) EXPECT_EQ(Ask(c.code, 5), c.answer) << std::hex << c.code;
    EXPECT_EQ(GetFormulaCalcContext().stocks, std::vector<StockUserInfo*>{Stock(1)});
    EXPECT_TRUE(library->got.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CompileDataTest, DecimalsAreSignExtendedAndTheDivisorPassesUnchanged)
{
    const CodeInfo bShare(0x1102, "900901");
    EXPECT_EQ(Ask(compile::kPriceDecimals, &bShare), 3);
    EXPECT_EQ(Ask(compile::kPriceUnit, &bShare), GetPriceUnit(&bShare));
    const CodeInfo aShare(0x1101, CodeOf(3));
    EXPECT_EQ(Ask(compile::kPriceDecimals, &aShare), 2);
    // The summary request reads six unterminated code characters.
    struct Summary : FakeServices {
        const CodeInfo* asked = nullptr;
        const void* GetStockFinanceSummary(const CodeInfo* code) override
        {
            asked = code;
            return code;
        }
    } summary;
    SetFormulaRequestServicesForTests(&summary);
    const char six[8] = {'6', '0', '0', '0', '0', '3', 'X', 'Y'};
    EXPECT_EQ(Ask(compile::kFinanceSummary, six), reinterpret_cast<std::intptr_t>(&Stock(3)->key));
    EXPECT_EQ(Ask(compile::kFinanceSummary), 0);
    SetFormulaRequestServicesForTests(&services);
    // Records that are missing answer 0.
    for (std::uintptr_t code : {compile::kPriceDecimals, compile::kPriceUnit, compile::kStockByCode,
                                compile::kStockByCodeText, compile::kFinance, compile::kBlockMember})
        EXPECT_EQ(Ask(code), 0) << std::hex << code;
    const std::string text = CodeOf(7);
    // The engine reads the record's code and previous close (its first bytes were the record
    // object's own, no code).
    for (const auto& [code, argument, stock] : {std::tuple{compile::kStockByCodeText, static_cast<const void*>(&text), Stock(7)},
                                                std::tuple{compile::kStockByCode, static_cast<const void*>(&aShare), Stock(3)}}) {
        const auto* known = reinterpret_cast<const formula::StockTableAnswer*>(Ask(code, argument));
        ASSERT_NE(known, nullptr) << std::hex << code;
        EXPECT_EQ(CodeInfo::fromBytes(known->code), stock->key) << std::hex << code;
        EXPECT_EQ(known->previousClose, stock->preClose) << std::hex << code;
    }
}

TEST_F(CompileDataTest, ABlockLargerThanTheCallersListLeavesItAlone)
{
    WriteBlock("Eleven", 0, 11);
    WriteBlock("Ten", 20, 10);
    const std::string eleven = "Eleven", ten = "Ten";
    std::vector<StockUserInfo*> list(10, Stock(4999));
    BlockCopyRecord record{&eleven, &list};
    EXPECT_EQ(Ask(compile::kBlockCount, &eleven), 11);
    EXPECT_EQ(Ask(compile::kBlockCopy, &record), 0);
    EXPECT_EQ(list, std::vector<StockUserInfo*>(10, Stock(4999)));
    record.block = &ten;
    EXPECT_EQ(Ask(compile::kBlockCopy, &record), 1);
    std::vector<StockUserInfo*> expected;
    for (int i = 20; i < 30; ++i) expected.push_back(Stock(i));
    EXPECT_EQ(list, expected);
    // 0x50 appends.
    EXPECT_EQ(Ask(compile::kBlockRead, &record), 10);
    EXPECT_EQ(list.size(), 20u);
}

TEST_F(CompileDataTest, ThePagesInstrumentsAreCountedOrSentToTheWindow)
{
    LibraryWindow* library = Library();
    library->listAtZero = true;
    EXPECT_EQ(Ask(compile::kPageStocks, library), 0); // no active page
    StocksPage page;
    page.stocks = {Stock(1), Stock(2), Stock(3)};
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    EXPECT_EQ(Ask(compile::kPageStocks, -1), 3);
    EXPECT_TRUE(library->got.empty());
    EXPECT_EQ(Ask(compile::kPageStocks, library), 3);
    ASSERT_EQ(library->got.size(), 1u);
    EXPECT_EQ(library->got[0].w, 0);
    EXPECT_EQ(library->got[0].listSize, 3u);
    EXPECT_EQ(Ask(compile::kPageStocks, 0), 0);
    EXPECT_EQ(Ask(compile::kCurrentStock), reinterpret_cast<std::intptr_t>(page.GetCurrentStock()));
}

TEST_F(CompileDataTest, ARangeRequestWithoutARangeLeavesTheStockList)
{
    GetFormulaCalcContext().stocks = {Stock(9)};
    SelStockRequest none;
    EXPECT_EQ(Ask(compile::kRequestRange, &none), 0);
    EXPECT_EQ(Ask(compile::kRequestRange), 0);
    EXPECT_EQ(Ask(compile::kRangeList), 0);
    EXPECT_EQ(GetFormulaCalcContext().stocks, std::vector<StockUserInfo*>{Stock(9)});
    // A range with a repeated code lists it once.
    CodeRange(0, 3);
    areas.push_back(areas[0]);
    EXPECT_EQ(Ask(compile::kRequestRange, &request), reinterpret_cast<std::intptr_t>(&GetFormulaCalcContext().stocks));
    EXPECT_EQ(GetFormulaCalcContext().stocks, (std::vector<StockUserInfo*>{Stock(0), Stock(1), Stock(2)}));
    // A market word of the provider lists the market's instruments.
    StockArea bShares{"", 0x1102};
    areas.push_back(&bShares);
    Ask(compile::kRequestRange, &request);
    const CodeInfo bKey(0x1102, "900901");
    EXPECT_EQ(GetFormulaCalcContext().stocks,
              (std::vector<StockUserInfo*>{Stock(0), Stock(1), Stock(2), FindStockByCodeInfo(&bKey, false)}));
}

TEST_F(CompileDataTest, MembershipIsFoundInTheBlockFileOrByTheExchangeName)
{
    WriteBlock("Mine", 5, 1);
    const std::string in = CodeOf(5), out = CodeOf(6), block = "Mine";
    BlockMemberQuery q{&in, &block, 1};
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 1);
    q.code = &out;
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 0);
    // A share's block is its block file alone: no block is named by a share exchange.
    const std::string shanghai = "上海证券交易所";
    q.block = &shanghai;
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 0);
    q.block = &block;
    // A futures contract is in the block named by its exchange, in any case.
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("大商所", 0x4100, 20051215, 1, {{"豆一", 0x4100, 1, 0}},
                                                    {{"豆一2405", 0x4100, "a2405", 4000, 0}})),
              nullptr);
    const std::string contract = "a2405", exchange = "大连商品交易所", other = "MINE";
    q.code = &contract;
    q.block = &exchange;
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 1);
    q.block = &other;
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 0);
    q.code = &in;
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 1); // the block file's name in another case
    q.kind = 2;
    EXPECT_EQ(Ask(compile::kBlockMember, &q), 0);
}

TEST_F(CompileDataTest, AValueCopyIsDeepAndIsReleasedByCode7)
{
    formula::DoubleValue items[3] = {1.5, 2.5, 3.5};
    CompileValueRecord source;
    source.flags[0] = 7;
    source.value = 9.25;
    source.count = 3;
    source.items = items;
    auto* copy = reinterpret_cast<CompileValueRecord*>(Ask(compile::kCopyValue, &source));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->items, items);
    EXPECT_EQ(copy->flags[0], 7);
    EXPECT_EQ(double(copy->value), 9.25);
    ASSERT_EQ(copy->count, 3);
    EXPECT_EQ(HostValueArrayCount(copy->items), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(double(copy->items[i].value), double(items[i].value));
    EXPECT_EQ(Ask(compile::kFreeValue, copy), 0);
    EXPECT_EQ(Ask(compile::kCopyValue), 0);
    EXPECT_EQ(Ask(compile::kFreeValue), 0);
}

TEST_F(CompileDataTest, Code0AnswersTheSharedTableTheLibraryReads)
{
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    if (data->GetSharedObjects().empty()) BuildSharedObjectTable(data, {});
    const auto* table = reinterpret_cast<const std::vector<void*>*>(Ask(compile::kSharedTable));
    ASSERT_EQ(table, &data->GetSharedObjects());
    formula::SharedObjectTable read;
    read.FromEntries(*table);
    EXPECT_EQ(read.formulas, data->GetVarMap1());
    EXPECT_NE(read.variables, nullptr);
    EXPECT_NE(read.functions, nullptr);
    EXPECT_EQ(read.notify, &FormulaEventCallback);
    // The calculation context takes its pointers from the table.
    RefreshCalcPointers();
    EXPECT_EQ(GetFormulaCalcContext().formulas, data->GetVarMap1());
    EXPECT_EQ(GetFormulaCalcContext().variables, read.variables);
}

TEST_F(CompileDataTest, BlockNamesGoToTheWindowAndTheBlockList)
{
    WriteBlock("Aa", 0, 1);
    WriteBlock("Bb", 1, 1);
    LibraryWindow* library = Library();
    library->namesAtZero = true;
    EXPECT_EQ(Ask(compile::kBlockNamesTo, library), 0);
    ASSERT_EQ(library->got.size(), 1u);
    ASSERT_EQ(library->names.size(), 3u);
    EXPECT_EQ(library->names[0], kFavouriteBlock);
    LibraryWindow* list = Library();
    EXPECT_EQ(Ask(compile::kRegisterBlockList, list), 0);
    EXPECT_EQ(Ask(compile::kRegisterBlockList, 0), 0); // keeps the registration
    std::vector<std::string> user;
    EnumBlocks(0xF1, &user);
    EXPECT_EQ(Ask(compile::kUserBlockNames), std::intptr_t(user.size()));
    ASSERT_EQ(list->got.size(), 1u);
    EXPECT_EQ(list->got[0].w, 2);
}

// A frame that records the codes it is asked.
class RecordingFrame : public CKtChildFrame {
public:
    std::intptr_t OnCompileData(std::uintptr_t w, std::intptr_t l) override
    {
        codes.push_back(w);
        return CKtChildFrame::OnCompileData(w, l);
    }
    std::vector<std::uintptr_t> codes;
};

TEST_F(CompileDataTest, TheBlockWriterTellsTheCurrentFrameAndTakesTheActivePagesCodes)
{
    auto* current = Open<RecordingFrame>("recording", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(current, nullptr);
    StocksPage page;
    page.stocks = {Stock(40), Stock(41)};
    ASSERT_TRUE(page.createView(*current, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    current->setActiveView(&page, false);
    InstallBlockFrameHooks();
    WriteBlock("Hooked", 0, 0);
    EXPECT_NE(UpdateBlockFile("Hooked", kBlockAdd, {}, {}, 0), 0);
    SetBlockFrameHooks({});
    EXPECT_NE(std::find(current->codes.begin(), current->codes.end(), compile::kBlockChanged), current->codes.end());
    std::vector<StockUserInfo*> read;
    ReadBlockFile(&read, "Hooked", 0, nullptr, nullptr);
    EXPECT_EQ(read, (std::vector<StockUserInfo*>{Stock(40), Stock(41)}));
}

// --- screening and report runs ---

TEST_F(CompileDataTest, AnEmptyRangeRefusesTheScreeningQuietlyOrWithOneBox)
{
    request.areas = &areas;
    request.flags = formula::kSelQuietRefusal;
    EXPECT_EQ(Ask(formula::kRequestSelStock, &request), 0);
    EXPECT_TRUE(boxes.empty());
    request.flags = 0;
    EXPECT_EQ(Ask(formula::kRequestSelStock, &request), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{kTextNoRangeSelect});
    EXPECT_EQ(Ask(formula::kRequestSelStock), 0);
    EXPECT_EQ(GetCompileWindows().runProgress, nullptr);
}

TEST_F(CompileDataTest, AScreeningRunReusesTheOpenProgressDialog)
{
    CodeRange(0, 4);
    EXPECT_EQ(Ask(formula::kRequestSelStock, &request), 1);
    EXPECT_EQ(GetCompileWindows().runProgress, nullptr); // the library shows its own progress
    EXPECT_EQ(GetFormulaCalcContext().request, &request);
    EXPECT_EQ(GetFormulaCalcContext().stocks.size(), 4u);
    EXPECT_EQ(Ask(formula::kRequestSelStockB, &request), 1);
    CProgressDlg* dialog = GetCompileWindows().runProgress.get();
    ASSERT_NE(dialog, nullptr);
    // Centred on the main window.
    const plat::Rect outer = main.windowRect(), own = dialog->windowRect();
    EXPECT_NEAR((own.left + own.right) / 2, (outer.left + outer.right) / 2, 1);
    EXPECT_NEAR((own.top + own.bottom) / 2, (outer.top + outer.bottom) / 2, 1);
    dialog->SetStatusText("other");
    dialog->cancelKind = 0;
    EXPECT_EQ(Ask(formula::kRequestSelStockB, &request), 1);
    EXPECT_EQ(GetCompileWindows().runProgress.get(), dialog);
    EXPECT_EQ(dialog->GetStatusText(), kTextRunning);
    EXPECT_EQ(dialog->cancelKind, kRunKindScreening);
    // A refusal of the calculation shows nothing and answers 0.
    services.check = 0;
    EXPECT_EQ(Ask(formula::kRequestSelStockC, &request), 0);
    // 5 closes the dialog.
    EXPECT_EQ(Ask(compile::kSelEnd), 0);
    EXPECT_EQ(GetCompileWindows().runProgress, nullptr);
}

TEST_F(CompileDataTest, AQuoteUpdateGoesOutInRequestsOfAtMost4093Codes)
{
    CodeRange(0, 5);
    EXPECT_EQ(Ask(compile::kQuoteUpdate, &request), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 60u);
    EXPECT_EQ(TypeOf(sent[0].bytes), 0x0201);
    EXPECT_EQ(sent[0].flags, 2u);
    sent.clear();
    CodeRange(0, 5000);
    EXPECT_EQ(Ask(compile::kQuoteUpdate, &request), 1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes.size(), 20u + 8u * 4093u);
    EXPECT_EQ(sent[1].bytes.size(), 20u + 8u * 907u);
    sent.clear();
    CodeRange(0, 0);
    EXPECT_EQ(Ask(compile::kQuoteUpdate, &request), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{kTextNoRangeUpdate});
    EXPECT_TRUE(sent.empty());
}

// The screening dialog is the formula library's window, known by its id: it hears the answers to
// its newest quote update from the frame that sent it, each once, and no other answer.
TEST_F(CompileDataTest, TheScreeningDialogHearsEachAnswerToItsNewestQuoteUpdateOnce)
{
    LibraryWindow* dialog = Library();
    GetCompileWindows().selDialog = dialog->id();
    CodeRange(0, 3);
    ASSERT_EQ(Ask(compile::kQuoteUpdate, &request), 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::uint8_t> bytes(sent[0].bytes.begin(), sent[0].bytes.end());
    const std::uint32_t owner = std::uint32_t(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (std::uint32_t(bytes[7]) << 24));
    EXPECT_EQ(owner, std::uint32_t(dialog->id()));
    const std::uint8_t first = bytes[host::kAnswerSerialAt];
    // A quote list answer (0x0201) naming the dialog as its owner, as the server echoes the head.
    const auto publish = [&](plat::WindowId source, std::uint8_t serial) {
        std::vector<std::uint8_t> answer(bytes.begin(), bytes.begin() + 20);
        answer[host::kAnswerSerialAt] = serial;
        CommEventRecord record;
        record.event = kCommEventData;
        record.word4 = kEventSubKindWhole;
        record.total = record.received = std::int32_t(answer.size());
        record.data = answer.data();
        dialog->answersHeard = 0;
        host::Answers().Publish(host::ReadAnswer(record, source, false));
        return dialog->answersHeard;
    };
    const plat::WindowId other = frame->id() + 1;
    EXPECT_EQ(publish(frame->id(), first), 1) << "its update's answer";
    EXPECT_EQ(publish(frame->id(), std::uint8_t(first + 1)), 0) << "another request's answer of the frame";
    EXPECT_EQ(publish(other, first), 0) << "another frame's answer with the update's serial";

    ASSERT_EQ(Ask(compile::kQuoteUpdate, &request), 1);
    ASSERT_EQ(sent.size(), 2u);
    const std::uint8_t second = sent[1].bytes[host::kAnswerSerialAt];
    ASSERT_NE(second, first);
    EXPECT_EQ(publish(frame->id(), second), 1) << "the newer update's answer, once";
    EXPECT_EQ(publish(frame->id(), first), 0) << "the older update's answer";

    dialog->destroy();
    EXPECT_EQ(publish(frame->id(), second), 0) << "the dialog is gone";
    GetCompileWindows().selDialog = 0;
}

TEST_F(CompileDataTest, ProgressShowsDoneOfTotalAndStopNeedsADialog)
{
    EXPECT_EQ(Ask(compile::kStopRun), 0);
    CodeRange(0, 2);
    ASSERT_EQ(Ask(compile::kMainRun, &request), 1);
    CProgressDlg* dialog = GetCompileWindows().runProgress.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cancelKind, kRunKindMain);
    EXPECT_EQ(GetFormulaCalcContext().target, frame->id());
    RunProgressRecord progress{40, 10};
    EXPECT_EQ(Ask(compile::kRunProgress, &progress), 0);
    EXPECT_EQ(dialog->GetStatusText(), "进行中: 10 / 40");
    EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), 0.25);
    RunProgressRecord none{0, 5};
    Ask(compile::kRunProgress, &none);
    EXPECT_EQ(dialog->GetStatusText(), "进行中: 10 / 40");
    EXPECT_EQ(Ask(compile::kStopRun), 1);
    EXPECT_EQ(GetCompileWindows().runProgressSlot, nullptr);
    EXPECT_EQ(Ask(compile::kStopRun), 0);
    // 0x10 with 0 closes what is left.
    EXPECT_EQ(Ask(compile::kMainRun), 0);
    EXPECT_EQ(GetCompileWindows().runProgress, nullptr);
}

TEST_F(CompileDataTest, ACalculationThreadReportsItsProgressByPostedMessages)
{
    CodeRange(0, 2);
    ASSERT_EQ(Ask(compile::kMainRun, &request), 1);
    CProgressDlg* dialog = GetCompileWindows().runProgress.get();
    ASSERT_NE(dialog, nullptr);
    bool posted = false;
    std::thread worker([&] { posted = PostRunProgress(frame->id(), 8, 2); });
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(dialog->GetStatusText(), kTextRunning); // nothing until the UI thread runs
    plat::App::processEvents(0);
    EXPECT_EQ(dialog->GetStatusText(), "进行中: 2 / 8");
    EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), 0.25);
}

TEST_F(CompileDataTest, AReportCodeOnAQuotePageOpensTheReportFrameAndAsksItsGrid)
{
    CKtChildFrame* report = Open("report", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(report, nullptr);
    LibraryWindow* grid = Library();
    CodeRange(0, 3);
    grid->answers[0x74AE] = reinterpret_cast<plat::LParam>(&request);
    services.reportFrame = report;
    services.grids[report] = grid->id();
    ChildFrameProbe::ClearReceivedCommands(*frame);
    EXPECT_EQ(Ask(0x74AE, 0), 1);
    EXPECT_EQ(services.reportOpens, 1);
    const auto& commands = ChildFrameProbe::GetReceivedCommands(*frame);
    EXPECT_NE(std::find(commands.begin(), commands.end(), 0x74AEu), commands.end());
    ASSERT_EQ(grid->got.size(), 1u);
    EXPECT_EQ(grid->got[0].w, 0x74AE);
    EXPECT_EQ(GetFormulaCalcContext().target, grid->id());
    EXPECT_EQ(GetFormulaCalcContext().stocks.size(), 3u);
    ASSERT_NE(GetCompileWindows().runProgress, nullptr);
    // A grid without a request answers 0.
    EXPECT_EQ(Ask(0x74AF, 0), 0);
    ASSERT_EQ(grid->got.size(), 2u);
    EXPECT_EQ(grid->got[1].w, 0x74AF);
    services.reportFrame = nullptr;
    services.grids.clear();
    EXPECT_EQ(Ask(0x74AE, 0), 0);
}

TEST_F(CompileDataTest, APostedBlockAnalysisAsksTheGridShowsTheRunDialogAndStartsTheBlockRun)
{
    LibraryWindow* grid = Library();
    SelStockRequest block;
    block.options = kBlockCalcKind;  // no stock range: the blocks come with the request
    grid->answers[29896] = reinterpret_cast<plat::LParam>(&block);
    services.grids[frame] = grid->id();
    services.check = -1;  // a range check would refuse it
    ASSERT_TRUE(plat::postMessage(frame->id(), plat::registerMessage(kMsgCompileData), 29896, 0));
    plat::App::processEvents(0);
    ASSERT_EQ(grid->got.size(), 3u);
    EXPECT_EQ(grid->got[0].w, 29896u);
    EXPECT_EQ(grid->got[0].l, 0);
    EXPECT_EQ(grid->got[1].w, reportcode::kResultRow);
    EXPECT_EQ(grid->got[2].w, reportcode::kRunEnd);
    ASSERT_EQ(services.blockRuns.size(), 1u);
    EXPECT_EQ(services.blockRuns[0].first, grid->id());
    EXPECT_EQ(services.blockRuns[0].second, &block);
    CProgressDlg* dialog = GetCompileWindows().runProgress.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStatusText(), kTextRunning);
    EXPECT_EQ(dialog->cancelKind, kRunKindScreening);

    // A run that does not start ends the report's run at once.
    grid->got.clear();
    services.blockStarts = false;
    EXPECT_EQ(Ask(29896, 0), 0);
    ASSERT_EQ(grid->got.size(), 2u);
    EXPECT_EQ(grid->got[1].w, reportcode::kRunEnd);
}

TEST_F(CompileDataTest, ReportMenuCommandsOpenTheirReportPageAndStartTheRun)
{
    CKtChildFrame* report = Open("report", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(report, nullptr);
    LibraryWindow* grid = Library();
    CodeRange(0, 3);
    services.reportFrame = report;
    services.grids[report] = grid->id();
    const struct {
        std::uint32_t id;
        std::int32_t kind;
        plat::LParam l;  // what the report grid is sent
    } cases[] = {{29870, 134, -1}, {29871, 134, -1}, {29897, 135, 0}, {29913, 136, 0},
                 {29916, 136, 0}, {29917, 136, 0}, {29896, 144, -1}};
    for (const auto& c : cases) {
        grid->got.clear();
        services.phasePages.clear();
        grid->answers[c.id] = reinterpret_cast<plat::LParam>(&request);
        frame->send(plat::WM_COMMAND, c.id, 0);
        ASSERT_EQ(services.phasePages.size(), 1u) << c.id;
        EXPECT_EQ(services.phasePages[0].first, c.kind) << c.id;
        // The report's grid takes its command from the record's code.
        std::int32_t command = 0;
        std::memcpy(&command, services.phasePages[0].code, sizeof command);
        EXPECT_EQ(command, std::int32_t(c.id));
        ASSERT_EQ(grid->got.size(), 1u) << c.id;
        EXPECT_EQ(grid->got[0].w, c.id);
        EXPECT_EQ(grid->got[0].l, c.l) << c.id;
    }
    // The run of a period report took the report grid as its target and resolved the range.
    EXPECT_EQ(GetFormulaCalcContext().target, grid->id());
    EXPECT_EQ(GetFormulaCalcContext().stocks.size(), 3u);

    // "重新计算" stays with the frame's own report grid; without one the page gets it.
    grid->got.clear();
    services.phasePages.clear();
    frame->send(plat::WM_COMMAND, 29872, 0);
    EXPECT_TRUE(grid->got.empty());
    services.grids[frame] = grid->id();
    frame->send(plat::WM_COMMAND, 29872, 0);
    ASSERT_EQ(grid->got.size(), 1u);
    EXPECT_EQ(grid->got[0].l, -1);
    EXPECT_TRUE(services.phasePages.empty());
    // The screening commands stay with the formula library's windows.
    grid->got.clear();
    frame->send(plat::WM_COMMAND, 29866, 0);
    EXPECT_TRUE(services.phasePages.empty());
    EXPECT_TRUE(grid->got.empty());
}

// The report's own settings (its menu items) reach the grid of the report on show.
TEST_F(CompileDataTest, ReportResultCommandsGoToTheShownReportsGrid)
{
    struct ResultGrid : CGridTechSortResult {
        std::vector<std::uint32_t> taken;
        int OnResultCommand(std::uint32_t command) override
        {
            taken.push_back(command);
            return 0;
        }
    };
    CKtChildFrame* report = Open("report", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(report, nullptr);
    ResultGrid grid;
    grid.Create(plat::Rect{0, 0, 280, 180}, report, 1012);
    services.reportFrame = report;
    services.grids[report] = grid.id();
    for (std::uint32_t id : {29919u, 29920u, 29921u, 29935u, 29936u}) frame->send(plat::WM_COMMAND, id, 0);
    EXPECT_EQ(grid.taken, (std::vector<std::uint32_t>{29919, 29920, 29921, 29935, 29936}));
    EXPECT_TRUE(services.phasePages.empty()) << "no report page is opened anew";
    // Without a report grid on show they are taken and change nothing.
    services.grids.clear();
    frame->send(plat::WM_COMMAND, 29921, 0);
    EXPECT_EQ(grid.taken.size(), 5u);
    services.reportFrame = nullptr;
    grid.destroy();
}

TEST_F(CompileDataTest, TheResultGridIsMadeOnlyForARegisteredScreeningDialog)
{
    LibraryWindow* host = Library();
    EXPECT_EQ(Ask(compile::kResultGrid, host), 0);
    EXPECT_EQ(GetCompileWindows().resultGrid, nullptr);
    EXPECT_EQ(Ask(compile::kResultToBlock), 0);
    EXPECT_TRUE(services.blockDialogs.empty());
    LibraryWindow* dialog = Library();
    GetCompileWindows().selDialog = dialog->id();
    EXPECT_EQ(Ask(compile::kResultGrid, host), 0);
    CGridSelStockResult* grid = GetCompileWindows().resultGrid.get();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->parent(), host);
    EXPECT_EQ(grid->controlId(), std::uint32_t(kResultGridId));
    EXPECT_EQ(Ask(compile::kResultClear), 0);
    EXPECT_EQ(Ask(compile::kResultToBlock), 0);
    ASSERT_EQ(services.blockDialogs.size(), 1u);
    EXPECT_EQ(services.blockDialogs[0].first, CGridSelStockResult::kBlockManagerMode);
    EXPECT_EQ(services.blockDialogs[0].second, grid);
}

TEST_F(CompileDataTest, AScreeningsListFillsTheResultGridInOrder)
{
    // The intelligent screening asks each code without a market word, then hands the list over.
    const CodeInfo first(0, CodeOf(7)), second(0, CodeOf(3));
    std::vector<StockUserInfo*> list;
    for (const CodeInfo* code : {&first, &second})
        list.push_back(reinterpret_cast<StockUserInfo*>(Ask(compile::kStockByCodeInfo, code)));
    EXPECT_EQ(list, (std::vector<StockUserInfo*>{Stock(7), Stock(3)}));
    EXPECT_EQ(Ask(compile::kResultClear, &list), 0); // no grid yet: nothing happens
    LibraryWindow* host = Library();
    GetCompileWindows().selDialog = Library()->id();
    EXPECT_EQ(Ask(compile::kResultGrid, host), 0);
    CGridSelStockResult* grid = GetCompileWindows().resultGrid.get();
    ASSERT_NE(grid, nullptr);
    // Its quote requests go out through this frame: it takes this frame's answers.
    EXPECT_EQ(grid->AnswersFrom(), frame->id());
    EXPECT_EQ(Ask(compile::kResultClear, &list), 0);
    const int fixed = grid->GetFixedRowCount();
    EXPECT_EQ(grid->GetRowCount(), fixed + 2);
    EXPECT_EQ(grid->GetRowStock(fixed), Stock(7));
    EXPECT_EQ(grid->GetRowStock(fixed + 1), Stock(3));
    // A later list replaces the rows; an empty one leaves none.
    const std::vector<StockUserInfo*> none;
    EXPECT_EQ(Ask(compile::kResultClear, &none), 0);
    EXPECT_EQ(grid->GetRowCount(), fixed);
    EXPECT_EQ(grid->GetRowStock(fixed), nullptr);
}

TEST_F(CompileDataTest, AnInstrumentGoesIntoTheBlockChosenInTheDialog)
{
    WriteBlock("Picked", 0, 0);
    const CodeInfo code(0x1101, CodeOf(33));
    services.blockAnswer = 2; // cancelled
    EXPECT_EQ(Ask(compile::kAddToChosenBlock, &code), 0);
    std::vector<StockUserInfo*> read;
    ReadBlockFile(&read, "Picked", 0, nullptr, nullptr);
    EXPECT_TRUE(read.empty());
    services.blockAnswer = 1;
    EXPECT_EQ(Ask(compile::kAddToChosenBlock, &code), 0);
    ReadBlockFile(&read, "Picked", 0, nullptr, nullptr);
    EXPECT_EQ(read, std::vector<StockUserInfo*>{Stock(33)});
    ASSERT_EQ(services.blockDialogs.size(), 2u);
    EXPECT_EQ(services.blockDialogs[1].first, kBlockManagerPickMode);
    EXPECT_EQ(services.blockDialogs[1].second, nullptr);
    EXPECT_EQ(Ask(compile::kAddToChosenBlock), 0);
    EXPECT_EQ(services.blockDialogs.size(), 2u);
}

TEST_F(CompileDataTest, ThePhaseSortOpensItsPageKindInTheReportFrameAndAsksTheGrid)
{
    PhaseSortRecord record;
    record.reportCode = 0x74DA;
    EXPECT_EQ(Ask(compile::kPhaseSort, &record), 0); // no active page
    StocksPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    EXPECT_EQ(Ask(compile::kPhaseSort, &record), 0); // no report frame
    EXPECT_TRUE(services.phasePages.empty());
    CKtChildFrame* report = Open("report", plat::Rect{0, 0, 400, 300});
    LibraryWindow* grid = Library();
    services.reportFrame = report;
    services.grids[report] = grid->id();
    EXPECT_EQ(Ask(compile::kPhaseSort, &record), 0);
    ASSERT_EQ(services.phasePages.size(), 1u);
    EXPECT_EQ(services.phasePages[0].first, kPhaseReportPageKind);
    std::int32_t code = 0;
    std::memcpy(&code, reinterpret_cast<const std::uint8_t*>(&services.phasePages[0]) + kPhaseReportCodeAt, 4);
    EXPECT_EQ(code, 0x74DA);
    ASSERT_EQ(grid->got.size(), 1u);
    EXPECT_EQ(grid->got[0].w, 0x74DA);
}

// --- block statistics ---

class BlockStatTest : public CompileDataTest {
protected:
    void SetUp() override
    {
        CompileDataTest::SetUp();
        WriteBlock("A", 0, 2);
        WriteBlock("B", 2, 3);
        WriteBlock("C", 5, 1);
        frametest::WriteFile(BlockDefPath(), "[地区]\nA=\nC=\n[空]\n");
        analysis = Library();
        Ask(compile::kRegisterBlockAnalysis, analysis);
        Ask(compile::kBlockTypes, 0);
    }
    BlockTypeInfo* Type(std::size_t i) { return (*GetBlockStatState().types)[i].get(); }
    LibraryWindow* analysis = nullptr;
};

TEST_F(BlockStatTest, AllBlocksHoldsEveryBlockFileWithItsInstruments)
{
    ASSERT_NE(GetBlockStatState().types, nullptr);
    ASSERT_EQ(GetBlockStatState().types->size(), 3u);
    BlockTypeInfo* all = Type(0);
    EXPECT_EQ(all->name, kAllBlocksType);
    std::map<std::string, std::size_t> sizes;
    for (const auto& b : all->blocks) sizes[b->name] = b->stocks.size();
    // The favourite block comes first, empty without its file.
    ASSERT_EQ(all->blocks.size(), 4u);
    EXPECT_EQ(all->blocks[0]->name, kFavouriteBlock);
    EXPECT_EQ(sizes, (std::map<std::string, std::size_t>{{"A", 2}, {"B", 3}, {"C", 1}, {kFavouriteBlock, 0}}));
    EXPECT_EQ(Type(1)->name, "地区");
    EXPECT_TRUE(Type(1)->blocks.empty());
    ASSERT_EQ(analysis->got.size(), 1u);
    EXPECT_EQ(analysis->got[0].w, 0);
    EXPECT_EQ(analysis->got[0].l, reinterpret_cast<plat::LParam>(GetBlockStatState().types.get()));
}

TEST_F(BlockStatTest, ATypesBlocksAreAppendedAgainAndAnIndexOutsideIsIgnored)
{
    Ask(compile::kBlockTypes, 1);
    Ask(compile::kBlockTypes, 1);
    ASSERT_EQ(Type(1)->blocks.size(), 4u);
    EXPECT_EQ(Type(1)->blocks[2]->name, "A");
    EXPECT_EQ(Type(1)->blocks[3]->stocks.size(), 1u);
    EXPECT_EQ(analysis->got.back().w, 2);
    EXPECT_EQ(analysis->got.back().l, 1);
    const std::size_t messages = analysis->got.size();
    EXPECT_EQ(Ask(compile::kBlockTypes, 7), 0);
    EXPECT_EQ(Ask(compile::kBlockPrepare, 7), 0);
    EXPECT_EQ(analysis->got.size(), messages);
}

// The user's own block definitions are tabs too, beside block.def's, each once.
TEST_F(BlockStatTest, TheUsersBlockDefinitionsAreTabsToo)
{
    frametest::WriteFile(UserBlockDefPath(), "[自定义板块]\nB=\n[地区]\nB=\n");
    Ask(compile::kBlockTypes, 0);
    std::vector<std::string> names;
    for (const auto& type : *GetBlockStatState().types) names.push_back(type->name);
    EXPECT_EQ(names, (std::vector<std::string>{kAllBlocksType, "地区", "空", "自定义板块"}));
    Ask(compile::kBlockTypes, 1);
    std::vector<std::string> regions;
    for (const auto& block : Type(1)->blocks) regions.push_back(block->name);
    EXPECT_EQ(regions, (std::vector<std::string>{"A", "C", "B"})) << "a section in both files lists both files' blocks";
}

TEST_F(BlockStatTest, ValuesAreKeptUpToTheLastInstrumentThenTheWindowIsTold)
{
    EXPECT_EQ(Ask(compile::kBlockPrepare, 0), 0);
    CProgressDlg* dialog = GetCompileWindows().blockProgress.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cancelKind, kBlockProgressKind);
    BlockTypeInfo* all = Type(0);
    ASSERT_EQ(all->stocks.size(), 6u);
    EXPECT_EQ(GetBlockStatState().rangeView.size(), 4u);
    EXPECT_EQ(GetBlockStatState().rangeView[1]->id, kBlockStockArea);
    EXPECT_EQ(GetFormulaCalcContext().target, frame->id());
    const std::vector<double> values = {1, 2, 3.5};
    BlockStockResult r{6, &values};
    EXPECT_EQ(Ask(compile::kBlockStockResult, &r), 0);
    ASSERT_EQ(all->results.size(), 1u);
    EXPECT_EQ(*all->results[0], (std::vector<double>{1, 2}));
    EXPECT_EQ(all->otherData[0]->value, 3.5);
    // 100 is the first step of the second stage.
    EXPECT_EQ(dialog->GetStatusText(), kTextBlockCalc);
    EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), 0.0);
    r.index = 7;
    Ask(compile::kBlockStockResult, &r);
    EXPECT_EQ(all->results.size(), 1u);
    EXPECT_EQ(analysis->got.back().w, 1);
    EXPECT_EQ(analysis->got.back().l, 0);
    // An empty value list keeps its place: an empty entry with no weight.
    const std::vector<double> empty;
    BlockStockResult e{1, &empty};
    EXPECT_EQ(Ask(compile::kBlockStockResult, &e), 0);
    ASSERT_EQ(all->results.size(), 2u);
    EXPECT_TRUE(all->results[1]->empty());
    ASSERT_EQ(all->otherData.size(), 2u);
    EXPECT_EQ(all->otherData[1]->value, 0.0);
    // Release frees the block range the preparation built.
    ASSERT_NE(GetBlockStatState().range, nullptr);
    EXPECT_EQ(Ask(compile::kBlockRelease), 0);
    EXPECT_EQ(GetBlockStatState().range, nullptr);
    EXPECT_TRUE(GetBlockStatState().rangeView.empty());
}

TEST_F(BlockStatTest, ATypeWithoutInstrumentsTakesNoValues)
{
    Ask(compile::kBlockPrepare, 2);
    const std::vector<double> values = {1, 2};
    BlockStockResult r{0, &values};
    EXPECT_EQ(Ask(compile::kBlockStockResult, &r), 0);
    EXPECT_TRUE(Type(2)->results.empty());
}

TEST_F(BlockStatTest, ProgressTextsFollowTheStageAndTheImportIsClamped)
{
    const std::string text = "x";
    Ask(compile::kBlockProgressDialog, &text);
    CProgressDlg* dialog = GetCompileWindows().blockProgress.get();
    ASSERT_NE(dialog, nullptr);
    const struct {
        std::uintptr_t code;
        std::intptr_t step;
        const char* text;
        double pos;
    } cases[] = {{compile::kBlockProgress, 150, kTextBlockCalc, 0.5},
                 {compile::kBlockProgress, 99, kTextStockCalc, 0.99},
                 {compile::kImportProgress, 130, "导入中: 100%...", 1.0},
                 {compile::kImportProgress, -5, "导入中: 0%...", 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.code, c.step), 0);
        EXPECT_EQ(dialog->GetStatusText(), c.text) << c.step;
        EXPECT_DOUBLE_EQ(dialog->GetProgressPos(), c.pos) << c.step;
    }
    // The dialog gone: the library is told to stop.
    Ask(compile::kBlockProgressDialog, 0);
    EXPECT_EQ(GetCompileWindows().blockProgress, nullptr);
    Ask(compile::kBlockProgress, 10);
    EXPECT_EQ(analysis->got.back().w, 3);
    // Release drops the list and the registration.
    Ask(compile::kBlockRelease);
    EXPECT_EQ(GetBlockStatState().types, nullptr);
    EXPECT_EQ(GetCompileWindows().blockAnalysis, 0u);
}

// --- alarms and signals ---

TEST_F(CompileDataTest, AnAlarmHitStartsTheLoopingSoundOnceAndShowsItsText)
{
    frametest::WriteFile(dir / "Setting" / kAlarmSoundFile, "RIFF");
    AlarmDisplayData hit;
    EXPECT_EQ(Ask(compile::kAlarmHit, &hit), 0); // no alarm manager
    EXPECT_EQ(Ask(compile::kAlarmHit), -1);
    LibraryWindow* manager = Library();
    manager->answers[0] = 6;
    Ask(compile::kRegisterAlarmManager, manager);
    hit.time = 3030905;
    hit.SetCode(0x1101, "600000");
    hit.condition = "C>O";
    EXPECT_EQ(Ask(compile::kAlarmHit, &hit), 0);
    ASSERT_EQ(sink->calls().size(), 1u);
    EXPECT_EQ(sink->calls()[0].kind, plat::RecordingSoundSink::Call::Kind::Play);
    EXPECT_TRUE(sink->calls()[0].loop);
    EXPECT_NE(sink->calls()[0].file.find("AlarmSound.wav"), std::string::npos);
    ASSERT_NE(GetNoticeThread(0), nullptr);
    EXPECT_EQ(GetNoticeThread(0)->m_strText, FormatAlarmText(hit));
    EXPECT_NE(FormatAlarmText(hit).find("预警描述:无"), std::string::npos);
    CloseAllNotices();
    EXPECT_EQ(Ask(compile::kAlarmHit, &hit), 0);
    EXPECT_EQ(sink->calls().size(), 1u);
    ASSERT_NE(GetNoticeThread(0), nullptr);
    EXPECT_EQ(GetNoticeThread(0)->m_strText, FormatAlarmText(hit));
    // Flag 8 is the answer; the info bar blinks after a hit and stops on 0x1A.
    CKtStatusWnd status;
    ASSERT_TRUE(status.createChild(*frame, plat::Rect{0, 0, 600, 22}, 1001, 0x50000000));
    g_pStatusWnd = &status;
    manager->answers[0] = 8;
    hit.values = {1.5, 2.5};
    hit.conditionIndex = 1;
    EXPECT_EQ(Ask(compile::kAlarmHit, &hit), 8);
    // The manager gets the record itself: its values and the condition's index.
    ASSERT_EQ(manager->got.back().w, 0u);
    const auto* reached = reinterpret_cast<const AlarmDisplayData*>(manager->got.back().l);
    EXPECT_EQ(reached->values, (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(reached->conditionIndex, 1);
    EXPECT_TRUE(status.IsBlinking());
    EXPECT_EQ(Ask(compile::kAlarmPause, 1), 0);
    EXPECT_FALSE(status.IsBlinking());
    g_pStatusWnd = nullptr;
    Ask(compile::kAlarmSoundStop);
    EXPECT_EQ(sink->calls().back().kind, plat::RecordingSoundSink::Call::Kind::Stop);
}

TEST_F(CompileDataTest, AlarmTextNamesTheTimeAsMonthDayHourMinute)
{
    AlarmDisplayData hit;
    hit.time = 3030905;
    hit.SetCode(0x1101, "600000");
    hit.description = "放量";
    hit.condition = "V>MA(V,5)";
    EXPECT_EQ(FormatAlarmText(hit), "股票600000预警提示信息开始\r\n\r\n预警条件:V>MA(V,5)\r\n预警时间:03-03 09:05\r\n"
                                    "预警描述:放量\r\n\r\n股票600000预警提示信息终止\r\n\r\n");
}

TEST_F(CompileDataTest, StoppingWhileSilentChangesNothing)
{
    EXPECT_EQ(Ask(compile::kAlarmSoundStop), 0);
    EXPECT_TRUE(sink->calls().empty());
}

TEST_F(CompileDataTest, AlarmAndTradeTestRequestsAnswerWhatTheCalculationSays)
{
    int set = 0;
    EXPECT_EQ(Ask(compile::kAlarmCalc, &set), 1);
    services.alarmStart = -1;
    EXPECT_EQ(Ask(compile::kAlarmCalc, &set), 0);
    EXPECT_EQ(Ask(compile::kAlarmCalc), 0);
    EXPECT_EQ(Ask(compile::kAlarmPause, 0), 0);
    EXPECT_EQ(Ask(compile::kAlarmPause, 1), 0);
    EXPECT_EQ(services.alarmPauses, 1);
    EXPECT_EQ(Ask(compile::kTradeTest, &set), 100);
    EXPECT_EQ(services.tradeTests, std::vector<void*>{&set});
    EXPECT_EQ(Ask(compile::kMarketUnit, 0x7FFF0000 | 0x1102), services.GetMarketUnit(0x1102));
}

TEST_F(CompileDataTest, TheAlarmManagerIsKeptAndShownWhenVisible)
{
    LibraryWindow* manager = Library();
    EXPECT_EQ(Ask(compile::kRegisterAlarmManager, manager), 0);
    EXPECT_EQ(Ask(compile::kRegisterAlarmManager, 0), 0); // keeps it
    EXPECT_EQ(GetCompileWindows().alarmManager, manager->id());
    manager->show(plat::SW_SHOW);
    EXPECT_EQ(Ask(compile::kShowAlarmManager), 0);
    ASSERT_EQ(manager->got.size(), 1u);
    EXPECT_EQ(manager->got[0].w, 5);
    // A manager that went away finds nothing.
    const plat::WindowId gone = manager->id();
    manager->destroy();
    AlarmDisplayData hit;
    EXPECT_EQ(Ask(compile::kAlarmHit, &hit), 0);
    EXPECT_EQ(GetCompileWindows().alarmManager, gone);
}

TEST_F(CompileDataTest, ThePriceAlertListIsSwitchedAndShownOnlyWhenAsked)
{
    LibraryWindow* list = Library();
    list->show(plat::SW_HIDE);
    // The trading link makes its list window on first use.
    struct Windows : FrameRequestWindows {
        plat::WindowId made = 0;
        int creates = 0;
        void CreateAlarmList(CKtChildFrame*) override
        {
            ++creates;
            SetAlarmListWindow(made);
        }
    } windows;
    windows.made = list->id();
    SetFrameRequestWindowsForTests(&windows);
    EXPECT_EQ(Ask(compile::kPriceAlertList, 0), 0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Ask(compile::kPriceAlertsSwitch, 1), 0);
    EXPECT_EQ(Ask(compile::kPriceAlertsSwitch, 0), 0);
    ASSERT_EQ(list->got.size(), 2u);
    EXPECT_EQ(list->got[0].w, 3);
    EXPECT_EQ(list->got[1].w, 4);
    EXPECT_EQ(Ask(compile::kPriceAlertList, 1), 0);
    EXPECT_TRUE(list->isVisible());
    // The watched instruments of the list are subscribed.
    list->watched = Stock(8);
    EXPECT_EQ(Ask(compile::kWatchSubscribeToo), 1);
    ASSERT_EQ(services.subscribed.size(), 1u);
    EXPECT_EQ(services.subscribed[0], std::vector<StockUserInfo*>{Stock(8)});
    EXPECT_EQ(windows.creates, 1);
    SetFrameRequestWindowsForTests(nullptr);
    SetAlarmListWindow(0);
}

TEST_F(CompileDataTest, TheProgramsOwnAlertListSwitchesAndNamesItsInstruments)
{
    SetFrameRequestWindowsForTests(nullptr);
    PriceAlertList::Instance().Clear();
    HqAlarmStockPriData* armed = PriceAlertList::Instance().Add(HqAlarmStockPriData{});
    armed->m_code = Stock(8)->key;
    armed->m_byStatus = HqAlarmStockPriData::kArmed;
    EXPECT_EQ(Ask(compile::kPriceAlertsSwitch, 1), 0);
    ASSERT_TRUE(IsAlarmListAlive());
    auto* list = dynamic_cast<CDlgHQAlarmList*>(plat::Window::fromId(plat::WindowId(GetAlarmListWindow())));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->AlertsOn());
    // The new list and the switch asked the current frame for the watched quotes.
    ASSERT_EQ(services.subscribed.size(), 2u);
    EXPECT_EQ(services.subscribed[0], std::vector<StockUserInfo*>{Stock(8)});
    EXPECT_EQ(services.subscribed[1], std::vector<StockUserInfo*>{Stock(8)});
    EXPECT_EQ(Ask(compile::kPriceAlertsSwitch, 0), 0);
    EXPECT_FALSE(list->AlertsOn());
    EXPECT_EQ(services.subscribed.size(), 3u);
    // The same list is used again.
    EXPECT_EQ(Ask(compile::kPriceAlertList, 1), 0);
    EXPECT_EQ(plat::Window::fromId(plat::WindowId(GetAlarmListWindow())), list);
    EXPECT_TRUE(list->isVisible());
    PriceAlertList::Instance().Clear();
    list->destroy();
    SetAlarmListWindow(0);
}

TEST_F(CompileDataTest, TheAlertSettingsSheetIsMadeOnceAndShown)
{
    LibraryWindow* list = Library();
    LibraryWindow* sheet = Library();
    sheet->show(plat::SW_HIDE);
    SetAlarmListWindow(list->id());
    services.settingsSheet = sheet->id();
    EXPECT_EQ(Ask(compile::kPriceAlertSettings), 0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(sheet->isVisible());
    sheet->show(plat::SW_HIDE);
    EXPECT_EQ(Ask(compile::kPriceAlertSettings), 0);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(services.sheetsMade, 1);
    SetAlarmListWindow(0);
}

TEST_F(CompileDataTest, ASignalRefreshMakesTheSharedFormulaMapTheEnginesOne)
{
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    if (data->GetSharedObjects().empty()) BuildSharedObjectTable(data, {});
    formula::CMapVariabile* before = formula::SharedFormulaMap();
    formula::SetSharedMaps(nullptr, formula::SharedVariableMap(), formula::SharedFunctionMap());
    FormulaSignalRecord record{kCmdNewAlarmSystem, nullptr};
    EXPECT_EQ(Ask(kCmdNewAlarmSystem, &record), 0);
    EXPECT_EQ(formula::SharedFormulaMap(), data->GetVarMap1());
    formula::SetSharedMaps(before, formula::SharedVariableMap(), formula::SharedFunctionMap());
    // Key forwarding without a record does nothing.
    EXPECT_EQ(Ask(compile::kForwardKey), 0);
}

TEST_F(CompileDataTest, ASignalWithAMissingSoundFileBeepsAndGetsItsFields)
{
    FormulaSignalSettings settings;
    settings.playSound = 1;
    settings.soundPath = "C:\\sounds\\missing.wav";
    const std::int32_t date = 20240303;
    FormulaSignal signal;
    signal.kind = kSignalScreening;
    signal.stock = Stock(12);
    signal.settings = &settings;
    signal.date = &date;
    signal.condition = "C>O";
    FormulaSignalRecord record{0, &signal};
    EXPECT_EQ(Ask(compile::kSignal, &record), 0);
    ASSERT_EQ(sink->calls().size(), 1u);
    EXPECT_EQ(sink->calls()[0].kind, plat::RecordingSoundSink::Call::Kind::Beep);
    ASSERT_NE(signal.decimals, nullptr);
    EXPECT_EQ(*signal.decimals, 2);
    ASSERT_NE(signal.divisor, nullptr);
    EXPECT_EQ(*signal.divisor, GetBourseUnitOfCode(&Stock(12)->key));
    ASSERT_NE(signal.previousClose, nullptr);
    EXPECT_EQ(*signal.previousClose, 1012);
    EXPECT_NE(signal.formatter, nullptr);
    // A sound file that is there plays once; a path leaving the folder is not one.
    frametest::WriteFile(GetUserDataPath(36) + "ding.wav", "RIFF");
    settings.soundPath = "D:/x/ding.wav";
    sink->clear();
    Ask(compile::kSignal, &record);
    ASSERT_EQ(sink->calls().size(), 1u);
    EXPECT_EQ(sink->calls()[0].kind, plat::RecordingSoundSink::Call::Kind::Play);
    EXPECT_FALSE(sink->calls()[0].loop);
    // Only the last component of the path counts, and it must be one plain file name.
    for (const char* path : {"ding.wav/..", "sounds/", ""}) {
        settings.soundPath = path;
        sink->clear();
        Ask(compile::kSignal, &record);
        ASSERT_EQ(sink->calls().size(), 1u) << path;
        EXPECT_EQ(sink->calls()[0].kind, plat::RecordingSoundSink::Call::Kind::Beep) << path;
    }
    // Without the library taking the request nothing sounds.
    services.signalAnswer = 0;
    sink->clear();
    Ask(compile::kSignal, &record);
    EXPECT_TRUE(sink->calls().empty());
    FormulaSignalRecord empty{0, nullptr};
    EXPECT_EQ(Ask(compile::kSignal, &empty), 0);
    for (std::uintptr_t code : {compile::kSignalSend, compile::kSignalSendList, compile::kSignalSendNotice})
        EXPECT_EQ(Ask(code, &record), 0);
}

TEST_F(CompileDataTest, TheSignalLineNamesTheKindTheInstrumentAndTheDate)
{
    FormulaSignal signal;
    signal.kind = kCmdNewAlarmSystem;
    signal.stock = Stock(3);
    signal.condition = "X";
    const std::int32_t date = 20240303;
    signal.date = &date;
    EXPECT_EQ(FormatSignalLine(signal, 9, 5, 7), "[预警：股3]条件：X \r\n日期：20240303 \r\n时间：09:05:07");
    signal.kind = kSignalScreening;
    EXPECT_EQ(FormatSignalLine(signal, 9, 5, 7), "[选股：股3]条件：X \r\n日期：20240303 \r\n时间：09:05:07");
    const std::string text = "3月3日";
    signal.dateText = &text;
    signal.kind = kSignalTrading;
    EXPECT_EQ(FormatSignalLine(signal, 23, 59, 0), "[程序化交易：股3]条件：X \r\n日期：3月3日 \r\n时间：23:59:00");
    signal.kind = kSignalFourth;
    EXPECT_EQ(FormatSignalLine(signal, 1, 1, 1), "");
    // Each kind reads the indicator data of its own channel.
    const struct {
        std::int32_t kind;
        int channel;
    } channels[] = {{kCmdNewAlarmSystem, 1}, {kSignalScreening, 2}, {kSignalTrading, 4}, {kSignalFourth, 6}, {0, 0}};
    for (const auto& c : channels) EXPECT_EQ(SignalChannelOf(c.kind), c.channel) << c.kind;
}

// --- the program's own data services ---

namespace compiledatatest_local {

// A day bar whose prices are all close.
StockDay DayBar(std::uint32_t date, std::int32_t close)
{
    StockDay bar;
    bar.date = date;
    bar.open = bar.high = bar.low = bar.close = close;
    bar.volume = 100;
    return bar;
}

// The period request of the library's bar source: multiple at 0, unit at 10, code at 12.
std::array<std::uint8_t, formula::kPeriodRequestSize> PeriodRequest(const CodeInfo& code)
{
    std::array<std::uint8_t, formula::kPeriodRequestSize> period = {};
    period[0] = 1;
    period[10] = std::uint8_t(kNameDayBars);
    code.toBytes(period.data() + 12);
    return period;
}

// The closes of a bars answer, read as the library reads them (eight words per record).
std::vector<std::int32_t> ClosesOf(std::intptr_t answer)
{
    std::vector<std::int32_t> closes;
    const auto* bars = reinterpret_cast<const formula::CompileBarsAnswer*>(answer);
    if (!bars) return closes;
    EXPECT_GE(bars->recordSize, formula::kBarFieldWords * 4);
    for (std::int32_t i = 0; i < bars->count; ++i) {
        std::int32_t close = 0;
        std::memcpy(&close, static_cast<const std::uint8_t*>(bars->records) + std::size_t(i) * bars->recordSize + 16, 4);
        closes.push_back(close);
    }
    return closes;
}

class DataServiceTest : public CompileDataTest {
protected:
    void SetUp() override
    {
        CompileDataTest::SetUp();
        // The program's answers, not the recorder's.
        SetFormulaRequestServicesForTests(nullptr);
        ResetDataFoldersForTests();
        InitDataFolders();
    }
    void TearDown() override
    {
        for (int kind = 1; kind <= 7; ++kind) GetDiskIndicateData(kind)->entries.clear();
        FreeExRights(true);
        ResetDataFoldersForTests();
        CompileDataTest::TearDown();
    }
    void WriteDayFile(const CodeInfo& code, const std::vector<StockDay>& bars)
    {
        const std::string path = MakeDataFileName(&code, kNameDayBars, 0, "", nullptr);
        ASSERT_FALSE(path.empty());
        std::string bytes(bars.size() * StockDay::kImageSize, '\0');
        for (std::size_t i = 0; i < bars.size(); ++i)
            StockDayToBytes(bars[i], reinterpret_cast<std::uint8_t*>(bytes.data()) + i * StockDay::kImageSize);
        frametest::WriteFile(path, bytes);
    }
};

} // namespace compiledatatest_local

TEST_F(DataServiceTest, LocalBarsComeFromTheIndicatorDataElseFromTheDayFile)
{
    const CodeInfo code(0x1101, CodeOf(3));
    auto period = PeriodRequest(code);
    formula::CompileBarsRequest request{period.data(), nullptr};
    // Nothing stored, or no period request, answers 0.
    EXPECT_EQ(Ask(compile::kLocalBars, &request), 0);
    formula::CompileBarsRequest none{nullptr, nullptr};
    EXPECT_EQ(Ask(compile::kLocalBars, &none), 0);

    WriteDayFile(code, {DayBar(20240311, 1100), DayBar(20240312, 1200), DayBar(20240313, 1300)});
    EXPECT_EQ(ClosesOf(Ask(compile::kLocalBars, &request)), (std::vector<std::int32_t>{1100, 1200, 1300}));
    // A file that is not whole bars is not read.
    frametest::WriteFile(MakeDataFileName(&code, kNameDayBars, 0, "", nullptr), std::string(StockDay::kImageSize + 3, '\1'));
    EXPECT_EQ(Ask(compile::kLocalBars, &request), 0);

    // The live series of the indicator data answers first.
    IndicatorDescriptor d;
    d.read(period.data());
    const std::vector<StockDay> live{DayBar(20240314, 1400)};
    ASSERT_EQ(RegisterSeries(GetDiskIndicateData(3), &code, d, live), 1);
    EXPECT_EQ(ClosesOf(Ask(compile::kLocalBars, &request)), std::vector<std::int32_t>{1400});
}

TEST_F(DataServiceTest, ExRightsAnswerTheInstrumentsEventsAndNothingWithoutTheTable)
{
    const CodeInfo code(0x1101, CodeOf(4));
    EXPECT_EQ(Ask(compile::kExRights, &code), 0);
    LoadExRightData(""); // no file: an empty table
    const auto* empty = reinterpret_cast<const formula::ExRightsAnswer*>(Ask(compile::kExRights, &code));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count, 0);
    ExRightList* list = FindExRightData(&code);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 2; ++i) {
        list->push_back(std::make_unique<ChuQuanData>());
        list->back()->date = 20240301 + i;
    }
    const auto* answer = reinterpret_cast<const formula::ExRightsAnswer*>(Ask(compile::kExRights, &code));
    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->count, 2);
    EXPECT_EQ(answer->items[0], (*list)[0].get());
    EXPECT_EQ(static_cast<const ChuQuanData*>(answer->items[1])->date, 20240302);
    EXPECT_EQ(Ask(compile::kExRights), 0);
}

TEST_F(DataServiceTest, ASignalGetsTheInstrumentsRealTimeRecordOfItsChannel)
{
    struct TakingLibrary : FormulaRequestServices {
        int OpenSignalRequest(int, plat::WindowId, void*) override { return 1; }
    } library;
    SetFormulaRequestServicesForTests(&library);
    FormulaSignalSettings settings;
    const std::int32_t date = 20240303;
    FormulaSignal signal;
    signal.kind = kSignalScreening;
    signal.stock = Stock(12);
    signal.settings = &settings;
    signal.date = &date;
    FormulaSignalRecord record{0, &signal};
    // Without a stored record the record is there, empty.
    EXPECT_EQ(Ask(compile::kSignal, &record), 0);
    const auto* real = static_cast<const NewStockPositionEx*>(signal.realTime);
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(std::all_of(real->body.begin(), real->body.end(), [](std::uint8_t b) { return b == 0; }));
    // The channel's indicator data holds the code: its other data, then its quote.
    IndicatorCodeEntry* entry = FindCodeEntry(GetDiskIndicateData(SignalChannelOf(kSignalScreening)), &Stock(12)->key, true);
    ASSERT_NE(entry, nullptr);
    entry->head.fill(0x11);
    entry->record.fill(0x22);
    Ask(compile::kSignal, &record);
    real = static_cast<const NewStockPositionEx*>(signal.realTime);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->body[0], 0x11);
    EXPECT_EQ(real->body[kQuoteHeadSize - 1], 0x11);
    EXPECT_EQ(real->body[kQuoteHeadSize], 0x22);
    EXPECT_EQ(real->body[kQuoteHeadSize + kQuoteRecordSize - 1], 0x22);
    EXPECT_EQ(real->body[kQuoteHeadSize + kQuoteRecordSize], 0);
    // Another channel's data is not this one's.
    signal.kind = kCmdNewAlarmSystem;
    Ask(compile::kSignal, &record);
    real = static_cast<const NewStockPositionEx*>(signal.realTime);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->body[0], 0);
}

TEST_F(DataServiceTest, TheWatchedInstrumentsGoOutAsOneSubscriptionWithoutPushRegistrations)
{
    CompileWindowRegistry& w = GetCompileWindows();
    LibraryWindow* ticker = Library();
    ticker->watched = Stock(21);
    w.newsTicker = ticker->id();
    sent.clear();
    EXPECT_EQ(Ask(compile::kWatchSubscribe), 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::uint8_t>& p = sent[0].bytes;
    EXPECT_EQ(sent[0].flags, kWatchSubscribeFlags);
    // One combined request holding a 0x0A03 request with the ticker's instrument and the quote
    // list (0x0201) of the same instrument.
    const std::size_t part = kPushRegistrationBase + CodeInfo::kImageSize;
    ASSERT_EQ(p.size(), std::size_t(kCombinedHeadSize + 4 + 2 * part));
    EXPECT_EQ(p[0] | (p[1] << 8), kRequestCombined);
    EXPECT_EQ(p[kRequestCountAt] | (p[kRequestCountAt + 1] << 8), 2);
    const std::uint16_t types[] = {kRequestWatchSubscribe, 0x0201};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(p[kCombinedHeadSize + 2 * i] | (p[kCombinedHeadSize + 2 * i + 1] << 8), int(part));
        const std::uint8_t* sub = p.data() + kCombinedHeadSize + 4 + part * std::size_t(i);
        EXPECT_EQ(sub[0] | (sub[1] << 8), types[i]);
        EXPECT_EQ(sub[kRequestCountAt], 1);
        EXPECT_EQ(CodeInfo::fromBytes(sub + kRequestCodesAt), Stock(21)->key);
    }
    // Asked again through 0x2C and 0x2F: one request each.
    EXPECT_EQ(Ask(compile::kWatchSubscribeToo), 1);
    EXPECT_EQ(Ask(compile::kWatchSubscribeAll), 1);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(DataServiceTest, ASignalLineGoesToTheInfoPopUpWithItsInstrumentOnlyWhenDated)
{
    struct TakingLibrary : FormulaRequestServices {
        int OpenSignalRequest(int, plat::WindowId, void*) override { return 1; }
    } library;
    SetFormulaRequestServicesForTests(&library);
    FormulaSignalSettings settings;
    settings.showPrompt = 1;
    const std::int32_t date = 20240303;
    const std::uint8_t extra[4] = {1, 2, 3, 4};
    FormulaSignal signal;
    signal.kind = kCmdNewAlarmSystem;
    signal.stock = Stock(12);
    signal.settings = &settings;
    signal.condition = "C>O";
    signal.promptBytes = extra;
    FormulaSignalRecord record{0, &signal};
    CDlgAutoInfoPrompt* prompt = CDlgAutoInfoPrompt::GetInstance(0, true);
    ASSERT_NE(prompt, nullptr);
    const std::size_t before = prompt->Lines().size();
    // Without a date there is no line.
    Ask(compile::kSignal, &record);
    EXPECT_EQ(prompt->Lines().size(), before);
    signal.date = &date;
    // The time of the line is the program's clock on the machine's dial.
    const std::int64_t moment = plat::makeTime(plat::fromPacked(20240303, 142507), 0);
    const plat::DateTime dial = plat::localTime(moment, plat::machineUtcOffsetMinutes(moment));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", dial.hour, dial.minute, dial.second);
    {
        const plat::test::TestClockScope clock(moment);
        Ask(compile::kSignal, &record);
    }
    ASSERT_EQ(prompt->Lines().size(), before + 1);
    EXPECT_EQ(prompt->Lines().back(),
              "[预警：" + Stock(12)->name + "]条件：C>O \r\n日期：20240303 \r\n时间：" + std::string(shown));
    EXPECT_TRUE(prompt->HasSignal());
    EXPECT_EQ(prompt->SignalStock().key, Stock(12)->key);
    EXPECT_EQ(prompt->SignalExtra(), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    // The pop-up is the process's: the next one asked for is made afresh.
    prompt->destroy();
}

TEST_F(DataServiceTest, AlarmRequestsStartTheAlarmsAndTakeAskedPauses)
{
    CFormulaCalcAlarm::CalcList alarmSet;
    AlarmCalcState() = 0;
    // No rounds of an earlier start: they start, the answer is 0.
    EXPECT_EQ(Ask(compile::kAlarmCalc, &alarmSet), 0);
    EXPECT_EQ(AlarmCalcState().load(), kCalcRunning);
    EXPECT_EQ(Ask(compile::kAlarmCalc, &alarmSet), 1);
    EXPECT_EQ(Ask(compile::kAlarmPause, 0), 0);
    EXPECT_EQ(AlarmCalcState().load(), kCalcStopped);
    FormulaCalcState() = kCalcRunning;
    EXPECT_EQ(Ask(compile::kCalcPause), 0);
    EXPECT_EQ(FormulaCalcState().load(), kCalcStopped);
    AlarmCalcState() = 0;
    FormulaCalcState() = 0;
}

TEST_F(DataServiceTest, TheRunCheckTakesOnlySteppedRunsOverARange)
{
    FormulaCalcContext& c = GetFormulaCalcContext();
    c.request = nullptr;
    EXPECT_EQ(GetFormulaRequestServices().CheckCalcRequest(), -1);
    // The stepped flags answer before the range is looked at.
    SelStockRequest noRange;
    noRange.options = 0x8000;
    c.request = &noRange;
    EXPECT_EQ(GetFormulaRequestServices().CheckCalcRequest(), 1);
    noRange.options = 0x0100;
    EXPECT_EQ(GetFormulaRequestServices().CheckCalcRequest(), -1);
    // A screening by a single or a combined condition runs over a range with instruments.
    const struct {
        std::uint16_t options;
        int count;
        int answer;
    } cases[] = {{0x8000, 2, 1}, {0x4000, 2, 1}, {0x2000, 2, 1}, {0x400, 2, 1},  {0x400, 0, 1},
                 {0x0200, 2, 1}, {0x0100, 2, 1}, {0x0300, 0, -2}, {0, 2, 0},       {0, 0, -2}};
    for (const auto& k : cases) {
        CodeRange(0, k.count);
        request.options = k.options;
        c.request = &request;
        BuildStockRange(request.areas);
        EXPECT_EQ(GetFormulaRequestServices().CheckCalcRequest(), k.answer) << std::hex << k.options << " " << k.count;
    }
    // A stepped run driven by the main program starts; another is refused and leaves no dialog.
    CodeRange(0, 2);
    request.options = 0x2000;
    EXPECT_EQ(Ask(compile::kMainRun, &request), 1);
    EXPECT_NE(GetCompileWindows().runProgress, nullptr);
    request.options = 0;
    EXPECT_EQ(Ask(compile::kMainRun, &request), 0);
    EXPECT_EQ(GetCompileWindows().runProgress, nullptr);
}

// A market's range holds what its quote table lists: 深证Ａ股 its SME board too, while the exchange
// lists that board; a board the exchange lacks adds nothing (its word would stand for the whole
// exchange).
TEST_F(DataServiceTest, AMarketsRangeHoldsTheBoardsItsTableLists)
{
    const auto loadShenzhen = [](bool smeBoard) {
        RemoveBourse(0x1200);
        std::vector<instrtest::WireType> types{{"指数", 0x1200, 1, 0}, {"A股", 0x1201, 2, 1}};
        for (std::uint16_t m : {0x1202, 0x1203, 0x1204, 0x1205}) types.push_back({"其它", m, 0, 3});
        std::vector<instrtest::WireStock> stocks{{"深证成指", 0x1200, "399001", 1, 0},
            {"平安银行", 0x1201, "000001", 2, 0}, {"万科A", 0x1201, "000002", 3, 0}};
        if (smeBoard) {
            types.push_back({"中小板", 0x1206, 2, 3});
            stocks.push_back({"中小一", 0x1206, "002001", 4, 0});
            stocks.push_back({"中小二", 0x1206, "002002", 5, 0});
        }
        return instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20051215, 1, types, stocks)) != nullptr;
    };
    const struct {
        bool smeBoard;
        std::vector<int> markets;
        std::vector<std::string> codes;
    } cases[] = {
        {true, {0x1201}, {"000001", "000002", "002001", "002002"}},
        {true, {0x1101, 0x1201}, {"000001", "000002", "002001", "002002"}},
        {true, {0x1206}, {"002001", "002002"}},
        {true, {0x1206, 0x1201}, {"002001", "002002", "000001", "000002"}},
        {false, {0x1201}, {"000001", "000002"}},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(loadShenzhen(k.smeBoard));
        std::vector<std::unique_ptr<StockArea>> store;
        std::vector<StockArea*> range;
        for (int m : k.markets) {
            store.push_back(std::make_unique<StockArea>(StockArea{"市场", m}));
            range.push_back(store.back().get());
        }
        BuildStockRange(&range);
        std::vector<std::string> shenzhen;
        int shanghai = 0;
        for (StockUserInfo* s : CalcRangeStocks()) {
            if ((s->key.market & 0xFF00) == 0x1200) shenzhen.push_back(s->key.codeText());
            else ++shanghai;
        }
        EXPECT_EQ(shenzhen, k.codes) << std::hex << k.markets.back() << " " << k.smeBoard;
        EXPECT_EQ(shanghai, k.markets.front() == 0x1101 ? 5000 : 0) << std::hex << k.markets.front();
    }
}

TEST_F(DataServiceTest, ThePhaseSortOpensTheReportFramesPageWithThePhaseKind)
{
    struct ReportFrames : PageOpenServices {
        CKtChildFrame* report = nullptr;
        std::vector<int> asked;
        PageFrame* OpenPageFrame(int viewType, bool create) override
        {
            asked.push_back(create ? viewType : -viewType);
            return report;
        }
    } frames;
    SetPageOpenServicesForTests(&frames);
    StocksPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    PhaseSortRecord record;
    record.reportCode = 0x74DB;
    // No report frame, then one without a page: nothing opens.
    EXPECT_EQ(Ask(compile::kPhaseSort, &record), 0);
    EXPECT_EQ(frames.asked, std::vector<int>{kReportViewType});
    frames.report = Open("report", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(frames.report, nullptr);
    EXPECT_EQ(Ask(compile::kPhaseSort, &record), 0);
    RequestPage reportPage;
    ASSERT_TRUE(reportPage.createView(*frames.report, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frames.report->setActiveView(&reportPage, false);
    EXPECT_EQ(Ask(compile::kPhaseSort, &record), 0);
    ASSERT_EQ(reportPage.opened.size(), 1u);
    EXPECT_EQ(reportPage.opened[0].first, kPhaseReportPageKind);
    std::int32_t code = 0;
    std::memcpy(&code, reinterpret_cast<const std::uint8_t*>(&reportPage.opened[0]) + kPhaseReportCodeAt, 4);
    EXPECT_EQ(code, 0x74DB);
    SetPageOpenServicesForTests(nullptr);
}

TEST_F(DataServiceTest, TheReportGridIsTheAnalysisGridOfTheActiveReportPage)
{
    FormulaRequestServices& services = GetFormulaRequestServices();
    EXPECT_EQ(services.ReportGridOf(nullptr), 0u);
    EXPECT_EQ(services.ReportGridOf(frame), 0u);  // no page
    RequestPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 500, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    page.SetHostedTable(&table);
    EXPECT_EQ(services.ReportGridOf(frame), 0u);  // a table without a grid
    // A plain quote grid is no report grid.
    CKtGridTable quotes;
    quotes.Create(plat::Rect{0, 0, 280, 180}, &table, 1010);
    table.SetGrid(&quotes);
    EXPECT_EQ(services.ReportGridOf(frame), 0u);
    CGridTechSortResult report;
    report.Create(plat::Rect{0, 0, 280, 180}, &table, 1011);
    table.SetGrid(&report);
    EXPECT_EQ(services.ReportGridOf(frame), report.id());
    // Its window gone, the grid is no longer answered.
    report.destroy();
    EXPECT_EQ(services.ReportGridOf(frame), 0u);
    table.SetGrid(nullptr);
    page.SetHostedTable(nullptr);
}

TEST_F(DataServiceTest, AReportRunComputesItsIndicatorAndShowsTheRowsSortedByIt)
{
    SetFormulaRequestServicesForTests(&services);
    // The engine's maps with the system functions, reached through the settings object too.
    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {formula::SharedFormulaMap(), formula::SharedVariableMap(),
                                        formula::SharedFunctionMap()};
    formula::CMapVariabile* table = &functions;
    formula::BuildSystemFunctions(table);
    formula::SetSharedMaps(&formulas, &variables, &functions);
    auto* value = new formula::CExpValue();
    auto* doubled = new formula::CExpression();
    doubled->SetName("DBL");
    doubled->SetKind(1);
    value->SetFormula(doubled);
    formulas.Add(formula::TypedKey("DBL", 1), value);
    ASSERT_EQ(doubled->Compile("LINE1:CLOSE*2;"), 0);
    plat::test::useSimulatedTimers(true);
    const int closes[] = {1000, 3000, 2000};
    for (int i = 0; i < 3; ++i) {
        StockDay bar;
        bar.date = 20051214;
        bar.open = bar.high = bar.low = bar.close = closes[i];
        WriteDayFile(CodeInfo(0x1101, CodeOf(i)), {bar});
    }
    CKtChildFrame* report = Open("report", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(report, nullptr);
    CGridTechSortResult grid;
    grid.Create(plat::Rect{0, 0, 380, 280}, report, 1012);
    GridTableInfo info;
    grid.SetupTable(&info);
    CodeRange(0, 3);
    grid.OnCompileData(1, reinterpret_cast<std::intptr_t>(&areas));
    services.reportFrame = report;
    services.grids[report] = grid.id();
    services.grids[frame] = grid.id();

    ASSERT_EQ(Ask(kCmdTechSortReplace, doubled), 1);
    EXPECT_TRUE(grid.IsRunning());
    const int line = grid.FindColumnByTitle("DBL.LINE1");
    ASSERT_GT(line, 0);
    plat::test::advanceSimulatedTime(1);
    EXPECT_FALSE(grid.IsRunning());
    std::vector<std::string> order;
    for (StockUserInfo* s : grid.rowStocks)
        if (s) order.push_back(s->key.codeText());
    EXPECT_EQ(order, (std::vector<std::string>{CodeOf(1), CodeOf(2), CodeOf(0)}));
    EXPECT_EQ(grid.GetCellText(grid.FindRowData(Stock(1)), line).empty(), false);

    grid.destroy();
    plat::test::useSimulatedTimers(false);
    formula::SetSharedMaps(saved[0], saved[1], saved[2]);
    formula::FreeVariableMap(&formulas, false);
    formula::FreeVariableMap(&functions, false);
}

TEST_F(DataServiceTest, TheAlertSettingsSheetIsTheProcesssOneMadeOnFirstUse)
{
    SetFrameRequestWindowsForTests(nullptr);
    CHQAlarmSetSheet::Release();
    EXPECT_EQ(Ask(compile::kPriceAlertSettings), 0);
    CHQAlarmSetSheet* sheet = CHQAlarmSetSheet::GetInstance("", nullptr, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(GetCompileWindows().alertSettings, sheet->id());
    EXPECT_EQ(sheet->text(), kTextAlertSettings);
    EXPECT_TRUE(sheet->isVisible());
    sheet->show(plat::SW_HIDE);
    // Asked again: the same sheet is shown.
    EXPECT_EQ(Ask(compile::kPriceAlertSettings), 0);
    EXPECT_EQ(CHQAlarmSetSheet::GetInstance("", nullptr, false), sheet);
    EXPECT_TRUE(sheet->isVisible());
    CHQAlarmSetSheet::Release();
    if (plat::Window* list = plat::Window::fromId(plat::WindowId(GetAlarmListWindow()))) list->destroy();
    SetAlarmListWindow(0);
}

TEST_F(DataServiceTest, TheInstrumentGoesIntoTheBlockPickedInTheManager)
{
    // The manager opens through its opener, as the program registers it at start.
    RegisterBlockManagerOpener();
    struct OpenerOut {
        ~OpenerOut() { RegisterDialogOpener("CDlgBlockManager", nullptr); }
    } openerOut;
    WriteBlock("A", 0, 1);
    WriteBlock("B", 1, 1);
    ASSERT_TRUE(plat::writeFileAtomic(UserBlockDefPath(), "[自定义板块]\nA=\nB=\n"));
    std::string picked = "B";
    int answer = plat::IDOK;
    std::vector<std::uint32_t> shown;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        shown.push_back(r.templateId);
        auto* dialog = dynamic_cast<CDlgBlockManager*>(plat::Window::fromId(r.window));
        if (dialog)
            for (int row = 0; row < dialog->m_blockList.getItemCount(); ++row)
                if (dialog->m_blockList.getItemText(row, 0) == picked)
                    dialog->m_blockList.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                                     plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        return answer;
    });
    const CodeInfo code(0x1101, CodeOf(30));
    EXPECT_EQ(Ask(compile::kAddToChosenBlock, &code), 0);
    EXPECT_EQ(shown, std::vector<std::uint32_t>{CDlgBlockManager::kDialogId});
    std::vector<StockUserInfo*> b;
    ReadBlockFile(&b, "B", 0, nullptr, nullptr);
    EXPECT_EQ(b, (std::vector<StockUserInfo*>{Stock(1), Stock(30)}));
    // Cancelled: nothing is added.
    answer = plat::IDCANCEL;
    const CodeInfo other(0x1101, CodeOf(31));
    EXPECT_EQ(Ask(compile::kAddToChosenBlock, &other), 0);
    b.clear();
    ReadBlockFile(&b, "B", 0, nullptr, nullptr);
    EXPECT_EQ(b.size(), 2u);
    // Code 1 shows the manager and answers 0 whatever it returns.
    answer = plat::IDOK;
    EXPECT_EQ(Ask(compile::kBlockManager), 0);
    EXPECT_EQ(shown.size(), 3u);
    plat::setModalHook(nullptr);
}
