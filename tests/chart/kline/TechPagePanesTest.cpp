// The technical-analysis page's panes: drops and the sub-chart limit, moving and deleting
// figures, the maximised sub-chart, indicator sets and figure access, overlaid instruments and
// the program-trading result line.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "chart/PainterTestSupport.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/OutDrawDisp.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/TechPageTestSupport.h"
#include "chart/objects/DragObjManager.h"
#include "chart/objects/KtRequest.h"
#include "chart/painter/KtLinear.h"
#include "common/DateHelpers.h"
#include "controls/DrawBitBut.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "dialogs/TechUnionItem.h"
#include "common/TradeRecords.h"
#include "host/CommandIds.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "view/core/OwnFormulaSupport.h"

namespace techpagepanestest_local {

using namespace techpagetest;

using Formula = ownformula::OwnFormula;
using Entry = ownformula::OwnValue;

class TechPanes : public TechPageFixture {
protected:
    void SetUp() override
    {
        TechPageFixture::SetUp();
        // The table's image strip may be missing here: its box is answered.
        plat::setModalHook([](const plat::ModalRequest&) { return plat::IDOK; });
        BuildSharedObjectTable(GetPublicData(), {});
        plat::setModalHook(nullptr);
        ASSERT_NE(GetPublicData()->GetVarMap1(), nullptr);
        for (const auto& [kind, name] : std::vector<std::pair<int, std::string>>{
                 {1, "MACD"}, {1, "KDJ"}, {1, "RSI"}, {1, "CCI"}, {1, "WR"}, {1, "MIKE"}, {1, "VOL"},
                 {8, "COLORA"}, {8, "COLORB"}})
            Add(std::uint8_t(kind), name);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 10, 10};
        ASSERT_TRUE(window.create(p));
        view.window = &window;
        plat::clearModalAnswers();
    }
    void TearDown() override
    {
        ReleaseCtrl();
        plat::setModalHook(nullptr);
        plat::clearModalAnswers();
        ClearVariableMap(GetPublicData()->GetVarMap1());
        ClearVariableMap(GetGlobalVariableMap());
        ClearTradeRecordLists();
        view.window = nullptr;
        window.destroy();
        TechPageFixture::TearDown();
    }
    formula::CExpression* Add(std::uint8_t kind, const std::string& name)
    {
        formulas[name] = std::make_unique<Formula>(name, kind);
        entries[name] = std::make_unique<Entry>(formulas[name].get());
        GetPublicData()->GetVarMap1()->SetAt(FormulaTypedName(formulas[name].get()), entries[name].get());
        return formulas[name].get();
    }
    formula::CExpression* F(const std::string& name) { return formulas.at(name).get(); }
    int Drop(CCutTechAnalysis& page, int target, int kind, void* data, void* source = nullptr)
    {
        DropItem item;
        item.kind = kind;
        item.source = source ? source : static_cast<void*>(&window);
        item.data = data;
        return page.AddObject(target, reinterpret_cast<std::intptr_t>(&item));
    }
    void HoldCtrl() { plat::test::injectKey(window, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL); }
    void ReleaseCtrl() { plat::test::injectKey(window, plat::WM_KEYUP, plat::VK_CONTROL, 0); }
    static std::string SetText(CCutTechAnalysis& page)
    {
        std::string text;
        page.IndicatorSets().GetIndicatorSetText(&text);
        return text;
    }
    static std::vector<std::unique_ptr<TechUnionItem>> Set(const std::vector<TechUnionItem>& records)
    {
        std::vector<std::unique_ptr<TechUnionItem>> out;
        for (const TechUnionItem& r : records)
            out.push_back(std::make_unique<TechUnionItem>(r));
        return out;
    }
    // Panes as the layout would place them: 100 pixels each, from the top.
    static void LayOut(CCutTechAnalysis& page)
    {
        int top = 0;
        for (const auto& pane : page.GetPanes()) {
            pane->MoveTo(plat::Rect{0, top, 800, top + 100});
            top += 100;
        }
    }
    static std::int32_t IdIn(const CCutTechAnalysis& page, std::size_t pane, std::size_t index = 0)
    {
        return page.GetPanes().at(pane)->GetMemberIds().at(index);
    }
    // After the layout that follows a move the panes cover the page from top to bottom in order.
    static void ExpectTiled(const CCutTechAnalysis& page)
    {
        int top = 0;
        for (const auto& pane : page.GetPanes()) {
            plat::Rect r;
            pane->GetRect(&r);
            EXPECT_LE(std::abs(r.top - top), 1) << "pane " << r.top << "-" << r.bottom << " after " << top;
            EXPECT_GT(r.height(), 0);
            top = r.bottom;
        }
        EXPECT_EQ(top, 600);
    }
    // Every pane is a child, every child is a figure, pane or splitter the page owns.
    static void ExpectConsistent(const CCutTechAnalysis& page)
    {
        EXPECT_EQ(page.GetSubObjectCount(),
                  page.GetFigureCount() + int(page.GetPanes().size()) + page.GetSplitterCount());
        int listed = 0;
        for (const auto& pane : page.GetPanes()) {
            for (std::int32_t id : pane->GetMemberIds()) {
                EXPECT_NE(page.Lookup().FindFigureById(id), nullptr) << id;
                ++listed;
            }
            bool child = false;
            for (int i = 0; i < page.GetSubObjectCount(); ++i)
                child = child || page.GetSubObject(std::uint16_t(i)) == pane.get();
            EXPECT_TRUE(child);
        }
        EXPECT_EQ(listed, page.GetFigureCount());
        for (const auto& data : page.GetDataSets())
            if (CDrawTechKLine* figure = data->GetFigure()) {
                EXPECT_NE(page.Lookup().FindFigureById(figure->GetObjectId()), nullptr);
            }
    }
    // Weekday bars from 2023-01-02 on, close 1000 + i.
    static std::vector<WireBar> DayBars(int n, int from = 20230102)
    {
        std::vector<WireBar> bars;
        int d = from;
        for (int i = 0; i < n; ++i) {
            bars.push_back(Bar(std::uint32_t(d), 1000 + i));
            d = plat::addDays(d, plat::dayOfWeekPacked(d) == 5 ? 3 : 1);
        }
        return bars;
    }
    std::unique_ptr<CCutTechAnalysis> PageWithBars(StockUserInfo* stock, int figures = 3)
    {
        auto page = MakePage(stock, figures, 6);
        Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, DayBars(20)), &view);
        return page;
    }
    // The boxes shown, answered with the given button.
    void AnswerBoxes(int answer)
    {
        plat::setModalHook([this, answer](const plat::ModalRequest& r) {
            boxes.push_back({r.text, r.caption});
            boxTypes.push_back(r.type);
            return answer;
        });
    }

    plat::Window window;
    std::map<std::string, std::unique_ptr<Formula>> formulas;
    std::map<std::string, std::unique_ptr<Entry>> entries;
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::uint32_t> boxTypes;
};

