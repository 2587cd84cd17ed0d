// The page tabs' pieces of the page framework: the strip's tabs and its tab menu, the current
// tab group and its window-tab file, system pages, menu items found by text and the page
// attributes file.
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/core/PageInfo.h"
#include "view/MenuItemSearch.h"
#include "view/OstCoolTab.h"
#include "view/TabManagerGroups.h"
#include "view/TabManagerWnd.h"

#include "common/TempProgramDir.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace tab_strip_test {

void EnsureViewTestApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's clean-up after the static destructors crashes.
    if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
}

COstCoolTab::OstTCItem Tab(const std::string& name)
{
    COstCoolTab::OstTCItem item;
    item.pageName = name;
    item.text = name + "标题";
    return item;
}

TEST(TabStrip, TabsInsertDeleteAndSelect)
{
    EnsureViewTestApp();  // inserting measures the tab's text
    COstCoolTab strip;
    EXPECT_EQ(strip.InsertItem(-1, Tab("a")), 0);
    EXPECT_EQ(strip.InsertItem(-1, Tab("c")), 1);
    EXPECT_EQ(strip.InsertItem(1, Tab("b")), 1);
    ASSERT_EQ(strip.GetItemCount(), 3);
    EXPECT_EQ(strip.GetItemPtr(1)->pageName, "b");
    EXPECT_EQ(strip.GetItemPtr(3), nullptr);
    EXPECT_EQ(strip.GetItemPtr(-1), nullptr);
    EXPECT_EQ(strip.SetCurSel(2), 2);
    EXPECT_EQ(strip.SetCurSel(3), -1);
    EXPECT_TRUE(strip.DeleteItem(0));
    EXPECT_EQ(strip.GetCurSel(), 1);  // the selection follows its tab
    EXPECT_TRUE(strip.DeleteItem(1));
    EXPECT_EQ(strip.GetCurSel(), -1);
    EXPECT_FALSE(strip.DeleteItem(5));
    strip.DeleteAllItems();
    EXPECT_EQ(strip.GetItemCount(), 0);
}

TEST(TabStrip, TabMenuListsNumberedTitlesAndSelectsTheChoice)
{
    EnsureViewTestApp();
    COstCoolTab strip;
    for (const char* n : {"a", "b", "c"}) strip.InsertItem(-1, Tab(n));
    strip.SetCurSel(1);
    std::vector<std::string> texts;
    std::vector<bool> checked;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (const plat::Menu::Item& it : menu.items()) {
            texts.push_back(it.text);
            checked.push_back((it.flags & plat::MF_CHECKED) != 0);
        }
        return 3u;
    });
    EXPECT_EQ(strip.TrackTabMenu(-1, -1), 3);
    EXPECT_EQ(texts, (std::vector<std::string>{"1、a标题", "2、b标题", "3、c标题"}));
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(strip.GetCurSel(), 2);
    plat::setMenuTrackHook([](const plat::Menu&) { return 0u; });
    EXPECT_EQ(strip.TrackTabMenu(-1, -1), 0);
    EXPECT_EQ(strip.GetCurSel(), 2);
    plat::setMenuTrackHook(nullptr);
    COstCoolTab empty;
    EXPECT_EQ(empty.TrackTabMenu(-1, -1), 0);
}

TEST(TabGroups, PageLeavesTheCurrentGroupOnly)
{
    TempProgramDir dir;
    const std::string tabs = ReadWindowTabFile();
    EXPECT_EQ(tabs, dir / "Setting/WindowTab.ini");
    std::ofstream(tabs) << "[当前打开分组]\na=a\nb=b\n[自选]\na=a\n";
    // Without a group in the profile the default group is meant.
    EXPECT_EQ(GetCurrentTabGroup(), "当前打开分组");
    EXPECT_EQ(GetCurrentTabGroup(""), "");
    EXPECT_TRUE(RemovePageFromTabGroup("a"));
    EXPECT_EQ(plat::profile::keyNames("当前打开分组", tabs), (std::vector<std::string>{"b"}));
    std::ofstream(dir / "Setting/Brannock.ini") << "[TAB页面分组]\nTAB页面分组=自选\n";
    EXPECT_EQ(GetCurrentTabGroup(""), "自选");
    EXPECT_TRUE(RemovePageFromTabGroup("a"));
    EXPECT_TRUE(plat::profile::keyNames("自选", tabs).empty());
    EXPECT_EQ(plat::profile::keyNames("当前打开分组", tabs), (std::vector<std::string>{"b"}));
}

