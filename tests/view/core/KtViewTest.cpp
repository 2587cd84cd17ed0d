// The view interface: periods, view kinds, code lists and stepping, the current instrument,
// and what the view owns and frees.
#include "chart/objects/KtDrawObj.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "view/core/ChartPeriods.h"
#include "view/core/KtView.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ktviewtest_local {

formula::FormulaParamInfo Record(int kind, std::uint16_t market = 0, const char* code = "")
{
    formula::FormulaParamInfo r;
    r.first = kind;
    r.market = market;
    std::memcpy(r.code, code, std::min(std::strlen(code), sizeof r.code));  // six bytes, no terminator
    return r;
}

// A pane that counts its Release and its deletion.
struct Counts {
    int released = 0;
    int deleted = 0;
};
class CountingPane : public CKtDrawObj {
public:
    explicit CountingPane(Counts* counts)
        : m_counts(counts)
    {
    }
    ~CountingPane() override { ++m_counts->deleted; }
    void Release() override { ++m_counts->released; }

private:
    Counts* m_counts;
};

// A stock manager whose enumeration hands out a fixed list and records the request.
class ListProvider : public CKtBaseMainFrame {
public:
    StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
        std::vector<StockUserInfo*>* out, int* position) override
    {
        periodWords.push_back(std::uint32_t(request->second));
        out->insert(out->end(), stocks.begin(), stocks.end());
        if (count) *count = int(stocks.size());
        return nullptr;
    }
    std::vector<StockUserInfo*> stocks;
    std::vector<std::uint32_t> periodWords;
};

// Loads one market of one type holding one instrument.
void LoadOneStockMarket(
    const char* name, std::uint16_t market, const char* code, const char* stockName)
{
    instrtest::WireType type;
    type.name = name;
    type.market = market;
    type.count = 1;
    instrtest::WireStock stock;
    stock.name = stockName;
    stock.market = market;
    stock.code = code;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket(name, market, 20240102, 0, {type}, {stock})),
        nullptr);
}

class SpecialView : public CKtView {
public:
    bool IsSpecialState() override { return true; }
};

TEST(KtViewPeriods, CyclesFollowTheTable)
{
    CKtView view;
    struct Row {
        int p, next, prev, minute;
    };
    const Row rows[] = {{1, 2, 14, 2}, {2, 3, 1, 3}, {3, 4, 2, 4}, {4, 5, 3, 5}, {5, 11, 4, 6},
        {6, 7, 12, 7}, {7, 8, 6, 8}, {8, 13, 7, 9}, {9, 6, 6, 1}, {10, 6, 6, 6}, {11, 12, 5, 6},
        {12, 6, 11, 6}, {13, 14, 8, 6}, {14, 1, 13, 6}, {0, 6, 6, 6}, {15, 6, 6, 6}};
    for (const Row& r : rows) {
        EXPECT_EQ(NextChartPeriod(r.p), r.next) << r.p;
        EXPECT_EQ(PrevChartPeriod(r.p), r.prev) << r.p;
        EXPECT_EQ(NextMinuteChartPeriod(r.p), r.minute) << r.p;
    }
}

TEST(KtViewPeriods, SetPeriodKeepsTheModeHighByteAndMinusOneMeansTheCurrentPeriod)
{
    CKtView view;
    formula::FormulaParamInfo r = Record(105);
    r.second = 0x02070136;
    view.SetCurrentCode(&r);
    EXPECT_EQ(view.SetPeriod(5), 0x0100);
    EXPECT_EQ(std::uint32_t(view.GetCurrentCode()->second), 0x02030005u);
    EXPECT_EQ(view.GetPeriod(), 5);
    EXPECT_EQ(NextChartPeriod(view.GetPeriod()), 11);
    EXPECT_EQ(PrevChartPeriod(view.GetPeriod()), 4);

    SpecialView special;
    special.SetCurrentCode(&r);
    EXPECT_EQ(special.SetPeriod(5), 0x0100);
    EXPECT_EQ(std::uint32_t(special.GetCurrentCode()->second), 0x00010005u);
    // The style bits make the plain view special too.
    view.AddViewStyle(kViewStyleSpecial, false);
    EXPECT_TRUE(view.IsSpecialState());
    view.RemoveViewStyle(kViewStyleSpecial, false);
    EXPECT_FALSE(view.IsSpecialState());
    view.AddViewStyle(kViewStyleSpecialEx, false);
    EXPECT_TRUE(view.IsSpecialState());
}

