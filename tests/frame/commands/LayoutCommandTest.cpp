// Layouts over page-attribute fixtures: opening by name, save-as, damaged page files and refused
// names; design mode and its window menu; the page-style list and the unit check marks; the
// market opener of the quote report.
#include "app/AppTestSupport.h"
#include "frame/ChildFrames.h"
#include "app/HaldenApp.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "chart/intraday/CutStockTrend.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/FrameToolCommands.h"
#include "frame/commands/LayoutCommands.h"
#include "host/CommandIds.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Menu.h"
#include "platform/frame/DocTemplate.h"
#include "platform/ui/ModalHook.h"
#include "view/KtSplitViewBase.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "view/core/ContentItem.h"
#include "view/core/MarketPageName.h"
#include "view/core/OwnFormulaSupport.h"
#include "view/pagefile/KtDocManager.h"
#include "view/pagefile/OstDlgNewPage.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace layoutcommandtest_local {

// The page of the pages not built yet; it takes every command (so the tests call the frame's
// handlers themselves).
class LayoutStandInPage : public CViewCutPage {
protected:
    bool onCommand(std::uint32_t, std::uint32_t, plat::WindowId) override { return true; }
};

const char* const kLayoutStandIns[] = {"CKtSplitViewBase", "CViewReport", "CViewQuote"};

// A split unit whose unit commands the test sees.
class RecordingSplitView : public CKtSplitViewBase {
public:
    bool OnUnitCommand(std::uint32_t id) override
    {
        commands.push_back(id);
        return true;
    }
    std::vector<std::uint32_t> commands;
};

// A page that refuses code linking and stands in its special state.
class UnlinkedPage : public CViewCutPage {
public:
    bool AllowsCodeLinking() const override { return false; }
};

std::vector<std::uint32_t> Ids(const plat::Menu& m)
{
    std::vector<std::uint32_t> out;
    for (const auto& it : m.items()) out.push_back(it.flags & plat::MF_SEPARATOR ? 0 : it.id);
    return out;
}

class LayoutTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        CHaldenApp::RegisterClasses();
        for (const char* name : kLayoutStandIns) plat::ClassRegistry::add<plat::View, LayoutStandInPage>(name);
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        app.SetMainWnd(&frame);
        ASSERT_GT(app.CreateDocTemplates(), 0);
        manager = app.GetDocManager();
        manager->setMainFrame(&frame);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return boxAnswer;
            }
            // A dialog that refused the answer (it showed a warning) is asked again: cancel it.
            if (r.window == lastDialog) return int(plat::IDCANCEL);
            lastDialog = r.window;
            dialogs.push_back(r.caption);
            if (auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window))) {
                dialog->setDlgItemText(COstDlgNewPage::kPageNameEdit, dialogName);
                // The dialog wants a keyboard-lookup text as well.
                if (dialog->getDlgItemText(COstDlgNewPage::kHotKeyEdit).empty())
                    dialog->setDlgItemText(COstDlgNewPage::kHotKeyEdit, "BM");
            }
            return dialogAnswer;
        });
        if (CPublicData* data = GetPublicData()) data->ClearOptions(0, 1);
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        SetSplitContentMenu(nullptr);
        if (CPublicData* data = GetPublicData()) data->ClearOptions(0, 1);
        manager->closeAllDocuments();
        frame.destroy();
        for (const char* name : kLayoutStandIns) plat::ClassRegistry::remove(name);
        ProgramDirTest::TearDown();
    }
    void Pages(const std::string& attributes, const std::vector<std::pair<std::string, std::string>>& files)
    {
        apptest::WriteFile(dir / "SelfDir/页面设置.cfg", attributes);
        for (const auto& [name, bytes] : files) apptest::WriteFile(dir / ("SelfDir/" + name + ".qte"), bytes);
    }
    std::size_t Documents(int viewType) { return manager->FindViewTemplate(std::uint16_t(viewType))->documents().size(); }
    bool HasSection(const std::string& name)
    {
        return plat::profile::hasSection(name, (dir / "SelfDir/页面设置.cfg").string());
    }

    CMainFrame frame;
    CHaldenApp app{{}};
    CKtDocManager* manager = nullptr;
    std::vector<std::string> boxes;
    plat::WindowId lastDialog = 0;
    std::vector<std::string> dialogs;
    std::string dialogName;
    int dialogAnswer = plat::IDOK;
    int boxAnswer = plat::IDYES;
};

} // namespace layoutcommandtest_local
using namespace layoutcommandtest_local;

