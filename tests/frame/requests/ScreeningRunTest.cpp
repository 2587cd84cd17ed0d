// The main program's formula runs through the child frame: screenings and sorts reported to the
// screening dialog, the stop, indicator screening into result blocks, the block analysis'
// values and the alarm rounds with their hits.
#include "host/Messages.h"
#include "chart/FormulaCalcAlarm.h"
#include "chart/FormulaCalcStates.h"
#include "chart/ScreeningWorkers.h"
#include "chart/SelStockCalculator.h"
#include "common/FolderBuilder.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/ExRightData.h"
#include "dialogs/ProgressDlg.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/SharedObjectTable.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tests/chart/FormulaCalcTestSupport.h"
#include "tests/frame/requests/RequestTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace screeningruntest_local {

using namespace formula;
using screeningtest::ScreeningStore;

// The screening dialog: what each "Compile Data" 4 and 5 brought.
class ProbeDialog : public plat::Window {
public:
    struct Step {
        int total = 0, done = 0;
        std::string passed;  // the code of the entry, empty without one
    };
    std::vector<Step> steps;
    int ends = 0;
    CKtChildFrame* stopThrough = nullptr;  // sends code 9 there after the first step
    std::size_t stopAfter = 0;             // stops the run after that many steps (0: never)

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w == 4) {
            const auto* p = reinterpret_cast<const SelStockProgress*>(l);
            steps.push_back({p->total, p->done, p->result ? p->result->stock->key.codeText() : std::string()});
            if (stopThrough) stopThrough->OnCompileData(9, 0);
            if (stopAfter && steps.size() == stopAfter) FormulaCalcState() = kCalcStopped;
        }
        if (w == 5) ++ends;
        return 0;
    }
};

// A frame that records the dragged records it is sent.
class DragFrame : public CKtChildFrame {
public:
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        if (l) drags.emplace_back(w, reinterpret_cast<const DragDataInfo*>(l)->GetText());
        return 0;
    }
    std::vector<std::pair<plat::WParam, std::string>> drags;
};

// The alarm manager: the hits it is sent and the flags it answers per condition.
class ProbeManager : public plat::Window {
public:
    struct Hit {
        int index;
        std::string code;
    };
    std::vector<Hit> hits;
    std::map<int, plat::LParam> flags;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w != 0 || !l) return 0;
        const auto* hit = reinterpret_cast<const AlarmDisplayData*>(l);
        hits.push_back({hit->conditionIndex, hit->CodeText()});
        return flags.count(hit->conditionIndex) ? flags[hit->conditionIndex] : kAlarmFlagAnswer;
    }
};

// The finance record the main window answers: 600000's tradable shares, 10 ten-thousand.
std::array<std::uint8_t, kFinanceRecordSize> TenTradable()
{
    std::array<std::uint8_t, kFinanceRecordSize> finance{};
    const float loaded = 1.0f, tradable = 10.0f;
    std::memcpy(finance.data(), &loaded, 4);
    std::memcpy(finance.data() + 36, &tradable, 4);
    return finance;
}

// A 10-for-10 bonus at bar 27 of 600000: forward, bars 25 and 26 halve and MA(5) at the last bar
// falls from 12.70 to 10.19.
void BonusBeforeTheLastBars()
{
    LoadExRightData({});
    auto event = std::make_unique<ChuQuanData>();
    event->date = std::int32_t(screeningtest::DateOf(27));
    event->bonus = 1.0f;
    event->Compute();
    const CodeInfo key(0x1101, "600000");
    FindExRightData(&key)->push_back(std::move(event));
}

