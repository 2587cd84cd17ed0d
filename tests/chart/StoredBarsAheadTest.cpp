// The bar files read ahead on worker threads: what the run takes is what it would have read
// itself, in the list's order, and the screenings, sorts and block values over them report the
// same instruments in the same order as the tests of each instrument on its own, also when the
// run is stopped midway.
#include "chart/StoredBarsAhead.h"

#include "chart/FormulaCalcCondition.h"
#include "chart/FormulaCalcStates.h"
#include "chart/SelStockCalculator.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"
#include "host/Messages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "tests/chart/FormulaCalcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace storedbarsaheadtest_local {

using namespace formula;
using screeningtest::DateOf;

bool SameBars(const std::vector<StockDay>& a, const std::vector<StockDay>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StockDay& x, const StockDay& y) {
        return x.date == y.date && x.open == y.open && x.high == y.high && x.low == y.low && x.close == y.close &&
               x.amount == y.amount && x.volume == y.volume && x.further == y.further && x.flags == y.flags;
    });
}

std::uint16_t DayUnit()
{
    std::uint16_t unit = 0;
    EXPECT_TRUE(CFormulaCalc::StoredUnitOf(6, unit));
    return unit;
}

// The screening dialog: each instrument's progress and what passed.
class ProbeDialog : public plat::Window {
public:
    struct Step {
        int total = 0, done = 0;
        std::string passed;
        double value = 0;
        bool operator==(const Step& o) const
        {
            return total == o.total && done == o.done && passed == o.passed && value == o.value;
        }
    };
    std::vector<Step> steps;
    int ends = 0;
    // At this many steps the run is stopped: by the stop word, or by Stop().
    std::size_t stopAt = 0;
    bool stopByWord = false;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w == 4) {
            const auto* p = reinterpret_cast<const SelStockProgress*>(l);
            steps.push_back({p->total, p->done, p->result ? p->result->stock->key.codeText() : std::string(),
                             p->result ? p->result->value : 0});
            if (stopAt && steps.size() == stopAt) {
                if (stopByWord) FormulaCalcState() = kCalcStopped;
                else SelStockCalculator::Stop();
            }
        }
        if (w == 5) ++ends;
        return 0;
    }
};

class AheadTest : public ::testing::Test, public screeningtest::ScreeningStore {
protected:
    void SetUp() override
    {
        ScreeningStore::SetUp(kCodes);
        WriteFiles();
        Add("MA5", kKindTech, "MA5:MA(CLOSE,5);");
        Add("PRICE", kKindTech, "C1:CLOSE;");
        // 200 entries over the eight instruments, every 23rd a gap.
        for (int i = 0; i < 200; ++i) list.push_back(i % 23 == 11 ? nullptr : Stock(kCodes[std::size_t(i * 5 % 8)]));
        for (StockUserInfo* stock : list) codes.push_back(stock ? &stock->key : nullptr);
        plat::test::useSimulatedTimers(true);
        ASSERT_TRUE(dialog.createPopup(0, plat::Rect{0, 0, 10, 10}));
    }
    // Six files with their own closes and lengths, the last one bar only; 600006's file is
    // damaged (a cut record after its bars) and 600007's empty: neither has bars.
    static void WriteFiles()
    {
        for (int i = 0; i < 5; ++i)
            WriteDays(kCodes[std::size_t(i)], Closes(30 - 2 * i, 4.0 + 3.0 * i, 0.1 * (i % 3) - 0.1));
        WriteDays(kCodes[5], Closes(1, 9.0, 0));
        WriteDays(kCodes[6], Closes(12, 5.0, 0.2));
        WriteDays(kCodes[7], {});
        const CodeInfo damaged(0x1101, kCodes[6]);
        auto file = OpenDataFile(MakeDataFileName(&damaged, kNameDayBars, 0, "", nullptr), false);
        ASSERT_TRUE(file && file->seekToEnd());
        const std::uint8_t cut[7] = {1, 2, 3, 4, 5, 6, 7};
        file->write(cut, sizeof cut);
    }
    void TearDown() override
    {
        SelStockCalculator::Stop();
        FormulaCalcState() = 0;
        plat::App::processEvents(0);
        dialog.destroy();
        plat::test::useSimulatedTimers(false);
        ScreeningStore::TearDown();
    }
    // The file's records as the run reads them itself; they are the stored bars.
    static std::vector<std::uint8_t> Direct(const CodeInfo& code, std::uint16_t unit)
    {
        std::vector<std::uint8_t> images;
        ReadStoredImages(code, unit, images);
        std::vector<StockDay> bars, decoded;
        ReadStoredFile(code, unit, bars);
        for (std::size_t at = 0; at + StockDay::kImageSize <= images.size(); at += StockDay::kImageSize)
            decoded.push_back(StockDayFromBytes(images.data() + at));
        EXPECT_TRUE(SameBars(decoded, bars)) << code.codeText();
        return images;
    }
    // The steps a screening reports when each instrument is tested on its own, with no reads ahead.
    std::vector<ProbeDialog::Step> Expected(const SelStockRequest& request) const
    {
        const SelTestRange range = SelTestRange::Of(request);
        std::vector<ProbeDialog::Step> steps;
        const int total = int(list.size());
        if (request.options & kSelSecondModeSingle) {
            std::vector<std::pair<double, StockUserInfo*>> sorted;
            for (StockUserInfo* stock : list) {
                double value = 0;
                if (stock && CFormulaCalcCondition::LineValue(*request.single, *stock, range, value))
                    sorted.emplace_back(value, stock);
                steps.push_back({total, int(steps.size()) + 1, "", 0});
            }
            std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [value, stock] : sorted) steps.push_back({total, total, stock->key.codeText(), value});
            return steps;
        }
        for (StockUserInfo* stock : list) {
            const bool passed =
                stock && (request.combined ? CFormulaCalcCondition::Holds(*request.combined, *stock, range)
                                           : CFormulaCalcCondition::Holds(*request.single, *stock, range));
            steps.push_back({total, int(steps.size()) + 1, passed ? stock->key.codeText() : "", 0});
        }
        return steps;
    }

    static inline const std::vector<std::string> kCodes = {"600000", "600001", "600002", "600003",
                                                           "600004", "600005", "600006", "600007"};
    instrtest::Sandbox box;
    std::vector<StockUserInfo*> list;
    std::vector<const CodeInfo*> codes;
    ProbeDialog dialog;
};

