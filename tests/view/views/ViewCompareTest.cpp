// The chart page variants: the kind of the comparison page, the graphic-analysis page's period
// word and sub-chart formula, its redraw when a page applies its record, F5 of the level-2 page,
// and the view that takes a dialog control's place.
#include "tests/view/core/PageWorkTestSupport.h"

#include "chart/CutTechAnalysis.h"
#include "platform/base/Profile.h"
#include "common/settings/PublicData.h"
#include "platform/controls/Static.h"
#include "platform/ui/App.h"
#include "view/views/ViewCompare.h"
#include "view/views/ViewCtrl.h"
#include "view/views/PageViewClasses.h"
#include "platform/base/ClassRegistry.h"

#include <cstring>
#include <filesystem>

namespace compare_local {

using pagework::PageWorkTest;

TEST(GraphAnalyseWordTest, DayBarsAndOneSubChartKeepTheHighBytes)
{
    EXPECT_EQ(GraphAnalyseParamWord(0x12345678), 0x12015606);
    EXPECT_EQ(GraphAnalyseParamWord(0), 0x00010006);
}

class GraphPage : public CViewGraphAnalyse {
public:
    ~GraphPage() override { destroy(); }
    void RedrawContent() override { ++redraws; }
    // Enter answers 5.
    struct Keys : PageKeyActions {
        using PageKeyActions::PageKeyActions;
        int OnKeyAction9(plat::Window*) override { return 5; }
    };
    PageKeyActions& KeyActions() override { return keys; }
    Keys keys{*this};
    int redraws = 0;
};

class PlainPage : public CViewCutPage {
public:
    ~PlainPage() override { destroy(); }
    void RedrawContent() override { ++redraws; }
    int redraws = 0;
};

class Level2Page : public CViewLevel2Quote {
public:
    ~Level2Page() override { destroy(); }
    std::vector<plat::WParam> commands;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_COMMAND) {
            commands.push_back(w);
            return 0;
        }
        return CViewLevel2Quote::windowProc(msg, w, l);
    }
};

class VariantsTest : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("variants", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
        CViewGraphAnalyse::LastFinanceFormula().clear();
    }
    void TearDown() override
    {
        CViewGraphAnalyse::LastFinanceFormula().clear();
        PageWorkTest::TearDown();
    }
    formula::FormulaParamInfo Code(std::uint16_t market, const char* code)
    {
        formula::FormulaParamInfo r;
        r.market = market;
        std::memcpy(r.code, code, std::min<std::size_t>(6, std::strlen(code)));
        return r;
    }
    CKtChildFrame* frame = nullptr;
};

TEST_F(VariantsTest, TheComparisonPageBuildsAnIndexChartOrAStockChart)
{
    struct Case {
        const char* name;
        std::uint16_t market;
        const char* code;
        int kind;
    } cases[] = {{"Shanghai index", 0x1100, "1A0001", 36}, {"Hong Kong", 0x2101, "00700", 105},
        {"futures", 0x4401, "ab0001", 105}, {"Shanghai share", 0x1101, "600000", 105}};
    for (const Case& c : cases) {
        CViewCompare page;
        ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 400, 300}, 7010, nullptr));
        const formula::FormulaParamInfo r = Code(c.market, c.code);
        EXPECT_EQ(page.CreateViewObjects(&r, 1, 1, 0, 0), 0);
        EXPECT_EQ(page.GetCurrentCode()->first, c.kind) << c.name;
        page.destroy();
    }
}

TEST_F(VariantsTest, TheComparisonPageKeepsItsChartPaneAcrossPeriods)
{
    CViewCompare page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 400, 300}, 7011, nullptr));
    page.GetCurrentCode()->second = 6;
    ASSERT_TRUE(page.CreateTechPanes(Stock("1A0001"), 0));
    CKtDrawObj* pane = page.GetCurrentPane();
    ASSERT_NE(dynamic_cast<CCutTechAnalysis*>(pane), nullptr);
    page.GetCurrentCode()->second = 7;
    ASSERT_TRUE(page.CreateTechPanes(Stock("1A0001"), 0));
    EXPECT_EQ(page.GetCurrentPane(), pane);
    page.destroy();
}

