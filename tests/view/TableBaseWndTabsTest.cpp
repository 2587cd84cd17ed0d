// The quote-table host's content and tab set: what a record or tab shows, titles from
// ReportTab.ini, tab lines, the page's tab settings, the tab dialog, the currency tab and the
// pages a web view may show.
#include "host/Messages.h"
#include "view/TableBaseWnd.h"

#include "host/WorkspaceFrames.h"
#include "dialogs/blocks/NalTabManageSet.h"
#include "info/web/KtHtmlView.h"
#include "common/FileUtils.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "common/FolderBuilder.h"
#include "controls/SkinBitmaps.h"
#include "platform/frame/Print.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/paint/Dc.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "quote/KtExchangeRate.h"
#include "quote/KtGridTable.h"
#include "quote/pages/GridTableReport.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"
#include "view/ViewCutPage.h"
#include "view/core/PageWorkTestSupport.h"
#include "common/instruments/MarketGroup.h"
#include "view/views/TabMini.h"
#include "view/views/TabMutiInfo.h"
#include "common/settings/ReportTabPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace table_tabs_test {

using pagework::PageWorkTest;

class TabPage : public CViewCutPage {
public:
    ~TabPage() override { destroy(); }
};

class TableTabs : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open<CKtChildFrame>("tabs", plat::Rect{0, 0, 600, 400});
        parent = std::make_unique<plat::Window>();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 500, 300};
        parent->create(p);
        page = std::make_unique<TabPage>();
        page->createChild(*parent, plat::Rect{0, 0, 500, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE);
    }
    void TearDown() override
    {
        if (host) host->destroy();
        host.reset();
        page.reset();
        parent.reset();
        plat::setMenuTrackHook(nullptr);
        plat::clearModalAnswers();
        PageWorkTest::TearDown();
    }
    void WriteReportTab(const std::string& text) { std::ofstream(GetReportTabIniPath()) << text; }
    CTableBaseWnd* MakeHost(const formula::FormulaParamInfo& record = {})
    {
        host = std::make_unique<CTableBaseWnd>();
        EXPECT_TRUE(host->Create(record, plat::Rect{0, 0, 500, 300}, page.get(), 101));
        return host.get();
    }
    static formula::FormulaParamInfo Quote(std::uint16_t market, std::uint32_t classWord = 0x100, int kind = 130)
    {
        formula::FormulaParamInfo r;
        r.first = kind;
        r.second = std::int32_t(classWord);
        r.market = market;
        return r;
    }
    std::string TabTextAt(int i) { return host->GetTabStrip()->GetItemPtr(i)->text; }
    int SendTabChange(int code)
    {
        TabStripNotification note;
        note.nCode = code;
        note.pStrip = host->GetTabStrip();
        return int(host->send(plat::registerMessage(kMsgChangeActiveTab), 0, reinterpret_cast<plat::LParam>(&note)));
    }

    CKtChildFrame* frame = nullptr;
    std::unique_ptr<plat::Window> parent;
    std::unique_ptr<TabPage> page;
    std::unique_ptr<CTableBaseWnd> host;
};

TEST_F(TableTabs, UserBlockGroupBecomesAUserBlockWithTheDefaultTitles)
{
    CTableBaseWnd* h = MakeHost();
    formula::FormulaParamInfo r = Quote(0x6000, 0x100);
    EXPECT_EQ(h->ShowMarket(r, 0, 1), 1);
    EXPECT_EQ(h->GetGridRequestInfo()->second, 0x300);
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 1);
    // A user block without a name: no title, so the selected-tab fallback "自选板块" and name "自选".
    EXPECT_EQ(TabTextAt(0), "自选板块");
    EXPECT_EQ(h->text(), "自选");
    EXPECT_NE(dynamic_cast<CGridTableReport*>(h->GetGrid()), nullptr);
}

TEST_F(TableTabs, FixedTitlesOfForexAndGlobalIndicesIgnoreTheFile)
{
    WriteReportTab("[链表]\n组=800,5110\n[组]\n别名=800,5110\n");
    struct Case {
        std::uint16_t market;
        const char* title;
    } cases[] = {{0x0800, "全球外汇"}, {0x5110, "全球指数"}};
    for (const Case& c : cases) {
        CTableBaseWnd* h = MakeHost();
        h->ShowMarket(Quote(c.market), 0, 1);
        ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 1) << c.title;
        EXPECT_EQ(TabTextAt(0), c.title);
    }
}

TEST_F(TableTabs, GroupTitlesCompareWholeHexTokens)
{
    WriteReportTab("[链表]\n外盘=5100,5210\n[外盘]\n纽约=5100\n伦敦=5210\n");
    EXPECT_EQ(CTableBaseWnd::LookupGroupTitle(0x5210), "伦敦");
    EXPECT_EQ(CTableBaseWnd::LookupGroupTitle(0x521), "");
    EXPECT_EQ(CTableBaseWnd::LookupGroupTitle(0x5100), "纽约");
    // The first group holding the market ends the search, matched or not.
    WriteReportTab("[链表]\n甲=5210\n乙=5210\n[甲]\n无=1\n[乙]\n伦敦=5210\n");
    EXPECT_EQ(CTableBaseWnd::LookupGroupTitle(0x5210), "");
}

TEST_F(TableTabs, AnUnmatchedTitleAppendsTheLooseTabOnce)
{
    CTableBaseWnd* h = MakeHost();
    ASSERT_NE(h->AddTab("沪深A股", "82;100;1101", nullptr), nullptr);
    h->ShowMarket(Quote(0x1101, 0x200), 0, 1);  // a block without name: title from the market
    const int count = h->GetTabStrip()->GetItemCount();
    formula::FormulaParamInfo other = Quote(0x1101, 0x300);
    other.SetName("我的板块");
    h->ShowMarket(other, 0, 1);
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), count);
    const int sel = h->GetTabStrip()->GetCurSel();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(TabTextAt(sel), "我的板块");
    EXPECT_EQ(h->GetTabStrip()->GetItemPtr(sel)->data, reinterpret_cast<std::uintptr_t>(&h->GetLooseTab()));
    EXPECT_EQ(h->GetLooseTab().request.GetName(), "我的板块");
}

