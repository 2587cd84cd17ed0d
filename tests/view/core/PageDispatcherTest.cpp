// The page's dispatcher, wheel and space-key routing, its private messages, the pan switch,
// linked-page notification and the multi-chart layout.
#include "view/ViewCutPage.h"

#include "chart/CutTechAnalysis.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechDayDataFigure.h"
#include "chart/objects/DragObjManager.h"
#include "controls/DrawBitBut.h"
#include "host/WorkspaceFrames.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFolders.h"
#include "dialogs/AreaStatisticsDlg.h"
#include "dialogs/DlgDrawObjList.h"
#include "dialogs/datamaint/DlgFinanceData.h"
#include "dialogs/DlgGannParams.h"
#include "chart/figures/KtMinuteFigure.h"
#include "formula/data/DragDataInfo.h"
#include "host/CommandIds.h"
#include "platform/base/Text.h"
#include "common/FolderBuilder.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "common/settings/SavedOptions.h"
#include "common/instruments/MarketTypes.h"
#include "frame/replay/HisMainWnd.h"
#include "host/ReplayRecord.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/frame/Document.h"
#include "view/OstCoolTab.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "view/KtSplitViewBase.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewMulti.h"
#include "view/core/LinkedUnitRequests.h"
#include "view/TableBaseWnd.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include "quote/KtGridTable.h"

#include <gtest/gtest.h>

namespace pagedispatchertest_local {

using namespace pagework;

class KeyPage : public CViewCutPage {
public:
    ~KeyPage() override { destroy(); }
    int OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override
    {
        keys.push_back(ch);
        return 1;
    }
    bool PreTranslate(plat::Msg& msg) { return preTranslateMessage(msg); }
    std::vector<std::uint32_t> keys;
};

class MultiPage : public CViewMulti {
public:
    ~MultiPage() override { destroy(); }
    void FillPanes(std::uint32_t command, formula::FormulaParamInfo*, std::uint32_t, void*) override { filled.push_back(command); }
    std::vector<std::uint32_t> filled;
};

// A sub-figure that keeps what it is added.
struct AddProbe : CCutPane {
    int AddObject(int first, std::intptr_t second) override
    {
        codes.push_back(first);
        if (first == -1) states.push_back(*reinterpret_cast<std::uint8_t*>(second));
        return 7;
    }
    std::vector<int> codes;
    std::vector<int> states;
};

class PageDispatcher : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("dispatch", plat::Rect{0, 0, 1000, 700});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        pages.clear();
        PageWorkTest::TearDown();
    }
    template <class T = KeyPage> T* Page(plat::Rect rect = {0, 0, 400, 300})
    {
        auto page = std::make_unique<T>();
        EXPECT_TRUE(page->createView(*frame, rect, plat::AFX_IDW_PANE_FIRST + int(pages.size()), nullptr));
        T* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    CKtChildFrame* frame = nullptr;
    std::vector<std::unique_ptr<CViewCutPage>> pages;
};

// Analysis units of the frame, each with a pane whose request is its mark byte plus the unit
// number (three times), showing instruments through a page of its own.
std::vector<std::unique_ptr<CKtSplitViewBase>> MakeUnits(CKtChildFrame* frame, std::vector<int> numbers, int idBase,
    std::uint8_t mark)
{
    std::vector<std::unique_ptr<CKtSplitViewBase>> units;
    for (int n : numbers) {
        auto unit = std::make_unique<CKtSplitViewBase>();
        EXPECT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 200, 200}, std::uint32_t(idBase + n), nullptr));
        unit->Units().SetNumber(n);
        const std::uint8_t b = std::uint8_t(mark + n);
        GivePane(*unit, {b, b, b});
        auto shown = std::make_unique<KeyPage>();
        EXPECT_TRUE(shown->createView(*unit, plat::Rect{0, 0, 200, 200}, 1, nullptr));
        EXPECT_TRUE(unit->AttachView(std::move(shown), "页"));
        units.push_back(std::move(unit));
    }
    return units;
}

// The instrument the page inside the unit shows.
const StockUserInfo* UnitShownStock(CKtSplitViewBase* unit)
{
    auto* page = dynamic_cast<CViewCutPage*>(unit->GetActiveView());
    return page ? page->Steps().shownStock : nullptr;
}

} // namespace pagedispatchertest_local
using namespace pagedispatchertest_local;

TEST(MultiChartLayout, TheOptionTextGivesRowsAndColumnsWithinTheSplittersReach)
{
    struct Case {
        const char* text;
        int rows;
        int cols;
    } cases[] = {
        {"", 2, 2}, {"4*3", 4, 3}, {"5", 2, 3}, {"1*1", 1, 2}, {"0*7", 1, 2},
        {"-3*-4", 1, 2}, {"-3*4", 1, 2}, {"99*99", 15, 15}, {"2*", 1, 2}, {"3*3*4", 3, 3}, {"1*40", 1, 15},
    };
    for (const Case& c : cases) {
        const MultiChartGrid grid = ParseMultiChartLayout(c.text);
        EXPECT_EQ(grid.rows, c.rows) << c.text;
        EXPECT_EQ(grid.cols, c.cols) << c.text;
    }
}

TEST_F(PageDispatcher, TheLayoutCommandsGiveTheirGridsAndSplitStyles)
{
    MultiPage* page = Page<MultiPage>();
    struct Case {
        std::uint32_t command;
        const char* paneClass;
        std::uint32_t flags;
        std::size_t panes;
        int style;
    } cases[] = {
        {kCmdMultiPeriod, "CViewMulti", 0, 8, kSplitStyleGrid},
        {kCmdRankGrid, "COstGridTableSpe", 0, 9, kSplitStyleGrid},
    };
    for (const Case& c : cases) {
        page->SetLayout(c.paneClass, c.command, nullptr, nullptr);
        ASSERT_NE(page->Split().Get(), nullptr) << c.command;
        EXPECT_EQ(page->GetLayoutPanes().size(), c.panes) << c.command;
        EXPECT_EQ(page->Split().Get()->GetSplitStyle(), c.style) << c.command;
    }
    EXPECT_NE(dynamic_cast<CKtGridTable*>(page->GetLayoutPanes().front()), nullptr);
    EXPECT_EQ(page->filled, (std::vector<std::uint32_t>{kCmdMultiPeriod, kCmdRankGrid}));

    // The multi-period page with flag 1024 takes the other grid style; an unknown command
    // leaves no splitter.
    page->SetPageFlags(1024);
    page->SetLayout("CViewMulti", 12345, nullptr, nullptr);
    EXPECT_EQ(page->Split().Get(), nullptr);
    page->SetLayout("CViewMulti", kCmdMultiPeriod, nullptr, nullptr);
    ASSERT_NE(page->Split().Get(), nullptr);
    EXPECT_EQ(page->Split().Get()->GetSplitStyle(), kSplitStyleGrid);
    EXPECT_EQ(page->TestPageFlags(2048), 2048);
}