// Workers that wait before their first instrument until the test lets them go, so that what
// the test changes meanwhile is changed while the run is under way.
class HeldWorkers {
public:
    HeldWorkers()
    {
        ScreeningWorkers::SetWorkerStartHook([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Bounded only so that a failed test cannot hang.
            m_open.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
        });
    }
    ~HeldWorkers()
    {
        Release();
        ScreeningWorkers::SetWorkerStartHook(nullptr);
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_open.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    bool m_released = false;
};

class ScreeningRunTest : public requesttest::RequestFrameTest, public ScreeningStore {
protected:
    void SetUp() override
    {
        RequestFrameTest::SetUp();
        ScreeningStore::SetUp();
        SetFormulaRequestServicesForTests(nullptr);
        std::filesystem::create_directories(BlockFolder());
        plat::test::useSimulatedTimers(true);
        // MA(5) at the last bar: 12.70, 5.70 and 22.70.
        WriteDays("600000", Closes(30, 10.0, 0.1));
        WriteDays("600001", Closes(30, 3.0, 0.1));
        WriteDays("600002", Closes(30, 20.0, 0.1));
        Add("MA5", kKindTech, "MA5:MA(CLOSE,5);");
        Add("PRICE", kKindTech, "C1:CLOSE;");
        for (const char* code : {"600000", "600001", "600002"}) {
            store.push_back(std::make_unique<StockArea>(StockArea{code, kCodeStockArea}));
            areas.push_back(store.back().get());
        }
        request.areas = &areas;
        request.endDate = std::int32_t(screeningtest::DateOf(29));
        ASSERT_TRUE(dialog.createPopup(0, plat::Rect{0, 0, 10, 10}));
        GetCompileWindows().selDialog = dialog.id();
    }
    void TearDown() override
    {
        FreeExRights(true);
        ScreeningWorkers::SetDefaultThreads(0);
        formula::SetCompileDataSender({});
        ResetCompileWindows();
        FormulaCalcState() = 0;
        AlarmCalcState() = 0;
        plat::App::processEvents(0);
        dialog.destroy();
        manager.destroy();
        plat::test::useSimulatedTimers(false);
        ScreeningStore::TearDown();
        ClearAllBourses();
        RequestFrameTest::TearDown();
    }
    std::intptr_t Ask(CKtChildFrame& to, std::uintptr_t code, const void* l)
    {
        return to.OnCompileData(code, reinterpret_cast<std::intptr_t>(l));
    }
    // Starts the request's screening of the stocks; the codes it passes are added to passed.
    bool StartCollecting(const std::vector<StockUserInfo*>& stocks, std::vector<std::string>& passed)
    {
        return SelStockCalculator::StartScreening(dialog.id(), request, stocks,
                                                  [&passed](const std::vector<StockUserInfo*>& p) {
                                                      for (const StockUserInfo* s : p)
                                                          passed.push_back(s->key.codeText());
                                                  });
    }
    static std::vector<CodeInfo> BlockCodes(const std::string& name)
    {
        std::string bytes;
        if (!plat::readFile(BlockFilePath(name), bytes, 1 << 20)) return {};
        return BlockEntriesOf(bytes);
    }

    std::vector<std::unique_ptr<StockArea>> store;
    std::vector<StockArea*> areas;
    SelStockRequest request;
    ProbeDialog dialog;
    ProbeManager manager;
};

TEST_F(ScreeningRunTest, ASingleOrCombinedConditionReportsEveryInstrumentThenTheEnd)
{
    const auto single = Condition("MA5", kKindTech, "MA5", kCompareAbove, "10");
    UnionSelCondition combined;
    combined.groups.push_back(std::make_unique<UnionSelConditionSub>());
    combined.groups[0]->conditions.push_back(Condition("MA5", kKindTech, "MA5", kCompareAbove, "10"));
    for (const std::uint16_t options : {kSelSingleCondition, kSelCombinedCondition}) {
        dialog.steps.clear();
        dialog.ends = 0;
        request.options = options;
        request.single = options == kSelSingleCondition ? single.get() : nullptr;
        request.combined = options == kSelCombinedCondition ? &combined : nullptr;
        ASSERT_EQ(Ask(*frame, kRequestSelStock, &request), 1) << options;
        EXPECT_TRUE(dialog.steps.empty());  // the run goes on the timer
        plat::test::advanceSimulatedTime(1);
        ASSERT_EQ(dialog.steps.size(), 3u) << options;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.steps[std::size_t(i)].total, 3);
            EXPECT_EQ(dialog.steps[std::size_t(i)].done, i + 1);
        }
        EXPECT_EQ(dialog.steps[0].passed, "600000");
        EXPECT_EQ(dialog.steps[1].passed, "");
        EXPECT_EQ(dialog.steps[2].passed, "600002");
        EXPECT_EQ(dialog.ends, 1);
        EXPECT_FALSE(SelStockCalculator::IsRunning());
    }
    // Without any condition flag nothing runs and nothing is reported.
    request.options = 0;
    dialog.steps.clear();
    EXPECT_EQ(Ask(*frame, kRequestSelStock, &request), 0);
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(dialog.steps.empty());
}