TEST(TabGroups, SystemPagesByNameWithoutExtension)
{
    ClearSystemPages();
    RegisterSystemPage("系统版面");
    EXPECT_NE(FindSystemPage("系统版面.qte"), nullptr);
    EXPECT_NE(FindSystemPage("系统版面"), nullptr);
    EXPECT_EQ(FindSystemPage("我的版面"), nullptr);
    ASSERT_NE(FindSystemPage("报表分析.qte"), nullptr);  // the page registry's own
    EXPECT_EQ(FindSystemPage("报表分析.qte")->name, "报表分析");
    ClearSystemPages();
    EXPECT_EQ(FindSystemPage("系统版面"), nullptr);
}

TEST(MenuItemSearch, ContainedTrimmedTextAndDescent)
{
    plat::Menu inner;
    inner.appendMenu(plat::MF_STRING, 5, "深处的项");
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 1, "  行情报价  ");
    menu.appendPopup("资讯", inner);
    menu.appendMenu(plat::MF_STRING, 2, "行情");
    EXPECT_EQ(FindMenuItemByText(&menu, "行情", false), 0);
    EXPECT_EQ(FindMenuItemByText(&menu, "报价", false), 0);
    EXPECT_EQ(FindMenuItemByText(&menu, "深处", false), -1);
    EXPECT_EQ(FindMenuItemByText(&menu, "深处", true), 0);  // the position inside the sub-menu
    EXPECT_EQ(FindMenuItemByText(&menu, "资讯", true), 1);
    EXPECT_EQ(FindMenuItemByText(nullptr, "x", true), -1);
}

TEST(PageInfoSetting, SaveReadAndRename)
{
    EnsureViewTestApp();
    TempProgramDir dir;
    CKtPageInfoSetting& pages = GetPageInfoSetting();
    EXPECT_EQ(pages.GetFileName(), dir / "SelfDir/页面设置.cfg");
    PageInfo record;
    record.m_strName = "版面甲";
    record.m_strHotKey = "81";
    EXPECT_EQ(pages.SavePageInfo(&record, false), 1);
    std::ofstream(dir / "SelfDir/版面甲.qte") << "page";
    PageInfo other;
    other.m_strName = "版面乙";
    EXPECT_EQ(pages.SavePageInfo(&other, false), 1);
    std::ofstream(dir / "SelfDir/版面乙.qte") << "page";

    PageInfo read;
    ASSERT_EQ(pages.ReadPageInfo("版面甲", &read), 1);
    EXPECT_EQ(read.m_strHotKey, "81");
    EXPECT_EQ(pages.ReadPageInfo("没有", &read), 0);

    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDOK; });
    EXPECT_EQ(pages.RenamePage("版面甲", "../版面"), 0);
    EXPECT_EQ(pages.RenamePage("版面甲", "版面乙"), 0);  // another page has the name
    plat::setModalHook(nullptr);
    EXPECT_EQ(pages.RenamePage("版面甲", "版面丙"), 1);
    EXPECT_EQ(pages.ReadPageInfo("版面甲", &read), 0);
    ASSERT_EQ(pages.ReadPageInfo("版面丙", &read), 1);
    EXPECT_EQ(read.m_strHotKey, "81");
    record.m_strName = "a/b";
    EXPECT_EQ(pages.SavePageInfo(&record, true), 0);
}

TEST(TabGroups, TheManagerWindowTakesTheGroupSwitch)
{
    struct Manager : CTabManagerWnd {
        std::vector<std::string> groups;
        bool SwitchGroup(const std::string& group, int flag) override
        {
            groups.push_back(group);
            return CTabManagerWnd::SwitchGroup(group, flag);
        }
    };
    EXPECT_FALSE(HasTabManagerWindow());
    {
        Manager manager;
        SetTabManager(&manager);
        EXPECT_EQ(GetTabManager(), &manager);
        EXPECT_EQ(SwitchTabManagerGroup("自选", 1), 1);
        EXPECT_EQ(manager.groups, (std::vector<std::string>{"自选"}));
        EXPECT_EQ(manager.GetGroup(), "自选");
    }
    // The window's end takes the switch with it.
    EXPECT_EQ(GetTabManager(), nullptr);
    EXPECT_FALSE(HasTabManagerWindow());
    EXPECT_EQ(SwitchTabManagerGroup("自选", 1), 0);
}

} // namespace tab_strip_test