TEST_F(PageDispatcher, TheSpaceKeyBecomesAKeyDownWhileOtherMessagesOfThatValuePass)
{
    KeyPage* page = Page();
    plat::Msg keyUp{page->id(), plat::WM_KEYUP, plat::VK_SPACE, 0, {}};
    EXPECT_TRUE(page->PreTranslate(keyUp));
    EXPECT_EQ(page->keys, (std::vector<std::uint32_t>{plat::VK_SPACE}));
    plat::Msg timer{page->id(), plat::WM_TIMER, 32, 0, {}};
    plat::Msg command{page->id(), plat::WM_COMMAND, 32, 0, {}};
    EXPECT_FALSE(page->PreTranslate(timer));
    EXPECT_FALSE(page->PreTranslate(command));
    EXPECT_EQ(page->keys.size(), 1u);
}

TEST_F(PageDispatcher, TheWheelPagesChartsPerNotchAndIsHandedToThePageUnderIt)
{
    struct Case {
        int kind;
        short delta;
        std::vector<std::uint32_t> keys;
    } cases[] = {
        {kViewKindStockTech, 120, {plat::VK_PRIOR}},
        {kViewKindStockTech, -240, {plat::VK_NEXT, plat::VK_NEXT}},
        {kViewKindStockTrend, 60, {}},
    };
    for (const Case& c : cases) {
        KeyPage* page = Page(plat::Rect{0, 0, 300, 200});
        page->SetViewKind(c.kind);
        // Marked as forwarded: handled here without looking under the cursor.
        page->RouteMouseWheel(0xF000, c.delta, plat::Point{-5000, -5000});
        plat::App::processEvents(20);
        EXPECT_EQ(page->keys, c.keys) << c.delta;
    }

    KeyPage* a = Page(plat::Rect{0, 0, 300, 200});
    KeyPage* b = Page(plat::Rect{400, 0, 300, 200});
    a->SetViewKind(kViewKindStockTech);
    b->SetViewKind(kViewKindStockTech);
    frame->show();
    plat::App::processEvents(20);
    EXPECT_TRUE(a->RouteMouseWheel(0, 120, b->clientToScreen(plat::Point{50, 50})));
    plat::App::processEvents(20);
    EXPECT_TRUE(a->keys.empty());
    EXPECT_EQ(b->keys, (std::vector<std::uint32_t>{plat::VK_PRIOR}));
}

// The bar's up and down buttons press the chart objects' zoom keys on the page; a wheel notch over
// a page with a table moves the table's row by the table's own keys, one per notch.
TEST_F(PageDispatcher, TheZoomButtonsAndTheWheelOverATablePressTheirArrowKeys)
{
    struct Case {
        int button;  // 0: the wheel
        short delta;
        std::vector<std::uint32_t> keys;
    } cases[] = {
        {6, 0, {plat::VK_DOWN}},
        {7, 0, {plat::VK_UP}},
        {0, 240, {plat::VK_UP, plat::VK_UP}},
        {0, -120, {plat::VK_DOWN}},
    };
    for (const Case& c : cases) {
        KeyPage* page = Page(plat::Rect{0, 0, 300, 200});
        CTableBaseWnd table;
        ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
        page->SetHostedTable(&table);
        ASSERT_TRUE(page->HasHostedTable());
        if (c.button) {
            ObjectBitButtom button;
            button.commandId = c.button;
            page->DispatchPageMessage(-2, &button);
        } else {
            page->RouteMouseWheel(0xF000, c.delta, plat::Point{-5000, -5000});
            for (int i = 0; i < 100 && page->keys.size() < c.keys.size(); ++i) plat::App::processEvents(5);
        }
        EXPECT_EQ(page->keys, c.keys) << c.button << " " << c.delta;
        page->SetHostedTable(nullptr);
    }
}