TEST_F(LayoutTest, LayoutsOpenByNameAndAnEmptyNameLoadsTheCallingFrame)
{
    Pages("[我的]\n页面ID=26043\n", {{"我的", ""}});
    CKtChildFrame* mine = OpenPageByName("我的", 1);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetPageRecord().m_strName, "我的");
    EXPECT_EQ(FindChildFrameByName("我的"), mine);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*mine), 1);
    EXPECT_EQ(mine->LoadLayout("", nullptr), mine);
    EXPECT_EQ(Documents(26043), 1u);
    // The frame showing it already answers for its own name.
    EXPECT_EQ(mine->LoadLayout("我的", nullptr), mine);
    EXPECT_EQ(OpenPageByName("没有", 0), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LayoutTest, ADamagedPageFileIsReportedAndKept)
{
    Pages("[我的]\n页面ID=26043\n[坏的]\n页面ID=26043\n", {{"我的", ""}, {"坏的", "damaged"}});
    CKtChildFrame* mine = OpenPageByName("我的", 0);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->LoadLayout("坏的", nullptr), nullptr);
    EXPECT_EQ(OpenPageByName("坏的", 0), nullptr);
    const std::string message = " 抱歉！ \"坏的\" 版面不存在或已经损坏,请重新建立。";
    EXPECT_EQ(boxes, (std::vector<std::string>{message, message}));
    EXPECT_EQ(apptest::ReadFile(dir / "SelfDir/坏的.qte"), "damaged");
    EXPECT_TRUE(HasSection("坏的"));
    // Missing attributes say the same.
    boxes.clear();
    EXPECT_EQ(mine->LoadLayout("没有.qte", nullptr), nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{" 抱歉！ \"没有\" 版面不存在或已经损坏,请重新建立。"}));
}

TEST_F(LayoutTest, SaveAsOverAnotherOpenLayoutIsRefusedByTheDialog)
{
    Pages("[甲]\n页面ID=26043\n[乙]\n页面ID=26043\n", {{"甲", ""}, {"乙", ""}});
    CKtChildFrame* second = OpenPageByName("乙", 0);
    CKtChildFrame* first = OpenPageByName("甲", 0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, nullptr);
    first->activate();
    ASSERT_EQ(GetCurrentChildFrame(), first);
    ASSERT_EQ(Documents(26043), 2u);

    // The new-page dialog refuses the name of a page that is open; nothing closes.
    dialogName = "乙";
    first->Commands().OnLayoutCommand(kCmdSaveLayoutAs);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"版面另保存为..."}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"该页面已经打开,无法产生"}));
    EXPECT_EQ(Documents(26043), 2u);
    EXPECT_EQ(FindChildFrameByName("乙"), second);
    EXPECT_EQ(FindChildFrameByName("甲"), first);
    EXPECT_TRUE(HasSection("甲"));
    EXPECT_TRUE(HasSection("乙"));
}

TEST_F(LayoutTest, SaveAsRefusesTheCurrentNameAndNamesThatLeaveTheFolder)
{
    Pages("[甲]\n页面ID=26043\n", {{"甲", ""}});
    CKtChildFrame* first = OpenPageByName("甲", 0);
    ASSERT_NE(first, nullptr);
    first->activate();

    // The dialog itself refuses the open page's name and names with path characters.
    dialogName = "甲";
    first->Commands().OnLayoutCommand(kCmdSaveLayoutAs);
    EXPECT_EQ(boxes, (std::vector<std::string>{"该页面已经打开,无法产生"}));

    boxes.clear();
    dialogName = "../x";
    first->Commands().OnLayoutCommand(kCmdSaveLayoutAs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("页面名称不能包含下列任何字符之一:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.qte"));
    EXPECT_FALSE(HasSection("../x"));
    EXPECT_EQ(FindChildFrameByName("甲"), first);

    // A system page's name is refused by the dialog with the list of system pages.
    boxes.clear();
    dialogName = "动态显示牌";
    boxAnswer = plat::IDNO;
    first->Commands().OnLayoutCommand(kCmdSaveLayoutAs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("\r\n1、抱歉！\" 动态显示牌 \"是系统页面名称，请换一个名称。", 0), 0u);
    EXPECT_FALSE(HasSection("动态显示牌"));
    EXPECT_EQ(FindChildFrameByName("甲"), first);

    // Cancelled: nothing at all.
    boxes.clear();
    dialogAnswer = plat::IDCANCEL;
    dialogName = "丙";
    first->Commands().OnLayoutCommand(kCmdSaveLayoutAs);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(HasSection("丙"));
}