TEST(KtViewKinds, RecordKindsMapToViewKinds)
{
    CKtView view;
    const std::pair<int, int> rows[] = {{16, 6}, {18, 9}, {21, 7}, {36, 5}, {96, 3}, {105, 4},
        {114, 15}, {116, 17}, {40, 0}, {135, 0}, {113, 3}, {27, 9}, {32, 7}, {24, 0}};
    for (const auto& [kind, viewKind] : rows) {
        const formula::FormulaParamInfo r = Record(kind);
        EXPECT_EQ(view.GetViewKind(&r), viewKind) << kind;
    }
    view.SetViewKind(8);
    EXPECT_EQ(view.GetViewKind(nullptr), 8);
    EXPECT_TRUE(view.IsViewKind(8));
    const formula::FormulaParamInfo chart = Record(36), kline = Record(105), report = Record(135),
                                    trend = Record(96);
    EXPECT_TRUE(view.IsChartRecord(&chart));
    EXPECT_TRUE(view.IsChartRecord(&kline));
    EXPECT_FALSE(view.IsChartRecord(&report));
    EXPECT_FALSE(view.IsChartRecord(&trend));
    EXPECT_FALSE(view.IsChartRecord(nullptr));
}

TEST(KtViewKinds, IndexMarketsAreTheExchangesIndexTypes)
{
    EXPECT_TRUE(IsIndexMarket(0x1100));
    EXPECT_TRUE(IsIndexMarket(0x110E));
    EXPECT_FALSE(IsIndexMarket(0x1101));
    EXPECT_FALSE(IsIndexMarket(0x1000));
    EXPECT_EQ(GetMarketType(0x1203), 3);
    EXPECT_EQ(GetMarketCategory(0x8100), std::int16_t(0x8000));
}

TEST(KtViewInitialState, ConstructionSetsTheResetValues)
{
    CKtView view;
    EXPECT_EQ(view.TestViewStyle(0xFF), 0x30);
    EXPECT_TRUE(view.IsViewMode(1));
    EXPECT_TRUE(view.Modes().IsSingle());
    EXPECT_EQ(view.Tools().Mode(), 2);
    EXPECT_EQ(view.GetCurrentIndex(), -1);
    EXPECT_EQ(view.GetCurrentPane(), nullptr);
    const formula::FormulaParamInfo zero;
    EXPECT_EQ(std::memcmp(view.GetCurrentCode(), &zero, sizeof zero), 0);
    view.Modes().SetSplit(kSplitColumns);
    EXPECT_TRUE(view.Modes().IsSplitColumns());
    EXPECT_FALSE(view.Modes().IsSplitRows());
}

// --- code lists ---

class KtViewCodeList : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* code : {"600000", "600001", "600002"}) {
            auto stock = std::make_unique<StockUserInfo>();
            stock->key = CodeInfo(0x1101, code);
            ptrs.push_back(stock.get());
            stocks.push_back(std::move(stock));
        }
    }
    std::vector<std::unique_ptr<StockUserInfo>> stocks;
    std::vector<StockUserInfo*> ptrs;
};

TEST_F(KtViewCodeList, SteppingWrapsAtBothEnds)
{
    CKtView view;
    const formula::FormulaParamInfo r = Record(105, 0x1101, "600002");
    EXPECT_EQ(view.SetCodeList(&r, &ptrs, -1), 2);
    EXPECT_EQ(view.StepCode(nullptr, 1), ptrs[0]); // forward from the last
    EXPECT_EQ(view.StepCode(nullptr, 0), ptrs[2]); // back from the first
    EXPECT_EQ(view.StepCode(nullptr, 0), ptrs[1]);
    EXPECT_EQ(view.StepCode(nullptr, 0x100), ptrs[0]); // only the low byte says forward

    std::vector<StockUserInfo*> one{ptrs[1]};
    CKtView single;
    EXPECT_EQ(single.SetCodeList(&r, &one, 0), 0);
    EXPECT_EQ(single.StepCode(nullptr, 1), ptrs[1]);
    EXPECT_EQ(single.StepCode(nullptr, 0), ptrs[1]);
}

TEST_F(KtViewCodeList, TheViewsOwnListReturnsTheIndexUnchanged)
{
    CKtView view;
    const formula::FormulaParamInfo r = Record(105, 0x1101, "600001");
    ASSERT_EQ(view.SetCodeList(&r, &ptrs, 1), 1);
    std::vector<StockUserInfo*>* own = view.GetCodeList();
    ASSERT_EQ(own->size(), 3u);
    EXPECT_EQ(view.SetCodeList(&r, own, 0), 1);
    EXPECT_EQ(own->size(), 3u);
    // No record: the list is emptied and the index taken, 0 back.
    EXPECT_EQ(view.SetCodeList(nullptr, &ptrs, 2), 0);
    EXPECT_EQ(view.GetCurrentIndex(), 2);
}