// ---- sub-charts and drops ----

TEST_F(TechPanes, FiveSubChartFiguresInAnyArrangementBlockASixth)
{
    for (const bool stacked : {false, true}) {
        SCOPED_TRACE(stacked ? "stacked" : "one per pane");
        boxes.clear();
        auto page = MakePage(Stock(0x1101, "600000"));
        AnswerBoxes(plat::IDOK);
        ASSERT_EQ(page->GetPanes().size(), 3u);  // K-line with MA and the net value, VOL, MACD
        if (stacked)
            Drop(*page, IdIn(*page, 1), kDropAddFormula, F("KDJ"));
        else
            Drop(*page, 0x1002, kDropNewSubChart, F("KDJ"));
        Drop(*page, 0x1002, kDropNewSubChart, F("RSI"));
        Drop(*page, 0x1002, kDropNewSubChart, F("CCI"));
        const std::size_t panes = page->GetPanes().size();
        EXPECT_EQ(panes, stacked ? 5u : 6u);
        EXPECT_TRUE(boxes.empty()) << "the figures stacked on the K-line do not count";
        const int figures = page->GetFigureCount();
        EXPECT_EQ(Drop(*page, 0x1002, kDropNewSubChart, F("WR")), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "最多可添加5个副图!");
        EXPECT_EQ(boxes[0].second, "提示");
        EXPECT_EQ(boxTypes[0] & plat::MB_ICONERROR, plat::MB_ICONERROR);
        EXPECT_EQ(page->GetPanes().size(), panes);
        EXPECT_EQ(page->GetFigureCount(), figures);
        ExpectConsistent(*page);
        plat::setModalHook(nullptr);
    }
}

TEST_F(TechPanes, ANewSubChartGivesEveryFigureTheFirstFiguresLineSwitchesRefreshingAfterEach)
{
    struct Case {
        std::uint8_t grid;
        std::int32_t interval;
    };
    for (const Case c : {Case{1, 0}, Case{0, 7}}) {
        SCOPED_TRACE(int(c.grid));
        auto page = MakePage(Stock(0x1101, "600000"));
        for (CDrawTechKLine* figure : page->Figures()) {
            figure->gridLines = std::uint8_t(1 - c.grid);
            figure->intervalLines = c.interval ? 0 : 3;
        }
        CDrawTechKLine* lead = page->Lookup().FindFigureById(IdIn(*page, 0));
        lead->gridLines = c.grid;
        lead->intervalLines = c.interval;
        view.requests.clear();
        Drop(*page, 0x1002, kDropNewSubChart, F("RSI"));
        const std::vector<CDrawTechKLine*> figures = page->Figures();
        ASSERT_EQ(page->GetPanes().size(), 4u);
        for (CDrawTechKLine* figure : figures) {
            EXPECT_EQ(figure->gridLines, c.grid) << figure->GetTechName();
            EXPECT_EQ(figure->intervalLines, c.interval ? 1 : 0) << figure->GetTechName() << ": as 0 or 1";
        }
        const auto refreshes = std::count_if(view.requests.begin(), view.requests.end(),
                                             [](const auto& r) { return r.first == 20; });
        EXPECT_GE(refreshes, std::ptrdiff_t(figures.size())) << "one refresh after each figure";
    }
}

TEST_F(TechPanes, TheViewsOptionWordReachesTheIndicatorOfEveryFigure)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    std::vector<COutDrawDisp*> sinks;
    for (CDrawTechKLine* figure : page->Figures())
        if (CTechAnalysisObj* object = figure->GetTechAnalysisObj())
            sinks.push_back(object->EnsureOutSink());
    ASSERT_GE(sinks.size(), 4u);
    CKtDrawObj* asObject = page.get();
    asObject->ForwardOption(1);
    for (COutDrawDisp* sink : sinks)
        EXPECT_FALSE(sink->IsShown());
    page->SetFiguresState(0);
    for (COutDrawDisp* sink : sinks)
        EXPECT_TRUE(sink->IsShown());
}

TEST_F(TechPanes, AColourFormulaReplacesTheOtherOneAddsBesideItWithCtrlAndIsNotAddedTwice)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    Drop(*page, 0x1002, kDropFormula, F("COLORA"));
    EXPECT_EQ(page->GetPanes()[0]->GetObjCount(), 4) << "a main-chart formula goes into the main pane";
    EXPECT_EQ(page->GetPanes().size(), 3u);
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值,COLORA;VOL;MACD;");

    Drop(*page, 0x1002, kDropFormula, F("COLORB"));
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值,COLORB;VOL;MACD;") << "the colour K-line shown is replaced";

    Drop(*page, 0x1002, kDropFormula, F("COLORB"));
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值,COLORB;VOL;MACD;") << "the same one again changes nothing";

    HoldCtrl();
    ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
    Drop(*page, 0x1002, kDropFormula, F("COLORA"));
    ReleaseCtrl();
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值,COLORB,COLORA;VOL;MACD;") << "with Ctrl it goes beside";
    ExpectConsistent(*page);
}