TEST_F(TableTabs, ATabWithBlanksAroundItsTextStillMatches)
{
    CTableBaseWnd* h = MakeHost();
    formula::FormulaParamInfo block = Quote(0x1101, 0x300);
    block.SetName("自选股");
    COstCoolTab::TabItemData* node = h->AddTab(" 自选股 ", "82;300;1101", nullptr);
    ASSERT_NE(node, nullptr);
    h->ShowMarket(block, 0, 1);
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), 1);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 0);
    EXPECT_EQ(node->request.GetName(), "自选股");
    EXPECT_EQ(node->grid, h->GetGrid());
}

TEST_F(TableTabs, StripCodesOfDoubleClickAndHoverChangeNothing)
{
    CTableBaseWnd* h = MakeHost();
    h->AddTab("甲", "82;100;1101", nullptr);
    h->AddTab("乙", "82;100;1102", nullptr);
    h->ShowMarket(Quote(0x1101), 0, 1);
    ASSERT_NE(h->GetGrid(), nullptr);
    h->GetTabStrip()->SetCurSel(1);
    for (int code : {-2, -6, -3, -5}) {
        EXPECT_EQ(SendTabChange(code), 0) << code;
        EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101) << code;
    }
    // A plain selection switches the grid to the tab's content.
    EXPECT_EQ(SendTabChange(-1), 0);
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1102);
    EXPECT_EQ(h->GetGrid()->tabKey, "乙");
}

TEST_F(TableTabs, TheGridFollowsTheClassTheKindAsksFor)
{
    CTableBaseWnd* h = MakeHost();
    h->ShowMarket(Quote(0x1101, 0x100, 130), 0, 1);
    ASSERT_NE(h->GetGrid(), nullptr);
    EXPECT_EQ(dynamic_cast<CGridTableSpecialFenShiReport*>(h->GetGrid()), nullptr);
    h->ShowMarket(Quote(0x1101, 0x100, 129), 0, 1);
    EXPECT_NE(dynamic_cast<CGridTableSpecialFenShiReport*>(h->GetGrid()), nullptr);
    // Every node forgot the grid that went.
    for (const auto& node : h->GetTabData())
        EXPECT_TRUE(node->grid == nullptr || node->grid == h->GetGrid());
    // A kind without a grid class of its own keeps the grid there is.
    CKtGridTable* kept = h->GetGrid();
    h->ShowMarket(Quote(0x1101, 0x100, 131), 0, 1);
    EXPECT_EQ(h->GetGrid(), kept);
}

TEST_F(TableTabs, AFirstContentWithoutGridClassShowsNothing)
{
    CTableBaseWnd* h = MakeHost();
    EXPECT_EQ(h->ShowMarket(Quote(0x1101, 0x100, 97), 0, 1), 0);
    EXPECT_EQ(h->GetGrid(), nullptr);
}

TEST_F(TableTabs, TabLinesBecomeTabs)
{
    CTableBaseWnd* h = MakeHost();
    COstCoolTab::TabItemData* plain = h->AddTab("沪深A股", "82;100;1101", nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->request.first, 130);
    EXPECT_EQ(plain->request.second, 0x100);
    EXPECT_EQ(plain->request.market, 0x1101);
    EXPECT_EQ(plain->flags & 0x10000000u, 0u);

    COstCoolTab::TabItemData* styled = h->AddTab("上证A股", "82;100;1101;缺省;0", nullptr);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->layoutName, "缺省");
    EXPECT_EQ(styled->flags & 0x10000000u, 0x10000000u);

    COstCoolTab::TabItemData* list = h->AddTab("港股", "82;100;4110,4210", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->request.market, 0);
    EXPECT_EQ(std::uint16_t(list->request.params[0]), 0x4110);
    EXPECT_EQ(std::uint16_t(list->request.params[1]), 0x4210);
    EXPECT_EQ(list->request.params[2], 0);

    const int tabs = h->GetTabStrip()->GetItemCount();
    const int fixed = h->GetTabStrip()->GetFixedItemCount();
    // Too few tokens, a command line without its command, a duplicate name: nothing.
    EXPECT_EQ(h->AddTab("短", "82;100", nullptr), nullptr);
    EXPECT_EQ(h->AddTab("命令", "82;100;1101;;40000000;帮助", nullptr), nullptr);
    EXPECT_EQ(h->AddTab("沪深A股", "82;100;1102", nullptr), nullptr);
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), tabs);
    EXPECT_EQ(h->GetTabStrip()->GetFixedItemCount(), fixed);
    // With its command a command line adds a fixed command item, still no tab.
    EXPECT_EQ(h->AddTab("命令", "82;100;1101;;40000000;帮助;page,help.htm", nullptr), nullptr);
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), tabs);
    ASSERT_EQ(h->GetTabStrip()->GetFixedItemCount(), fixed + 1);
    EXPECT_EQ(h->GetTabStrip()->GetFixedItemPtr(fixed)->text, "帮助");
    EXPECT_EQ(h->GetTabStrip()->GetFixedItemPtr(fixed)->command, "page,help.htm");
    // Bad numbers read as 0; names are cut to 32 bytes on a character boundary.
    COstCoolTab::TabItemData* loose = h->AddTab(std::string(11, 'x') + "一二三四五六七八", "zz;100;1101", nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->request.first, 0);
    EXPECT_EQ(loose->name, std::string(11, 'x') + "一二三四五六七");
}

TEST_F(TableTabs, AGroupLineTakesItsChildrenFromEitherFile)
{
    WriteReportTab("[子项]\n甲=82;100;1101\n乙=82;100;1102\n");
    CTableBaseWnd* h = MakeHost();
    COstCoolTab::TabItemData* group = h->AddTab("分组", "82;100;1101;;100;子项", nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->children[1]->request.market, 0x1102);
    std::ofstream(GetReportTabUsrIniPath()) << "[子项]\n丙=82;100;1103\n";
    COstCoolTab::TabItemData* user = h->AddTab("分组二", "82;100;1101;;100;子项", nullptr);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->children.size(), 1u);
    EXPECT_EQ(user->children[0]->name, "丙");
}

TEST_F(TableTabs, ThePageTabSetIsLoadedAtCreationAndItsSavedTabSelected)
{
    PageTabSettings* settings = page->ContainerRecord().EnsureSettings();
    settings->lines = {"甲=82;100;1101", "乙=82;300;1101", "坏行"};
    settings->lastTab = 1;
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 2);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 1);
    EXPECT_EQ(h->GetTabLines(), settings->lines);
    // The block tab's name becomes the request's name.
    EXPECT_EQ(h->GetShownRequest()->GetName(), "乙");
    // Any kind but the table kinds loads nothing.
    formula::FormulaParamInfo chart = Quote(0x1101, 0x100, 36);
    EXPECT_EQ(h->LoadTabs(&chart, 0, "", &settings->lines, settings), 0);
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), 2);
}

