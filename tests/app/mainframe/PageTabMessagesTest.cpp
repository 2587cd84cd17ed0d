// The page-tab strip's clicks at the main frame, with a stand-in tab manager: a closed page
// opened with the previous page's instrument, a page file that is gone, the group menu, and a
// right click that activates the tab and offers the page menu.
#include "app/mainframe/MainFrame.h"

#include "app/AppTestSupport.h"
#include "app/resources/AppResources.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/ChildFrame.h"
#include "host/PageOpen.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "platform/controls/Dialog.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/OstCoolTab.h"
#include "view/pagefile/OstDlgNewPage.h"
#include "view/TabManagerWnd.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace page_tab_messages_test {

using apptest::ProgramDirTest;

struct Selected {
    int key;
    const StockUserInfo* stock;
};

class TabPage : public CViewCutPage {
public:
    std::vector<Selected> selected;
    int OnCodeSelected(int key, const StockUserInfo* record, int, int) override
    {
        selected.push_back({key, record});
        return 1;
    }
    // The instrument a view of another kind shows (a plain page of kind 0 shows none of its own).
    StockUserInfo* GetCurrentStock(int, int) override { return shown; }
    StockUserInfo* shown = nullptr;
};

// A page frame that takes the page commands.
class TabChild : public CChildFrame {
public:
    TabChild()
    {
        for (std::uint32_t id : {40501u, 40504u, 40505u, 40515u}) addCommand(id, [this, id] { commands.push_back(id); });
    }
    std::vector<std::uint32_t> commands;
};

const plat::ClassRegistration<plat::MdiChild, TabChild> g_tabChild("PageTabChild");
const plat::ClassRegistration<plat::View, TabPage> g_tabPage("PageTabPage");

class StandInTabManager : public CTabManagerWnd {
public:
    std::vector<std::string> switched;
    bool SwitchGroup(const std::string& group, int flag) override
    {
        switched.push_back(group);
        return CTabManagerWnd::SwitchGroup(group, flag);
    }
};

class PageTabTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        ASSERT_TRUE(manager.CreateTabStrip());
        SetTabManager(&manager);
        strip = manager.GetTabStrip();
        record.pStrip = strip;
        SetPageFileOpener([this](const std::string& path) -> CKtChildFrame* {
            opened.push_back(path);
            return NewChild("opened");
        });
    }
    void TearDown() override
    {
        SetPageFileOpener(nullptr);
        plat::setMenuTrackHook(nullptr);
        plat::clearModalAnswers();
        SetTabManager(nullptr);
        frame.destroy();
        ProgramDirTest::TearDown();
    }
    TabChild* NewChild(const std::string& title)
    {
        auto* child = dynamic_cast<TabChild*>(frame.createChildFrame("PageTabChild", title, {0, 0, 300, 200}));
        if (!child) return nullptr;
        plat::View* view = child->createView("PageTabPage", nullptr);
        child->setActiveView(view, false);
        child->activate();
        return child;
    }
    void AddTab(const std::string& name, const std::string& title, plat::WindowId window)
    {
        COstCoolTab::OstTCItem item;
        item.pageName = name;
        item.text = title;
        item.window = window;
        strip->InsertItem(-1, item);
    }
    plat::LParam Record(int code)
    {
        record.nCode = code;
        return reinterpret_cast<plat::LParam>(&record);
    }

    CMainFrame frame;
    StandInTabManager manager;
    COstCoolTab* strip = nullptr;
    TabStripNotification record;
    std::vector<std::string> opened;
};

TEST_F(PageTabTest, ClosedPageOpensWithThePreviousPagesInstrument)
{
    TabChild* first = NewChild("甲");
    ASSERT_NE(first, nullptr);
    StockUserInfo stock;
    ASSERT_NE(dynamic_cast<TabPage*>(first->GetActivePage()), nullptr);
    dynamic_cast<TabPage*>(first->GetActivePage())->shown = &stock;
    apptest::WriteFile(dir / "SelfDir/页面乙.qte", "page");
    AddTab("页面甲", "甲", first->id());
    AddTab("页面乙", "乙", 0);

    EXPECT_EQ(frame.OnChangeActiveTab(1, Record(-1)), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (dir / "SelfDir/页面乙.qte").string());
    auto* second = dynamic_cast<TabChild*>(plat::Window::fromId(strip->GetItemPtr(1)->window));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    auto* page = dynamic_cast<TabPage*>(second->GetActivePage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->selected.size(), 1u);
    EXPECT_EQ(page->selected[0].key, 13);
    EXPECT_EQ(page->selected[0].stock, &stock);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*second), 1);

    // An open tab is activated again; its frame's code lists are rebuilt.
    EXPECT_EQ(frame.OnChangeActiveTab(0, Record(-1)), 1);
    EXPECT_EQ(frame.activeChild(), first);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*first), 1);
    EXPECT_EQ(frame.OnChangeActiveTab(1, Record(-8)), 0);  // -8 activates nothing
    EXPECT_EQ(frame.activeChild(), first);
    EXPECT_EQ(frame.OnChangeActiveTab(7, Record(-1)), 0);  // no such tab
    EXPECT_EQ(frame.OnChangeActiveTab(0, Record(-6)), 0);
    EXPECT_EQ(frame.OnChangeActiveTab(0, 0), 0);
}