TEST_F(PageDispatcher, MarketTypesRunTheirCommandsAndOthersGiveMinusOne)
{
    KeyPage* page = Page();
    struct Case {
        int type;
        int result;
    } cases[] = {{1, 26203}, {2, 26204}, {3, 26206}, {4, -1}, {5, 26201}, {6, 26202}, {7, 26205}, {10, 26221}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(page->send(plat::WM_USER + 100, plat::WParam(c.type), 0), plat::LParam(c.result)) << c.type;
    EXPECT_EQ(page->send(plat::WM_USER + 102, 1, 2), -1);  // no current pane
    EXPECT_EQ(page->send(plat::WM_USER + 105), 1);  // its frame is the current one
}

TEST_F(PageDispatcher, ThePanSwitchAsksOnceTurningOnAndClearsSilently)
{
    KeyPage* page = Page();
    auto probe = std::make_unique<AddProbe>();
    AddProbe* figure = probe.get();
    page->Panes().SetOwn(ViewPane::ShSzIndex, std::move(probe));
    page->SetCurrentPane(figure);
    int asked = 0;
    std::string text;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        ++asked;
        text = r.text;
        return plat::IDOK;
    });
    EXPECT_EQ(page->send(plat::WM_USER + 101, 0x8000, 0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(text, "将切换到K线平移状态。\n可用Esc键返回到非平移状态!");
    EXPECT_TRUE(page->TestFigureStyle(0x8000));
    EXPECT_EQ(page->send(plat::WM_USER + 101, 0x8000, 0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(page->TestFigureStyle(0x8000));
    EXPECT_EQ(figure->states, (std::vector<int>{5, 6}));
    // A numbered indicator goes to the sub-figure as it is.
    EXPECT_EQ(page->send(plat::WM_USER + 101, 0x4000000, 3), 0);
    EXPECT_EQ(figure->codes.back(), 0x4000000);
}

TEST_F(PageDispatcher, ADragRecordNamingAGonePageIsIgnored)
{
    KeyPage* page = Page();
    SetLastClickedPage(nullptr);
    std::uintptr_t record[4] = {11, std::uintptr_t(0x1234), 0, 0};
    EXPECT_EQ(page->send(plat::WM_USER + 101, 0, plat::LParam(record)), 0);
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    record[1] = std::uintptr_t(static_cast<CViewCutPage*>(page));
    page->send(plat::WM_USER + 101, 0, plat::LParam(record));
    EXPECT_EQ(GetLastClickedPage(), page);
    SetLastClickedPage(nullptr);
}

TEST_F(PageDispatcher, LinkedPagesInsideAContainerOnlyCountForCodeOne)
{
    KeyPage* page = Page();
    page->AddViewStyle(2, false);
    int count = 0;
    EXPECT_EQ(page->NotifyLinkedPages(1, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(page->NotifyLinkedPages(5, &count), 0);
    EXPECT_EQ(count, 1);  // the counter stops a second level
}

TEST_F(PageDispatcher, ButtonsToTheFrameAndTheRightMarginToggle)
{
    KeyPage* page = Page();
    if (!GetPublicData()->LookupSetting(26179)) GetPublicData()->LoadSettings();
    OstSettingProperty* option = GetPublicData()->LookupSetting(26179);
    ASSERT_NE(option, nullptr);
    const std::string saved = option->strValue;
    page->SetViewKind(kViewKindStockTech);
    ObjectBitButtom button;
    button.commandId = 22;
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {{"100", "240"}, {"24", "240"}, {"240", "24"}, {"132", "24"}};
    for (const Case& c : cases) {
        option->strValue = c.before;
        EXPECT_EQ(page->DispatchPageMessage(-2, &button), 0);
        EXPECT_EQ(option->strValue, c.after) << c.before;
    }
    // A button that goes to the frame does no action of its own.
    button.flags = 0x200;
    option->strValue = "100";
    page->DispatchPageMessage(-2, &button);
    EXPECT_EQ(option->strValue, "100");
    EXPECT_EQ(page->DispatchPageMessage(-2, nullptr), 0);
    option->strValue = saved;
}

TEST_F(PageDispatcher, ASubChartsTitleButtonsDeleteItAfterAskingAndMaximiseIt)
{
    KeyPage* page = Page();
    auto made = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 400, 300}, page, nullptr, 3, 6, 0, 0, nullptr);
    CCutTechAnalysis* tech = made.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(made));
    page->SetCurrentPane(tech);
    ASSERT_EQ(tech->GetPanes().size(), 3u);
    auto figureIn = [&tech](std::size_t pane) { return tech->Lookup().FindFigureById(tech->GetPanes()[pane]->GetMemberIds()[0]); };
    ObjectBitButtom button;
    button.commandId = 12;
    button.owner = figureIn(2);
    std::vector<std::string> asked;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        asked.push_back(r.text);
        return plat::IDNO;
    });
    EXPECT_EQ(page->DispatchPageMessage(-2, &button), 0);
    EXPECT_EQ(tech->GetPanes().size(), 3u) << "declined";
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        asked.push_back(r.text);
        return plat::IDYES;
    });
    page->DispatchPageMessage(-2, &button);
    EXPECT_EQ(asked, (std::vector<std::string>{"您真的确定删除？", "您真的确定删除？"}));
    EXPECT_EQ(tech->GetPanes().size(), 2u);

    auto again = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 400, 300}, page, nullptr, 3, 6, 0, 0, nullptr);
    tech = again.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(again));
    page->SetCurrentPane(tech);
    button.commandId = 13;
    button.owner = figureIn(2);
    page->DispatchPageMessage(-2, &button);
    EXPECT_TRUE(tech->IsPaneMaximised());
    EXPECT_EQ(tech->GetPanes().size(), 2u);
    button.owner = nullptr;
    page->DispatchPageMessage(-2, &button);
    EXPECT_TRUE(tech->IsPaneMaximised()) << "a button of no figure does nothing";
    page->SetCurrentPane(nullptr);
}

TEST_F(PageDispatcher, UnitNumbersComeFromTheEnclosingUnit)
{
    auto unit = std::make_unique<CKtSplitViewBase>();
    ASSERT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 500, 400}, plat::AFX_IDW_PANE_FIRST + 50, nullptr));
    unit->Units().SetNumber(3);
    auto inner = std::make_unique<KeyPage>();
    ASSERT_TRUE(inner->createView(*unit, plat::Rect{0, 0, 200, 200}, plat::AFX_IDW_PANE_FIRST, nullptr));
    EXPECT_EQ(inner->Units().Number(), 3);
    EXPECT_TRUE(inner->Units().HasNumber(3));
    EXPECT_FALSE(inner->Units().HasNumber(4));
    KeyPage* outside = Page();
    EXPECT_EQ(outside->Units().Number(), -1);
    EXPECT_EQ(outside->Units().SetNumber(2), 0);
    inner.reset();
    unit->destroy();
}

TEST_F(PageDispatcher, IntervalStatisticsOnAMultiDayIntradayPageOnlyTellsWhy)
{
    KeyPage* page = Page();
    GivePane(*page);
    page->SetViewKind(kViewKindStockTrend);
    page->GetCurrentPane()->AddStyle(0x200000);
    std::vector<std::string> texts;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        texts.push_back(r.text);
        return plat::IDOK;
    });
    EXPECT_EQ(page->DispatchPageMessage(28716, page->GetCurrentPane()), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"多日分时状态下不能进行阶段统计！"}));
    // One day shown: no message.
    page->GetCurrentPane()->RemoveStyle(0x200000);
    page->DispatchPageMessage(28716, page->GetCurrentPane());
    EXPECT_EQ(texts.size(), 1u);
    plat::setModalHook(nullptr);
}

TEST_F(PageDispatcher, ClicksWithoutAPaneDoNothingAndTheHelpModeEndsAtTheRelease)
{
    KeyPage* page = Page();
    SetLastClickedPage(nullptr);
    page->OnLButtonDown(plat::MK_LBUTTON, 10, 10);
    EXPECT_EQ(GetLastClickedPage(), nullptr);

    GivePane(*page);
    GetPublicData()->SetOptions(0x10000000, 0);
    page->OnLButtonDown(plat::MK_LBUTTON, 10, 10);  // help mode: the press does nothing
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    page->OnLButtonUp(0, 10, 10);
    EXPECT_FALSE(GetPublicData()->HasOptions(0x10000000, 0));
    page->OnLButtonDown(plat::MK_LBUTTON, 10, 10);
    EXPECT_EQ(GetLastClickedPage(), page);
    SetLastClickedPage(nullptr);
}