TEST_F(TableTabs, TheDefaultTabSetComesFromTheCustomPageSection)
{
    std::ofstream(GetUserDataPath(kFolderSetting) + "FilterMenu.cfg") << "[启动首页]\n定制页面=首页\n";
    WriteReportTab("[首页]\n沪A=82;100;1101\n深A=82;100;1201\n");
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 2);
    EXPECT_EQ(h->GetTabLines(), (std::vector<std::string>{"沪A=82;100;1101", "深A=82;100;1201"}));
}

TEST_F(TableTabs, RebuildTabsWritesTheShownTabOnlyWhenNoLastLineNamesIt)
{
    PageTabSettings* settings = page->ContainerRecord().EnsureSettings();
    settings->lines = {"甲=82;100;1101"};
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    h->GetTabStrip()->SetCurSel(0);
    h->RebuildTabs(0, 0);
    EXPECT_EQ(settings->lines, (std::vector<std::string>{"甲=82;100;1101"}));
    EXPECT_EQ(settings->lastTab, 0);
    // The loose tab is not in the lines: it is appended in the program's form.
    formula::FormulaParamInfo block = Quote(0x1101, 0x300);
    block.SetName("新板块");
    h->ShowMarket(block, 0, 1);
    h->RebuildTabs(0, 0);
    ASSERT_EQ(settings->lines.size(), 2u);
    EXPECT_EQ(settings->lines[1], "新板块=82;300;1101;" + h->GetLooseTab().layoutName);
    EXPECT_FALSE(h->GetLooseTab().layoutName.empty());
    EXPECT_EQ(settings->lastTab, 1);
    h->RebuildTabs(0, 1);  // a flag: nothing
    EXPECT_EQ(settings->lines.size(), 2u);
}

TEST_F(TableTabs, AClickWithoutGridOpensTheTabDialogAndLoadsItsLines)
{
    CTableBaseWnd* h = MakeHost();
    page->GetCurrentCode()->first = 130;
    std::vector<std::string> seen;
    plat::pushModalAnswer([&](const plat::ModalRequest& request) {
        auto* dialog = dynamic_cast<CNalTabManageSet*>(plat::Window::fromId(request.window));
        if (!dialog) return int(plat::IDCANCEL);
        seen = dialog->m_tabLines;
        EXPECT_EQ(dialog->m_nMode, CNalTabManageSet::kModeCallerList);
        dialog->AppendEntry("甲", "82;100;1101");
        dialog->AppendEntry("乙", "82;100;1102");
        return int(plat::IDOK);
    });
    h->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(10, 10));
    EXPECT_TRUE(seen.empty());
    ASSERT_GE(h->GetTabStrip()->GetItemCount(), 2);
    EXPECT_EQ(TabTextAt(0), "甲");
    EXPECT_EQ(TabTextAt(1), "乙");
    EXPECT_EQ(h->GetTabLines(), (std::vector<std::string>{"甲=82;100;1101", "乙=82;100;1102"}));
    ASSERT_NE(h->GetGrid(), nullptr);  // mode 2 shows the first tab
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101);
    ASSERT_NE(page->ContainerRecord().Settings(), nullptr);
}

TEST_F(TableTabs, TheCurrencyMenuRewritesTheCurrencyTab)
{
    WriteReportTab("[虚拟货币]\n旧 ▲=82;400;8800;虚拟货币\n旧二=1;2;3\n[其他]\n留=1\n");
    CKtExchangeRate* rates = EnsureExchangeRate();
    rates->currencyList = {{"USD", "美元"}, {"HKD", "港币"}, {"C", ""}};
    rates->displayPosition = 0;
    CTableBaseWnd* h = MakeHost();
    h->AddTab("旧 ▲", "82;400;8800;虚拟货币", nullptr);
    COstCoolTab::OstTCItem* item = h->GetTabStrip()->GetItemPtr(0);
    std::vector<std::string> entries;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (const auto& i : menu.items()) entries.push_back(i.text);
        return 1u;  // the current one
    });
    EXPECT_EQ(h->OnChangeCurrencyTab(0, item), 0);
    EXPECT_EQ(entries, (std::vector<std::string>{"美元", "港币", "C"}));
    EXPECT_EQ(plat::profile::keyNames("虚拟货币", GetReportTabIniPath()).size(), 2u);
    plat::setMenuTrackHook([](const plat::Menu&) { return 3u; });
    EXPECT_EQ(h->OnChangeCurrencyTab(0, item), 1);
    EXPECT_EQ(item->text, "C ▲");
    EXPECT_EQ(plat::profile::sectionEntries("虚拟货币", GetReportTabIniPath()),
              (std::vector<std::pair<std::string, std::string>>{{"C ▲", "82;400;8800;虚拟货币"}}));
    EXPECT_EQ(plat::profile::readString("其他", "留", "", GetReportTabIniPath()), "1");
    EXPECT_EQ(rates->displayPosition, 2);
    EXPECT_EQ(plat::profile::readInt("Pos", "CurPos", -1, GetUserDataPath(kFolderSetting) + "UserSeting/WHHL.ini"), 2);
    EXPECT_EQ(h->OnChangeCurrencyTab(0, nullptr), 0);
    rates->currencyList.clear();
    rates->displayPosition = -1;
}

TEST_F(TableTabs, WebPagesAreAddressesOrCheckedPagesOfTheWebFolder)
{
    const std::string folder = GetUserDataPath(6);
    struct Case {
        const char* page;
        std::string target;
    } cases[] = {{"report.htm", folder + "report.htm"},
                 {"sub/help.htm", folder + "sub/help.htm"},
                 {"https://127.0.0.1/a", "https://127.0.0.1/a"},
                 {"../x.htm", ""},
                 {"/etc/passwd", ""},
                 {"a\\..\\b.htm", ""},
                 {"", ""},
                 {"file:///etc/passwd", ""}};
    for (const Case& c : cases) EXPECT_EQ(CTableBaseWnd::ResolveWebPage(c.page), c.target) << c.page;
}