TEST_F(PageTabTest, DeletedPageFileIsReportedAndLeavesTabAndGroup)
{
    apptest::WriteFile(dir / "Setting/Brannock.ini", "[TAB页面分组]\nTAB页面分组=工作区1\n");
    apptest::WriteFile(dir / "Setting/WindowTab.ini", "[工作区1]\n页面丙=页面丙\n页面甲=页面甲\n");
    AddTab("页面甲", "甲", 0);
    AddTab("页面丙", "丙的标题", 0);
    apptest::WriteFile(dir / "SelfDir/页面甲.qte", "page");
    std::string shown;
    plat::pushModalAnswer([&shown](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    EXPECT_EQ(frame.OnChangeActiveTab(1, Record(-1)), 0);
    EXPECT_EQ(shown, " 抱歉！ \"丙的标题\" 版面不存在或已经损坏,请重新建立。");
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(strip->GetItemCount(), 1);
    EXPECT_EQ(strip->GetItemPtr(0)->pageName, "页面甲");
    const std::string tabs = (dir / "Setting/WindowTab.ini").string();
    EXPECT_EQ(plat::profile::readString("工作区1", "页面丙", "无", tabs), "无");
    EXPECT_EQ(plat::profile::readString("工作区1", "页面甲", "无", tabs), "页面甲");
}

TEST_F(PageTabTest, GroupMenuChecksTheCurrentGroupAndEndsWithTheWorkspaces)
{
    apptest::WriteFile(dir / "Setting/Brannock.ini", "[TAB页面分组]\nTAB页面分组=自选\n");
    apptest::WriteFile(dir / "Setting/WindowTab.ini", "[行情]\na=a\n[自选]\nb=b\n");
    std::vector<std::string> texts;
    std::vector<bool> checked;
    std::uint32_t answer = 1;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        texts.clear();
        checked.clear();
        for (const plat::Menu::Item& it : menu.items()) {
            texts.push_back(it.flags & plat::MF_SEPARATOR ? "-" : std::to_string(it.id) + " " + it.text);
            checked.push_back((it.flags & plat::MF_CHECKED) != 0);
        }
        return answer;
    });
    EXPECT_EQ(frame.OnTabRButtonUp(plat::WParam(-7), Record(-7)), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 1、行情", "2 2、自选", "-", "1000 管理工作区..."}));
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(manager.switched, (std::vector<std::string>{"行情"}));

    answer = 1000;
    std::string opened;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        opened = r.className + " " + std::to_string(r.templateId);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(frame.OnTabRButtonUp(plat::WParam(-7), Record(-7)), 0);
    EXPECT_EQ(opened, "CWorkMan 406");
    answer = 0;
    EXPECT_EQ(frame.OnTabRButtonUp(plat::WParam(-7), Record(-7)), 0);
    EXPECT_EQ(manager.switched.size(), 1u);
    EXPECT_EQ(frame.OnTabRButtonUp(plat::WParam(-7), 0), 0);
}

TEST_F(PageTabTest, RightClickOnAnInactiveTabActivatesItThenOffersThePageMenu)
{
    TabChild* first = NewChild("甲");
    TabChild* second = NewChild("乙");
    AddTab("页面甲", "甲", first->id());
    AddTab("页面乙", "乙", second->id());
    frame.mdiActivate(first);
    std::vector<std::string> texts;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        texts.clear();
        for (const plat::Menu::Item& it : menu.items())
            texts.push_back(it.flags & plat::MF_SEPARATOR ? "-" : std::to_string(it.id) + " " + it.text);
        return 40504u;
    });
    EXPECT_EQ(frame.OnTabRButtonUp(1, Record(-1)), 1);
    EXPECT_EQ(frame.activeChild(), second);
    EXPECT_EQ(texts, (std::vector<std::string>{"40501 开始设计版面", "40504 版面保存",
                                               "40505 版面另存为...", "-", "40515 版面设置..."}));
    EXPECT_EQ(second->commands, (std::vector<std::uint32_t>{40504}));
    EXPECT_TRUE(first->commands.empty());

    // A system page has no page menu.
    RegisterSystemPage("页面乙");
    texts.clear();
    EXPECT_EQ(frame.ShowPageTabMenu(0, 0, 1), 0);
    EXPECT_TRUE(texts.empty());
    ClearSystemPages();
    EXPECT_EQ(frame.ShowPageTabMenu(0, 0, 5), 0);
}