TEST_F(AheadTest, WhatTheRunTakesIsWhatItWouldHaveRead)
{
    const std::uint16_t day = DayUnit();
    const struct {
        int workers;
        std::size_t window;
    } cases[] = {{0, 64}, {1, 1}, {1, 5}, {3, 2}, {3, 64}, {8, 300}};
    for (const auto& c : cases) {
        StoredBarsAhead ahead(codes, {{day, 1}}, c.workers, c.window);
        EXPECT_EQ(ahead.WorkerCount(), c.workers);
        int taken = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            ahead.MoveTo(i);
            if (!codes[i]) continue;
            std::vector<std::uint8_t> bars{7};  // a buffer of the run's, with records of before
            const bool took = ahead.Take(*codes[i], day, bars);
            taken += took;
            // Without a worker the run reads every file itself.
            if (c.workers == 0) {
                EXPECT_FALSE(took) << i;
            }
            const std::vector<std::uint8_t> direct = Direct(*codes[i], day);
            if (took) {
                EXPECT_EQ(bars, direct) << c.workers << "/" << c.window << " at " << i;
            } else {
                // Not taken: the run's buffer is left as it was, for its own read.
                EXPECT_EQ(bars.size(), 1u) << c.workers << "/" << c.window << " at " << i;
            }
        }
        if (c.workers == 0) {
            EXPECT_EQ(taken, 0);
        }
    }
}

TEST_F(AheadTest, EveryFileIsTakenOnceTheWorkersHaveReadItAndOnlyAsOftenAsItIsUsed)
{
    const std::uint16_t day = DayUnit();
    const std::uint16_t other = std::uint16_t(day + 1);
    const std::vector<const CodeInfo*> few(codes.begin(), codes.begin() + 10);
    // Two reads of the day file per instrument; the window holds the whole list.
    StoredBarsAhead ahead(few, {{day, 2}}, 2, few.size());
    // The workers read the whole window; a bounded wait for them, then every file is there.
    for (int spin = 0; spin < 20000000 && ahead.ReadsDone() < few.size(); ++spin) std::this_thread::yield();
    ASSERT_EQ(ahead.ReadsDone(), few.size());
    for (std::size_t i = 0; i < few.size(); ++i) {
        ahead.MoveTo(i);
        const CodeInfo& code = *few[i];
        std::vector<std::uint8_t> bars;
        const CodeInfo elsewhere = *few[(i + 1) % few.size()] == code ? CodeInfo(0x1101, "600009") : *few[(i + 1) % few.size()];
        EXPECT_FALSE(ahead.Take(elsewhere, day, bars)) << "another instrument's, at " << i;
        EXPECT_FALSE(ahead.Take(code, other, bars)) << "a file not read ahead, at " << i;
        for (int use = 0; use < 2; ++use) {
            bars.clear();
            ASSERT_TRUE(ahead.Take(code, day, bars)) << i << " use " << use;
            EXPECT_EQ(bars, Direct(code, day)) << i << " use " << use;
        }
        EXPECT_FALSE(ahead.Take(code, day, bars)) << "a third use, at " << i;
    }
    // Past the list nothing is taken.
    ahead.MoveTo(few.size());
    std::vector<std::uint8_t> bars;
    EXPECT_FALSE(ahead.Take(*few.back(), day, bars));
}

