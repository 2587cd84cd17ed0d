// The chart page base: data forwarding, zoom, click routing, page file, time texts, price
// precision and page timers.
#include "chart/objects/CutBase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "chart/PainterTestSupport.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/UpdateProgramThread.h"
#include "common/instruments/MarketTypes.h"
#include "formula/engine/Expression.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Archive.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace CutBaseTest_local {

using charttest::RecordingView;

class ProbeFigure : public CKtDrawObj {
public:
    ProbeFigure(const plat::Rect& rect, std::string name, std::vector<std::string>* log)
        : CKtDrawObj(rect), m_name(std::move(name)), m_log(log)
    {
    }
    void OnReceiveData(const CommEventRecord*, PaneHost*) override { m_log->push_back(m_name + ":data"); }
    void OnDataNotify(const CommEventRecord*, PaneHost*) override { m_log->push_back(m_name + ":notify"); }
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override
    {
        m_log->push_back(m_name + ":down");
        return true;
    }
    bool OnRButtonUp(std::uint32_t, int, int, PaneHost*, int) override
    {
        m_log->push_back(m_name + ":rup");
        return true;
    }
    CDrawBitBut* GetButtonBar() override { return &bar; }
    CDrawBitBut bar;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class ProbePage : public CCutBase {
public:
    ProbePage() : CCutBase(plat::Rect{0, 0, 300, 200}) {}
    ProbeFigure* Add(const plat::Rect& rect, const std::string& name)
    {
        return static_cast<ProbeFigure*>(AddOwnedFigure(std::make_unique<ProbeFigure>(rect, name, &log)));
    }
    void OnTimerFired() override { ++fired; }
    std::vector<std::string> log;
    static int fired;
};
int ProbePage::fired = 0;

class PageRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        a = page.Add({0, 0, 300, 100}, "a");
        b = page.Add({0, 0, 300, 100}, "b");
        c = page.Add({0, 100, 300, 200}, "c");
    }
    std::vector<CKtDrawObj*> Registered() { return *view.GetDrawObjectList(); }
    RecordingView view;
    ProbePage page;
    ProbeFigure* a = nullptr;
    ProbeFigure* b = nullptr;
    ProbeFigure* c = nullptr;
};

TEST(PageTracker, ASelectedPageDrawsNoHandles)
{
    QImage image(320, 220, QImage::Format_RGB32);
    image.fill(Qt::black);
    plat::Dc dc(image);
    const QImage before = image.copy();
    CCutBase page(plat::Rect{0, 0, 300, 200});
    page.AddStyle(kKtStyleSelected);
    const plat::Rect clip{0, 0, 320, 220};
    for (int state : {1, 2})
        page.DrawTracker(&dc, state, &clip);
    EXPECT_EQ(image, before);
}

TEST_F(PageRouting, DataEventsReachEveryFigureVisibleOrNotInArrayOrder)
{
    b->AddStyle(kKtStyleHidden);
    c->Show(false, nullptr, false);
    page.OnReceiveData(nullptr, &view);
    page.OnDataNotify(nullptr, &view);
    EXPECT_EQ(page.log, (std::vector<std::string>{"a:data", "b:data", "c:data", "a:notify", "b:notify", "c:notify"}));
}

TEST_F(PageRouting, ShowOnlyNullShowsEverySubObjectAgain)
{
    b->AddStyle(kKtStyleHidden);  // hidden before any zoom
    page.ShowOnlyFigure(a);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(c->IsVisible());
    page.ShowOnlyFigure(nullptr);
    for (CKtDrawObj* f : {a, b, c})
        EXPECT_TRUE(f->IsVisible());
}

TEST_F(PageRouting, ZoomLeavesTheFigureAndPageRegisteredAndZoomingAgainRestores)
{
    ASSERT_TRUE(page.AttachToView(&view, true));
    const std::vector<CKtDrawObj*> full{a, b, c, &page};
    EXPECT_EQ(Registered(), full);
    page.ToggleZoomFigure(b);
    EXPECT_EQ(Registered(), (std::vector<CKtDrawObj*>{b, &page}));
    EXPECT_TRUE(page.HasZoomedFigure());
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(c->IsVisible());
    page.ToggleZoomFigure(c);  // any figure ends the zoom
    EXPECT_FALSE(page.HasZoomedFigure());
    EXPECT_EQ(Registered(), full);
    for (CKtDrawObj* f : {a, b, c})
        EXPECT_TRUE(f->IsVisible());
    // Without a view nothing happens.
    ProbePage loose;
    ProbeFigure* f = loose.Add({0, 0, 10, 10}, "f");
    loose.ToggleZoomFigure(f);
    EXPECT_FALSE(loose.HasZoomedFigure());
}