TEST_F(TableTabs, AnHtmlTabReplacesTheGridWithTheWebView)
{
    CTableBaseWnd* h = MakeHost();
    h->AddTab("甲", "82;100;1101", nullptr);
    h->AddTab("外汇", "82;100;800;;800;fx.htm", nullptr);
    h->ShowMarket(Quote(0x1101), 0, 1);
    ASSERT_NE(h->GetGrid(), nullptr);
    h->GetTabStrip()->SetCurSel(1);
    EXPECT_EQ(SendTabChange(-1), 1);
    EXPECT_TRUE(h->IsHtmlMode());
    ASSERT_NE(h->GetHtmlView(), nullptr);
    EXPECT_EQ(h->GetHtmlView()->GetNavigations(), (std::vector<std::string>{GetUserDataPath(6) + "fx.htm"}));
    EXPECT_EQ(h->GetGrid()->style() & plat::WS_VISIBLE, 0u);
    // The view takes the grid's place.
    EXPECT_EQ(h->GetHtmlView()->rectInParent().left, h->GetGrid()->rectInParent().left);
    EXPECT_GT(h->GetHtmlView()->rectInParent().width(), 0);
    h->GetTabStrip()->SetCurSel(0);
    EXPECT_EQ(SendTabChange(-1), 0);
    EXPECT_FALSE(h->IsHtmlMode());
    EXPECT_EQ(h->GetHtmlView(), nullptr);
    EXPECT_NE(h->GetGrid()->style() & plat::WS_VISIBLE, 0u);
}

TEST_F(TableTabs, TitlesOfRecords)
{
    struct Case {
        std::uint32_t classWord;
        const char* name;
        const char* title;
    } cases[] = {{0x700, "", "条件选股"}, {0xA00, "", "股本权息"}, {0xB00, "", "财务数据"},
                 {0xC00, "", "财务指标"}, {0xD00, "", "基金周报"}, {0x300, "板块甲", "板块甲"},
                 {0x500, "", ""}};
    CTableBaseWnd host;
    for (const Case& c : cases) {
        formula::FormulaParamInfo r = Quote(0x1101, c.classWord);
        r.SetName(c.name);
        EXPECT_EQ(host.GetRecordTitle(r, nullptr), c.title) << std::hex << c.classWord;
    }
    formula::FormulaParamInfo r = Quote(0x8123, 0x100);
    EXPECT_EQ(CTableBaseWnd::GetTabTitleOfRecord(&r, nullptr), "8000");
    r.SetName("名");
    EXPECT_EQ(CTableBaseWnd::GetTabTitleOfRecord(&r, nullptr), "名");
    frame->GetPageRecord().m_strTabName = "固定";
    EXPECT_EQ(CTableBaseWnd::GetTabTitleOfRecord(&r, frame), "固定");
    EXPECT_EQ(CTableBaseWnd::GetTabTitleOfRecord(nullptr, frame), "");
}

TEST_F(TableTabs, FindTabForRecordMatchesByKindClassAndMarket)
{
    CTableBaseWnd* h = MakeHost();
    h->AddTab("甲", "82;100;1101", nullptr);
    h->AddTab("乙", "82;300;1101", nullptr);
    int index = -2;
    formula::FormulaParamInfo r = Quote(0x1101);
    EXPECT_EQ(h->FindTabForRecord(&r, &index, "x"), h->GetTabData()[0].get());
    EXPECT_EQ(index, 0);
    formula::FormulaParamInfo block = Quote(0x1205, 0x300);
    EXPECT_EQ(h->FindTabForRecord(&block, &index, "x"), h->GetTabData()[1].get());
    EXPECT_EQ(index, 1);
    formula::FormulaParamInfo other = Quote(0x1205);
    COstCoolTab::TabItemData* added = h->FindTabForRecord(&other, &index, "新");
    EXPECT_EQ(index, -1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, "新");
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), 2);
    formula::FormulaParamInfo keep = Quote(0x1205, 0x100, 131);
    EXPECT_EQ(h->FindTabForRecord(&keep, &index, "x"), h->GetTabData()[0].get());
}

TEST(MarketGroupCommands, CategoryCommandsAndClearing)
{
    formula::FormulaParamInfo r;
    r.params[20] = 7;
    EXPECT_TRUE(ExpandCategoryCommand(&r, 26937));
    for (int i = 0; i < 14; ++i) EXPECT_EQ(std::uint16_t(r.params[i]), 0x8100 + 0x100 * i);
    EXPECT_EQ(r.params[20], 7);
    EXPECT_TRUE(ExpandCategoryCommand(&r, 26576));
    EXPECT_EQ(std::uint16_t(r.params[0]), 0x4180);
    EXPECT_EQ(std::uint16_t(r.params[8]), 0x4280);
    EXPECT_EQ(std::uint16_t(r.params[23]), 0x43F0);
    formula::FormulaParamInfo before = r;
    EXPECT_FALSE(ExpandCategoryCommand(&r, 26938));
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
    ClearSubMarkets(&r);
    for (std::int16_t w : r.params) EXPECT_EQ(w, 0);
}

TEST_F(TableTabs, AMarketTabKeepsItsMarketWhenARecordOfAnotherCategoryIsShown)
{
    std::ofstream(GetUserDataPath(kFolderSetting) + "FilterMenu.cfg") << "[启动首页]\n定制页面=首页\n";
    WriteReportTab("[首页]\n上证A股=82;100;1101\n深证A股=82;100;1201\n");
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 2);
    h->ShowMarket(Quote(0x1101), 0, 1);
    ASSERT_EQ(h->GetTabStrip()->GetCurSel(), 0);
    // A futures ranking (a record without a title of its own) goes to the loose tab.
    h->ShowMarket(Quote(0x4001, 0), 0, 1);
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x4001);
    const int sel = h->GetTabStrip()->GetCurSel();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(h->GetTabStrip()->GetItemPtr(sel)->data, reinterpret_cast<std::uintptr_t>(&h->GetLooseTab()));
    const auto* first = reinterpret_cast<const CTableBaseWnd::TabNode*>(h->GetTabStrip()->GetItemPtr(0)->data);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->request.market, 0x1101);
    EXPECT_EQ(TabTextAt(0), "上证A股");
    // The market tab shows its market again.
    h->SelectTab(0, nullptr);
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101);
    // The selected tab's own market without a title still shows under it.
    h->ShowMarket(Quote(0x1101, 0), 0, 1);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 0);
}