TEST_F(ScreeningRunTest, OneThreadOrSeveralReportTheSameStepsInTheSameOrder)
{
    Add("DIV0", kKindTech, "Z:C/(C-C);");
    Add("TURN", kKindTech, "D:=EMA(C,3)-EMA(C,6);G:D>MA(D,3) AND C>8;");
    Add("CAP", kKindTech, "K:CAPITAL;");
    BonusBeforeTheLastBars();
    // The three instruments by turns with gaps between, past what a worker takes at once.
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 61; ++i)
        stocks.push_back(i % 7 == 6 ? nullptr : Stock(i % 3 == 0 ? "600000" : i % 3 == 1 ? "600001" : "600002"));
    struct Case {
        const char* what;
        std::unique_ptr<SingleSelCondition> single;
        std::uint16_t options = kSelSingleCondition;
        std::size_t stopAfter = 0;
        bool onWorkers = true;  // whether several threads test it
        bool emptyFile = false; // 600001's day file holds no bar
        int passes = -1;        // 1: some pass, 0: none (-1: either)
        const char* mustPass = nullptr;  // passes only with the host's data of its bars
    };
    Case cases[] = {
        {"above", Condition("MA5", kKindTech, "MA5", kCompareAbove, "10"), kSelSingleCondition, 0, true, false, 1},
        {"two lines", Condition("TURN", kKindTech, "G", kCompareNone)},
        {"sort", Condition("MA5", kKindTech, "MA5", kCompareNone), kSelSecondModeSingle},
        {"stop midway", Condition("MA5", kKindTech, "MA5", kCompareAbove, "10"), kSelSingleCondition, 25},
        {"no value", Condition("DIV0", kKindTech, "Z", kCompareAbove, "0"), kSelSingleCondition, 0, true, false, 0},
        {"no formula", Condition("NOPE", kKindTech, "X", kCompareAbove, "0"), kSelSingleCondition, 0, false, false, 0},
        {"a field", Condition("", kSelKindLineCompare, "7", kCompareAbove, "0"), kSelSingleCondition, 0, false},
        {"ex-rights", Condition("MA5", kKindTech, "MA5", kCompareBelow, "11"), kSelSingleCondition | kSelExactExRights,
         0, true, false, 1, "600000"},
        {"finance", Condition("CAP", kKindTech, "K", kCompareAbove, "500"), kSelSingleCondition, 0, true, false, 1,
         "600000"},
        {"empty file", Condition("MA5", kKindTech, "MA5", kCompareBelow, "30"), kSelSingleCondition, 0, true, true, 1},
    };
    // The main window answers on its own thread, which waits for the workers: they ask it nothing.
    const std::thread::id testThread = std::this_thread::get_id();
    std::atomic<int> askedFromWorkers{0};
    auto finance = TenTradable();
    formula::SetCompileDataSender([&](std::uintptr_t code, void* arg) -> void* {
        if (std::this_thread::get_id() != testThread) ++askedFromWorkers;
        const bool first = arg && CodeInfo::fromBytes(static_cast<const std::uint8_t*>(arg)).codeText() == "600000";
        return code == kRequestFinance && first ? finance.data() : nullptr;
    });
    for (Case& k : cases) {
        if (k.emptyFile) WriteDays("600001", {});
        std::vector<ProbeDialog::Step> steps[2];
        std::vector<std::string> passed[2];
        for (int run = 0; run < 2; ++run) {
            ScreeningWorkers::SetDefaultThreads(run == 0 ? 1 : 4);
            dialog.steps.clear();
            dialog.ends = 0;
            dialog.stopAfter = k.stopAfter;
            request.options = k.options;
            request.single = k.single.get();
            ASSERT_TRUE(StartCollecting(stocks, passed[run])) << k.what;
            ASSERT_TRUE(SelStockCalculator::Current());
            EXPECT_EQ(SelStockCalculator::Current()->WorkerThreads(), run == 1 && k.onWorkers ? 4 : 0) << k.what;
            for (int slice = 0; slice < 1000 && SelStockCalculator::IsRunning(); ++slice)
                plat::test::advanceSimulatedTime(1);
            EXPECT_FALSE(SelStockCalculator::IsRunning()) << k.what;
            EXPECT_EQ(dialog.ends, 1) << k.what;
            steps[run] = dialog.steps;
        }
        ASSERT_EQ(steps[0].size(), steps[1].size()) << k.what;
        // A sort reports each instrument, then those with a value in their order.
        const std::size_t reported = k.options == kSelSecondModeSingle ? stocks.size() + passed[0].size() : stocks.size();
        EXPECT_EQ(steps[0].size(), k.stopAfter ? k.stopAfter : reported) << k.what;
        for (std::size_t i = 0; i < steps[0].size(); ++i) {
            EXPECT_EQ(steps[0][i].done, steps[1][i].done) << k.what << " step " << i;
            EXPECT_EQ(steps[0][i].total, steps[1][i].total) << k.what << " step " << i;
            EXPECT_EQ(steps[0][i].passed, steps[1][i].passed) << k.what << " step " << i;
        }
        EXPECT_EQ(passed[0], passed[1]) << k.what;
        if (k.passes >= 0) {
            EXPECT_EQ(!passed[0].empty(), k.passes == 1) << k.what;
        }
        if (k.emptyFile) {
            EXPECT_EQ(std::count(passed[0].begin(), passed[0].end(), "600001"), 0);
        }
        if (k.mustPass) {
            EXPECT_GT(std::count(passed[1].begin(), passed[1].end(), k.mustPass), 0) << k.what;
        }
    }
    EXPECT_EQ(askedFromWorkers.load(), 0);
    formula::SetCompileDataSender({});
    ScreeningWorkers::SetDefaultThreads(0);
}