TEST_F(PageRouting, ZoomedPageRectGoesToTheZoomedFigure)
{
    page.AttachToView(&view, true);
    const plat::Rect whole{0, 0, 300, 200};
    EXPECT_FALSE(page.SetPageRect(&whole, &view, 0));
    page.ToggleZoomFigure(c);
    EXPECT_TRUE(page.SetPageRect(&whole, &view, 0));
    plat::Rect r;
    EXPECT_EQ(*c->GetRect(&r), whole);
}

TEST_F(PageRouting, AButtonOfAVisibleFiguresBarIsTakenBeforeAnyChild)
{
    auto item = std::make_unique<ObjectBitButtom>();
    item->commandId = 20;
    item->rect = {10, 10, 26, 26};
    ObjectBitButtom* button = item.get();
    a->bar.SetExtraItem(std::move(item));
    EXPECT_TRUE(page.OnLButtonDown(0, 15, 15, &view));
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.requests[0].second, button);
    EXPECT_TRUE(page.log.empty());
    // A hidden figure's bar is not offered: the click goes to the first visible child under it.
    a->AddStyle(kKtStyleHidden);
    EXPECT_TRUE(page.OnLButtonDown(0, 15, 15, &view));
    EXPECT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(page.log, (std::vector<std::string>{"b:down"}));
    EXPECT_TRUE(page.OnLButtonDblClk(0, 150, 150, &view) == c->OnLButtonDblClk(0, 150, 150, &view));
}

TEST_F(PageRouting, RightButtonUpGoesToTheFirstVisibleChildUnderThePoint)
{
    a->AddStyle(kKtStyleHidden);
    EXPECT_TRUE(page.RouteRButtonUp(0, 50, 50));
    EXPECT_TRUE(page.RouteRButtonUp(0, 50, 150));
    EXPECT_FALSE(page.RouteRButtonUp(0, 50, 250));
    EXPECT_EQ(page.log, (std::vector<std::string>{"b:rup", "c:rup"}));
}

TEST_F(PageRouting, ReleaseTakesTheFiguresOutOfTheViewBeforeDeletingThem)
{
    page.SetWantCrossTips(true);
    page.AttachToView(&view, true);
    EXPECT_EQ(Registered().size(), 6u);  // three figures, the page, two tips
    page.Release();
    EXPECT_EQ(Registered(), (std::vector<CKtDrawObj*>{&page}));
    EXPECT_EQ(page.GetFigureCount(), 0);
    EXPECT_EQ(page.GetSubObjectCount(), 0);
    EXPECT_EQ(page.GetTimeTip(), nullptr);
}

// --- page file, time texts, precision ---

class PageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        ASSERT_TRUE(market.loaded());
    }
    paintertest::MarketScope market;
};

TEST_F(PageFile, WithoutInstrumentOneZeroByteFollowsAndReadingLeavesNone)
{
    ProbePage page;
    plat::Archive out;
    page.Serialize(out);
    ASSERT_EQ(out.data().size(), std::size_t(CKtBase::kSerializedSize + 1));
    EXPECT_EQ(out.data().back(), 0);

    ProbePage loaded;
    StockUserInfo before;
    before.key = CodeInfo(std::uint16_t(paintertest::kTestMarket), "A00001");
    loaded.SetStockInfo(&before);
    plat::Archive in(out.data());
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetStock(), nullptr);
}

TEST_F(PageFile, AnInstrumentReadsBackAsTheTablesEntry)
{
    ProbePage page;
    StockUserInfo stock;
    stock.key = CodeInfo(std::uint16_t(paintertest::kTestMarket), "A00001");
    stock.setName("别名");
    page.SetStockInfo(&stock);
    plat::Archive out;
    page.Serialize(out);
    EXPECT_EQ(out.data()[CKtBase::kSerializedSize], 1);

    ProbePage loaded;
    plat::Archive in(out.data());
    loaded.Serialize(in);
    ASSERT_NE(loaded.GetStock(), nullptr);
    EXPECT_EQ(loaded.GetStock()->GetName(), "甲");
    EXPECT_EQ(CodeInfo::GetCodeText(&loaded.GetStock()->key), "A00001");

    // A record cut short loads no instrument and leaves the page as it was.
    std::vector<std::uint8_t> cut(out.data().begin(), out.data().end() - 10);
    ProbePage partial;
    plat::Archive short_in(cut);
    partial.Serialize(short_in);
    EXPECT_EQ(partial.GetStock(), nullptr);
}

