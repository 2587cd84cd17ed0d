// The quote grid inside pages: code linking on a click and on arrow keys, the linked panes of
// page opening, F6, block pages, the cell and right-panel menus, the column commands and the
// table window's export.
#include "tests/quote/GridTableTestSupport.h"

#include "chart/intraday/CutStockTrend.h"
#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "quote/right/DefRightBase.h"
#include "quote/detail/GridTableDetailBase.h"
#include "controls/StyleTemplateFiles.h"
#include "controls/grid/ColumnDictionary.h"
#include "dialogs/settings/DlgTableColSetting.h"
#include "dialogs/settings/SystemSetProSheet.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"
#include "view/TableBaseWnd.h"
#include "view/views/ViewBlockPage.h"
#include "host/PageAccess.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace kt_grid_table_linking_local {

using gridtabletest::GridTableFixture;
using gridtabletest::PageFrameFixture;
using gridtabletest::TestGridTable;

using gridtabletest::RecordingPage;
using gridtabletest::RowListGrid;

class KtGridTableLinkingTest : public PageFrameFixture {
protected:
    void SetUp() override
    {
        PageFrameFixture::SetUp();
        ASSERT_TRUE(owner.createView(frame, plat::Rect{0, 0, 400, 300}, 1, nullptr));
        ASSERT_TRUE(inner.createView(frame, plat::Rect{400, 0, 600, 300}, 2, nullptr));
        table.Create(plat::Rect{0, 0, 380, 280}, &owner, 1005);
        table.layout = {quotecol::kCode, quotecol::kName, quotecol::kPrice};
        table.Setup(kTableColumns);
        table.SetStocksFromArray({Share(0), Share(1), Share(2)}, 3);
        table.SetRowCount(4);
        table.SetFocusCell(1, 1);
        owner.current = Share(7);
    }
    void TearDown() override
    {
        table.destroy();
        owner.destroy();
        inner.destroy();
        PageFrameFixture::TearDown();
    }
    // A client point of the grid inside the row.
    plat::Point PointInRow(CKtGridCtrl& grid, int row)
    {
        for (int y = 0; y < 300; ++y)
            if (grid.geometry.GetCellFromPt(20, y).row == row) return {20, y};
        ADD_FAILURE() << "no point in row " << row;
        return {};
    }
    // The owner page splits its content: the inner page in a frame of several pages.
    void SplitOwner(std::uint32_t splitStyle)
    {
        owner.SetInnerView(&inner);
        owner.GridLinks().SetSplitViewStyle(splitStyle);
        inner.GridLinks().SetSinglePaneShown(false);
        ASSERT_EQ(table.LocateHostPage(), 1);
    }
    RecordingPage owner;
    RecordingPage inner;
    RowListGrid<TestGridTable> table;
};

TEST_F(KtGridTableLinkingTest, AClickInALinkedPagePublishesThePagesInstrument)
{
    const plat::Point at = PointInRow(table, 2);
    table.OnLButtonDown(0, at.x, at.y);
    EXPECT_TRUE(owner.selections.empty());  // the page names no linked page
    owner.GridLinks().SetLinkedPageNames({"走势"});
    table.OnLButtonDown(0, at.x, at.y);
    EXPECT_EQ(owner.selections, (std::vector<RecordingPage::Selection>{{13, Share(7), 1}}));
}

TEST_F(KtGridTableLinkingTest, ADoubleClickWithSeveralPanesZoomsInstead)
{
    owner.GridLinks().SetLinkedPageNames({"走势"});
    owner.GridLinks().SetSinglePaneShown(false);
    const plat::Point at = PointInRow(table, 1);
    table.OnLButtonDblClk(0, at.x, at.y);
    EXPECT_EQ(owner.GridLinks().GetZoomResets(), 1);
    EXPECT_EQ(workspace.fake.commands, (std::vector<std::pair<std::uint32_t, bool>>{{29987, false}}));
}