// Another market of the tab's category (the Shanghai bonds or funds typed under 上证A股) shows in
// the loose tab under its own name: the highlighted tab names the market shown, and the market
// tab keeps its market for the way back.
// A selection made for a content shown by a key (Esc's way back) repaints the strip: the
// highlight drawn is the selection held.
TEST_F(TableTabs, ASelectionMadeWithoutAClickRepaintsTheStrip)
{
    std::ofstream(GetUserDataPath(kFolderSetting) + "FilterMenu.cfg") << "[启动首页]\n定制页面=首页\n";
    WriteReportTab("[首页]\n上证A股=82;100;1101\n深证A股=82;100;1201\n");
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    COstCoolTab* strip = h->GetTabStrip();
    ASSERT_EQ(strip->GetItemCount(), 2);
    h->show(plat::SW_SHOW);
    h->RecalcLayout(plat::Rect{});
    ASSERT_TRUE(strip->exists());
    const auto pixels = [&] {
        strip->updateWindow();
        std::vector<plat::Color> out;
        auto dc = strip->getDc();
        for (int i = 0; i < 2; ++i) {
            const plat::Rect r = strip->GetItemPtr(i)->rect;
            out.push_back(dc ? dc->dc().getPixel(r.left + 3, (r.top + r.bottom) / 2) : plat::kNoColor);
        }
        return out;
    };
    strip->SetCurSel(0);
    strip->invalidate();
    const std::vector<plat::Color> first = pixels();
    ASSERT_NE(first[0], first[1]) << "the selected tab is drawn unlike the other";
    strip->SetCurSel(1);
    const std::vector<plat::Color> second = pixels();
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1], first[0]);
}

TEST_F(TableTabs, AnotherMarketOfTheCategoryHighlightsTheLooseTabNotTheSelectedOne)
{
    std::ofstream(GetUserDataPath(kFolderSetting) + "FilterMenu.cfg") << "[启动首页]\n定制页面=首页\n";
    WriteReportTab("[首页]\n上证A股=82;100;1101\n深证A股=82;100;1201\n");
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 2);
    std::set<std::string> names;
    for (const std::uint16_t market : {0x1103, 0x1104, 0x1102}) {
        h->ShowMarket(Quote(0x1101), 0, 1);
        ASSERT_EQ(h->GetTabStrip()->GetCurSel(), 0);
        h->ShowMarket(Quote(market, 0), 0, 1);
        EXPECT_EQ(h->GetGridRequestInfo()->market, market);
        const int sel = h->GetTabStrip()->GetCurSel();
        ASSERT_GE(sel, 0) << std::hex << market;
        EXPECT_EQ(h->GetTabStrip()->GetItemPtr(sel)->data, reinterpret_cast<std::uintptr_t>(&h->GetLooseTab()))
            << std::hex << market;
        EXPECT_NE(TabTextAt(sel), "上证A股") << std::hex << market;
        names.insert(TabTextAt(sel));
        const auto* first = reinterpret_cast<const CTableBaseWnd::TabNode*>(h->GetTabStrip()->GetItemPtr(0)->data);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->request.market, 0x1101) << std::hex << market;
        EXPECT_EQ(TabTextAt(0), "上证A股");
    }
    EXPECT_EQ(names.count(std::string()), 0u) << "each market under a name";
}

// A content brought up by a page of another frame (a number typed on a chart): the way back
// leads to that page once, then on through the contents shown before it.
TEST_F(TableTabs, TheWayBackLeadsToThePageThatBroughtAContentUp)
{
    CTableBaseWnd* h = MakeHost();
    h->ShowMarket(Quote(0x1101), 0, 1);
    h->ShowMarket(Quote(0x1201), 0, 1);
    h->NoteShownFromOtherPage();
    h->NoteShownFromOtherPage();  // brought up twice without a step between: one way back
    h->ShowMarket(Quote(0x6000), 0, 1);
    ASSERT_TRUE(h->ShowPreviousContent());
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1201);
    EXPECT_FALSE(h->ShowPreviousContent()) << "back to the page that brought Shenzhen up";
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1201);
    ASSERT_TRUE(h->ShowPreviousContent()) << "back on the table, on to what it showed before";
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101);
    EXPECT_FALSE(h->ShowPreviousContent());

    // The same content brought up again from another page also leads back to that page.
    h->NoteShownFromOtherPage();
    EXPECT_FALSE(h->ShowPreviousContent());
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101);
}

} // namespace table_tabs_test

namespace table_tabs_test {

// Records what a strip tells its parent: the code and the tab count at that moment.
class Recorder : public plat::Window {
public:
    struct Note {
        std::string message;
        int code = 0;
        plat::WParam w = 0;
        int tabs = 0;
    };
    std::vector<Note> notes;
    COstCoolTab* strip = nullptr;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        for (const char* name : {kMsgChangeActiveTab, kMsgTabRButtonUp, kTabChangeHlMessage})
            if (msg == plat::registerMessage(name)) {
                const auto* note = reinterpret_cast<const TabStripNotification*>(l);
                notes.push_back({name, note && std::string(name) != kTabChangeHlMessage ? note->nCode : 0, w,
                                 strip ? strip->GetItemCount() : 0});
                return 0;
            }
        return plat::Window::onMessage(msg, w, l);
    }
};

class StripMouse : public TableTabs {
protected:
    COstCoolTab* MakeStrip(std::uint32_t style)
    {
        recorder = std::make_unique<Recorder>();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 420, 40};
        recorder->create(p);
        strip = CreateCoolTab(recorder.get(), style, "");
        recorder->strip = strip.get();
        if (strip) strip->moveWindow(plat::Rect{0, 0, 400, 24});
        return strip.get();
    }
    void Click(plat::MsgId msg, const plat::Rect& r)
    {
        strip->send(msg, 0, plat::makeLParam(r.left + 2, r.top + 2));
    }
    void TearDown() override
    {
        strip.reset();
        recorder.reset();
        TableTabs::TearDown();
    }
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<COstCoolTab> strip;
};