// A long list on two workers: its host data is taken in several slices while they already
// test, they claim a few instruments at a time and single ones at the end. Each instrument is
// tested once, with its own data, and the passed list is the one thread's, in its order.
TEST_F(ScreeningRunTest, ALongListOnTwoWorkersPassesWhatOneThreadPasses)
{
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 1301; ++i)
        stocks.push_back(i % 11 == 10 ? nullptr : Stock(i % 3 == 0 ? "600000" : i % 3 == 1 ? "600001" : "600002"));
    const auto single = Condition("MA5", kKindTech, "MA5", kCompareAbove, "10");
    request.options = kSelSingleCondition;
    request.single = single.get();
    std::vector<std::string> passed[2];
    for (int run = 0; run < 2; ++run) {
        ScreeningWorkers::SetDefaultThreads(run == 0 ? 1 : 2);
        ASSERT_TRUE(StartCollecting(stocks, passed[run]));
        ASSERT_TRUE(SelStockCalculator::Current());
        EXPECT_EQ(SelStockCalculator::Current()->WorkerThreads(), run == 0 ? 0 : 2);
        for (int slice = 0; slice < 100000 && SelStockCalculator::IsRunning(); ++slice)
            plat::test::advanceSimulatedTime(1);
        EXPECT_FALSE(SelStockCalculator::IsRunning());
    }
    // 600000 and 600002 pass (MA5 12.70 and 22.70), 600001 does not (5.70).
    std::vector<std::string> expected;
    for (const StockUserInfo* stock : stocks)
        if (stock && stock->key.codeText() != "600001") expected.push_back(stock->key.codeText());
    EXPECT_EQ(passed[0], expected);
    EXPECT_EQ(passed[1], expected);
    ScreeningWorkers::SetDefaultThreads(0);
}