TEST_F(KtViewCodeList, WithoutASourceTheStockManagerFillsTheListAndTheCodeIsFoundIgnoringCase)
{
    auto lower = std::make_unique<StockUserInfo>();
    lower->key = CodeInfo(0x1101, "ab0001");
    CKtView view;
    const formula::FormulaParamInfo r = Record(105, 0x1101, "AB0001");
    EXPECT_EQ(view.SetCodeList(&r, nullptr, 0), -1); // no stock manager
    ListProvider provider;
    provider.stocks = {ptrs[0], lower.get(), ptrs[2]};
    view.SetStockManager(&provider);
    EXPECT_EQ(view.SetCodeList(&r, nullptr, 0), 1); // the match replaces the given index
    ASSERT_EQ(provider.periodWords.size(), 1u);
    EXPECT_EQ(provider.periodWords[0], 0x100u);
    EXPECT_EQ(view.GetCodeList()->size(), 3u);
}

TEST_F(KtViewCodeList, WithoutAListSteppingAsksTheStockManager)
{
    CKtView view;
    EXPECT_EQ(view.StepCode(ptrs[0], 1), nullptr); // neither list nor manager
    ListProvider provider;
    view.SetStockManager(&provider);
    EXPECT_EQ(view.StepCode(nullptr, 1), nullptr);
}

// --- the current instrument ---

TEST(KtViewCurrentStock, AViewWithoutPanesShowsTheDollar)
{
    instrtest::Sandbox sandbox;
    LoadOneStockMarket("外汇", 0x8100, "USD", "美元");
    CKtView view;
    StockUserInfo* stock = view.GetCurrentStock();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->key.market, 0x8100);
    EXPECT_EQ(stock->key.codeText(), "USD");
    EXPECT_EQ(view.GetCurrentCode()->market, 0x8100);
    EXPECT_EQ(std::string(view.GetCurrentCode()->code, 3), "USD");
}

TEST(KtViewCurrentStock, TheCurrentPaneGivesItsInstrument)
{
    Counts counts;
    CKtView view;
    auto pane = std::make_unique<CountingPane>(&counts);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1200, "000002");
    pane->SetStockInfo(&stock);
    view.SetCurrentPane(pane.get());
    ASSERT_NE(view.GetCurrentStock(), nullptr);
    EXPECT_EQ(view.GetCurrentStock()->key, stock.key);
    view.SetCurrentPane(nullptr);
}

// --- ownership ---

TEST(KtViewOwnership, ReleaseFreesWhatTheViewOwnsOnceAndNoLinkedPane)
{
    Counts own, linked, created, notOwned;
    CKtView other;
    other.Panes().SetOwn(ViewPane::StockTrend, std::make_unique<CountingPane>(&linked));
    {
        CKtView view;
        for (int i = 0; i < kViewPaneCount; ++i)
            view.Panes().SetOwn(ViewPane(i), std::make_unique<CountingPane>(&own));
        view.Panes().SetStarField(std::make_unique<CountingPane>(&own));
        view.Panes().SetGann(std::make_unique<CountingPane>(&own));
        view.Panes().SetRightManager(std::make_unique<CountingPane>(&own));
        const formula::FormulaParamInfo r = Record(96);
        view.LinkedData().Add(nullptr, r, nullptr, std::make_unique<CountingPane>(&created));
        view.LinkedData().Add(nullptr, r, nullptr, std::make_unique<CountingPane>(&created));
        CountingPane kept(&notOwned);
        view.LinkedData().Add(&kept, r, nullptr, nullptr);
        view.LinkedData().AllocDataBlock(64);
        view.ObjectRects().Set(&kept, plat::Rect{1, 2, 3, 4});
        view.GetCodeList();
        ASSERT_TRUE(view.AttachDataBlock(&other));
        view.SetCurrentPane(view.Panes().Own(ViewPane::TechAnalysis));

        view.ReleaseDrawObjects();
        EXPECT_EQ(own.released, 10);
        EXPECT_EQ(own.deleted, 10);
        EXPECT_EQ(created.released, 2);
        EXPECT_EQ(created.deleted, 2);
        EXPECT_EQ(notOwned.deleted, 0);
        EXPECT_EQ(linked.deleted, 0);
        EXPECT_TRUE(view.LinkedData().Records()->empty());
        EXPECT_EQ(view.GetCurrentPane(), nullptr); // the freed pane is no longer current
        EXPECT_EQ(view.LinkedData().DataBlock(), nullptr);   // the other view has no block of its own
        EXPECT_EQ(view.ObjectRects().Find(&kept), nullptr);
        EXPECT_EQ(view.Panes().Linked(ViewPane::StockTrend), other.Panes().Own(ViewPane::StockTrend));
        // A second release (the destructor's) frees nothing twice.
        view.ReleaseDrawObjects();
        EXPECT_EQ(own.deleted, 10);
    }
    EXPECT_EQ(own.deleted, 10);
    EXPECT_EQ(linked.deleted, 0);
}