TEST_F(LayoutTest, DesignModeOffersTheWindowMenuUnlessSplittingIsRefused)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 1, "old");
    if (CPublicData* data = GetPublicData()) data->SetOptions(0, 1);
    EXPECT_EQ(BuildFrameMenu(&menu, nullptr, 1), 0);  // no Brannock.ini

    apptest::WriteFile(dir / "Setting/Brannock.ini", "[拆分许可]\n");
    EXPECT_EQ(BuildFrameMenu(&menu, nullptr, 0), 1);  // no page: unchanged
    EXPECT_EQ(menu.getMenuItemCount(), 1);

    plat::Menu content;
    content.appendMenu(plat::MF_STRING, 40533, "报价");
    SetSplitContentMenu(&content);
    EXPECT_EQ(BuildFrameMenu(&menu, nullptr, 1), 1);
    EXPECT_EQ(Ids(menu), (std::vector<std::uint32_t>{0, 0, 0, 40509, 0, 40501, 40504,
                                                      40505, 40515}));
    EXPECT_EQ(menu.items()[0].text, "窗口操作");
    EXPECT_EQ(menu.items()[1].text, "插入内容");
    EXPECT_EQ(menu.getMenuString(40501, plat::MF_BYCOMMAND), "退出设计版面");
    const std::vector<std::uint32_t> units = Ids(*menu.getSubMenu(0));
    for (std::uint32_t id : {29982u, 29983u, 29984u, 29985u, 29986u, 29987u, 40509u, 40510u, 40511u, 40512u, 40513u,
                             40514u, 40516u})
        EXPECT_NE(std::find(units.begin(), units.end(), id), units.end()) << id;

    UnlinkedPage unlinked;
    EXPECT_EQ(BuildFrameMenu(&menu, &unlinked, 1), 1);
    const std::vector<std::uint32_t> kept = Ids(*menu.getSubMenu(0));
    for (std::uint32_t id : {40513u, 40514u, 40516u})
        EXPECT_EQ(std::find(kept.begin(), kept.end(), id), kept.end()) << id;

    apptest::WriteFile(dir / "Setting/Brannock.ini", "[拆分许可]\n不许可=1\n");
    EXPECT_EQ(BuildFrameMenu(&menu, nullptr, 1), 0);
    apptest::WriteFile(dir / "Setting/Brannock.ini", "[拆分许可]\n不许可=0\n");
    CKtChildFrame* current = nullptr;
    Pages("[甲]\n页面ID=26043\n", {{"甲", ""}});
    current = OpenPageByName("甲", 0);
    ASSERT_NE(current, nullptr);
    current->Commands().OnLayoutCommand(kCmdDesignMode);  // leaves design mode
    EXPECT_FALSE(IsDesignMode());
    EXPECT_EQ(BuildFrameMenu(&menu, nullptr, 1), 0);
    EXPECT_EQ(BuildFrameMenu(nullptr, nullptr, 1), 0);
}