// A run on workers tests every instrument with what there was when it started: its ex-rights,
// formulas, the main window's answers and the engine's shared maps reloaded, compiled again or
// changed on this thread while it runs change the next run only. Each change is made once
// before the workers take their first instrument and once while they run (what a race test
// under the thread sanitizer sees).
TEST_F(ScreeningRunTest, WhatChangesDuringARunOnWorkersChangesTheNextRunOnly)
{
    auto finance = TenTradable();
    formula::SetCompileDataSender([&](std::uintptr_t code, void* arg) -> void* {
        const bool first = arg && CodeInfo::fromBytes(static_cast<const std::uint8_t*>(arg)).codeText() == "600000";
        return code == kRequestFinance && first ? finance.data() : nullptr;
    });
    Add("CAP", kKindTech, "K:CAPITAL;");
    Add("NAMED", kKindTech, "D:=MA(CLOSE,5);G:D>10;");
    using Codes = std::vector<std::string>;
    struct Case {
        const char* what;
        std::unique_ptr<SingleSelCondition> single;
        std::uint16_t options;
        std::function<void()> before, change;
        Codes atStart, afterChange;
    };
    const auto recompile = [this](const char* text) {
        CValue* value = nullptr;
        ASSERT_TRUE(formulas.Lookup(TypedKey("MA5", kKindTech), value) && value && value->GetExpression());
        ASSERT_EQ(value->GetExpression()->Compile(text), 0);
    };
    Case cases[] = {
        {"ex-rights reloaded", Condition("MA5", kKindTech, "MA5", kCompareBelow, "11"),
         std::uint16_t(kSelSingleCondition | kSelExactExRights), BonusBeforeTheLastBars,
         [] {
             FreeExRights(true);
             LoadExRightData({});
         },
         {"600000", "600001"}, {"600001"}},
        {"formula compiled again", Condition("MA5", kKindTech, "MA5", kCompareAbove, "10"), kSelSingleCondition,
         [&] { recompile("MA5:MA(CLOSE,5);"); }, [&] { recompile("MA5:MA(CLOSE,5)-20;"); }, {"600000", "600002"}, {}},
        {"finance answered otherwise", Condition("CAP", kKindTech, "K", kCompareAbove, "500"), kSelSingleCondition,
         [&] { finance = TenTradable(); }, [&] { finance.fill(0); }, {"600000"}, {}},
        // The shared maps set again with an outside variable more, while the copies read theirs: the
        // outcome is the same either way; the case is there for ThreadSanitizer, which reports a
        // worker that reads the shared maps while they are set.
        {"an outside variable added", Condition("NAMED", kKindTech, "G", kCompareAbove, "0"), kSelSingleCondition, [] {},
         [this] {
             CValue* held = nullptr;
             if (!variables.Lookup("OUTSIDE", held)) variables.Add("OUTSIDE", new CExpValue());
             SetSharedMaps(&formulas, &variables, &functions);
         },
         {"600000", "600002"}, {"600000", "600002"}},
    };
    const std::vector<StockUserInfo*> stocks{Stock("600000"), Stock("600001"), Stock("600002")};
    ScreeningWorkers::SetDefaultThreads(3);
    for (Case& k : cases) {
        k.before();
        Codes passed[2];
        for (int run = 0; run < 2; ++run) {
            HeldWorkers held;
            request.options = k.options;
            request.single = k.single.get();
            ASSERT_TRUE(StartCollecting(stocks, passed[run])) << k.what;
            ASSERT_EQ(SelStockCalculator::Current()->WorkerThreads(), 3) << k.what;
            if (run == 0) k.change();
            held.Release();
            if (run == 0) k.change();
            for (int slice = 0; slice < 1000 && SelStockCalculator::IsRunning(); ++slice)
                plat::test::advanceSimulatedTime(1);
            ASSERT_FALSE(SelStockCalculator::IsRunning()) << k.what;
        }
        EXPECT_EQ(passed[0], k.atStart) << k.what;
        EXPECT_EQ(passed[1], k.afterChange) << k.what;
    }
    FreeVariableMap(&variables, false);
}

TEST_F(ScreeningRunTest, AStopEndsTheRunAfterTheInstrumentAndStillEnds)
{
    const auto single = Condition("MA5", kKindTech, "MA5", kCompareAbove, "10");
    request.options = kSelSingleCondition;
    request.single = single.get();
    dialog.stopThrough = frame;
    ASSERT_EQ(Ask(*frame, kRequestSelStock, &request), 1);
    EXPECT_EQ(FormulaCalcState().load(), kCalcRunning);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(dialog.steps.size(), 1u);
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_FALSE(SelStockCalculator::IsRunning());
    EXPECT_EQ(FormulaCalcState().load(), 0);
}

TEST_F(ScreeningRunTest, ASortReportsTheInstrumentsByTheirLineHighestFirst)
{
    const auto line = Condition("MA5", kKindTech, "MA5", kCompareNone);
    request.options = kSelSecondModeSingle;
    request.single = line.get();
    ASSERT_EQ(Ask(*frame, kRequestSelStock, &request), 1);
    plat::test::advanceSimulatedTime(1);
    std::vector<std::string> order;
    for (const auto& step : dialog.steps)
        if (!step.passed.empty()) order.push_back(step.passed);
    EXPECT_EQ(order, (std::vector<std::string>{"600002", "600000", "600001"}));
    EXPECT_EQ(dialog.ends, 1);
}