TEST_F(TechPanes, AnOrdinaryIndicatorReplacesTheSelectedSubChartAndOpensANewOneWithCtrlOrAsKind20)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    page->SelectFigure(page->Lookup().FindFigureById(IdIn(*page, 2)));
    Drop(*page, 0x1002, kDropFormula, F("KDJ"));
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;VOL;KDJ;");
    EXPECT_EQ(page->GetPanes().size(), 3u);

    Drop(*page, 0x1002, kDropNewSubChart, F("RSI"));
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;VOL;KDJ;RSI;");
    EXPECT_EQ(page->Lookup().GetSelectedFigure()->GetTechName(), "RSI") << "the new sub-chart is selected";

    HoldCtrl();
    Drop(*page, 0x1002, kDropFormula, F("CCI"));
    ReleaseCtrl();
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;VOL;KDJ;RSI;CCI;");
    EXPECT_GE(page->IndicatorSets().GetIndicatorSetSaves(), 3);
    const CDrawTechKLine* cci = page->Lookup().FindFigureById(IdIn(*page, 4));
    EXPECT_EQ(cci->GetValueUnit(), page->Period().priceUnit);
    Drop(*page, 0x1002, kDropNewSubChart, F("VOL"));
    const CDrawTechKLine* volume = page->Lookup().FindFigureById(IdIn(*page, 5));
    EXPECT_EQ(volume->GetDecimals(), 0) << "a volume figure counts in volume units";
    ExpectConsistent(*page);
}

TEST_F(TechPanes, ForeignDropsAReplaceOnAKeptFigureAndAnAddToMikeChangeNothing)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    Drop(*page, 0x1002, kDropNewSubChart, F("MIKE"));
    const std::string before = SetText(*page);
    ASSERT_EQ(before, "KLINE,MA,净值;VOL;MACD;MIKE;");
    plat::Window other;
    StockUserInfo* overlay = Stock(0x1101, "600004");
    for (const int kind : {kDropAddFormula, kDropReplaceFormula, kDropOverlay}) {
        void* data = kind == kDropOverlay ? static_cast<void*>(overlay) : static_cast<void*>(F("KDJ"));
        EXPECT_EQ(Drop(*page, IdIn(*page, 1), kind, data, &other), 0) << kind;
        EXPECT_EQ(SetText(*page), before) << kind;
    }
    CDrawTechKLine* vol = page->Lookup().FindFigureById(IdIn(*page, 1));
    vol->AddAttr(1);
    Drop(*page, vol->GetObjectId(), kDropReplaceFormula, F("KDJ"));
    EXPECT_EQ(SetText(*page), before);
    Drop(*page, IdIn(*page, 3), kDropAddFormula, F("KDJ"));
    EXPECT_EQ(SetText(*page), before) << "nothing is added over MIKE";
    Drop(*page, IdIn(*page, 2), kDropReplaceFormula, F("KDJ"));
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;VOL;KDJ;MIKE;") << "from the own view it is taken";
}

TEST_F(TechPanes, ASubChartKeepsItsDrawingsThroughEveryAddObjectRoad)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    CDrawTechKLine* macd = page->Lookup().FindFigureById(IdIn(*page, 2));
    std::unique_ptr<CDrawLine> line = macd->CreateDrawObj(30132, plat::Rect{10, 10, 50, 50});
    ASSERT_NE(line, nullptr);
    macd->DrawObjects().push_back(std::move(line));
    ASSERT_TRUE(macd->SerializeDrawLines(stock, true));
    std::string text;
    page->AddObject(0x1016, reinterpret_cast<std::intptr_t>(&text));
    EXPECT_EQ(macd->DrawObjects().size(), 1u) << "asked for the set text";
    page->AddObject(0x4000000, 7);
    EXPECT_EQ(macd->DrawObjects().size(), 1u) << "a key value the page does not take";
    Drop(*page, 0x1002, kDropNewSubChart, F("KDJ"));
    EXPECT_EQ(macd->DrawObjects().size(), 1u) << "read once, not twice";
}

// The next start builds the page from the stored indicator set, its sub-charts with object ids
// from the counter: the drawings on them come back all the same, and the main chart is the
// "KLINE0" figure that the alert line and the code-only drawings file are for, the volume chart
// the one 坐标翻转 knows.
TEST_F(TechPanes, ASubChartsDrawingsComeBackOnThePageOfTheNextStart)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    const std::vector<TechUnionItem> stored = {{"KLINE", {"MA"}}, {"KDJ", {}}, {"MACD", {}}};
    auto FigureOf = [](CCutTechAnalysis& page, const char* name) -> CDrawTechKLine* {
        for (CDrawTechKLine* figure : page.Figures())
            if (figure->GetTechName() == name)
                return figure;
        return nullptr;
    };
    auto first = MakePage(stock);
    // The default page's volume chart is one that 坐标翻转 leaves upright.
    CDrawTechKLine* volume = FigureOf(*first, "VOL");
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(CDragObjManager::IsVolumeFigureName(volume->GetFigureName())) << volume->GetFigureName();
    auto set = Set(stored);
    ASSERT_EQ(first->IndicatorSets().ApplyIndicatorSet(0, &set), 1);
    EXPECT_EQ(first->GetMainFigure()->GetFigureName(), "KLINE0");
    CDrawTechKLine* kdj = FigureOf(*first, "KDJ");
    ASSERT_NE(kdj, nullptr);
    EXPECT_EQ(kdj->GetFigureName(), "KDJ0");
    kdj->DrawObjects().push_back(kdj->CreateDrawObj(30134, plat::Rect{10, 10, 50, 50}));
    ASSERT_TRUE(kdj->SerializeDrawLines(stock, true));
    first.reset();

    auto next = MakePage(stock);
    auto again = Set(stored);
    ASSERT_EQ(next->IndicatorSets().ApplyIndicatorSet(0, &again), 1);
    Deliver(*next, KLineReply(next->GetHandle(), stock->key, 6, DayBars(20)), &view);
    CDrawTechKLine* shown = FigureOf(*next, "KDJ");
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->DrawObjects().size(), 1u) << shown->GetFigureName();
    EXPECT_EQ(shown->DrawObjects()[0]->m_nToolId, 30134);
}