// A chosen row says what happened and no more: the instrument (the linked page's own when it
// shows one), the page its key asks for, and the list it was chosen in. Which page opens is the
// workspace's to decide (the frame's tests).
TEST_F(KtGridTableLinkingTest, AChosenRowTellsTheWorkspaceThePageItsKeyAsksFor)
{
    SplitOwner(0);
    std::vector<StockUserInfo*> rows;
    table.CollectRequestStocks(&rows);
    const struct {
        int key;
        PageKind kind;
    } cases[] = {
        {13, PageKind::Default},   // Enter
        {1, PageKind::Default},    // a click or double click
        {116, PageKind::Chart},    // F5
        {2, PageKind::Selection},  // the double-click command that selects in the page
        {6, PageKind::SubFigure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        workspace.fake.instrumentPages.clear();
        EXPECT_TRUE(table.OpenRowStock(c.key));
        EXPECT_EQ(workspace.fake.instrumentPages,
                  (std::vector<FakeWorkspace::InstrumentOpen>{{Share(7), c.kind, &owner, &table, true, rows}}));
    }
    EXPECT_TRUE(owner.selections.empty());
    EXPECT_TRUE(inner.offered.empty());
}

// A zoomed pane around the frame's chart page: in the frame's tests, which make the frame.

TEST_F(KtGridTableLinkingTest, ArrowKeysDriveAPageThatFollowsTheFocusRow)
{
    SplitOwner(0);
    table.OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_TRUE(owner.selections.empty());  // no linked page name, no following style
    owner.GridLinks().SetLinkedPageNames({"走势"});
    owner.GridLinks().SetSplitViewStyle(0x20000000);
    table.OnKeyDown(plat::VK_DOWN, 1, 0);
    ASSERT_EQ(workspace.fake.instrumentPages.size(), 1u);
    EXPECT_EQ(workspace.fake.instrumentPages[0].instrument, Share(7));
    EXPECT_EQ(workspace.fake.instrumentPages[0].kind, PageKind::Default);
}

TEST_F(KtGridTableLinkingTest, F6RunsTheActivePagesBlockKey)
{
    table.OnKeyDown(plat::VK_F6, 1, 0);
    EXPECT_EQ(owner.myBlockKeys, 0);  // no active page
    workspace.fake.page = &owner;
    workspace.fake.currentPage = &owner;
    table.OnKeyDown(plat::VK_F6, 1, 0);
    EXPECT_EQ(owner.myBlockKeys, 1);
}

TEST_F(KtGridTableLinkingTest, ABlockPagePassesTheRowToItsLinkedPages)
{
    CViewBlockPage block;
    RecordingPage follower;
    ASSERT_TRUE(block.createView(host, plat::Rect{0, 0, 300, 300}, 4, nullptr));
    ASSERT_TRUE(follower.createView(host, plat::Rect{300, 0, 600, 300}, 5, nullptr));
    block.AddLinkedPage(&block);
    block.AddLinkedPage(&follower);
    RowListGrid<TestGridTable> list;
    list.Create(plat::Rect{0, 0, 280, 280}, &block, 1006);
    list.layout = {quotecol::kCode, quotecol::kName};
    list.Setup(kTableColumns);
    list.SetStocksFromArray({Share(3), Share(4)}, 2);
    list.SetRowCount(3);
    list.SetFocusCell(2, 1);
    EXPECT_TRUE(list.OpenFocusedBlock(false));
    EXPECT_EQ(follower.Steps().shownStock, Share(4));
    EXPECT_EQ(block.GetCodeSelections(), 0);  // flag 1: no request of its own
    CTableBaseWnd linked;
    list.linkedTable = &linked;
    EXPECT_TRUE(list.OpenFocusedBlock(false));
    EXPECT_EQ(block.GetCodeSelections(), 1);
    list.destroy();
    block.destroy();
}

class DetailGrid : public CGridTableDetailBase {
public:
    std::vector<std::uint16_t> layout;
    void LoadColumns(const std::string& name) override
    {
        FreeColumns(-1, -1);
        for (std::uint16_t id : layout) AddColumn(id);
        CKtGridTable::LoadColumns(name);
    }
};

TEST_F(KtGridTableLinkingTest, TheMenuKeyOpensADetailGridsCellMenu)
{
    DetailGrid detail;
    detail.Create(plat::Rect{0, 0, 300, 200}, &host, 1007);
    detail.layout = {quotecol::kCode, quotecol::kPrice};
    GridTableInfo info;
    info.flags = kTableColumns;
    detail.SetupTable(&info);
    std::vector<int> items;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) items.push_back(menu.getMenuItemId(i));
        return 27438;
    });
    const plat::Point screen = detail.clientToScreen(plat::Point{10, 10});
    detail.send(plat::WM_CONTEXTMENU, detail.id(), plat::makeLParam(screen.x, screen.y));
    plat::setMenuTrackHook({});
    EXPECT_NE(std::find(items.begin(), items.end(), 27438), items.end());
    EXPECT_EQ(detail.GetGridFlags() & 0x400F, 0x4001u);
    detail.destroy();
}