TEST_F(ScreeningRunTest, IndicatorScreeningWritesTheResultBlocksAndShowsThem)
{
    DragFrame* drags = Open<DragFrame>("drags", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(drags, nullptr);
    const auto single = Condition("MA5", kKindTech, "MA5", kCompareAbove, "10");
    const struct {
        const char* block;
        bool ownFile;
    } cases[] = {{"Mine", true}, {"a/b", false}, {"", false}};
    for (const auto& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(BlockFolder())) std::filesystem::remove(entry);
        drags->drags.clear();
        const std::string block = c.block;
        {
            // The dialog goes as soon as it has asked: the run keeps what it needs.
            auto condition = std::make_unique<SingleSelCondition>();
            condition->Copy(single->info);
            SelStockRequest asked;
            asked.options = kSelCombinedCondition | kSelSingleCondition;
            asked.areas = &areas;
            asked.single = condition.get();
            asked.extra = const_cast<std::string*>(&block);
            asked.endDate = request.endDate;
            ASSERT_EQ(Ask(*drags, kRequestSelStockC, &asked), 1) << c.block;
        }
        CProgressDlg* progress = GetCompileWindows().runProgress.get();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->GetStatusText(), kTextRunning);
        plat::test::advanceSimulatedTime(1);
        const std::vector<CodeInfo> passed{CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600002")};
        EXPECT_EQ(BlockCodes(kSelectionBlock), passed) << c.block;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(BlockFolder())) ++files;
        EXPECT_EQ(files, c.ownFile ? 2u : 1u) << c.block;
        if (c.ownFile) {
            EXPECT_EQ(BlockCodes(c.block), passed);
        }
        ASSERT_EQ(drags->drags.size(), 1u) << c.block;
        EXPECT_EQ(drags->drags[0].first, kDragShowBlock);
        EXPECT_EQ(drags->drags[0].second, kSelectionBlock);
        EXPECT_EQ(GetCompileWindows().runProgress, nullptr);
        // The dialog was not told: it has gone.
        EXPECT_TRUE(dialog.steps.empty());
    }
}

TEST_F(ScreeningRunTest, IndicatorScreeningWritesIntoTheResultFolderAndShowsABlockItCouldNotWrite)
{
    DragFrame* drags = Open<DragFrame>("drags", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(drags, nullptr);
    const auto single = Condition("MA5", kKindTech, "MA5", kCompareAbove, "10");
    const std::string profile = GetUserDataPath(kFolderSetting) + kFormulaLibraryProfile;
    const std::filesystem::path root = std::filesystem::path(BlockFolder()).parent_path().parent_path();
    // A plain file where the folder would be: nothing can be written under it, not even by root.
    const std::filesystem::path blocked = root / "blocked";
    ASSERT_TRUE(plat::writeFileAtomic(blocked.string(), "x"));
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        boxes.push_back(r.caption + "|" + r.text);
        return plat::IDOK;
    });
    const struct {
        const char* name;
        std::string folder;  // the setting, empty for none
        std::string block;
        std::vector<std::string> boxes;
        bool shown;
    } cases[] = {
        {"the setting's folder, made when missing", (root / "results" / "sel").string(), "Mine", {}, true},
        {"a setting ending with its slash", (root / "results2").string() + "/", "", {}, true},
        {"an unwritable folder", (blocked / "sel").string(), "Mine",
         {"选股|板块条件选股写入失败!", "选股|板块Mine写入失败!"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::profile::writeString(kScreeningSettingsSection, kScreeningResultFolderKey, c.folder, profile);
        for (const auto& entry : std::filesystem::directory_iterator(BlockFolder())) std::filesystem::remove(entry);
        drags->drags.clear();
        boxes.clear();
        {
            auto condition = std::make_unique<SingleSelCondition>();
            condition->Copy(single->info);
            SelStockRequest asked;
            asked.options = kSelCombinedCondition | kSelSingleCondition;
            asked.areas = &areas;
            asked.single = condition.get();
            asked.extra = const_cast<std::string*>(&c.block);
            asked.endDate = request.endDate;
            ASSERT_EQ(Ask(*drags, kRequestSelStockC, &asked), 1);
        }
        plat::test::advanceSimulatedTime(1);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(GetCompileWindows().runProgress, nullptr);
        // Nothing goes to the block folder itself.
        EXPECT_TRUE(std::filesystem::is_empty(BlockFolder()));
        EXPECT_EQ(drags->drags.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        std::string folder = c.folder;
        if (folder.back() != '/') folder += '/';
        const std::vector<CodeInfo> passed{CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600002")};
        for (const std::string& name : {std::string(kSelectionBlock), c.block}) {
            if (name.empty()) continue;
            std::string bytes;
            ASSERT_TRUE(plat::readFile(folder + name + ".blk", bytes, 1 << 20)) << name;
            EXPECT_EQ(BlockEntriesOf(bytes), passed) << name;
        }
        // The result shown is the new one, not an old copy left in the block folder.
        ASSERT_TRUE(plat::writeFileAtomic(BlockFolder() + kSelectionBlock + ".blk",
                                          BlockImageOf({CodeInfo(0x1101, "600001")})));
        std::vector<StockUserInfo*> shownStocks;
        EXPECT_EQ(ReadBlockFile(&shownStocks, kSelectionBlock, 0, nullptr, nullptr), 2);
    }
    plat::setModalHook(nullptr);
}

TEST_F(ScreeningRunTest, TheRunLeavesTheEventLoopFreeOverALargeRange)
{
    plat::test::useSimulatedTimers(false);
    // The three instruments over and over: 200,000 entries to test, far more than a slice holds
    // on any machine (an optimised build did 5,000 in one); the run is stopped once the message
    // was served.
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 200000; ++i) stocks.push_back(Stock(i % 3 == 0 ? "600000" : i % 3 == 1 ? "600001" : "600002"));
    const auto single = Condition("MA5", kKindTech, "MA5", kCompareAbove, "10");
    request.options = kSelSingleCondition;
    request.single = single.get();
    ASSERT_TRUE(SelStockCalculator::StartScreening(dialog.id(), request, stocks));
    // A message posted once the run is under way is handled while it still runs: the run gives
    // the event loop back between its slices.
    class Ticker : public plat::Window {
    public:
        bool handled = false;
        bool runningThen = false;
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg != plat::WM_USER + 7) return plat::Window::onMessage(msg, w, l);
            handled = true;
            runningThen = SelStockCalculator::IsRunning();
            return 0;
        }
    } ticker;
    ASSERT_TRUE(ticker.createPopup(0, plat::Rect{0, 0, 1, 1}));
    while (dialog.steps.empty() && SelStockCalculator::IsRunning()) plat::App::processEvents(0);
    ASSERT_TRUE(ticker.post(plat::WM_USER + 7));
    while (!ticker.handled && SelStockCalculator::IsRunning()) plat::App::processEvents(0);
    EXPECT_TRUE(ticker.handled);
    EXPECT_TRUE(ticker.runningThen) << "the run ended before the event loop served the message";
    FormulaCalcState() = kCalcStopped;
    const std::uint64_t stopped = plat::tickCount();
    while (SelStockCalculator::IsRunning() && plat::tickCount() - stopped < 10000) plat::App::processEvents(0);
    EXPECT_FALSE(SelStockCalculator::IsRunning()) << "the stop did not end the run";
    ticker.destroy();
}