// ---- moving and deleting ----

TEST_F(TechPanes, MovingAboveTheFirstPaneExchangesASingleFigurePaneAndSplitsAStackedOne)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    LayOut(*page);
    const std::int32_t macd = IdIn(*page, 2);
    EXPECT_EQ(page->PaneEdits().MoveFigure(macd, kDropAboveFirstPane, false), 1);
    EXPECT_EQ(SetText(*page), "MACD;VOL;KLINE,MA,净值;") << "the two panes changed places";
    ExpectTiled(*page);
    ExpectConsistent(*page);

    auto stacked = MakePage(Stock(0x1101, "600000"));
    Drop(*stacked, IdIn(*stacked, 2), kDropAddFormula, F("KDJ"));
    ASSERT_EQ(SetText(*stacked), "KLINE,MA,净值;VOL;MACD,KDJ;");
    LayOut(*stacked);
    const std::int32_t added = IdIn(*stacked, 2, 1);
    EXPECT_EQ(stacked->PaneEdits().MoveFigure(added, kDropAboveFirstPane, false), 1);
    ASSERT_EQ(stacked->GetPanes().size(), 4u);
    EXPECT_EQ(IdIn(*stacked, 0), added);
    ExpectTiled(*stacked);
    EXPECT_FALSE(stacked->Lookup().FindFigureById(added)->IsOverlaid());
    ExpectConsistent(*stacked);
    EXPECT_EQ(stacked->PaneEdits().MoveFigure(added, added, false), 0);
    EXPECT_EQ(stacked->PaneEdits().MoveFigure(-1, added, false), 0);
}

TEST_F(TechPanes, TheMainFigureNeedsItsFlagAndADeclinedQuestionKeepsEverything)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    const std::string before = SetText(*page);
    EXPECT_EQ(page->PaneEdits().DeleteFigure(kMainKLineObjectId, 0), 0);
    EXPECT_EQ(page->PaneEdits().DeleteFigure(-1, 0), 0);
    EXPECT_EQ(page->PaneEdits().DeleteFigure(-2, 0), 0) << "no figure has a selected line";
    AnswerBoxes(plat::IDNO);
    EXPECT_EQ(page->PaneEdits().DeleteFigure(IdIn(*page, 2), 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>{"您真的确定删除？", "提示："}));
    EXPECT_EQ(boxTypes[0], plat::MB_YESNO | plat::MB_ICONQUESTION);
    EXPECT_EQ(SetText(*page), before);

    const int splitters = page->GetSplitterCount();
    AnswerBoxes(plat::IDYES);
    EXPECT_EQ(page->PaneEdits().DeleteFigure(IdIn(*page, 2), 1), 2);
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;VOL;");
    EXPECT_EQ(page->GetSplitterCount(), splitters - 1) << "one splitter goes with each figure";
    ExpectConsistent(*page);
    CDrawTechKLine* main = page->GetMainFigure();
    EXPECT_EQ(page->PaneEdits().DeleteFigure(kMainKLineObjectId, 2), 2);
    EXPECT_EQ(page->Lookup().FindFigureById(kMainKLineObjectId), nullptr);
    // The layout after it makes the first pane's figure the main one.
    EXPECT_NE(page->GetMainFigure(), main);
    EXPECT_EQ(page->GetMainFigure(), dynamic_cast<CDrawTechKLine*>(page->GetPanes().front()->GetFirst()));
    ExpectConsistent(*page);
}

TEST_F(TechPanes, DeletingTheLastOverlayGivesTheMainPaneNormalCoordinatesAndSubChartsKeepOverlays)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    ASSERT_GT(page->GetBarCount(), 0);
    CKtLinear* main = page->GetMainFigure()->GetLinear();
    ASSERT_TRUE(main->TestState(0x2000000));
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    EXPECT_FALSE(main->TestState(0x2000000)) << "overlays show in percentage coordinates";
    ASSERT_EQ(page->GetDataSets().size(), 2u);
    const std::int32_t overlay = page->GetDataSets()[1]->GetFigure()->GetObjectId();
    EXPECT_TRUE(page->GetPanes()[0]->Contains(overlay));

    const int figures = page->GetFigureCount();
    EXPECT_EQ(page->PaneEdits().DeleteSubCharts(0, 0), 2);
    EXPECT_EQ(SetText(*page), "KLINE,KLINE;") << "the main K-line and the overlay stay";
    EXPECT_EQ(page->GetFigureCount(), figures - 4);
    EXPECT_EQ(page->GetSplitterCount(), page->GetFigureCount());
    ExpectConsistent(*page);

    EXPECT_EQ(page->PaneEdits().DeleteFigure(overlay, 0), 2);
    EXPECT_EQ(page->GetDataSets().size(), 1u);
    EXPECT_TRUE(main->TestState(0x2000000));
    EXPECT_EQ(page->PaneEdits().DeleteSubCharts(-1, 0), 0);
    ExpectConsistent(*page);
}