TEST_F(AheadTest, StoppingMidwayOrUntouchedEndsTheWorkers)
{
    const std::uint16_t day = DayUnit();
    for (const std::size_t stopAt : {std::size_t(0), std::size_t(1), std::size_t(37), codes.size() - 1}) {
        StoredBarsAhead ahead(codes, {{day, 1}}, 3, 4);
        for (std::size_t i = 0; i < stopAt; ++i) {
            ahead.MoveTo(i);
            std::vector<std::uint8_t> bars;
            if (codes[i]) ahead.Take(*codes[i], day, bars);
        }
        // Leaving the scope joins the workers; a worker left waiting for the window would hang here.
    }
    // No instruments, or no files: no worker starts.
    EXPECT_EQ(StoredBarsAhead({}, {{day, 1}}, 3).WorkerCount(), 0);
    EXPECT_EQ(StoredBarsAhead(codes, {}, 3).WorkerCount(), 0);
}

TEST_F(AheadTest, ScreeningsAndSortsReportTheSameInstrumentsInTheSameOrder)
{
    const auto above = Condition("MA5", kKindTech, "MA5", kCompareAbove, "12");
    const auto line = Condition("MA5", kKindTech, "MA5", kCompareNone);
    // Day and week bars of one file, and five-minute bars of a file no instrument has.
    UnionSelCondition combined;
    combined.groups.push_back(std::make_unique<UnionSelConditionSub>());
    combined.groups[0]->join = kJoinAll;
    combined.groups[0]->conditions.push_back(Condition("MA5", kKindTech, "MA5", kCompareAbove, "8"));
    combined.groups[0]->conditions.push_back(Condition("PRICE", kKindTech, "C1", kCompareBelow, "17"));
    combined.groups[0]->conditions.back()->info.period = 7;
    combined.groups.push_back(std::make_unique<UnionSelConditionSub>());
    combined.groups[1]->join = kJoinAny;
    combined.groups[1]->conditions.push_back(Condition("PRICE", kKindTech, "C1", kCompareAbove, "0"));
    combined.groups[1]->conditions.back()->info.period = 2;
    combined.groups[1]->conditions.push_back(Condition("MA5", kKindTech, "MA5", kCompareAbove, "0"));
    const struct {
        const char* what;
        std::uint16_t options;
        SingleSelCondition* single;
        UnionSelCondition* combined;
    } cases[] = {
        {"single", kSelSingleCondition, above.get(), nullptr},
        {"combined", kSelCombinedCondition, nullptr, &combined},
        {"sort", kSelSecondModeSingle, line.get(), nullptr},
    };
    for (const auto& c : cases) {
        SelStockRequest request;
        request.options = c.options;
        request.single = c.single;
        request.combined = c.combined;
        request.endDate = std::int32_t(DateOf(29));
        const std::vector<ProbeDialog::Step> expected = Expected(request);
        // The fixture tells passing from failing instruments apart.
        const auto passing = std::count_if(expected.begin(), expected.end(), [](const auto& s) { return !s.passed.empty(); });
        EXPECT_GT(passing, 0) << c.what;
        EXPECT_LT(std::size_t(passing), list.size() - 9) << c.what;
        dialog.steps.clear();
        dialog.ends = 0;
        ASSERT_TRUE(SelStockCalculator::StartScreening(dialog.id(), request, list)) << c.what;
        plat::test::advanceSimulatedTime(1);
        EXPECT_FALSE(SelStockCalculator::IsRunning()) << c.what;
        EXPECT_TRUE(dialog.steps == expected) << c.what;
        EXPECT_EQ(dialog.ends, 1) << c.what;
    }
}