TEST_F(StripMouse, FormulaItemsNotifyAndKeepTheirIndex)
{
    COstCoolTab* s = MakeStrip(kTabStyleTop);
    ASSERT_NE(s, nullptr);
    s->BuildMarketTabs(0x2000000 | 0x4000000);
    s->BuildMarketTabs(0x2000000 | 0x4000000);
    ASSERT_EQ(s->GetFixedItemCount(), 2);
    s->InsertItem(0, -1, "甲");
    s->RecalcItemRects();
    Click(plat::WM_LBUTTONDOWN, s->GetFixedItemPtr(1)->rect);
    ASSERT_EQ(recorder->notes.size(), 1u);
    EXPECT_EQ(recorder->notes[0].code, -3);
    EXPECT_EQ(recorder->notes[0].w, reinterpret_cast<plat::WParam>(s->GetFixedItemPtr(1)));
    EXPECT_EQ(plat::profile::readString("Tab设置", "K线图里TAB选中项位置", "", GetAdvanceFilePath()), "1");
    EXPECT_EQ(s->GetFixedSel(), 1);
}

TEST_F(StripMouse, DoubleClickSendsItsCodeAndRightClickOnAFixedItemRunsIt)
{
    COstCoolTab* s = MakeStrip(kTabStyleTop);
    ASSERT_NE(s, nullptr);
    s->BuildMarketTabs(0x2000000);
    s->InsertItem(0, -1, "甲");
    s->InsertItem(0, -1, "乙");
    s->RecalcItemRects();
    Click(plat::WM_LBUTTONDBLCLK, s->GetItemPtr(1)->rect);
    ASSERT_EQ(recorder->notes.size(), 1u);
    EXPECT_EQ(recorder->notes[0].code, -2);
    EXPECT_EQ(recorder->notes[0].w, 1u);
    EXPECT_EQ(s->GetCurSel(), 1);
    Click(plat::WM_RBUTTONDOWN, s->GetFixedItemPtr(0)->rect);
    ASSERT_EQ(recorder->notes.size(), 2u);
    EXPECT_EQ(recorder->notes[1].code, -5);
    // Without the list styles the strip's ends open no lists.
    strip->send(plat::WM_RBUTTONDOWN, 0, plat::makeLParam(396, 10));
    EXPECT_EQ(recorder->notes.size(), 2u);
}

TEST_F(StripMouse, ACloseBoxTellsTheOwnerBeforeTheTabGoes)
{
    const std::string image = GetSkinImagePath("label_close.png", 2);
    std::filesystem::create_directories(std::filesystem::path(image).parent_path());
    ASSERT_TRUE(plat::Image(plat::Bitmap::create(8, 8)).save(image));
    COstCoolTab* s = MakeStrip(kTabStyleTop | kTabStyleCloseBoxes);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->HasCloseImage());
    s->InsertItem(0, -1, "甲");
    s->InsertItem(0, -1, "乙");
    plat::Bitmap bitmap = plat::Bitmap::create(400, 24);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    s->PaintTo(dc);
    const plat::Rect box = s->GetItemPtr(0)->closeRect;
    ASSERT_FALSE(box.isEmpty());
    strip->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(box.left + 1, box.top + 1));
    ASSERT_EQ(recorder->notes.size(), 1u);
    EXPECT_EQ(recorder->notes[0].code, -8);
    EXPECT_EQ(recorder->notes[0].tabs, 2);
    EXPECT_EQ(s->GetItemCount(), 1);
    EXPECT_EQ(s->GetItemPtr(0)->text, "乙");
}

TEST_F(StripMouse, TheSetupCommandNeedsAHostAndStoresTheCategoryCode)
{
    COstCoolTab* s = MakeStrip(kTabStyleTop);
    ASSERT_NE(s, nullptr);
    const int before = plat::modalRequestCount();
    s->send(plat::WM_COMMAND, kTabSetupCommand, 0);  // the parent is no table host
    EXPECT_EQ(plat::modalRequestCount(), before);

    CTableBaseWnd* h = MakeHost();
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& request) {
        auto* dialog = dynamic_cast<CNalTabManageSet*>(plat::Window::fromId(request.window));
        if (!dialog) return int(plat::IDCANCEL);
        shown = dialog->m_strCategory;
        const int stocks = dialog->m_comboSets.findStringExact(-1, "沪深股票");
        if (stocks < 0) return int(plat::IDCANCEL);
        dialog->m_comboSets.chooseItem(stocks);
        return int(plat::IDOK);
    });
    WriteReportTab("[1000]\n全部=82;8100;1101;\n[8000]\n外汇=82;8100;8101;\n");
    formula::FormulaParamInfo r = Quote(0x8101);
    h->ShowMarket(r, 0, 1);
    h->GetTabStrip()->send(plat::WM_COMMAND, kTabSetupCommand, 0);
    EXPECT_EQ(shown, "外汇市场");  // the request's category, by its name
    EXPECT_EQ(frame->GetPageRecord().m_strTabName, "1000");  // the set chosen in the dialog
}

} // namespace table_tabs_test

#include "view/ExtButtonTab.h"

namespace table_tabs_test {

class RecordingButton : public CExtButtonTab {
public:
    using CExtButtonTab::CExtButtonTab;
    std::vector<std::pair<int, std::string>> started;

protected:
    bool StartProgram(int kind, const std::string& path) override
    {
        started.emplace_back(kind, path);
        return true;
    }
};

TEST_F(StripMouse, OnlyTheLayoutButtonOfTheThreeMenuStylesIsMade)
{
    COstCoolTab* s = MakeStrip(kTabStyleTop | 0x10 | 0x2000000 | 0x40000000);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLaidOutButtonIds(), (std::vector<std::uint32_t>{1211}));
    ASSERT_NE(s->GetButton(1211), nullptr);
    EXPECT_TRUE(s->GetButton(1211)->HasMenuLook());
    EXPECT_EQ(s->GetButton(1204), nullptr);
    EXPECT_EQ(s->GetButton(1209), nullptr);
    EXPECT_NE(s->GetButton(1201), nullptr);  // the hidden list buttons are always there
    s->ShowLayoutButton(false);
    EXPECT_EQ(s->GetButton(1211)->style() & plat::WS_VISIBLE, 0u);
}