TEST_F(KtGridTableLinkingTest, ShiftF10IsTheMenuKeyNotTheCompanyFile)
{
    DetailGrid detail;
    detail.Create(plat::Rect{0, 0, 300, 200}, &host, 1013);
    detail.layout = {quotecol::kCode, quotecol::kPrice};
    GridTableInfo info;
    info.flags = kTableColumns;
    detail.SetupTable(&info);
    int menus = 0;
    plat::setMenuTrackHook([&](const plat::Menu&) -> std::uint32_t {
        ++menus;
        return 0;
    });
    detail.setFocus();
    plat::test::injectKeyStroke(detail, plat::VK_F10, plat::MK_SHIFT);
    plat::test::injectKeyStroke(detail, plat::VK_APPS);
    plat::setMenuTrackHook({});
    EXPECT_EQ(menus, 2);
    EXPECT_TRUE(workspace.fake.commands.empty());
    plat::test::injectKeyStroke(detail, plat::VK_F10);
    EXPECT_EQ(workspace.fake.commands, (std::vector<std::pair<std::uint32_t, bool>>{{30014, false}}));
    detail.destroy();
}

TEST_F(KtGridTableLinkingTest, ARightPanelGridShowsThePagesMenuWhereThePageTakesOne)
{
    CDefRightBase panel;
    ASSERT_TRUE(panel.createChild(owner, plat::Rect{0, 0, 200, 200}, 1008, plat::WS_CHILD | plat::WS_VISIBLE));
    TestGridTable small;
    small.Create(plat::Rect{0, 0, 200, 200}, &panel, 1009);
    small.OnRButtonUp(0, 10, 12);
    EXPECT_TRUE(owner.Steps().contextMenuCalls.empty());
    owner.acceptsMenu = true;
    small.OnRButtonUp(0, 10, 12);
    ASSERT_EQ(owner.Steps().contextMenuCalls.size(), 1u);
    EXPECT_EQ(owner.Steps().contextMenuCalls[0].command, 0);
    EXPECT_EQ(owner.Steps().contextMenuCalls[0].at, (plat::Point{10, 12}));
    EXPECT_EQ(PageAccessAbove(&small), &owner);
    EXPECT_EQ(PageAccessAbove(nullptr), nullptr);
    small.destroy();
    panel.destroy();
}