// A press that comes straight from another window (the drawing tool bar) has no move before it:
// it makes the page active itself, or the first end of a line would be lost. A pane in its
// drawing mode without a tool leaves the press to the pane alone.
TEST_F(PageDispatcher, APressWithADrawingToolWithoutAMoveBeforeItReachesThePage)
{
    const struct {
        int tool;
        int drawingFlag;
        bool active;
    } cases[] = {{30135, 1, true}, {1, 1, true}, {0, 0, true}, {0, 1, false}};
    for (const auto& c : cases) {
        KeyPage* page = Page();
        GivePane(*page)->SetDrawingFlag(c.drawingFlag);
        page->SetCurrentTool(c.tool);
        ASSERT_FALSE(page->IsActive());
        page->OnLButtonDown(plat::MK_LBUTTON, 10, 10);
        EXPECT_EQ(page->IsActive(), c.active) << c.tool << " " << c.drawingFlag;
        page->SetCurrentTool(0);
    }
}

TEST_F(PageDispatcher, TheTradingCommandWithoutItsLibraryDoesNothingAndTriesAgain)
{
    KeyPage* page = Page();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(page->send(plat::WM_COMMAND, 30018, 0), 1);
        EXPECT_EQ(page->DispatchPageMessage(30018, nullptr), 1);  // no trading window to move
    }
    const std::size_t before = frame->children().size();
    page->send(plat::WM_COMMAND, 30018, 0);
    EXPECT_EQ(frame->children().size(), before);
}

TEST_F(PageDispatcher, ASelectionShowsTheLinkedUnitsAndSendsOneCombinedRequest)
{
    frame->GetPageRecord().m_strName = "联动";
    ASSERT_EQ(GetPageInfoSetting().WritePageKey("1", "3,5,", nullptr), 1);
    std::vector<std::unique_ptr<CKtSplitViewBase>> units = MakeUnits(frame, {1, 3, 5, 7}, plat::AFX_IDW_PANE_FIRST + 60, 0xA0);
    auto shownStock = [&](std::size_t i) { return UnitShownStock(units[i].get()); };
    std::vector<std::vector<std::uint8_t>> sent;
    SetLinkedRequestObserverForTests([&](const std::vector<std::uint8_t>& packet) { sent.push_back(packet); });
    auto position = [](const std::vector<std::uint8_t>& packet, int n) {
        const std::uint8_t b = std::uint8_t(0xA0 + n);
        const std::uint8_t probe[3] = {b, b, b};
        auto it = std::search(packet.begin(), packet.end(), probe, probe + 3);
        return it == packet.end() ? -1 : int(it - packet.begin());
    };
    StockUserInfo* stock = Stock("600000");
    ASSERT_NE(stock, nullptr);

    // Kind 41 shows nothing and still sends: units 3 and 5, then the page's own request.
    EXPECT_EQ(units[0]->OnCodeSelected(41, stock, 1, 0), 3);
    EXPECT_EQ(shownStock(1), nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GE(position(sent[0], 3), 0);
    EXPECT_LT(position(sent[0], 3), position(sent[0], 5));
    EXPECT_LT(position(sent[0], 5), position(sent[0], 1));
    EXPECT_EQ(position(sent[0], 7), -1);
    EXPECT_EQ(GetLastLinkedCode().codeText(), "600000");

    // Kind 34 makes units 3 and 5 show the instrument; one more combined request.
    StockUserInfo* other = Stock("600015");
    EXPECT_EQ(units[0]->OnCodeSelected(34, other, 1, 0), 3);
    EXPECT_EQ(shownStock(1), other);
    EXPECT_EQ(shownStock(2), other);
    EXPECT_EQ(shownStock(3), nullptr);
    EXPECT_EQ(sent.size(), 2u);
    // A selection without a stock keeps the last linked code.
    units[0]->OnCodeSelected(41, nullptr, 1, 0);
    EXPECT_EQ(GetLastLinkedCode().codeText(), "600015");
    SetLinkedRequestObserverForTests(nullptr);
    for (auto& unit : units) unit->destroy();
}

TEST_F(PageDispatcher, TheRightChartButtonTogglesTheCompositeAndWritesItsState)
{
    auto unit = std::make_unique<CKtSplitViewBase>();
    ASSERT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 1000, 600}, plat::AFX_IDW_PANE_FIRST + 90, nullptr));
    auto page = std::make_unique<KeyPage>();
    ASSERT_TRUE(page->createView(*unit, plat::Rect{0, 0, 1000, 600}, 1, nullptr));
    formula::FormulaParamInfo code = Record(105, Stock("600000"));
    page->SetCurrentCode(&code);
    page->SetViewKind(kViewKindStockTech);
    page->onInitialUpdate();
    if (!page->Composite().Center()) GTEST_SKIP() << "no composite here";
    ObjectBitButtom button;
    button.commandId = 16;
    const std::string file = GetUserSettingIniPath();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "[综合界面]\n";
    for (const char* expected : {"0", "1"}) {
        page->Composite().Center()->DispatchPageMessage(-2, &button);
        std::string value;
        GetPublicData()->ReadIniString("综合界面", "右小图", value, file);
        EXPECT_EQ(value, expected);
    }
    page.reset();
    unit->destroy();
}

namespace pagedispatchertest_local {

// The main K-line figure of a pane container, drawing in one form.
struct FormFigure : CCutPane {
    explicit FormFigure(int f) : form(f) { AddStyle(0x20000); }
    int GetChartForm() const override { return form; }
    int form;
};

struct MenuSeen {
    std::vector<std::uint32_t> ids;
    std::uint32_t checked = 0;
};

MenuSeen SeeMenu(const plat::Menu& menu)
{
    MenuSeen seen;
    for (int i = 0; i < menu.getMenuItemCount(); ++i) {
        const std::uint32_t id = std::uint32_t(menu.getMenuItemId(i));
        seen.ids.push_back(id);
        if (id && (menu.getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_CHECKED)) seen.checked = id;
    }
    return seen;
}

intptr_t g_seenTipCode = 0;
std::string g_seenTipTitle;
std::string g_seenTipText;
std::vector<int> g_seenTipRect;
intptr_t RecordTipRequest(const char*, int, void* record)
{
    const auto* tip = static_cast<const TipRequestRecord*>(record);
    g_seenTipCode = tip->code;
    g_seenTipTitle = tip->title;
    g_seenTipText = tip->text;
    g_seenTipRect.assign(std::begin(tip->rect), std::end(tip->rect));
    return 1;
}

} // namespace pagedispatchertest_local