TEST_F(StripMouse, TheUserButtonStartsOnlyProgramsOfTheProgramFolder)
{
    const std::string profile = CPublicData::MainProfilePath();
    std::filesystem::create_directories(dir / "tools");
    std::ofstream(dir / "tools" / "rec") << "#!/bin/sh\n";
    struct Case {
        const char* value;
        bool runs;
    } cases[] = {{"手机;tools/rec;3", true}, {"x;/bin/sh;3", false}, {"x;../rec;3", false},
                 {"x;tools/rec", false}, {"x;ftp://h/x;0", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(plat::profile::writeString("TAB添加按钮", "1206", c.value, profile));
        RecordingButton button(1206);
        EXPECT_EQ(button.Run(nullptr), c.runs ? 1 : 0) << c.value;
        EXPECT_EQ(button.started.size(), c.runs ? 1u : 0u) << c.value;
        if (c.runs) {
            EXPECT_EQ(button.m_strCaption, "手机");
            EXPECT_EQ(std::filesystem::path(button.started[0].second), std::filesystem::canonical(dir / "tools" / "rec"));
        }
    }
}

TEST_F(StripMouse, NewsStripsHandTheClickedTabToTheirSelectionHandler)
{
    MakeStrip(kTabStyleTop);  // the recording parent
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<CSelectingTabStrip> news;
        if (kind == 0) news = std::make_unique<CTabMini>(kTabStyleTop);
        else news = std::make_unique<CTabMutiInfo>(kTabStyleTop);
        ASSERT_TRUE(news->Create(recorder.get(), plat::WS_CHILD | plat::WS_VISIBLE, 7));
        news->moveWindow(plat::Rect{0, 0, 400, 24});
        std::vector<int> selected;
        news->onSelect = [&](int index) { selected.push_back(index); };
        news->InsertItem(0, -1, "快讯");
        news->InsertItem(0, -1, "日历");
        news->SetCurSel(0);
        plat::Bitmap bitmap = plat::Bitmap::create(400, 24);
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        news->PaintTo(dc);
        recorder->notes.clear();
        const plat::Rect second = news->GetItemPtr(1)->rect;
        ASSERT_FALSE(second.isEmpty());
        news->send(plat::WM_LBUTTONDOWN, 0x201, plat::makeLParam(second.left + 3, second.top + 3));
        EXPECT_EQ(selected, (std::vector<int>{1})) << kind;
        ASSERT_EQ(recorder->notes.size(), 1u);
        EXPECT_EQ(recorder->notes[0].code, -1);
        // The selected tab again: no notification, no handler.
        news->send(plat::WM_LBUTTONDOWN, 0x201, plat::makeLParam(second.left + 3, second.top + 3));
        EXPECT_EQ(selected.size(), 1u);
    }
}

class CommandFrame : public CKtChildFrame {
public:
    std::vector<std::uint32_t> commands;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        commands.push_back(id);
        return true;
    }
};

std::vector<std::string> MenuTexts(const plat::Menu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.getMenuItemCount(); ++i)
        if (menu.getMenuItemId(i) > 0) texts.push_back(menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION));
    return texts;
}

TEST_F(StripMouse, TheMenuButtonOffersTheLayoutCommandsToTheCurrentFrame)
{
    auto* current = Open<CommandFrame>("layouts", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(current, nullptr);
    COstCoolTab* s = MakeStrip(kTabStyleTop | 0x2000000);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> texts;
    std::uint32_t offered = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        texts = MenuTexts(menu);
        for (int i = 0; i < menu.getMenuItemCount() && !offered; ++i) {
            const int id = menu.getMenuItemId(i);
            if (id > 0 && !(menu.getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_GRAYED))
                offered = std::uint32_t(id);
        }
        return offered;
    });
    s->send(plat::WM_COMMAND, 1204, 0);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "新建版面...");
    ASSERT_NE(offered, 0u);
    EXPECT_EQ(current->commands, (std::vector<std::uint32_t>{offered}));
}

TEST_F(StripMouse, WithoutAFrameTheMenuButtonOffersNewAndOpen)
{
    frames.clear();
    ASSERT_FALSE(WorkspaceHasFrame());
    COstCoolTab* s = MakeStrip(kTabStyleTop | 0x2000000);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> texts;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        texts = MenuTexts(menu);
        return 40502u;
    });
    int dialogs = 0;
    plat::setModalHook([&](const plat::ModalRequest& request) {
        if (request.kind == plat::ModalRequest::Kind::Dialog) ++dialogs;
        return plat::IDCANCEL;
    });
    s->send(plat::WM_COMMAND, 1210, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"新建", "打开"}));
    EXPECT_EQ(dialogs, 1);  // 新建 asks for the new layout; cancelled, nothing is made
    plat::setModalHook(nullptr);
}

TEST_F(StripMouse, TheSettingsButtonOpensTheNewsSettings)
{
    COstCoolTab* s = MakeStrip(kTabStyleTop | 0x20000000);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetButton(1208), nullptr);
    std::vector<std::uint32_t> templates;
    plat::setModalHook([&](const plat::ModalRequest& request) {
        templates.push_back(request.templateId);
        return plat::IDCANCEL;
    });
    s->send(plat::WM_COMMAND, 1208, 0);
    EXPECT_EQ(templates, (std::vector<std::uint32_t>{10345}));
    plat::setModalHook(nullptr);
}

TEST_F(TableTabs, TheWayBackShowsTheContentsShownBeforeInTurn)
{
    CTableBaseWnd* h = MakeHost();
    EXPECT_FALSE(h->ShowPreviousContent()) << "nothing shown before";
    struct Step {
        std::uint16_t market;
    } shown[] = {{0x1101}, {0x1201}, {0x1201}, {0x6000}};
    for (const Step& step : shown) h->ShowMarket(Quote(step.market), 0, 1);
    ASSERT_EQ(h->GetGridRequestInfo()->market, 0x6000);
    // Back from the user's block to Shenzhen (shown twice in a row: one step), then Shanghai.
    const std::uint16_t back[] = {0x1201, 0x1101};
    for (std::uint16_t market : back) {
        ASSERT_TRUE(h->ShowPreviousContent()) << std::hex << market;
        EXPECT_EQ(h->GetGridRequestInfo()->market, market);
    }
    EXPECT_FALSE(h->ShowPreviousContent()) << "the first content has nothing before it";
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101);
}

} // namespace table_tabs_test