// ---- sets and access ----

TEST_F(TechPanes, IndicatorSetsAndTheirText)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    struct Case {
        std::vector<TechUnionItem> set;
        const char* text;
    };
    const Case cases[] = {
        {{{"KLINE", {"MA"}}, {"VOL", {}}, {"MACD", {}}}, "KLINE,MA;VOL;MACD;"},
        {{{"KLINE", {}}}, "KLINE;"},
        {{{"MACD", {}}}, "KLINE,MA;MACD;"},
        {{{"KLINE", {"MA", "KLINE"}}, {"VOL", {"KLINE"}}}, "KLINE,MA;VOL;"},
        {{{"KLINE", {"MA"}}, {"MACD:1", {"KDJ"}}}, "KLINE,MA;MACD,KDJ;"},
    };
    for (const Case& c : cases) {
        auto set = Set(c.set);
        EXPECT_EQ(page->IndicatorSets().ApplyIndicatorSet(0, &set), 1);
        EXPECT_EQ(SetText(*page), c.text);
        EXPECT_EQ(page->GetMainFigure()->GetObjectId(), kMainKLineObjectId) << c.text;
        ExpectConsistent(*page);
    }
    EXPECT_EQ(page->IndicatorSets().ApplyIndicatorSet(0, static_cast<std::vector<std::unique_ptr<TechUnionItem>>*>(nullptr)), 0);
    auto net = Set({{"KLINE", {"MA", "净值"}}});
    page->IndicatorSets().ApplyIndicatorSet(0, &net);
    ASSERT_NE(page->Lookup().FindFigure(kTechFigureNetValue), nullptr);
    EXPECT_FALSE(page->Lookup().FindFigure(kTechFigureNetValue)->IsVisible()) << "not a fund";
    EXPECT_EQ(page->Lookup().FindFigure(-1), page->GetMainFigure());
    std::string text = "x";
    EXPECT_EQ(page->AddObject(0x1016, reinterpret_cast<std::intptr_t>(&text)), 1);
    EXPECT_EQ(text, "xKLINE,MA,净值;");

    auto bare = Set({{"KLINE", {}}, {"VOL", {}}});
    page->IndicatorSets().ApplyIndicatorSet(0, &bare);
    const int splitters = page->GetSplitterCount();
    page->IndicatorSets().ShowIndicatorsInMainPane({"MA", "", "VOL"});
    EXPECT_EQ(SetText(*page), "KLINE,MA;VOL;") << "the selected figure's indicator is not doubled";
    EXPECT_EQ(page->GetSplitterCount(), splitters) << "the main pane's figures bring no splitter";
    page->IndicatorSets().ShowIndicatorsInMainPane({"KDJ"});
    EXPECT_EQ(SetText(*page), "KLINE,MA;VOL;") << "only while the main pane holds one figure";
    ExpectConsistent(*page);
}

TEST_F(TechPanes, TheSubChartCountNeedsAsManyFormulasAndTheZoomStepsAndRounding)
{
    auto page = MakePage(Stock(0x1101, "600000"), 2);
    ASSERT_EQ(page->GetPanes().size(), 2u);
    Entry a(F("KDJ")), b(F("RSI"));
    StoreVariable(GetGlobalVariableMap(), "1KDJ", &a);
    StoreVariable(GetGlobalVariableMap(), "1RSI", &b);
    const std::string before = SetText(*page);
    EXPECT_EQ(page->IndicatorSets().SetSubChartCount(3), 0);
    EXPECT_EQ(SetText(*page), before);
    EXPECT_EQ(page->IndicatorSets().SetSubChartCount(2), 1) << "unchanged";
    EXPECT_EQ(page->IndicatorSets().SetSubChartCount(1), 0) << "only fewer";
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;");
    EXPECT_EQ(page->IndicatorSets().SetSubChartCount(2), 1);
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;KDJ;") << "the first formula of the list for the new pane";

    EXPECT_EQ(page->Zoom().GetZoomStepCount(), 24);
    EXPECT_EQ(TechZoomStepCount(true), 17);
    const std::pair<double, double> rounding[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}, {0, 0}, {0.5, 1}};
    for (const auto& [x, want] : rounding)
        EXPECT_EQ(RoundHalfAway(x), want) << x;
    EXPECT_EQ(RoundHalfAwayF(-1.5f), -2.0f);
    ClearVariableMap(GetGlobalVariableMap());
}

// ---- maximising ----

TEST_F(TechPanes, ADoubleClickMaximisesASubChartAndASecondOneRestoresThePanesWithTheirRatios)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    page->PaneRatios().SetPaneRatio(0, 0.6f);
    page->PaneRatios().SetPaneRatio(1, 0.15f);
    page->PaneRatios().SetPaneRatio(2, 0.25f);
    EXPECT_EQ(page->PaneEdits().ToggleMaximizePane(page->GetMainFigure()), 0) << "not on the K-line";
    EXPECT_EQ(page->PaneEdits().ToggleMaximizePane(page->Lookup().FindFigureById(IdIn(*page, 2))), 1);
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;MACD;");
    EXPECT_TRUE(page->IsPaneMaximised());
    ASSERT_EQ(page->GetSavedPanes().size(), 3u);
    EXPECT_EQ(page->PaneRatios().GetSavedRatios()[0], 0.6f);
    EXPECT_EQ(page->PaneRatios().GetSavedRatios()[1], 0.15f);
    ExpectConsistent(*page);

    EXPECT_EQ(page->PaneEdits().ToggleMaximizePane(page->Lookup().FindFigureById(IdIn(*page, 1))), 1);
    EXPECT_EQ(SetText(*page), "KLINE,MA,净值;VOL;MACD;");
    EXPECT_FALSE(page->IsPaneMaximised());
    EXPECT_TRUE(page->GetSavedPanes().empty());
    EXPECT_EQ(page->PaneRatios().GetRatioMode(), 3);
    EXPECT_EQ(page->PaneRatios().GetPaneRatios()[0], 0.6f);
    EXPECT_EQ(page->PaneRatios().GetPaneRatios()[2], 0.25f);
    ExpectConsistent(*page);

    auto two = MakePage(Stock(0x1101, "600000"), 2);
    EXPECT_EQ(two->PaneEdits().ToggleMaximizePane(two->Lookup().FindFigureById(IdIn(*two, 1))), 0) << "two panes are left alone";
}