TEST_F(PageDispatcher, FigureMenusDropTheFormulaItemAndCheckTheDrawingForm)
{
    KeyPage* page = Page();
    GivePane(*page);
    FormFigure figure(28726);
    page->GetCurrentPane()->AddSubObject(&figure);
    std::vector<MenuSeen> seen;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        seen.push_back(SeeMenu(menu));
        return 0u;
    });
    plat::Point at{20, 30};
    std::uintptr_t record[3] = {0, 0, reinterpret_cast<std::uintptr_t>(&at)};
    EXPECT_EQ(page->DispatchPageMessage(26009, record), 1);
    record[0] = 1;
    EXPECT_EQ(page->DispatchPageMessage(26006, record), 1);
    EXPECT_EQ(page->DispatchPageMessage(26080, nullptr), 0);
    EXPECT_EQ(page->DispatchPageMessage(26080, record), 1);
    plat::setMenuTrackHook(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].ids, (std::vector<std::uint32_t>{28719, 0, 28722, 28741, 0, 28724, 28725, 28726, 28727}));
    EXPECT_EQ(seen[2].checked, 0u);  // only the main K-line menu shows the drawing form
    EXPECT_EQ(seen[0].checked, 28726u);
    EXPECT_EQ(seen[0].ids, (std::vector<std::uint32_t>{28724, 28725, 28726, 28727, 28730, 0, 28719, 28729}));
    EXPECT_EQ(seen[1].ids, (std::vector<std::uint32_t>{28719, 28722, 0, 28720, 28721, 28735}));
    EXPECT_EQ(seen[1].checked, 0u);
}

// On a page of a frame the figure menus' items act: the frame's route enables them, and the
// main K-line menu marks the drawing form.
TEST_F(PageDispatcher, TheFigureMenusOfAFramesPageAreNotGreyed)
{
    KeyPage* page = Page();
    GivePane(*page);
    FormFigure figure(28725);
    page->GetCurrentPane()->AddSubObject(&figure);
    frame->setActiveView(page, false);
    std::vector<std::string> greyed;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (int i = 0; i < menu.getMenuItemCount(); ++i)
            if (menu.getMenuItemId(i) && (menu.getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_GRAYED))
                greyed.push_back(menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION));
        return 0u;
    });
    plat::Point at{20, 30};
    std::uintptr_t record[3] = {0, 0, reinterpret_cast<std::uintptr_t>(&at)};
    for (int kind : {26009, 26006, 26080}) EXPECT_EQ(page->DispatchPageMessage(kind, record), 1) << kind;
    plat::setMenuTrackHook(nullptr);
    // 修改数据 edits the bars of a K-line chart, which this pane is not.
    EXPECT_EQ(greyed, std::vector<std::string>{"修改数据"});
}

TEST_F(PageDispatcher, ThePanelBrowserLoadsAProgramFileOrAWebAddressOnly)
{
    KeyPage* page = Page();
    struct Case {
        const char* setting;
        std::vector<std::string> loads;
    } cases[] = {
        {nullptr, {(dir / "right.htm").string()}},
        {"side.htm", {(dir / "side.htm").string()}},
        {"https://127.0.0.1/side", {"https://127.0.0.1/side"}},
        {"file:///etc/passwd", {}},
        {"../side.htm", {}},
    };
    for (const Case& c : cases) {
        if (c.setting)
            std::ofstream(dir / "Setting/FilterMenu.cfg") << "[选项]\n右边小图htm=" << c.setting << "\n";
        std::uintptr_t record[9] = {2};
        const int made = page->DispatchPageMessage(40007, record);
        auto* view = dynamic_cast<CKtHtmlView*>(page->Figures().PanelBrowser());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(made, int(view->id()));
        EXPECT_TRUE(view->m_bPanelView);
        EXPECT_EQ(view->parent(), page);
        EXPECT_EQ(view->GetNavigations(), c.loads) << (c.setting ? c.setting : "default");
    }
}

TEST_F(PageDispatcher, InformationMinesGoToTheMainWindowAndReplaysNeedTheirMark)
{
    KeyPage* page = Page();
    SetMainWindowSenderForTests(&RecordTipRequest);
    std::string caption = "信息地雷";
    std::string text = "公告";
    std::uintptr_t record[7] = {0, reinterpret_cast<std::uintptr_t>(&caption), reinterpret_cast<std::uintptr_t>(&text), 0, 0, 40, 50};
    g_seenTipCode = 0;
    EXPECT_EQ(page->DispatchPageMessage(30010, record), 1);
    EXPECT_EQ(g_seenTipCode, 1000);
    EXPECT_EQ(g_seenTipTitle, "信息地雷");
    EXPECT_EQ(g_seenTipText, "公告");
    // One point around the click, on the screen.
    plat::Rect around{39, 49, 42, 52};
    page->LPtoDPRect(&around);
    const plat::Point tl = page->clientToScreen(plat::Point{around.left, around.top});
    const plat::Point br = page->clientToScreen(plat::Point{around.right, around.bottom});
    EXPECT_EQ(g_seenTipRect, (std::vector<int>{tl.x, tl.y, br.x, br.y}));
    g_seenTipCode = 0;
    text.clear();
    page->DispatchPageMessage(30010, record);
    EXPECT_EQ(g_seenTipCode, 0);
    SetMainWindowSenderForTests(nullptr);

    ReplayRecord unmarked;
    unmarked.command = 1;
    EXPECT_EQ(page->DispatchPageMessage(40003, &unmarked), 0);
    EXPECT_EQ(GetReplayWindow(), nullptr);
}

TEST_F(PageDispatcher, TheRightMarginIsSavedAndReadBackWithTheOptions)
{
    KeyPage* page = Page();
    if (!GetPublicData()->LookupSetting(26179)) GetPublicData()->LoadSettings();
    OstSettingProperty* option = GetPublicData()->LookupSetting(26179);
    ASSERT_NE(option, nullptr);
    const std::string saved = option->strValue;
    std::filesystem::create_directories(std::filesystem::path(GetUserSettingIniPath()).parent_path());
    option->strValue = "240";
    EXPECT_EQ(page->DispatchPageMessage(29951, nullptr), 0);
    EXPECT_EQ(plat::profile::readString("系统参数值", "26179", "", GetUserSettingIniPath()), "24");
    page->SetViewKind(kViewKindStockTech);
    ObjectBitButtom button;
    button.commandId = 22;
    page->DispatchPageMessage(-2, &button);
    EXPECT_EQ(plat::profile::readString("系统参数值", "26179", "", GetUserSettingIniPath()), "240");
    option->strValue = "24";
    LoadSavedOptionValues(GetPublicData()->GetSettingList());
    EXPECT_EQ(option->strValue, "240");
    option->strValue = saved;
}