TEST_F(KtGridTableLinkingTest, TheColumnSettingsRunTheirDialogAndLayTheTableWindowOut)
{
    CTableBaseWnd window;
    ASSERT_TRUE(window.createChild(host, plat::Rect{0, 0, 500, 400}, 1010, plat::WS_CHILD | plat::WS_VISIBLE));
    TestGridTable inWindow;
    inWindow.Create(plat::Rect{0, 0, 400, 300}, &window, 1011);
    window.SetGrid(&inWindow);
    RegisterSystemSettingsOpeners();
    std::vector<std::uint32_t> templates;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        templates.push_back(r.templateId);
        return plat::IDCANCEL;
    });
    inWindow.OnTableMenuCommand(27442);
    EXPECT_EQ(templates, (std::vector<std::uint32_t>{10002}));
    EXPECT_EQ(window.GetLayoutCount(), 1);  // whatever the dialog's answer
    inWindow.destroy();
    window.destroy();
}

// 设置显示字段 on a table whose layout the template file lacks writes the table's columns as that
// layout first, so the chooser opens on them; a report's (or a detail table's) columns are its
// own and not the layout of the quote tables that share its name: written, they took the place
// of a share table's columns once its chooser was confirmed.
TEST_F(KtGridTableLinkingTest, TheColumnChooserWritesOnlyAQuoteTablesColumnsAsItsLayout)
{
    class NamedLayoutTable : public TestGridTable {
    public:
        bool plain = true;
        std::string GetLayoutName() override { return "自选"; }
        bool IsTabNavigationEnabled() override { return plain; }
    };
    RegisterSystemSettingsOpeners();
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    const struct {
        bool plainQuoteTable;
        bool written;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plainQuoteTable);
        std::filesystem::remove(GetUserDataPath(kFolderSetting) + "TableColGroup.cfg");
        NamedLayoutTable grid;
        grid.plain = c.plainQuoteTable;
        grid.layout = {quotecol::kCode, quotecol::kName, quotecol::kPrice};
        grid.Create(plat::Rect{0, 0, 380, 280}, &owner, 1012);
        grid.Setup(kTableColumns);
        grid.OnTableMenuCommand(27442);
        EXPECT_EQ(HasColumnGroup("自选"), c.written);
        grid.destroy();
    }
}

TEST_F(KtGridTableLinkingTest, TheFieldsCommandSentByAMenuRunsTheColumnDialog)
{
    // A frame or page menu hands "设置显示字段" to the table as a command message.
    CTableBaseWnd window;
    ASSERT_TRUE(window.createChild(host, plat::Rect{0, 0, 500, 400}, 1010, plat::WS_CHILD | plat::WS_VISIBLE));
    TestGridTable inWindow;
    inWindow.Create(plat::Rect{0, 0, 400, 300}, &window, 1011);
    window.SetGrid(&inWindow);
    RegisterSystemSettingsOpeners();
    std::vector<std::uint32_t> templates;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        templates.push_back(r.templateId);
        return plat::IDCANCEL;
    });
    inWindow.send(plat::WM_COMMAND, plat::makeWParam(27442, 0), 0);
    EXPECT_EQ(templates, (std::vector<std::uint32_t>{10002}));
    // Another command is not the dialog's.
    inWindow.send(plat::WM_COMMAND, plat::makeWParam(27470 + 1000, 0), 0);
    EXPECT_EQ(templates.size(), 1u);
    inWindow.destroy();
    window.destroy();
}