TEST_F(TechPanes, TheSecondPanesButtonsFollowTheMaximisedState)
{
    EnsureButtonPictures();
    auto page = MakePage(Stock(0x1101, "600000"));
    page->PaneEdits().ToggleMaximizePane(page->Lookup().FindFigureById(IdIn(*page, 2)));
    CDrawTechKLine* second = page->Lookup().FindFigureById(IdIn(*page, 1));
    CDrawBitBut* bar = second->GetButtonBarCreate();
    ObjectBitButtom* maximise = bar->AddLabelButton("放大.bmp,0,13,,,x");
    ObjectBitButtom* add = bar->AddLabelButton("放大.bmp,0,11,,,y");
    ASSERT_TRUE(maximise && add);
    page->UpdatePaneButtons();
    EXPECT_EQ(add->flags & 0x20000, 0x20000u);
    EXPECT_EQ(page->Lookup().FindFigureOfButton(maximise), second);
    page->PaneEdits().ToggleMaximizePane(second);
    second = page->Lookup().FindFigureById(IdIn(*page, 1));
    bar = second->GetButtonBarCreate();
    add = bar->AddLabelButton("放大.bmp,0,11,,,y");
    add->flags |= 0x20000;
    page->UpdatePaneButtons();
    EXPECT_EQ(add->flags & 0x20000, 0u);
}

// ---- overlays ----

TEST_F(TechPanes, ThreeOverlaysFitAPendingOneTakesAPlaceAndTheSameInstrumentTwiceIsRefusedSilently)
{
    CKtControlApp* control = &app;
    control->SetMainWnd(&window);
    AnswerBoxes(plat::IDOK);
    StockUserInfo* main = Stock(0x1101, "600000");
    auto page = PageWithBars(main);
    const std::vector<StockUserInfo*> others = {Stock(0x1101, "600004"), Stock(0x1100, "1A0001"),
                                                Stock(0x2101, "00005"), Stock(0x4100, "IF00")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page->Overlays().AddOverlay(others[std::size_t(i)], kMainKLineObjectId, "KLINE", 0, nullptr), 0) << i;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(page->Overlays().AddOverlay(others[3], kMainKLineObjectId, "KLINE", 0, nullptr), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>{"超出最大叠加支数，不能再叠加！", "叠加提示"}));
    EXPECT_EQ(boxTypes[0] & plat::MB_ICONEXCLAMATION, plat::MB_ICONEXCLAMATION);
    boxes.clear();
    EXPECT_EQ(page->Overlays().AddOverlay(main, kMainKLineObjectId, "KLINE", 0, nullptr), -1);
    EXPECT_EQ(page->Overlays().AddOverlay(others[1], kMainKLineObjectId, "KLINE", 0, nullptr), -1);
    EXPECT_EQ(page->Overlays().AddOverlay(others[1], kMainKLineObjectId, "", 0, nullptr), -1);
    EXPECT_TRUE(boxes.empty()) << "a doubled instrument is refused without a box";
    ExpectConsistent(*page);

    auto pending = PageWithBars(main);
    pending->Overlays().SetPendingOverlay(others[3]);
    EXPECT_EQ(pending->Overlays().AddOverlay(others[0], kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    EXPECT_EQ(pending->Overlays().AddOverlay(others[1], kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    EXPECT_EQ(pending->Overlays().AddOverlay(others[2], kMainKLineObjectId, "KLINE", 0, nullptr), -1);
    EXPECT_EQ(pending->Overlays().AddOverlay(others[3], kMainKLineObjectId, "KLINE", 0, nullptr), 0) << "the pending one fits";
    EXPECT_EQ(pending->GetDataSets().size(), 4u);
    control->SetMainWnd(nullptr);
}

TEST_F(TechPanes, TheFreedOverlayNumberIsTakenAgainWithItsColour)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1100, "1A0001"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    EXPECT_EQ(page->GetDataSets()[1]->GetSetNumber(), 1);
    EXPECT_EQ(page->GetDataSets()[2]->GetSetNumber(), 2);
    page->PaneEdits().DeleteFigure(page->GetDataSets()[1]->GetFigure()->GetObjectId(), 0);
    EXPECT_FALSE(page->Overlays().IsOverlayNumberUsed(1));
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x2101, "00005"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    const AnalisysObjData* added = page->GetDataSets().back().get();
    EXPECT_EQ(added->GetSetNumber(), 1);
    CDrawTechKLine* figure = added->GetFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetTechAnalysisObj()->GetRiseColorEntry(), GetPublicData()->GetIndicatorLineColor(1));
    EXPECT_TRUE(figure->HasStyle(0x40000));
    EXPECT_EQ(page->Overlays().FindDataSetByCode(&Stock(0x2101, "00005")->key), added);
    EXPECT_EQ(page->Overlays().FindDataSetByCode(nullptr), nullptr);
}

TEST_F(TechPanes, AnOverlaysRequestAsksItsBarsFromTheStart)
{
    struct Case {
        int wanted, offset, sentWanted;
    };
    for (const Case c : {Case{10, 5, 80}, Case{40, 10, 50}}) {
        auto page = PageWithBars(Stock(0x1101, "600000"));
        Round();
        page->Period().record.barsWanted = std::uint16_t(c.wanted);
        page->Period().record.startOffset = c.offset;
        const std::uint8_t serial = NextRequestSerial(0);
        ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
        // The serial other views wait on stays: their pending replies are still current.
        EXPECT_EQ(NextRequestSerial(0), serial);
        const std::vector<std::uint8_t> part = KLinePart(Round());
        ASSERT_EQ(part.size(), 44u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(part.data() + 10), 6), "600004");
        EXPECT_EQ(charttest::U16At(part, 28), c.sentWanted) << c.wanted;
        EXPECT_EQ(charttest::U32At(part, 24), 0u);
        EXPECT_EQ(page->GetDataSets()[1]->IsRequested(), 1);
    }
}