TEST_F(LayoutTest, DesignCommandStatesAndTheUnitMarks)
{
    Pages("[甲]\n页面ID=26043\n", {{"甲", ""}});
    CKtChildFrame* current = OpenPageByName("甲", 0);
    ASSERT_NE(current, nullptr);
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kCmdDesignMode, "x");
    plat::CmdUi ui(kCmdDesignMode);
    ui.setMenuItem(&menu, 0);
    current->CommandStates().OnUpdateFrameCommands(ui);
    EXPECT_TRUE(ui.enabled());
    EXPECT_EQ(ui.text(), "开始设计版面");
    current->Commands().OnLayoutCommand(kCmdDesignMode);
    plat::CmdUi again(kCmdDesignMode);
    again.setMenuItem(&menu, 0);
    current->CommandStates().OnUpdateFrameCommands(again);
    EXPECT_EQ(again.text(), "退出设计版面");

    // No split view: the marks are left alone.
    plat::CmdUi none(40510);
    current->CommandStates().OnUpdateFrameCommands(none);
    EXPECT_FALSE(none.anySet());

    RecordingSplitView split;
    ASSERT_TRUE(split.createChild(*current, plat::Rect{0, 0, 200, 100}, 7, plat::WS_CHILD | plat::WS_VISIBLE));
    split.SetViewStyle(2048 | 0x8000 | 0x20000000);
    current->setActiveView(&split, false);
    const std::pair<std::uint32_t, int> marks[] = {{40510, 1}, {40511, 0}, {40512, 0},
                                                   {40513, 1}, {40514, 0}, {40516, 1}};
    for (const auto& [id, check] : marks) {
        plat::CmdUi mark(id);
        current->CommandStates().OnUpdateFrameCommands(mark);
        EXPECT_EQ(mark.check(), check) << id;
    }
    current->Commands().OnLayoutCommand(40511);
    current->Commands().OnLayoutCommand(40540);
    EXPECT_EQ(split.commands, (std::vector<std::uint32_t>{40511, 40540}));
    // A filed content item that shares its id with a page style is the unit's.
    BuildContentMenu();
    current->Commands().OnLayoutCommand(40613);
    DestroyContentMenus();
    EXPECT_EQ(split.commands, (std::vector<std::uint32_t>{40511, 40540, 40613}));
    current->setActiveView(nullptr, false);
    split.destroy();

    // A system page can't be designed or saved.
    PageRecord system;
    system.m_strName = "动态显示牌";
    current->SetPageRecord(system, false);
    for (std::uint32_t id : {kCmdDesignMode, kCmdSaveLayout, kCmdSaveLayoutAs}) {
        plat::CmdUi state(id);
        current->CommandStates().OnUpdateFrameCommands(state);
        EXPECT_FALSE(state.enabled()) << id;
    }
}

TEST_F(LayoutTest, TheStyleListShowsElevenStylesWithTheCurrentOneChecked)
{
    std::string ini = "[页面风格]\n当前风格=风格3\n";
    for (int n = 1; n <= 12; ++n) ini += "[风格" + std::to_string(n) + "]\n风格ID=" + std::to_string(n) + "\n";
    apptest::WriteFile(dir / "Setting/windowstyle.ini", ini);
    Pages("[甲]\n页面ID=26043\n", {{"甲", ""}});
    CKtChildFrame* current = OpenPageByName("甲", 0);
    ASSERT_NE(current, nullptr);
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, kCmdStyleListPlaceholder, "风格");
    popup.appendMenu(plat::MF_STRING, 40624, "页面文件");
    plat::CmdUi ui(kCmdStyleListPlaceholder);
    ui.setMenuItem(&popup, 0);
    ui.setIndexLimit(2);
    ASSERT_TRUE(current->CommandStates().OnUpdateFrameCommands(ui));
    ASSERT_EQ(popup.getMenuItemCount(), 12);
    EXPECT_EQ(popup.items()[0].text, "1.风格1");
    EXPECT_EQ(popup.items()[0].id, 40613u);
    EXPECT_EQ(popup.items()[10].id, 40623u);
    EXPECT_EQ(popup.items()[11].id, 40624u);
    EXPECT_NE(popup.getMenuState(40615, plat::MF_BYCOMMAND) & plat::MF_CHECKED, 0u);
    EXPECT_EQ(popup.getMenuState(40613, plat::MF_BYCOMMAND) & plat::MF_CHECKED, 0u);
    EXPECT_EQ(ui.index(), 11);
    EXPECT_EQ(ui.indexLimit(), 12);
}