TEST_F(KtGridTableLinkingTest, TheColumnFormatDialogUpdatesTheColumnsOnOkOnly)
{
    RegisterSystemSettingsOpeners();
    table.menuColumn = table.GetColumnIndexById(quotecol::kPrice);
    ASSERT_GE(table.menuColumn, 0);
    for (qzTableColume* c : table.columns) c->textColor = nullptr;
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    table.OnTableMenuCommand(27443);
    for (qzTableColume* c : table.columns) EXPECT_EQ(c->textColor, nullptr) << c->columnId;
    // The dialog lists the table's own columns, in table order, on the column under the menu.
    std::vector<std::string> listed, wanted;
    std::string selected;
    bool groupFixed = false;
    for (qzTableColume* c : table.columns)
        if (c) wanted.push_back(c->text);
    const std::string menuTitle = GetColumnDisplayTitle(table.GetColumn(table.menuColumn));
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (auto* dlg = dynamic_cast<CDlgTableColSetting*>(plat::Window::fromId(r.window))) {
            CKtDragListBox& list = dlg->GetColumnList();
            for (int i = 0; i < list.getCount(); ++i) listed.push_back(list.getText(i));
            if (list.getCurSel() >= 0) selected = list.getText(list.getCurSel());
            groupFixed = !dlg->GetGroupCombo().isEnabled();
        }
        return int(plat::IDOK);
    });
    table.OnTableMenuCommand(27443);
    EXPECT_EQ(listed, wanted);
    EXPECT_EQ(selected, menuTitle);
    EXPECT_TRUE(groupFixed);
    for (qzTableColume* c : table.columns) {
        const COstTableColProperty* entry = GetColumnProperty(c->GetColumnId());
        if (!entry) continue;
        EXPECT_EQ(c->textColor, GetColorValuePtr(entry->colorId)) << c->columnId;
        EXPECT_EQ(c->text, GetColumnDisplayTitle(c)) << c->columnId;
    }
    // No column under the menu: no dialog.
    const int before = plat::modalRequestCount();
    table.menuColumn = 99;
    table.OnTableMenuCommand(27443);
    EXPECT_EQ(plat::modalRequestCount(), before);
}

TEST_F(KtGridTableLinkingTest, TheTableWindowExportsItsGrid)
{
    CTableBaseWnd window;
    EXPECT_FALSE(window.ExportGrid());  // no grid
    window.SetGrid(&table);
    std::filesystem::create_directories(GetUserDataPath(kFolderSaveGridInfo, 0));
    EXPECT_TRUE(window.ExportGrid());
    EXPECT_TRUE(std::filesystem::exists(GetUserDataPath(kFolderSaveGridInfo, 0) + "报价表.TXT"));
}

// The composite page: left list and centre page in a splitter stand-in, the right small chart.
class CompositeLeftListTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        ASSERT_TRUE(composite.createView(host, plat::Rect{0, 0, 640, 500}, 10, nullptr));
        ASSERT_TRUE(columns.createChild(composite, plat::Rect{0, 0, 640, 500}, 11, plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(left.createView(columns, plat::Rect{0, 0, 250, 500}, 12, nullptr));
        ASSERT_TRUE(center.createView(columns, plat::Rect{250, 0, 385, 500}, 13, nullptr));
        ASSERT_TRUE(smallChart.createView(columns, plat::Rect{385, 0, 640, 500}, 14, nullptr));
        left.Columns().SetLinkedCenterPage(&center);
        center.Columns().SetRightChartPage(&smallChart);
        center.SetViewKind(3);
        center.ShownFigures() = {nullptr, &trend};
        composite.Columns().SetLinkedCenterPage(&center);
        composite.Columns().SetRightChartPage(&smallChart);
        composite.Columns().SetLeftListPage(&left);
        list.Create(plat::Rect{0, 0, 240, 480}, &left, 1012);
        GridTableInfo info;
        info.flags = kTableColumns;
        info.name = "缺省";
        list.SetupTable(&info);
        list.SetStocksFromArray({Share(0), Share(1), Share(2)}, 3);
        list.SetRowCount(4);
    }
    void TearDown() override
    {
        list.destroy();
        composite.destroy();
        GridTableFixture::TearDown();
    }
    plat::Point PointInRow(int row)
    {
        for (int y = 0; y < 400; ++y)
            if (list.geometry.GetCellFromPt(20, y).row == row) return {20, y};
        ADD_FAILURE() << "no point in row " << row;
        return {};
    }
    RecordingPage composite;
    plat::Window columns;
    RecordingPage left;
    RecordingPage center;
    RecordingPage smallChart;
    CCutStockTrend trend;
    RowListGrid<CGridTableSpecialFenShiReport> list;
};