TEST_F(TechPanes, TheFirstOverlaySwitchesTheMainChartToCandlesEvenWithCtrlHeldAndAUserRangeRefuses)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    page->RunMainChartCommand(kFormClose, &view, false);
    ASSERT_EQ(CTechAnalysisObj::SharedStyleCommand(), kFormClose);
    const std::string before = SetText(*page);
    HoldCtrl();
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    ReleaseCtrl();
    EXPECT_EQ(CTechAnalysisObj::SharedStyleCommand(), kCmdKLine);
    EXPECT_EQ(page->GetPanes().size(), 3u) << "no sub-chart came of the Ctrl key";

    AnswerBoxes(plat::IDOK);
    page->GetMainFigure()->SetUserMax(formula::DoubleValue(1200.0));
    EXPECT_EQ(page->Overlays().AddOverlay(Stock(0x1100, "1A0001"), kMainKLineObjectId, "KLINE", 0, nullptr), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>{"Y轴缩放状态下不能进行叠加!", "提示: "}));
    EXPECT_EQ(page->GetDataSets().size(), 2u);
}

// The overlay's reply holds more history than the main instrument and lacks one of its dates.
TEST_F(TechPanes, AnOverlaysBarsStandOnTheMainDatesAndItsPricesScaleFromTheirOwnBase)
{
    StockUserInfo* main = Stock(0x1101, "600000");
    StockUserInfo* other = Stock(0x1101, "600004");
    auto page = PageWithBars(main);
    page->GetPanes()[0]->MoveTo(plat::Rect{0, 0, 800, 300});
    const std::vector<WireBar> mainBars = DayBars(20);
    ASSERT_EQ(page->Overlays().AddOverlay(other, kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    // Ten weekdays more at the front, a tenth of the main prices, the main's seventh date left out.
    std::vector<WireBar> otherBars;
    for (const WireBar& b : DayBars(30, 20221219))
        if (b.date != mainBars[7].date)
            otherBars.push_back(Bar(b.date, 100 + std::int32_t(otherBars.size())));
    Deliver(*page, KLineReply(page->GetHandle(), other->key, 6, otherBars), &view);
    const AnalisysObjData* data = page->GetDataSets().at(1).get();
    ASSERT_EQ(data->GetCount(), 20);

    struct Case {
        int bar;
        std::uint32_t date;
        std::int32_t close;
    };
    for (const Case c : {Case{0, mainBars[0].date, 110}, Case{6, mainBars[6].date, 116},
                         Case{7, kFillerBarDate, 0}, Case{8, mainBars[8].date, 117},
                         Case{19, mainBars[19].date, 128}}) {
        EXPECT_EQ(data->GetBar(c.bar)->date, c.date) << c.bar;
        EXPECT_EQ(data->GetBar(c.bar)->close, c.close) << c.bar;
    }

    CDrawTechKLine* mainFigure = page->GetMainFigure();
    CDrawTechKLine* overlay = data->GetFigure();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(mainFigure->GetLinear()->TestState(0x2000000));
    page->ResetZoomRatio();
    QImage image = paintertest::BlackImage(800, 300);
    plat::Dc dc(image);
    mainFigure->Draw(&dc, nullptr);
    overlay->Draw(&dc, nullptr);
    ASSERT_EQ(overlay->GetStartIndex(), mainFigure->GetStartIndex());
    // Each series spans the pane from its own first open: both start at one height, and every
    // bar of either lies inside its figure's range.
    const int first = mainFigure->GetStartIndex();
    EXPECT_EQ(overlay->ValueToY(data->GetBar(first)->open),
              mainFigure->ValueToY(page->GetMainData()->GetBar(first)->open));
    for (const CDrawTechKLine* figure : {mainFigure, overlay}) {
        const AnalisysObjData* bars = figure == overlay ? data : page->GetMainData();
        for (int i = first; i < bars->GetCount(); ++i) {
            const StockDay& bar = *bars->GetBar(i);
            if (bar.date == kFillerBarDate)
                continue;
            // Copied out: the packed record's double may stand off its alignment.
            const double low = figure->GetMinValue().value, high = figure->GetMaxValue().value;
            EXPECT_LE(low, bar.low) << i;
            EXPECT_GE(high, bar.high) << i;
        }
    }
    // The main pane's value scale reads in per cent of the main instrument's first open.
    std::vector<std::string> left;
    for (const auto& label : mainFigure->GetLinear()->GetAxisLabels())
        if (label.side == 0)
            left.push_back(label.text);
    ASSERT_FALSE(left.empty());
    for (const std::string& text : left)
        EXPECT_EQ(text.back(), '%') << text;
    // The highest overlay bar stands higher than the main one's: 28 of 110 against 19 of 1000.
    EXPECT_LT(overlay->ValueToY(data->GetBar(19)->close),
              mainFigure->ValueToY(page->GetMainData()->GetBar(19)->close));

    // The main instrument's newer bars: the overlay follows onto its dates, past its own end in fillers.
    Deliver(*page, KLineReply(page->GetHandle(), main->key, 6, DayBars(25)), &view);
    ASSERT_EQ(page->GetMainData()->GetCount(), 25);
    ASSERT_EQ(data->GetCount(), 25);
    EXPECT_EQ(data->GetBar(8)->close, 117);
    EXPECT_EQ(data->GetBar(19)->close, 128);
    EXPECT_EQ(data->GetBar(20)->date, kFillerBarDate);
}

TEST_F(TechPanes, AnInstrumentSwitchedToLeavesTheOverlaysAndComesBackAsOneOnTheNextSwitch)
{
    StockUserInfo* first = Stock(0x1101, "600000");
    StockUserInfo* second = Stock(0x1101, "600004");
    auto page = PageWithBars(first);
    ASSERT_EQ(page->Overlays().AddOverlay(second, kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    page->OpenStock(second);
    ASSERT_NE(page->Overlays().GetPendingOverlay(), nullptr);
    EXPECT_EQ(page->Overlays().GetPendingOverlay()->key, second->key);
    EXPECT_EQ(page->GetDataSets().size(), 1u);
    Deliver(*page, KLineReply(page->GetHandle(), second->key, 6, DayBars(20)), &view);
    page->OpenStock(first);
    EXPECT_EQ(page->Overlays().GetPendingOverlay(), nullptr);
    ASSERT_EQ(page->GetDataSets().size(), 2u);
    EXPECT_EQ(page->GetDataSets()[1]->GetCode(), second->key);
    EXPECT_EQ(page->GetMainData()->GetCode(), first->key);
    ExpectConsistent(*page);
}

// ---- the trade result line ----

TEST_F(TechPanes, ACursorBarWithATradeRecordShowsItsResultInRedAndTheNextBarErasesIt)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    const std::vector<WireBar> bars = DayBars(5);
    TradeRecord trade;
    trade.date = std::int32_t(bars[2].date);
    trade.kind = 1.0f;
    trade.profit = 250.5f;
    trade.fees = 5.0f;
    trade.funds = 10000.0f;
    trade.lots = 2.0f;
    SetTradeRecordList(stock->key, 0x10, 1, 0x10000, 32, {trade});
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, bars), &view);
    ASSERT_EQ(page->GetMainData()->GetCount(), 5);
    ASSERT_NE(page->GetMainData()->GetBar(2)->flags & 0x4000, 0);
    page->GetPanes()[0]->MoveTo(plat::Rect{0, 0, 600, 300});
    const plat::Rect area = page->GetMainFigure()->GetLinear()->GetDrawRect();
    ASSERT_FALSE(area.isEmpty());

    QImage image = paintertest::BlackImage(700, 400);
    plat::Dc dc(image);
    page->Cross().SetCrossBarIndex(2);
    page->DrawTradeResult(&dc);
    const plat::Rect shown = page->GetTradeResultRect();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.left, area.left);
    EXPECT_EQ(shown.top, area.top);
    {
        plat::FontSelect font(dc, CGraphics::FontOfKind(0));
        plat::Rect measured = area;
        dc.drawText("总资金:10000.00,盈利:250.50,手数:2,手续费:5.00", measured, plat::DT_CALCRECT | plat::DT_WORDBREAK);
        EXPECT_EQ(shown.width(), measured.width());
    }
    int red = 0;
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 0);

    page->Cross().SetCrossBarIndex(3);
    page->DrawTradeResult(&dc);
    EXPECT_TRUE(page->GetTradeResultRect().isEmpty());
    red = 0;
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_EQ(red, 0) << "erased with the background";

    trade.kind = 1.5f;
    SetTradeRecordList(stock->key, 0x10, 1, 0x10000, 32, {trade});
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, bars), &view);
    page->Cross().SetCrossBarIndex(2);
    page->DrawTradeResult(&dc);
    EXPECT_TRUE(page->GetTradeResultRect().isEmpty()) << "only a kind of exactly 1.0 shows";
}