TEST(KtViewOwnership, AttachKeepsALinkedPaneTheOtherViewLacks)
{
    Counts counts;
    CKtView first, second, view;
    first.Panes().SetOwn(ViewPane::IndexTrend, std::make_unique<CountingPane>(&counts));
    second.Panes().SetOwn(ViewPane::TechAnalysis, std::make_unique<CountingPane>(&counts));
    second.LinkedData().AllocDataBlock(8);
    EXPECT_FALSE(view.AttachDataBlock(nullptr));
    ASSERT_TRUE(view.AttachDataBlock(&first));
    EXPECT_EQ(view.Panes().Linked(ViewPane::IndexTrend), first.Panes().Own(ViewPane::IndexTrend));
    ASSERT_TRUE(view.AttachDataBlock(&second));
    EXPECT_EQ(view.Panes().Linked(ViewPane::IndexTrend), first.Panes().Own(ViewPane::IndexTrend));
    EXPECT_EQ(
        view.Panes().Linked(ViewPane::TechAnalysis), second.Panes().Own(ViewPane::TechAnalysis));
    EXPECT_EQ(view.GetPane(ViewPane::TechAnalysis), second.Panes().Own(ViewPane::TechAnalysis));
    EXPECT_EQ(view.LinkedData().DataBlock(), second.LinkedData().DataBlock());
    EXPECT_EQ(view.LinkedData().LinkedRecords(), second.LinkedData().Records());
}

TEST(KtViewOwnership, RemovingCreatedRecordsAtTheEndsRemovesNothing)
{
    Counts counts;
    CountingPane a(&counts), b(&counts), c(&counts);
    CKtView view;
    const formula::FormulaParamInfo r1 = Record(96, 0x1101, "000001"), r2 = Record(105),
                                    r3 = Record(36);
    view.LinkedData().Add(&a, r1, nullptr, nullptr);
    view.LinkedData().Add(&b, r2, nullptr, nullptr);
    view.LinkedData().Add(&c, r3, nullptr, nullptr);
    CreatedObjectArray* array = view.LinkedData().Records();
    std::unique_ptr<CreatedDrawObjInfo> out;
    EXPECT_EQ(view.LinkedData().Remove(array, &c, &out, 0), nullptr); // how 0 on the last
    EXPECT_EQ(view.LinkedData().Remove(array, &a, &out, 1), nullptr); // how 1 on the first
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(array->size(), 3u);
    CreatedDrawObjInfo* next = view.LinkedData().Remove(array, &a, &out, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->pane, &b);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->pane, &a);
    EXPECT_EQ(array->size(), 2u);
    EXPECT_EQ(view.LinkedData().Remove(array, &c, &out, 1)->pane, &b);
    const CreatedDrawObjInfo* removed = view.LinkedData().Remove(array, &b, &out, 2);
    EXPECT_EQ(removed, out.get());
    EXPECT_EQ(out->pane, &b);
    EXPECT_TRUE(array->empty());
    // Found by record byte for byte, and in the linked array.
    view.LinkedData().Add(&a, r1, nullptr, nullptr);
    EXPECT_EQ(view.LinkedData().Find(array, nullptr, &r1)->pane, &a);
    EXPECT_EQ(view.LinkedData().Find(array, nullptr, &r2), nullptr);
    CKtView linked;
    ASSERT_TRUE(linked.AttachDataBlock(&view));
    CreatedObjectArray empty;
    EXPECT_EQ(linked.LinkedData().Find(&empty, &a, nullptr)->pane, &a);
    EXPECT_EQ(linked.LinkedData().Find(nullptr, &a, nullptr), nullptr);
}