TEST_F(PageFile, FormatTimeGivesMarketTimeInEveryKindWhateverTheZone)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    ProbePage page;
    std::string text = "x";
    EXPECT_EQ(page.FormatTime(&text, 15, "", 3), "");  // no instrument
    EXPECT_EQ(text, "");
    StockUserInfo stock;
    stock.key = CodeInfo(std::uint16_t(paintertest::kTestMarket), "A00001");
    page.SetStockInfo(&stock);
    EXPECT_EQ(page.FormatTime(&text, -1, "", 1), "");
    const struct {
        int kind;
        const char* expected;
    } cases[] = {{1, "12/15-09:45"}, {3, "09:45"}, {4, "09:45"}, {2, "12150945"}};
    for (const auto& c : cases) {
        EXPECT_EQ(page.FormatTime(&text, 15, "", c.kind), c.expected) << "kind " << c.kind;
        EXPECT_EQ(text, c.expected);
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(PageFile, PricePrecisionOfSilverForexCoinsAndStocks)
{
    const std::uint16_t forex = 0x8100;
    const struct {
        std::uint16_t market;
        const char* code;
        int decimals;
    } cases[] = {{forex, "XAGUSD", 0}, {0x5100, "AG1", 0},   {0x5100, "AG15", 0},  {0x5100, "AGT+D", 0},
                 {forex, "ETHUSD", 2}, {forex, "EURUSD", 4}, {forex, "USD", 4},    {forex, "USDJPY", 3},
                 {forex, "BTCUSD", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CCutBase::GetPricePrecision(CodeInfo(c.market, c.code)), c.decimals) << c.code;
    const CodeInfo stock(std::uint16_t(paintertest::kTestMarket), "A00001");
    EXPECT_EQ(CCutBase::GetPricePrecision(stock), GetBourseDecimalsOfCode(&stock));
    EXPECT_EQ(CCutBase::GetMarketCategory(0x8123), std::int16_t(0x8000));
    EXPECT_EQ(CCutBase::GetBourseKey(0x1123), 0x1120);
}

// --- page timers ---

class PageTimers : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        plat::test::useSimulatedTimers(true);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 10, 10};
        ASSERT_TRUE(window.create(p));
        view.window = &window;
        ProbePage::fired = 0;
    }
    void TearDown() override
    {
        window.destroy();
        plat::test::useSimulatedTimers(false);
    }
    plat::Window window;
    RecordingView view;
};

TEST_F(PageTimers, AnArmedTimerFiresOnceOnThePage)
{
    ProbePage page;
    page.SetView(&view);
    ASSERT_TRUE(page.SetPageTimer(150));
    EXPECT_TRUE(plat::test::hasSimulatedTimer(window.id(), page.GetHandle()));
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(ProbePage::fired, 1);
}

TEST_F(PageTimers, AReleasedPageIsNeverCalledBackNorAnObjectInItsMemory)
{
    auto page = std::make_unique<ProbePage>();
    page->SetView(&view);
    ASSERT_TRUE(page->SetPageTimer(150));
    const std::uint32_t id = page->GetHandle();
    page->Release();
    EXPECT_FALSE(plat::test::hasSimulatedTimer(window.id(), id));
    page.reset();
    auto next = std::make_unique<ProbePage>();  // may be given the freed memory
    // A late expiry of the old id, as a queued message would bring it.
    PageTimerProc(window.id(), plat::WM_TIMER, id, 0);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(ProbePage::fired, 0);
    EXPECT_FALSE(CCutBase().SetPageTimer(10));  // no view, no timer
}