TEST_F(AheadTest, AStopMidwayEndsAfterThatInstrumentAsBefore)
{
    const auto above = Condition("MA5", kKindTech, "MA5", kCompareAbove, "12");
    SelStockRequest request;
    request.options = kSelSingleCondition;
    request.single = above.get();
    request.endDate = std::int32_t(DateOf(29));
    const std::vector<ProbeDialog::Step> expected = Expected(request);
    for (const bool byWord : {true, false}) {
        dialog.steps.clear();
        dialog.ends = 0;
        dialog.stopAt = 37;
        dialog.stopByWord = byWord;
        ASSERT_TRUE(SelStockCalculator::StartScreening(dialog.id(), request, list));
        plat::test::advanceSimulatedTime(1);
        EXPECT_FALSE(SelStockCalculator::IsRunning()) << byWord;
        ASSERT_EQ(dialog.steps.size(), 37u) << byWord;
        EXPECT_TRUE(std::equal(dialog.steps.begin(), dialog.steps.end(), expected.begin())) << byWord;
        EXPECT_EQ(dialog.ends, 1) << byWord;
        EXPECT_EQ(FormulaCalcState().load(), 0) << byWord;
        plat::test::advanceSimulatedTime(50);
        EXPECT_EQ(dialog.steps.size(), 37u) << byWord;
        // A new run after the stop reports the whole list again.
        dialog.stopAt = 0;
        dialog.steps.clear();
        ASSERT_TRUE(SelStockCalculator::StartScreening(dialog.id(), request, list));
        plat::test::advanceSimulatedTime(1);
        EXPECT_TRUE(dialog.steps == expected) << byWord;
    }
}

TEST_F(AheadTest, AScreeningAfterTheDayFolderWentFindsNoBarsAndTheNextFindsThemAgain)
{
    const auto above = Condition("MA5", kKindTech, "MA5", kCompareAbove, "12");
    SelStockRequest request;
    request.options = kSelSingleCondition;
    request.single = above.get();
    request.endDate = std::int32_t(DateOf(29));
    const std::vector<ProbeDialog::Step> expected = Expected(request);
    const CodeInfo first(0x1101, kCodes[0]);
    const std::string folder = plat::folderOf(MakeDataFileName(&first, kNameDayBars, 0, "", nullptr));
    const auto run = [this, &request] {
        dialog.steps.clear();
        ASSERT_TRUE(SelStockCalculator::StartScreening(dialog.id(), request, list));
        plat::test::advanceSimulatedTime(1);
        EXPECT_FALSE(SelStockCalculator::IsRunning());
    };
    run();
    EXPECT_TRUE(dialog.steps == expected);
    // The store's day folder removed between two runs: the next run reads nothing and makes the
    // folder again.
    ASSERT_TRUE(plat::removeTree(folder));
    run();
    ASSERT_EQ(dialog.steps.size(), list.size());
    EXPECT_TRUE(std::none_of(dialog.steps.begin(), dialog.steps.end(), [](const auto& s) { return !s.passed.empty(); }));
    EXPECT_TRUE(plat::dirExists(folder));
    WriteFiles();
    run();
    EXPECT_TRUE(dialog.steps == expected);
}

TEST_F(AheadTest, BlockValuesAreEachInstrumentsFirstLines)
{
    const std::vector<std::string> formulas = {"MA5", "PRICE", "NONE"};
    const std::uint32_t date = DateOf(29);
    std::vector<std::vector<double>> got;
    int last = 0;
    ASSERT_TRUE(SelStockCalculator::StartBlockCalc(list, formulas, date,
                                                   [&](std::int32_t index, const std::vector<double>* values) {
                                                       last = index;
                                                       if (values) got.push_back(*values);
                                                   }));
    plat::test::advanceSimulatedTime(1);
    EXPECT_FALSE(SelStockCalculator::IsRunning());
    EXPECT_EQ(last, int(list.size()) + 1);
    ASSERT_EQ(got.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_EQ(got[i].size(), formulas.size() + 1) << i;
        for (std::size_t f = 0; f < formulas.size(); ++f) {
            double value = 0;
            if (!list[i] || !CFormulaCalcCondition::FirstLineValue(formulas[f], *list[i], date, value)) value = 0;
            EXPECT_EQ(got[i][f], value) << i << " " << formulas[f];
        }
    }
}

} // namespace storedbarsaheadtest_local