TEST(KtViewOwnership, FreeMainFigureDeletesTheOwnedCurrentPane)
{
    Counts counts;
    CKtView view;
    EXPECT_FALSE(view.FreeMainFigureInfo(0));
    CreatedDrawObjInfo* info = view.LinkedData().Add(
        nullptr, Record(96), nullptr, std::make_unique<CountingPane>(&counts));
    view.SetCurrentPane(info->pane);
    EXPECT_TRUE(view.FreeMainFigureInfo(0));
    EXPECT_EQ(counts.released, 1);
    EXPECT_EQ(counts.deleted, 1);
    EXPECT_EQ(view.GetCurrentPane(), nullptr);
    EXPECT_TRUE(view.LinkedData().Records()->empty());
}

// A record whose code is no index takes the stock record's code; an index keeps its own.
TEST(KtViewOwnership, CreatedRecordsRefreshTheirCodeUnlessAnIndex)
{
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    CreatedDrawObjInfo info;
    info.stock = &stock;
    info.record = Record(105, 0x1201, "000001");
    EXPECT_EQ(info.GetCodeRecord()->market, 0x1101);
    info.record = Record(105, 0x1100, "1A0001");
    EXPECT_EQ(info.GetCodeRecord()->market, 0x1100);
    EXPECT_EQ(std::string(info.GetCodeRecord()->code, 6), "1A0001");
}

// --- drawing objects and rectangles ---

TEST(KtViewObjects, ObjectsAreListedOnceAndRectanglesKeptPerObject)
{
    Counts counts;
    CountingPane a(&counts), b(&counts);
    CKtView view;
    view.AddDrawObject(&a);
    view.AddDrawObject(&a);
    view.AddDrawObject(nullptr);
    view.AddDrawObject(&b);
    EXPECT_EQ(view.GetDrawObjectList()->size(), 2u);
    EXPECT_EQ(view.RemoveDrawObject(&a), 1);
    EXPECT_EQ(view.RemoveDrawObject(&a), 0);
    view.RemoveAllDrawObjects();
    EXPECT_TRUE(view.GetDrawObjectList()->empty());
    EXPECT_EQ(counts.deleted, 0);

    EXPECT_FALSE(view.ObjectRects().Remove(&a)); // no map yet
    view.ObjectRects().Set(&a, plat::Rect{1, 2, 3, 4});
    view.ObjectRects().Set(&a, plat::Rect{5, 6, 7, 8});
    ASSERT_NE(view.ObjectRects().Find(&a), nullptr);
    EXPECT_EQ(*view.ObjectRects().Find(&a), (plat::Rect{5, 6, 7, 8}));
    EXPECT_FALSE(view.ObjectRects().Remove(&b));
    EXPECT_TRUE(view.ObjectRects().Remove(&a));
    EXPECT_EQ(view.ObjectRects().Find(&a), nullptr);
}

} // namespace ktviewtest_local

namespace ktviewtest_local {

TEST(KtViewCurrentStock, AnIndexIdNeedsTheStockManagerAndTheIndexRecord)
{
    instrtest::Sandbox sandbox;
    CKtView view;
    EXPECT_FALSE(view.SetCurrentStockByIndex(18));
    EXPECT_EQ(view.GetCurrentCode()->first, 0); // nothing changed without a stock manager
    ListProvider provider;
    view.SetStockManager(&provider);
    EXPECT_FALSE(view.SetCurrentStockByIndex(18)); // the table has no such index
    EXPECT_EQ(view.GetCurrentCode()->first, 18);

    LoadOneStockMarket("上海", 0x1100, "1A0001", "上证指数");
    EXPECT_TRUE(view.SetCurrentStockByIndex(18));
    EXPECT_EQ(view.GetCurrentCode()->market, 0x1100);
    EXPECT_EQ(std::string(view.GetCurrentCode()->code, 6), "1A0001");
    // A code record copied in whole, and the request list of the current instrument.
    const formula::FormulaParamInfo r = Record(96, 0x1100, "1A0001");
    view.SetCurrentCode(&r);
    std::vector<StockUserInfo*> codes;
    EXPECT_EQ(view.AddRequestCode(&codes, 0), 1);
    EXPECT_EQ(view.AddRequestCode(nullptr, 0), 0);
    // No instrument: no information request.
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<std::int16_t> lengths;
    view.BuildInfoPathRequest(nullptr, 0, 0, 105, &requests, &lengths);
    EXPECT_TRUE(requests.empty());
}

} // namespace ktviewtest_local