TEST_F(PageDispatcher, TheInstrumentChangeRefillsTheStripOfItsActiveMode)
{
    KeyPage* page = Page();
    EXPECT_EQ(page->DispatchPageMessage(-3, nullptr), 0);
    COstCoolTab* strip = page->ShowTabStrip(0x10, nullptr);
    ASSERT_NE(strip, nullptr);
    std::uintptr_t record[5] = {};
    page->DispatchPageMessage(-3, record);  // no mode button: nothing
    EXPECT_EQ(strip->GetItemCount(), 0);
    strip->AddModeButton(0x2000000, "指标");
    strip->AddModeButton(0x4000000, "模板");
    page->DispatchPageMessage(-3, record);
    ASSERT_GT(strip->GetItemCount(), 0);
    EXPECT_EQ(strip->GetItemPtr(strip->GetItemCount() - 1)->text, "其他指标...");
    strip->SetActiveModeIndex(1);
    page->DispatchPageMessage(-3, record);
    ASSERT_EQ(strip->GetItemCount(), 1);
    EXPECT_EQ(strip->GetItemPtr(0)->text, "另存模板");
}

TEST_F(PageDispatcher, RightButtonsMovesAndActivationFollowTheirModes)
{
    KeyPage* page = Page();
    SetLastClickedPage(nullptr);
    page->SetViewStyle(0x10000);
    page->OnRButtonDown(0, 5, 5);  // no mouse menu: nothing
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    page->SetViewStyle(0);
    page->OnRButtonDown(0, 5, 5);
    EXPECT_EQ(GetLastClickedPage(), page);
    SetLastClickedPage(nullptr);

    // Help mode: the release asks the main window for context help, which ends nothing here.
    GetPublicData()->SetOptions(0x10000000, 0);
    page->OnRButtonDown(0, 5, 5);
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    // Without a main window the release ends the help mode itself and shows no menu.
    ASSERT_EQ(CKtBaseView::GetTopLevelMainWindow(), nullptr);
    int menus = 0;
    plat::setMenuTrackHook([&](const plat::Menu&) {
        ++menus;
        return 0u;
    });
    page->OnRButtonUp(0, 5, 5);
    plat::setMenuTrackHook(nullptr);
    EXPECT_FALSE(GetPublicData()->HasOptions(0x10000000, 0));
    EXPECT_EQ(menus, 0);
    GetPublicData()->ClearOptions(0x10000000, 0);

    EXPECT_FALSE(page->IsActive());
    page->OnMouseMove(0, 7, 8);
    EXPECT_TRUE(page->IsActive());
}

TEST_F(PageDispatcher, AListSelectionReachesTheUnitsOfTheRecentViewOnly)
{
    frame->GetPageRecord().m_strName = "列表联动";
    ASSERT_EQ(GetPageInfoSetting().WritePageKey("2", "4,", nullptr), 1);
    std::vector<std::unique_ptr<CKtSplitViewBase>> units = MakeUnits(frame, {2, 4, 6}, plat::AFX_IDW_PANE_FIRST + 70, 0xB0);
    auto shownStock = [&](std::size_t i) { return UnitShownStock(units[i].get()); };
    StockUserInfo* stock = Stock("600007");
    CKtSplitViewBase* list = units[2].get();
    EXPECT_EQ(list->Units().SelectFromList(13, nullptr, 1), 0);
    frame->SetFocusView(nullptr);
    EXPECT_EQ(list->Units().SelectFromList(13, stock, 1), 0);  // no recent view
    frame->SetFocusView(list);
    EXPECT_EQ(list->Units().SelectFromList(13, stock, 1), 0);  // the list itself
    std::vector<std::vector<std::uint8_t>> sent;
    SetLinkedRequestObserverForTests([&](const std::vector<std::uint8_t>& packet) { sent.push_back(packet); });
    frame->SetFocusView(units[0].get());
    EXPECT_EQ(list->Units().SelectFromList(13, stock, 1), 1);
    EXPECT_EQ(shownStock(0), stock);  // the recent view's own unit
    EXPECT_EQ(shownStock(1), stock);  // and the unit linked with it
    EXPECT_EQ(shownStock(2), nullptr);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(GetLastLinkedCode().codeText(), "600007");
    SetLinkedRequestObserverForTests(nullptr);
    for (auto& unit : units) unit->destroy();
}

namespace pagedispatchertest_local {

// A pane container whose selection covers two minute stamps.
struct RangePane : CCutPane {
    bool GetSelectedRange(AreaStatRange* range) override
    {
        if (!selected) return false;
        range->start = std::int32_t(2005171030);
        range->end = std::int32_t(2005171455);
        range->startIndex = 0;
        range->endIndex = 1;
        return true;
    }
    bool selected = true;
};

struct StatsSeen {
    int mode = -1;
    AreaStatRange range;
    bool firstBar = false;
};

} // namespace pagedispatchertest_local