TEST_F(CompositeLeftListTest, AClickShowsTheRowInTheCentrePage)
{
    center.SetCurrentStock(Share(2));  // the list is found around the page's current code
    const plat::Point at = PointInRow(2);
    list.OnLButtonDown(0, at.x, at.y);
    EXPECT_EQ(center.selections, (std::vector<RecordingPage::Selection>{{41, Share(1), 1}}));
    EXPECT_EQ(smallChart.Steps().shownStock, Share(1));
    EXPECT_TRUE(trend.IsReloadAllDays());
    ASSERT_NE(center.GetCodeList(), nullptr);
    EXPECT_EQ(*center.GetCodeList(), (std::vector<StockUserInfo*>{Share(0), Share(1), Share(2)}));
}

TEST_F(CompositeLeftListTest, AClickWithoutALinkedCentrePageOnlySelects)
{
    left.Columns().SetLinkedCenterPage(nullptr);
    const plat::Point at = PointInRow(2);
    list.OnLButtonDown(0, at.x, at.y);
    EXPECT_TRUE(center.selections.empty());
    EXPECT_EQ(list.GetFocusCell().row, 2);
}

TEST_F(CompositeLeftListTest, ADoubleClickHidesBothSideColumnsOfTheCompositePage)
{
    const plat::Point at = PointInRow(1);
    list.OnLButtonDblClk(0, at.x, at.y);
    EXPECT_FALSE(composite.Columns().IsLeftQuoteListShown());
    EXPECT_FALSE(composite.Columns().IsRightSmallChartShown());
    const std::string ini = GetUserSettingIniPath();
    EXPECT_EQ(plat::profile::readString("综合界面", "左侧报价", "", ini), "0");
    EXPECT_EQ(plat::profile::readString("综合界面", "右小图", "", ini), "0");
}

TEST_F(CompositeLeftListTest, WithoutAllThreeColumnsTheDoubleClickOnlyClicks)
{
    composite.Columns().SetRightChartPage(nullptr);
    const plat::Point at = PointInRow(1);
    list.OnLButtonDblClk(0, at.x, at.y);
    EXPECT_TRUE(composite.Columns().IsLeftQuoteListShown());
    EXPECT_FALSE(std::filesystem::exists(GetUserSettingIniPath()));
    EXPECT_EQ(center.selections.size(), 1u);
}

} // namespace kt_grid_table_linking_local

namespace kt_grid_table_owner_local {
using namespace kt_grid_table_linking_local;

TEST_F(KtGridTableLinkingTest, AHostPageShowsItsOwnMenuOnTheRightButton)
{
    ASSERT_EQ(table.LocateHostPage(), 1);
    // The page's menus are answered here instead of opening.
    int menus = 0;
    plat::setMenuTrackHook([&menus](const plat::Menu&) { return ++menus, 0u; });
    table.OnRButtonUp(0, 10, 30);
    table.SetRowCount(1);  // no data rows
    table.OnRButtonUp(0, 10, 30);
    plat::setMenuTrackHook({});
    ASSERT_EQ(owner.Steps().contextMenuCalls.size(), 2u);
    EXPECT_EQ(owner.Steps().contextMenuCalls[0].command, 0);
    EXPECT_EQ(owner.Steps().contextMenuCalls[1].command, 31906);
}

TEST_F(KtGridTableLinkingTest, AnOwnerViewSetByTheHostComesBeforeThePage)
{
    EXPECT_EQ(table.GetOwnerView(), &owner);
    auto other = std::make_unique<RecordingPage>();
    ASSERT_TRUE(other->createView(frame, plat::Rect{0, 300, 200, 400}, 6, nullptr));
    table.ancestors.SetOwner(other.get());
    EXPECT_EQ(table.GetOwnerView(), other.get());
    other.reset();  // gone: the page the grid sits in again
    EXPECT_EQ(table.GetOwnerView(), &owner);
}

} // namespace kt_grid_table_owner_local