TEST_F(TechPanes, ATradeResultStaysWhenOtherTradeListsMarkTheSameBar)
{
    // A result record and records of the other lists on one bar: whatever the lists' order,
    // the bar keeps the record its result line shows.
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    const std::vector<WireBar> bars = DayBars(5);
    TradeRecord result;
    result.date = std::int32_t(bars[2].date);
    result.kind = 1.0f;
    result.funds = 10000.0f;
    TradeRecord other = result;
    other.kind = 0.0f;
    SetTradeRecordList(stock->key, 0x10, 1, 0x10000, 32, {result});
    SetTradeRecordList(stock->key, 0x10, 1, 0x10000, 64, {other});
    SetTradeRecordList(stock->key, 0x10, 1, 0x20000, 64, {other});
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, bars), &view);
    ASSERT_EQ(page->GetMainData()->GetCount(), 5);
    EXPECT_EQ(page->GetMainData()->GetBar(2)->flags & 0x3C000, 0x4000 | 0x8000 | 0x20000);
    page->GetPanes()[0]->MoveTo(plat::Rect{0, 0, 600, 300});
    QImage image = paintertest::BlackImage(700, 400);
    plat::Dc dc(image);
    page->Cross().SetCrossBarIndex(2);
    page->DrawTradeResult(&dc);
    EXPECT_FALSE(page->GetTradeResultRect().isEmpty());
    SetTradeRecordList(stock->key, 0x10, 1, 0x10000, 64, {});
    SetTradeRecordList(stock->key, 0x10, 1, 0x20000, 64, {});
}

} // namespace techpagepanestest_local