TEST_F(PageDispatcher, IntervalStatisticsOpenTheDialogWithTheModeOfThePeriod)
{
    KeyPage* page = Page();
    RangePane container;
    std::vector<StatsSeen> seen;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (auto* dialog = dynamic_cast<CAreaStatisticsDlg*>(plat::Window::fromId(r.window)))
            seen.push_back({dialog->m_nPeriodClass, dialog->m_range, dialog->m_pBars != nullptr});
        return plat::IDOK;
    });
    // No selection: nothing.
    container.selected = false;
    EXPECT_EQ(page->DispatchPageMessage(28716, &container), 0);
    EXPECT_TRUE(seen.empty());
    container.selected = true;
    // A page without K-lines: the dialog without a bar, the range as chosen; the frame's flag.
    page->SetViewKind(kViewKindStockTrend);
    EXPECT_EQ(page->DispatchPageMessage(30065, &container), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].firstBar);
    EXPECT_EQ(seen[0].range.fromFrame, 1);
    EXPECT_EQ(seen[0].range.start, 2005171030);

    page->SetViewKind(kViewKindStockTech);
    auto tech = std::make_unique<CCutTechAnalysis>();
    CCutTechAnalysis* pane = tech.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(tech));
    EXPECT_EQ(page->DispatchPageMessage(28716, &container), 0);  // no bars
    pane->GetBarArray().push_back(StockDay{});
    struct Case {
        int period;
        std::uint16_t word;
        int result;
        int mode;
    } cases[] = {{1, 0, 0, 2}, {12, 0, 0, 2}, {9, 1, 0, 2}, {9, 0, 1, -1}, {6, 0, 0, 1}, {14, 0, 0, 1}, {10, 0, 0, 1}};
    for (const Case& c : cases) {
        seen.clear();
        pane->SetPeriod(c.period, nullptr, nullptr, 0);
        pane->Period().record.multiplier = c.word;
        EXPECT_EQ(page->DispatchPageMessage(28716, &container), c.result) << c.period;
        if (c.mode < 0) {
            EXPECT_TRUE(seen.empty()) << c.period;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << c.period;
        EXPECT_EQ(seen[0].mode, c.mode) << c.period;
        // The dialog reads the page's own data set (none in this bare pane).
        EXPECT_EQ(seen[0].firstBar, pane->GetMainData() != nullptr);
        EXPECT_EQ(seen[0].range.start, c.mode == 2 ? 20100517 : 2005171030) << c.period;
        EXPECT_EQ(seen[0].range.endTime, c.mode == 2 ? 1455 : -1) << c.period;
        EXPECT_EQ(seen[0].range.end, c.mode == 2 ? 20100517 : 2005171455) << c.period;
        EXPECT_EQ(seen[0].range.startTime, c.mode == 2 ? 1030 : -1) << c.period;
        EXPECT_EQ(seen[0].range.fromFrame, 0) << c.period;
        // The dialog holds the page's range of bars.
        EXPECT_EQ(seen[0].range.startIndex, 0) << c.period;
        EXPECT_EQ(seen[0].range.endIndex, 1) << c.period;
    }
    plat::setModalHook(nullptr);
}

namespace pagedispatchertest_local {

// A child frame that keeps the drag data it is sent.
class DragProbeFrame : public CKtChildFrame {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        static const plat::MsgId dragData = plat::registerMessage("Compile Drag Data");
        if (msg == dragData) {
            codes.push_back(int(w));
            texts.push_back(reinterpret_cast<const DragDataInfo*>(l)->text);
            return 1;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
    std::vector<int> codes;
    std::vector<std::string> texts;
};

} // namespace pagedispatchertest_local

TEST_F(PageDispatcher, TheBlockButtonSendsTheBlockOfTheCodeAndTheNewestBarButtonToggles)
{
    auto* probe = Open<DragProbeFrame>("block", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(probe, nullptr);
    auto page = std::make_unique<KeyPage>();
    ASSERT_TRUE(page->createView(*probe, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    GivePane(*page)->SetStockInfo(Stock("600000"));
    ObjectBitButtom button;
    button.commandId = 1;
    ASSERT_TRUE(GetWorkspaceFrames().IsCurrentFrame(probe));
    page->DispatchPageMessage(-2, &button);  // no block file: nothing
    EXPECT_TRUE(probe->codes.empty());
    std::ofstream(StockToBlockPath()) << "[CodeToBlock]\n600000=银行\n";
    page->DispatchPageMessage(-2, &button);
    EXPECT_EQ(probe->codes, (std::vector<int>{0x1007}));
    EXPECT_EQ(probe->texts, (std::vector<std::string>{plat::toGbk("银行")}));

    page->SetViewKind(kViewKindStockTech);
    auto tech = std::make_unique<CCutTechAnalysis>();
    CCutTechAnalysis* pane = tech.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(tech));
    button.commandId = 21;
    page->DispatchPageMessage(-2, &button);
    EXPECT_FALSE(pane->LineOptions().IsJumpToNewest());
    page->DispatchPageMessage(-2, &button);
    EXPECT_TRUE(pane->LineOptions().IsJumpToNewest());
    page.reset();
}

TEST_F(PageDispatcher, GannParametersOpenTheirDialogAndOnlyOkCounts)
{
    KeyPage* page = Page();
    std::vector<std::uint32_t> dialogs;
    struct Case {
        int kind;
        int answer;
        bool result;
        std::uint32_t dialog;
    } cases[] = {{112, plat::IDOK, true, 10144}, {113, plat::IDOK, true, 10146}, {113, plat::IDCANCEL, false, 10146},
                 {114, plat::IDOK, false, 0}};
    GannSquareParams square;
    GannHexagonParams hexagon;
    for (const Case& c : cases) {
        dialogs.clear();
        plat::setModalHook([&](const plat::ModalRequest& r) {
            dialogs.push_back(r.templateId);
            return c.answer;
        });
        void* record = c.kind == 112 ? static_cast<void*>(&square) : static_cast<void*>(&hexagon);
        EXPECT_EQ(page->EditGannParams(c.kind, record) != 0, c.result) << c.kind;
        EXPECT_EQ(dialogs, c.dialog ? std::vector<std::uint32_t>{c.dialog} : std::vector<std::uint32_t>{}) << c.kind;
    }
    plat::setModalHook(nullptr);
}

TEST_F(PageDispatcher, TheDrawingListRunsModallyForItsOwner)
{
    KeyPage* page = Page();
    CKtMinuteFigure owner;
    std::vector<void*> owners;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (auto* dialog = dynamic_cast<CDlgDrawObjList*>(plat::Window::fromId(r.window))) owners.push_back(dialog->m_pFigure);
        return plat::IDOK;
    });
    EXPECT_EQ(page->DispatchPageMessage(30159, nullptr), 0);
    EXPECT_EQ(page->DispatchPageMessage(30159, &owner), 0);
    EXPECT_EQ(owners, (std::vector<void*>{&owner}));
    plat::setModalHook(nullptr);
}

TEST_F(PageDispatcher, TheFinanceDialogIsOneModelessWindowGivenTheCurrentStock)
{
    KeyPage* page = Page();
    GivePane(*page)->SetStockInfo(Stock("600000"));
    EXPECT_EQ(page->DispatchPageMessage(30019, nullptr), 1);
    CDlgFinanceData* dialog = GetFinanceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(), "高级复权");
    ASSERT_NE(dialog->GetStock(), nullptr);
    EXPECT_EQ(GetStockCodeText(dialog->GetStock()), "600000");
    EXPECT_TRUE(dialog->isVisible());
    page->GetCurrentPane()->SetStockInfo(Stock("600015"));
    page->DispatchPageMessage(30019, nullptr);
    EXPECT_EQ(GetFinanceDialog(), dialog);
    EXPECT_EQ(GetStockCodeText(dialog->GetStock()), "600015");
    dialog->destroy();
    EXPECT_EQ(GetFinanceDialog(), nullptr);
}