TEST_F(LayoutTest, TheSelfSelectedGroupOpensUnderItsName)
{
    CKtChildFrame* report = OpenChildFrame(26201, nullptr, 1);
    ASSERT_NE(report, nullptr);
    CViewCutPage* page = report->GetActivePage();
    ASSERT_NE(page, nullptr);
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 100, 100}, 9, plat::WS_CHILD));
    page->SetLinkedObject(&table);
    EXPECT_EQ(ShowMarketInQuoteReport("自选", 0x6000), 1);
    const formula::FormulaParamInfo* shown = table.GetGridRequestInfo();
    EXPECT_EQ(shown->first, 130);
    EXPECT_EQ(shown->second, 768);
    EXPECT_EQ(shown->market, 0x6000);
    EXPECT_EQ(shown->GetName(), "自选板块");
    EXPECT_EQ(ShowMarketInQuoteReport("1000", 0x1100), 1);
    EXPECT_EQ(table.GetGridRequestInfo()->second, 0x8100);
    EXPECT_EQ(table.GetGridRequestInfo()->GetName(), "");
    page->SetLinkedObject(nullptr);
    table.destroy();
}

TEST_F(LayoutTest, ANewLayoutGetsItsFrameAttributesAndName)
{
    Pages("[甲]\n页面ID=26043\n", {{"甲", ""}});
    CKtChildFrame* current = OpenPageByName("甲", 0);
    ASSERT_NE(current, nullptr);
    dialogName = "新版面";
    std::string name;
    CKtChildFrame* made = current->SaveLayout(&name, "初始");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, current);
    EXPECT_EQ(name, "新版面");
    EXPECT_EQ(made->GetPageRecord().m_strName, "新版面");
    EXPECT_EQ(FindChildFrameByName("新版面"), made);
    EXPECT_TRUE(HasSection("新版面"));

    // The name of an open page is refused by the dialog; a refused name and a cancel make
    // nothing.
    boxAnswer = plat::IDNO;
    EXPECT_EQ(current->SaveLayout(nullptr, {}), nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"该页面已经打开,无法产生"}));
    dialogName = "a/b";
    EXPECT_EQ(current->SaveLayout(nullptr, {}), nullptr);
    EXPECT_FALSE(HasSection("a/b"));
    dialogAnswer = plat::IDCANCEL;
    dialogName = "丁";
    EXPECT_EQ(current->SaveLayout(nullptr, {}), nullptr);
    EXPECT_FALSE(HasSection("丁"));
}

TEST_F(LayoutTest, TheLayoutSettingsFlagsToggleTogether)
{
    Pages("[甲]\n页面ID=26043\n", {{"甲", ""}});
    CKtChildFrame* current = OpenPageByName("甲", 0);
    ASSERT_NE(current, nullptr);
    current->Commands().ToggleLayoutSettings();
    EXPECT_EQ(ChildFrameProbe::GetLayoutSettingsFlag(*current, 0), 1);
    EXPECT_EQ(ChildFrameProbe::GetLayoutSettingsFlag(*current, 1), 1);
    current->Commands().ToggleLayoutSettings();
    EXPECT_EQ(ChildFrameProbe::GetLayoutSettingsFlag(*current, 0), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"关闭版面设置！", "打开版面设置！"}));
}