TEST_F(ScreeningRunTest, BlockAnalysisHandsEachInstrumentsValuesAndWeightToItsTab)
{
    std::filesystem::remove_all(BlockFolder());
    std::filesystem::create_directories(BlockFolder());
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("B1"),
                                      BlockImageOf({CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600001")})));
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("B2"), BlockImageOf({CodeInfo(0x1101, "600002")})));
    for (const char* code : {"600000", "600001", "600002"}) SetFinance(code, 9, 2.5f);
    class Analysis : public plat::Window {
    public:
        std::vector<std::pair<plat::WParam, plat::LParam>> got;

    protected:
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage(kMsgCompileData)) got.emplace_back(w, l);
            return plat::Window::onMessage(msg, w, l);
        }
    } window;
    ASSERT_TRUE(window.createPopup(0, plat::Rect{0, 0, 10, 10}));
    Ask(*frame, compile::kRegisterBlockAnalysis, &window);
    Ask(*frame, compile::kBlockTypes, nullptr);
    ASSERT_TRUE(GetBlockStatState().types);
    BlockTypeInfo& all = *(*GetBlockStatState().types)[0];
    // The two blocks, with any the store lists of its own (empty here).
    ASSERT_GE(all.blocks.size(), 2u);
    const std::vector<std::string> formulas = {"MA5", "PRICE"};
    all.formulaNames = &formulas;
    // The values are for today: the bars of the fixture are all before it.
    Ask(*frame, compile::kBlockPrepare, nullptr);
    ASSERT_EQ(all.stocks.size(), 3u);
    EXPECT_TRUE(all.results.empty());
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(all.results.size(), 3u);
    ASSERT_EQ(all.otherData.size(), 3u);
    const std::map<std::string, std::vector<double>> expected = {
        {"600000", {12.7, 12.9}}, {"600001", {5.7, 5.9}}, {"600002", {22.7, 22.9}}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<double>& want = expected.at(all.stocks[i]->key.codeText());
        ASSERT_EQ(all.results[i]->size(), 2u);
        EXPECT_NEAR((*all.results[i])[0], want[0], 1e-9) << i;
        EXPECT_NEAR((*all.results[i])[1], want[1], 1e-9) << i;
        EXPECT_DOUBLE_EQ(all.otherData[i]->value, 250.0) << i;
    }
    // The last instrument's progress is the second stage's start; then the tab is told.
    CProgressDlg* progress = GetCompileWindows().blockProgress.get();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetStatusText(), kTextBlockCalc);
    ASSERT_FALSE(window.got.empty());
    EXPECT_EQ(window.got.back(), (std::pair<plat::WParam, plat::LParam>{1, 0}));
    window.destroy();
}