namespace pagedispatchertest_local {

// A page that is its own top page, and a document that keeps the file commands it gets.
class TopPage : public KeyPage {
public:
    CKtBaseView* GetActiveSubPage() override { return top ? this : nullptr; }
    bool top = true;
};

class CommandDocument : public plat::Document {
public:
    CommandDocument()
    {
        addCommandRange(57602, 57604, [this](std::uint32_t id) { ids.push_back(id); });
    }
    std::vector<std::uint32_t> ids;
};

} // namespace pagedispatchertest_local

TEST_F(PageDispatcher, FileCommandsGoToTheTopPagesDocument)
{
    CommandDocument document;
    auto page = std::make_unique<TopPage>();
    ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 300, 200}, plat::AFX_IDW_PANE_FIRST + 40, &document));
    for (std::uint32_t id : {57602u, 57603u, 57604u}) page->send(plat::WM_COMMAND, id, 0);
    EXPECT_EQ(document.ids, (std::vector<std::uint32_t>{57602, 57603, 57604}));
    page->top = false;  // no top page: nothing
    page->send(plat::WM_COMMAND, 57603, 0);
    EXPECT_EQ(document.ids.size(), 3u);
    page.reset();
}

TEST_F(PageDispatcher, ModifyDataOpensOneMaintenanceWindowOnThePagesInstrumentAndPeriod)
{
    // The window's corrected bars go to the store below the test's program folder.
    ResetDataFoldersForTests();
    InitDataFolders();
    StockUserInfo* stock = Stock("600000");
    ASSERT_NE(stock, nullptr);
    struct Case {
        int period;
    } cases[] = {{6}, {1}};
    for (const Case& c : cases) {
        KeyPage* page = Page();
        auto made = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 400, 300}, page, stock, 3, c.period, 0, 0, nullptr);
        CCutTechAnalysis* tech = made.get();
        page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(made));
        page->SetCurrentPane(tech);
        ASSERT_NE(tech->GetMainData(), nullptr);
        StockDay first{}, second{};
        first.date = 20240102;
        first.close = 10000;
        second.date = 20240103;
        second.close = 11000;
        tech->GetMainData()->SetBars(std::vector<StockDay>{first, second}.data(), 2);
        tech->Cross().SetCrossBarIndex(1);

        ASSERT_EQ(TechDayDataWindow(), nullptr);
        EXPECT_TRUE(tech->OnCommand(28729, 0));
        CDayDataUpdate* window = TechDayDataWindow();
        ASSERT_NE(window, nullptr) << c.period;
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(window->GetFigure(), tech->GetDayDataFigure());
        EXPECT_TRUE(window->GetFigure()->GetRequestInstrument() == stock->key) << c.period;
        EXPECT_EQ(window->GetFigure()->GetPeriodKind(), c.period);
        EXPECT_EQ(window->GetSelected(), 1) << "the page's cursor bar";
        EXPECT_EQ(window->getDlgItemText(CDayDataUpdate::kDateId), "20240103");

        // Asked again, the open window is kept.
        EXPECT_TRUE(tech->OnCommand(28729, 0));
        EXPECT_EQ(TechDayDataWindow(), window);

        // A corrected bar lands in the page's bars.
        window->setDlgItemText(CDayDataUpdate::kCloseId, "12.5");
        window->SetModified(true);
        ASSERT_TRUE(window->ReplaceSelected());
        ASSERT_EQ(tech->GetBarArray().size(), 2u);
        EXPECT_EQ(tech->GetBarArray()[1].close, std::int32_t(12.5 * GetPriceUnit(&stock->key)));
        EXPECT_EQ(tech->GetBarArray()[0].close, 10000);

        // The page's cursor bar reaches the shown window.
        tech->Cross().SetCrossBarIndex(0);
        tech->ApplyProperty(1, 0);
        EXPECT_EQ(window->GetSelected(), 0);
        EXPECT_EQ(window->getDlgItemText(CDayDataUpdate::kDateId), "20240102");

        if (c.period == 6) {
            // Closed, it frees its slot and the command opens a new one.
            window->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
            EXPECT_EQ(TechDayDataWindow(), nullptr);
            EXPECT_TRUE(tech->OnCommand(28729, 0));
            EXPECT_NE(TechDayDataWindow(), nullptr);
        }
        // The page going takes its window along.
        page->SetCurrentPane(nullptr);
        page->Panes().SetOwn(ViewPane::TechAnalysis, nullptr);
        EXPECT_EQ(TechDayDataWindow(), nullptr) << c.period;
    }
    ResetDataFoldersForTests();
}

// 修改数据 of the main K-line's menu is enabled on a K-line page (the page's menus took no
// state of the page, so every item was greyed) and opens the maintenance window of its chart.
TEST_F(PageDispatcher, TheKLineMenusModifyDataCommandOpensTheMaintenanceWindow)
{
    ResetDataFoldersForTests();
    InitDataFolders();
    StockUserInfo* stock = Stock("600000");
    ASSERT_NE(stock, nullptr);
    KeyPage* page = Page();
    auto made = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 400, 300}, page, stock, 3, 6, 0, 0, nullptr);
    CCutTechAnalysis* tech = made.get();
    page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(made));
    page->SetCurrentPane(tech);
    frame->setActiveView(page, false);
    ASSERT_EQ(TechDayDataWindow(), nullptr);
    bool offered = false;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (const plat::Menu::Item& item : menu.items())
            if (item.id == 28729 && item.text == "修改数据") offered = !(item.flags & (plat::MF_GRAYED | plat::MF_DISABLED));
        return 28729u;
    });
    plat::Point at{20, 30};
    std::uintptr_t record[3] = {0, 0, reinterpret_cast<std::uintptr_t>(&at)};
    EXPECT_EQ(page->DispatchPageMessage(26009, record), 1);
    plat::setMenuTrackHook(nullptr);
    EXPECT_TRUE(offered) << "enabled on a K-line page";
    ASSERT_NE(TechDayDataWindow(), nullptr);
    EXPECT_EQ(TechDayDataWindow()->GetFigure(), tech->GetDayDataFigure());
    page->SetCurrentPane(nullptr);
    page->Panes().SetOwn(ViewPane::TechAnalysis, nullptr);
    EXPECT_EQ(TechDayDataWindow(), nullptr);
    ResetDataFoldersForTests();
}