// The market pages that ship in the program folder (the build writes them): every market's chart
// page names one of them, and each opens by name for an instrument as a chart page of its kind.
TEST_F(LayoutTest, TheShippedMarketPagesOpenForTheirMarkets)
{
    const std::filesystem::path shipped = std::filesystem::path(ORVEX_BINARY_DIR) / "bin" / "SelfDir";
    ASSERT_TRUE(std::filesystem::exists(shipped / "页面设置.cfg")) << shipped;
    std::filesystem::create_directories(dir / "SelfDir");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(entry.path(), dir / "SelfDir" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    struct Case {
        std::uint16_t market;
        const char* code;
        int pageKind;
        const char* page;
        int viewKind;
    };
    const Case cases[] = {
        {0x1101, "600000", kCmdTechAnalysis, "股票技术", kViewKindStockTech},
        {0x1101, "600000", kCmdIntraday, "股票分时", kViewKindStockTrend},
        {0x2101, "00001", kCmdTechAnalysis, "港股技术", kViewKindStockTech},
        {0x2101, "00001", kCmdIntraday, "港股实时", kViewKindStockTrend},
        {0x2103, "12345", kCmdIntraday, "股证实时", kViewKindStockTrend},
        {0x2300, "HSI", kCmdIntraday, "港股指数", kViewKindStockTrend},
        {0x4201, "CU0701", kCmdTechAnalysis, "期货技术", kViewKindStockTech},
        {0x4201, "CU0701", kCmdIntraday, "期货分时", kViewKindStockTrend},
        {0x4401, "AU0701", kCmdTechAnalysis, "黄金期货分时", kViewKindStockTrend},
        {0x5901, "CAD3M", kCmdIntraday, "期货分时", kViewKindStockTrend},
        {0x8101, "EURUSD", kCmdTechAnalysis, "外汇技术", kViewKindStockTech},
        {0x8101, "EURUSD", kCmdIntraday, "外汇分时", kViewKindStockTrend},
    };
    CKtChildFrame* from = OpenPageByName("外汇分时", 0);
    ASSERT_NE(from, nullptr);
    for (const Case& c : cases) {
        const CodeInfo code(c.market, c.code);
        std::string name;
        ASSERT_EQ(FindMarketPage(&code, c.pageKind, name), 1) << c.page;
        EXPECT_EQ(name, c.page);
        CKtChildFrame* frame = from->LoadLayout(name, &code);
        ASSERT_NE(frame, nullptr) << c.page;
        EXPECT_EQ(frame->GetPageRecord().m_strName, c.page);
        CViewCutPage* page = frame->GetActivePage();
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_EQ(page->GetViewKind(), c.viewKind) << c.page;
    }
    EXPECT_TRUE(boxes.empty());
}

// The intraday page of a page file made elsewhere (the page tool writes one) whose volume figure
// draws a formula.
class TrendFormulaRecord : public CPageFileBlob {
public:
    TrendFormulaRecord(const std::string& formula, std::int32_t kind)
        : m_pane(plat::Rect{}, nullptr, Shown(), CCutStockTrend::kCreateFlag)
    {
        m_formulas[1] = {formula, kind};
    }
    static const StockUserInfo* Shown()
    {
        static StockUserInfo stock;
        stock.key = CodeInfo(0x1101, "600000");
        return &stock;
    }
    bool Serialize(plat::Archive& ar) override
    {
        m_pane.StoreRecord(ar, m_formulas);
        return ar.ok();
    }

private:
    CCutStockTrend m_pane;
    std::array<CCutStockTrend::FigureFormulaName, 5> m_formulas;
};

std::string IntradayPageWithFormula(const std::string& formula, std::int32_t kind)
{
    PageFileNode node;
    node.viewKind = kViewKindStockTrend;
    node.innerClass = "CViewQuote";
    node.code.first = 96;
    node.code.second = 0x30;
    node.code.market = 0x1101;
    std::memcpy(node.code.code, "600000", 6);
    node.data.chart = std::make_shared<TrendFormulaRecord>(formula, kind);
    std::vector<PageFileNode> pages{node};
    FramePlacement placement;
    placement.showCmd = 3;
    plat::Archive ar;
    EXPECT_TRUE(StorePageDocument(ar, pages, &placement));
    const std::vector<std::uint8_t> bytes = ar.take();
    return std::string(bytes.begin(), bytes.end());
}

// Opened by name (F5 from a chart) or as a file (Ctrl+O, a split page hosting the chart), the
// intraday page of such a file draws the formula on its volume figure; a formula the program
// doesn't have leaves the figure as it is.
TEST_F(LayoutTest, AnIntradayPageFileBringsItsFigureFormula)
{
    const std::filesystem::path shipped = std::filesystem::path(ORVEX_BINARY_DIR) / "bin" / "SelfDir";
    std::filesystem::create_directories(dir / "SelfDir");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(entry.path(), dir / "SelfDir" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    CKtBourseInfo* sh = FindOrCreateBourse(0x1100);
    ASSERT_TRUE(sh->PrepareStockArray(1));
    sh->GetStockAt(0)->key = CodeInfo(0x1101, "600000");
    sh->AddStockKeys("600000", "600000", "", 0);
    CPublicData* data = GetPublicData();
    if (!data->GetVarMap1()) BuildSharedObjectTable(data, {});
    ownformula::OwnFormula macd("MACDT", 1);
    ownformula::OwnValue entry(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &entry);
    struct Case {
        const char* formula;
        bool byName;
        bool drawn;
    };
    const Case cases[] = {
        {"MACDT", true, true}, {"MACDT", false, true}, {"GONET", true, false}, {"GONET", false, false}};
    CKtChildFrame* from = OpenPageByName("外汇分时", 0);
    ASSERT_NE(from, nullptr);
    const CodeInfo code(0x1101, "600000");
    for (const Case& c : cases) {
        const std::string label = std::string(c.formula) + (c.byName ? " by name" : " as a file");
        apptest::WriteFile(dir / "SelfDir/股票分时.qte", IntradayPageWithFormula(c.formula, 1));
        CKtChildFrame* frame = nullptr;
        if (c.byName) {
            frame = from->LoadLayout("股票分时", &code);
        } else {
            ASSERT_NE(manager->OpenDocumentFile((dir / "SelfDir/股票分时.qte").string()), nullptr) << label;
            frame = GetCurrentChildFrame();
        }
        ASSERT_NE(frame, nullptr) << label;
        CViewCutPage* page = frame->GetActivePage();
        ASSERT_NE(page, nullptr) << label;
        auto* trend = dynamic_cast<CCutStockTrend*>(page->GetCurrentPane());
        ASSERT_NE(trend, nullptr) << label;
        // The page stores the formulas its figures draw: the one read comes back.
        plat::Archive out;
        trend->Serialize(out);
        const std::vector<std::uint8_t> stored = out.take();
        EXPECT_EQ(std::string(stored.begin(), stored.end()).find(c.formula) != std::string::npos, c.drawn) << label;
        ASSERT_NE(trend->GetStock(), nullptr) << label;
        EXPECT_EQ(trend->GetStock()->key.codeText(), "600000") << label;
        manager->closeAllDocuments();
        from = OpenPageByName("外汇分时", 0);
        ASSERT_NE(from, nullptr);
    }
    data->GetVarMap1()->RemoveKey(FormulaTypedName(&macd));
    RemoveBourse(0x1100);
}

// A market page opened for an instrument (F5 from a chart) shows that instrument, also when the
// page is open already with another one, not the instrument the layout was saved with.
TEST_F(LayoutTest, AMarketPageOpenedForAnInstrumentShowsThatInstrument)
{
    const std::filesystem::path shipped = std::filesystem::path(ORVEX_BINARY_DIR) / "bin" / "SelfDir";
    std::filesystem::create_directories(dir / "SelfDir");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(entry.path(), dir / "SelfDir" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    const char* const codes[] = {"600000", "600017", "600036"};
    CKtBourseInfo* sh = FindOrCreateBourse(0x1100);
    ASSERT_TRUE(sh->PrepareStockArray(3));
    for (int i = 0; i < 3; ++i) {
        sh->GetStockAt(i)->key = CodeInfo(0x1101, codes[i]);
        sh->AddStockKeys(codes[i], codes[i], "", i);
    }
    struct Case {
        const char* page;
        const char* code;
    };
    const Case cases[] = {
        {"股票技术", "600017"}, {"股票分时", "600017"}, {"股票技术", "600036"}, {"股票分时", "600000"},
    };
    CKtChildFrame* from = OpenPageByName("外汇分时", 0);
    ASSERT_NE(from, nullptr);
    for (const Case& c : cases) {
        const CodeInfo code(0x1101, c.code);
        CKtChildFrame* frame = from->LoadLayout(c.page, &code);
        ASSERT_NE(frame, nullptr) << c.page;
        CViewCutPage* page = frame->GetActivePage();
        ASSERT_NE(page, nullptr) << c.page;
        const formula::FormulaParamInfo* shown = page->GetCurrentCode();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::string(shown->code, strnlen(shown->code, sizeof shown->code)), c.code)
            << c.page << " for " << c.code;
        from = frame;
    }
    RemoveBourse(0x1100);
}