namespace table_tabs_test {

// The user's block behind its tab (and behind a block tab of the page's tab lines) opens as a
// table of its instruments, whatever the tab shown before; a block without instruments shows
// no rows.
TEST_F(TableTabs, ABlockTabShowsTheInstrumentsOfItsBlock)
{
    ASSERT_EQ(ChangeBlockStocks(kFavouriteBlock, {PageWorkTest::Stock("600015"), PageWorkTest::Stock("600000")}, true), 2);
    ASSERT_EQ(UpdateBlockFile("空", kBlockCreate, {}, "", 0), 1);
    CTableBaseWnd* h = MakeHost();
    h->AddTab("甲", "82;100;1101", nullptr);
    h->AddTab("自选板块", "82;300;6000", nullptr);
    h->AddTab("空", "82;300;6000", nullptr);
    h->ShowMarket(Quote(0x1101), 0, 1);
    ASSERT_NE(h->GetGrid(), nullptr);
    const auto rows = [&] {
        CKtGridTable* grid = h->GetGrid();
        std::vector<std::string> codes;
        for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
            codes.push_back(grid->GetRowStock(row) ? grid->GetRowStock(row)->key.codeText() : "?");
        return codes;
    };
    struct Case {
        int tab;
        std::vector<std::string> codes;
    } cases[] = {{1, {"600015", "600000"}}, {0, {"600000", "600015", "600007"}}, {2, {}}, {1, {"600015", "600000"}}};
    for (const Case& c : cases) {
        h->GetTabStrip()->SetCurSel(c.tab);
        SendTabChange(-1);
        EXPECT_EQ(rows(), c.codes) << "tab " << c.tab;
    }
}

} // namespace table_tabs_test

namespace table_tabs_test {

// Printed (and previewed), a page that shows a quote table gives the table's rows; without the
// table the page's body stays blank between its title and its footer.
TEST_F(TableTabs, APageShowingAQuoteTablePrintsTheTablesRows)
{
    CTableBaseWnd* h = MakeHost();
    h->ShowMarket(Quote(0x1101), 0, 1);
    ASSERT_NE(h->GetGrid(), nullptr);
    ASSERT_GT(h->GetGrid()->GetRowCount(), h->GetGrid()->GetFixedRowCount());
    const auto printedBody = [&](CTableBaseWnd* table) {
        page->SetHostedTable(table);
        plat::Bitmap paper(600, 800);
        plat::Dc dc;
        dc.selectBitmap(paper);
        dc.fillSolidRect(plat::Rect{0, 0, 600, 800}, plat::rgb(255, 255, 255));
        plat::PrintInfo info;
        info.drawRect = plat::Rect{0, 0, 600, 800};
        page->OnBeginPrinting(&dc, &info);
        info.curPage = 1;
        page->OnPrint(&dc, &info);
        int inked = 0;
        for (int y = 120; y < 680; ++y)
            for (int x = 0; x < 600; ++x) inked += paper.pixel(x, y) != plat::rgb(255, 255, 255);
        return std::make_pair(info.maxPage, inked);
    };
    const auto [plainPages, plainInk] = printedBody(nullptr);
    EXPECT_EQ(plainPages, 1);
    EXPECT_EQ(plainInk, 0);
    const auto [tablePages, tableInk] = printedBody(h);
    EXPECT_GE(tablePages, 1);  // as many as the table needs
    EXPECT_GT(tableInk, 0);
    page->SetHostedTable(nullptr);
}

// F6's block has no title of its own: the tab that shows that block takes the highlight and the
// tab selected before keeps its text.
TEST_F(TableTabs, AContentWithoutTitleHighlightsTheTabThatShowsIt)
{
    std::ofstream(GetUserDataPath(kFolderSetting) + "FilterMenu.cfg") << "[启动首页]\n定制页面=首页\n";
    WriteReportTab("[首页]\n上证A股=82;100;1101\n深证A股=82;100;1201\n自选板块=82;300;6000\n");
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 3);
    // The block's tab showed another content before (the first content of a fresh table takes
    // the block's title): its line still names the block.
    h->SelectTabByTitle("自选板块", Quote(0x1101), nullptr, nullptr);
    h->ShowMarket(Quote(0x1101), 0, 1);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 0);
    h->ShowMarket(Quote(0x6000, 0x100), 0, 1);
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x6000);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 2);
    const std::vector<std::string> titles = {TabTextAt(0), TabTextAt(1), TabTextAt(2)};
    EXPECT_EQ(titles, (std::vector<std::string>{"上证A股", "深证A股", "自选板块"}));
    h->ShowMarket(Quote(0x1201), 0, 1);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 1);
    // The block named by the key's request: the same tab.
    formula::FormulaParamInfo named = Quote(0x6000, 0x300);
    named.SetName("自选板块");
    h->LoadTabs(&named, 0, std::string(), nullptr, nullptr);
    h->ShowMarket(named, 0, 1);
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x6000);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 2);
    EXPECT_EQ(h->GetTabStrip()->GetItemCount(), 3);
}

TEST_F(TableTabs, ABlockWithoutNameLeavesTheMarketsTabItsMarket)
{
    std::ofstream(GetUserDataPath(kFolderSetting) + "FilterMenu.cfg") << "[启动首页]\n定制页面=首页\n";
    WriteReportTab("[首页]\n上证A股=82;100;1101\n深证A股=82;100;1201\n");
    CTableBaseWnd* h = MakeHost(Quote(0x1101));
    ASSERT_EQ(h->GetTabStrip()->GetItemCount(), 2);
    h->ShowMarket(Quote(0x1101), 0, 1);
    ASSERT_EQ(h->GetTabStrip()->GetCurSel(), 0);
    // A block record that names no block, under the Shanghai tab: the tab keeps its market
    // and is no longer highlighted.
    h->ShowMarket(Quote(0, 0x200), 0, 1);
    EXPECT_NE(h->GetTabStrip()->GetCurSel(), 0);
    const auto* shanghai = reinterpret_cast<const COstCoolTab::TabItemData*>(h->GetTabStrip()->GetItemPtr(0)->data);
    ASSERT_NE(shanghai, nullptr);
    EXPECT_EQ(shanghai->request.market, 0x1101);
    EXPECT_EQ(RequestClassBits(shanghai->request) & kSourceClassMask, 0x100u);
    // Its tab then shows the Shanghai market again.
    int previous = h->GetTabStrip()->GetCurSel();
    h->SelectTab(0, &previous);
    EXPECT_EQ(h->GetGridRequestInfo()->market, 0x1101);
    EXPECT_EQ(h->GetTabStrip()->GetCurSel(), 0);
}

} // namespace table_tabs_test