TEST(FormulaWindow, CompileDataGoesToTheOpenFormulaWindowOnly)
{
    charttest::EnsureApp();
    struct FormulaWnd : plat::Window {
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage("Compile Data")) {
                got.push_back({w, l});
                return 0;
            }
            return plat::Window::onMessage(msg, w, l);
        }
        std::vector<std::pair<plat::WParam, plat::LParam>> got;
    } formula;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 10, 10};
    ASSERT_TRUE(formula.create(p));
    ProbePage page;
    FormulaWindowHandle() = 0;
    EXPECT_FALSE(NotifyFormulaWindow(&page));
    FormulaWindowHandle() = formula.id();
    EXPECT_TRUE(NotifyFormulaWindow(&page));
    ASSERT_EQ(formula.got.size(), 1u);
    EXPECT_EQ(formula.got[0].first, 0u);
    EXPECT_EQ(formula.got[0].second, plat::LParam(reinterpret_cast<std::intptr_t>(&page)));
    FormulaWindowHandle() = 0;
    formula.destroy();
}

// --- helpers for derived pages ---

class TipKLine : public CDrawTechKLine {
public:
    explicit TipKLine(const plat::Rect& rect) : CDrawTechKLine(rect, plat::Rect{}) {}
    bool OnMouseMove(std::uint32_t, int, int, PaneHost*) override { return true; }
};

TEST(PageHelpers, IndicatorTipComesFromTheFirstMatchingFigureWithAFormula)
{
    charttest::EnsureApp();
    ProbePage page;
    page.AddOwnedFigure(std::make_unique<TipKLine>(plat::Rect{0, 0, 300, 100}));  // no formula: passed over
    auto* figure = static_cast<TipKLine*>(page.AddOwnedFigure(std::make_unique<TipKLine>(plat::Rect{0, 0, 300, 100})));
    formula::CExpression expression;
    expression.SetName("MACD");
    expression.SetNotes("金叉买入");
    figure->EnsureTechAnalysisObj()->SetExpression(&expression);
    DataTipInfo tip;
    EXPECT_FALSE(page.BuildIndicatorTip(&tip, &page, 10, 10, 0)) << "sent by the page itself";
    EXPECT_FALSE(page.BuildIndicatorTip(nullptr, nullptr, 10, 10, 0));
    EXPECT_FALSE(page.BuildIndicatorTip(&tip, nullptr, 10, 150, 0)) << "no figure there";
    ASSERT_TRUE(page.BuildIndicatorTip(&tip, nullptr, 10, 10, 0));
    EXPECT_EQ(tip.title, "MACD 智能提示");
    EXPECT_EQ(tip.text, "金叉买入");
    EXPECT_EQ(page.FindVisibleFigureAt({10, 10}), page.GetFigure(0));
    EXPECT_EQ(page.FindFigureOfObject(figure->GetTechAnalysisObj(), nullptr), figure);
    EXPECT_EQ(page.FindFigureOfObject(figure->GetTechAnalysisObj(), figure), nullptr);
}

TEST(PageHelpers, FigureMarksAreClearedAndPainterStatesSetOnEveryFigure)
{
    charttest::EnsureApp();
    RecordingView view;
    ProbePage page;
    auto* selected = static_cast<TipKLine*>(page.AddOwnedFigure(std::make_unique<TipKLine>(plat::Rect{0, 0, 300, 100})));
    auto* marked = static_cast<TipKLine*>(page.AddOwnedFigure(std::make_unique<TipKLine>(plat::Rect{0, 100, 300, 200})));
    auto* plain = static_cast<TipKLine*>(page.AddOwnedFigure(std::make_unique<TipKLine>(plat::Rect{0, 0, 10, 10})));
    page.AttachToView(&view, false);
    selected->EnsureTechAnalysisObj()->AddStyle(0x20000000);
    selected->GetLinear()->SetSelectedId(3);
    marked->AddStyle(kKtStyleFigureMark);
    page.ResetFigureMarks();
    EXPECT_EQ(selected->GetTechAnalysisObj()->TestStyle(0xE0000000), 0u);
    EXPECT_TRUE(selected->GetLinear()->IsSelectedId(-1));
    EXPECT_FALSE(marked->HasStyle(kKtStyleFigureMark));
    ASSERT_EQ(view.invalidations.size(), 2u);
    EXPECT_EQ(view.invalidations[0].object, selected);
    EXPECT_EQ(view.invalidations[1].object, nullptr) << "a marked figure repaints the whole view";
    page.SetPainterStates(0x30, 0x10);
    for (TipKLine* f : {selected, marked, plain})
        EXPECT_EQ(f->GetLinear()->TestState(0x30), 0x20u);
}

} // namespace CutBaseTest_local