TEST_F(ScreeningRunTest, AlarmRoundsRaiseAHitWhenAConditionTurnsTrue)
{
    ASSERT_TRUE(manager.createPopup(0, plat::Rect{0, 0, 10, 10}));
    Ask(*frame, compile::kRegisterAlarmManager, &manager);
    const auto above = Condition("PRICE", kKindTech, "C1", kCompareAbove, "12");
    const auto other = Condition("MA5", kKindTech, "MA5", kCompareAbove, "12");
    auto entry = [](const SingleSelCondition* condition, std::vector<StockUserInfo*> stocks) {
        auto e = std::make_unique<AlarmCalcData>();
        e->request = std::make_unique<SelStockRequest>();
        e->request->options = kSelAlarmRun;
        e->request->single = const_cast<SingleSelCondition*>(condition);
        e->stocks = std::move(stocks);
        e->enabled = 1;
        e->period = 1;
        return e;
    };
    CFormulaCalcAlarm::CalcList list;
    list.push_back(entry(above.get(), {Stock("600000"), Stock("600001")}));
    list.push_back(entry(other.get(), {Stock("600000"), Stock("600002")}));
    // The second condition does not keep watching.
    manager.flags[1] = 0;
    EXPECT_EQ(Ask(*frame, compile::kAlarmCalc, &list), 0);
    EXPECT_TRUE(CFormulaCalcAlarm::IsRunning());
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(list[0]->rounds, 1);
    // 600000 holds for both; the second entry stopped at its first hit.
    ASSERT_EQ(manager.hits.size(), 2u);
    EXPECT_EQ(manager.hits[0].index, 0);
    EXPECT_EQ(manager.hits[0].code, "600000");
    EXPECT_EQ(manager.hits[1].index, 1);
    EXPECT_EQ(manager.hits[1].code, "600000");
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(list[0]->rounds, 2);
    EXPECT_EQ(list[1]->rounds, 1);
    EXPECT_EQ(manager.hits.size(), 2u);  // still true: no new hit
    // 600001 crosses: one hit; 600000 falls and rises again: a hit after a false round.
    WriteDays("600001", Closes(30, 10.0, 0.1));
    WriteDays("600000", Closes(30, 3.0, 0.1));
    plat::test::advanceSimulatedTime(1000);
    ASSERT_EQ(manager.hits.size(), 3u);
    EXPECT_EQ(manager.hits[2].code, "600001");
    WriteDays("600000", Closes(30, 10.0, 0.1));
    plat::test::advanceSimulatedTime(1000);
    ASSERT_EQ(manager.hits.size(), 4u);
    EXPECT_EQ(manager.hits[3].code, "600000");
    EXPECT_EQ(list[0]->rounds, 4);

    // The manager pauses while it changes its list, and hands over the new one.
    EXPECT_EQ(Ask(*frame, compile::kAlarmPause, &manager), 0);
    EXPECT_TRUE(CFormulaCalcAlarm::IsPaused());
    list.clear();
    plat::test::advanceSimulatedTime(2000);
    CFormulaCalcAlarm::CalcList rebuilt;
    rebuilt.push_back(entry(above.get(), {Stock("600000")}));
    EXPECT_EQ(Ask(*frame, compile::kAlarmCalc, &rebuilt), 1);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(rebuilt[0]->rounds, 1);
    EXPECT_EQ(manager.hits.size(), 4u);  // 600000 held before the pause
    // Closing the manager's window lets the rounds go on; 0 stops them.
    Ask(*frame, compile::kAlarmPause, reinterpret_cast<const void*>(1));
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(rebuilt[0]->rounds, 2);
    Ask(*frame, compile::kAlarmPause, nullptr);
    EXPECT_FALSE(CFormulaCalcAlarm::IsRunning());
    plat::test::advanceSimulatedTime(2000);
    EXPECT_EQ(rebuilt[0]->rounds, 2);
}

} // namespace screeningruntest_local