TEST_F(VariantsTest, WithoutTheProfileKeyTheSubChartGetsOneEmptyFormulaName)
{
    GraphPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 400, 300}, 7012, nullptr));
    EXPECT_FALSE(page.CreateTechPanes(Stock("600000"), 0));
    EXPECT_EQ(page.GetFormulaList(), (std::vector<std::string>{""}));
    auto* tech = dynamic_cast<CCutTechAnalysis*>(page.GetSubFigure());
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->Indicators(), (std::vector<std::string>{""}));
    EXPECT_EQ(tech->GetRecalcCount(), 1);

    // With the key the formula is read once and shared.
    plat::profile::writeString(CViewGraphAnalyse::kProfileSection, std::string_view(CViewGraphAnalyse::kLastFormulaKey),
        std::string_view("CWFX"), CPublicData::MainProfilePath());
    EXPECT_FALSE(page.CreateTechPanes(Stock("600000"), 0));
    EXPECT_EQ(page.GetFormulaList(), (std::vector<std::string>{"CWFX"}));
    page.destroy();
}

TEST_F(VariantsTest, TheGraphicAnalysisPageTakesDayBarsWithOneSubChart)
{
    GraphPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 400, 300}, 7013, nullptr));
    page.GetCurrentCode()->second = 0x12345678;
    const formula::FormulaParamInfo r = Code(0x1101, "600000");
    page.CreateViewObjects(&r, 1, 1, 0, 0);
    EXPECT_EQ(page.GetCurrentCode()->second, 0x12015606);
    page.destroy();
}

TEST_F(VariantsTest, AppliedRecordsRedrawAGraphicAnalysisPageEvenInTheSpecialState)
{
    PlainPage source;
    ASSERT_TRUE(source.createView(*frame, plat::Rect{0, 0, 400, 300}, 7014, nullptr));
    source.SetViewStyle(kViewStyleSpecial);
    GraphPage graph;
    ASSERT_TRUE(graph.createView(*frame, plat::Rect{0, 0, 400, 300}, 7015, nullptr));
    PlainPage plain;
    ASSERT_TRUE(plain.createView(*frame, plat::Rect{0, 0, 400, 300}, 7016, nullptr));
    EXPECT_EQ(source.ChartSwitch().ApplyCodeRecord(&graph), 1);
    EXPECT_EQ(graph.redraws, 1);
    EXPECT_EQ(source.ChartSwitch().ApplyCodeRecord(&plain), 1);
    EXPECT_EQ(plain.redraws, 0);
    plain.destroy();
    graph.destroy();
    source.destroy();
}

TEST_F(VariantsTest, EnterOnAGraphicAnalysisPageRedrawsItInTheSpecialState)
{
    GraphPage graph;
    ASSERT_TRUE(graph.createView(*frame, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&graph);
    graph.SetViewStyle(kViewStyleSpecial);
    graph.OnKeyDownDefault(plat::VK_RETURN, 1, 0);
    EXPECT_EQ(graph.redraws, 1);
    frame->setActiveView(nullptr);
    graph.destroy();
}

TEST_F(VariantsTest, F5OnTheLevel2PagePostsTheTechnicalAnalysisCommandOnce)
{
    Level2Page page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 400, 300}, 7017, nullptr));
    EXPECT_FALSE(page.OnKeyDownDefault(plat::VK_F5, 1, 0));
    plat::App::processEvents(0);
    EXPECT_EQ(page.commands, (std::vector<plat::WParam>{30012}));
    page.destroy();
}

TEST_F(VariantsTest, TheEmbeddedViewTakesTheControlsPlaceOrNothingWithoutTheControl)
{
    plat::Window dialog;
    plat::CreateParams p;
    p.rect = {0, 0, 300, 200};
    ASSERT_TRUE(dialog.create(p));
    CViewCtrl missing;
    EXPECT_EQ(missing.CreateInDialog(kIdcEmbeddedView, &dialog), 0);
    EXPECT_FALSE(missing.exists());
    // As a dialog makes it, by its class name.
    RegisterMenuPageViewClasses();
    std::unique_ptr<EmbeddedView> made = plat::ClassRegistry::create<EmbeddedView>("CViewCtrl");
    ASSERT_NE(dynamic_cast<CViewCtrl*>(made.get()), nullptr);
    EXPECT_EQ(made->CreateInDialog(kIdcEmbeddedView, &dialog), 0);
    EXPECT_FALSE(made->EmbeddedWindow()->exists());

    plat::Static place;
    ASSERT_TRUE(place.create("", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{10, 20, 110, 90}, dialog, kIdcEmbeddedView));
    CViewCtrl view;
    EXPECT_EQ(view.CreateInDialog(kIdcEmbeddedView, &dialog), 1);
    EXPECT_TRUE(view.exists());
    EXPECT_EQ(view.rectInParent(), (plat::Rect{10, 20, 110, 90}));
    EXPECT_EQ(dialog.childById(kIdcEmbeddedView), &view);
    EXPECT_EQ(view.GetChildFrame(), nullptr);
    view.destroy();
    dialog.destroy();
}

} // namespace compare_local