TEST_F(PageTabTest, RenameInTheAttributesDialogMovesTheKeyInTheCurrentGroup)
{
    apptest::WriteFile(dir / "Setting/Brannock.ini", "[TAB页面分组]\nTAB页面分组=工作区1\n");
    const std::string tabs = (dir / "Setting/WindowTab.ini").string();
    const std::string pages = (dir / "SelfDir/页面设置.cfg").string();
    apptest::WriteFile(tabs, "[工作区1]\n页面甲=页面甲\n页面乙=页面乙\n[其他]\n页面甲=页面甲\n");
    apptest::WriteFile(pages, "[页面甲]\n快键=81\n页面ID=26043\n");
    apptest::WriteFile(dir / "SelfDir/页面甲.qte", "page");
    TabChild* child = NewChild("甲");
    ASSERT_EQ(GetPageInfoSetting().ReadPageInfo("页面甲", &child->GetPageRecord()), 1);
    AddTab("页面甲", "甲", child->id());

    auto answerWithName = [](const std::string& name, int result) {
        plat::pushModalAnswer([name, result](const plat::ModalRequest& r) {
            EXPECT_EQ(r.caption, "版面属性");
            EXPECT_EQ(r.templateId, 10110u);
            auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_EQ(dialog->getDlgItemText(COstDlgNewPage::kPageNameEdit), "页面甲");
                dialog->setDlgItemText(COstDlgNewPage::kPageNameEdit, name);
            }
            // The dialog itself refuses a name with a path character: its warning is answered
            // and the refused dialog ends as cancelled.
            if (result == plat::IDOK && name.find('/') != std::string::npos)
                plat::pushModalAnswer([](const plat::ModalRequest&) { return int(plat::IDOK); });
            return result;
        });
    };
    // Cancel and a name that is no plain file name change nothing.
    answerWithName("页面丁", plat::IDCANCEL);
    EXPECT_EQ(frame.EditPageTabAttributes(strip->GetItemPtr(0)), 0);
    answerWithName("../页面丁", plat::IDOK);
    EXPECT_EQ(frame.EditPageTabAttributes(strip->GetItemPtr(0)), 0);
    EXPECT_EQ(plat::profile::keyNames("工作区1", tabs), (std::vector<std::string>{"页面甲", "页面乙"}));
    EXPECT_EQ(strip->GetItemPtr(0)->pageName, "页面甲");

    answerWithName("页面丁", plat::IDOK);
    EXPECT_EQ(frame.EditPageTabAttributes(strip->GetItemPtr(0)), 1);
    EXPECT_EQ(plat::profile::keyNames("工作区1", tabs), (std::vector<std::string>{"页面丁", "页面乙"}));
    EXPECT_EQ(plat::profile::readString("工作区1", "页面丁", "", tabs), "页面丁");
    EXPECT_EQ(plat::profile::keyNames("其他", tabs), (std::vector<std::string>{"页面甲"}));
    EXPECT_EQ(plat::profile::readString("页面丁", "快键", "", pages), "81");
    EXPECT_FALSE(plat::profile::hasSection("页面甲", pages));
    EXPECT_TRUE(std::filesystem::exists(dir / "SelfDir/页面丁.qte"));
    EXPECT_EQ(strip->GetItemPtr(0)->pageName, "页面丁");
    EXPECT_EQ(strip->GetItemPtr(0)->text, "页面丁");
    EXPECT_EQ(child->GetPageRecord().m_strName, "页面丁");
    EXPECT_EQ(frame.EditPageTabAttributes(nullptr), 0);
}

} // namespace page_tab_messages_test
