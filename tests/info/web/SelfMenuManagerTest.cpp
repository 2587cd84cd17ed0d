// Page menu areas: read from FilterMenu.cfg, found under the cursor, the menu opened below its
// area, a second request on the same area closing it, and the builders of named areas.
#include "info/web/SelfMenuManager.h"

#include "WebTestSupport.h"
#include "info/web/PageMenuBuilders.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Input.h"

namespace {

using webtest::WebTest;

// A child frame that handles one command and checks another.
class CommandFrame : public CKtChildFrame {
public:
    static constexpr std::uint32_t kHandled = 40101, kChecked = 40102, kUnhandled = 40103;
    CommandFrame()
    {
        addCommand(kHandled, [] {});
        addCommand(kChecked, [] {});
        addUpdate(kChecked, [](plat::CmdUi& ui) { ui.setCheck(1); });
    }
};

class SelfMenuManagerTest : public WebTest {
protected:
    void WriteAreas(const std::string& lines)
    {
        frametest::WriteFile(dir / "Setting" / "FilterMenu.cfg", "[" + std::string(kMainMenuAreaSection) + "]\n" + lines);
    }
    plat::Point Corner() const
    {
        const plat::Rect r = main.windowRect();
        return plat::Point {r.left, r.top};
    }
};

TEST_F(SelfMenuManagerTest, TheMenuOpensBelowTheAreaUnderTheCursorAndASecondAskCloses)
{
    WriteAreas("a=0,10,0,60,20\nb=1,70,0,60,20\nc=2,130,0,60\n");
    CSelfMenuManager menus;
    menus.Init(&main, kMainMenuAreaSection, kMenuModeMainMenu);
    plat::Menu sub;
    sub.appendMenu(plat::MF_STRING, 40001, "一");
    const plat::Point corner = Corner();
    plat::setCursorPos(plat::Point {corner.x + 75, corner.y + 5});
    ASSERT_EQ(plat::getCursorPos().x, corner.x + 75) << "the pointer cannot be placed here";
    EXPECT_EQ(menus.ShowMenu("1", &sub, 0, 0, kPageMenuFlags), 0);
    ASSERT_EQ(menus.GetAreas().size(), 2u);  // the four-field value is skipped
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].x, corner.x + 70);
    EXPECT_EQ(tracked[0].y, corner.y + 20);
    EXPECT_EQ(menus.GetLastMenuName(), "1");
    // Again inside the area: nothing shows and the name is cleared; then it shows again.
    EXPECT_EQ(menus.ShowMenu("1", &sub, 0, 0, kPageMenuFlags), 0);
    EXPECT_EQ(tracked.size(), 1u);
    EXPECT_EQ(menus.GetLastMenuName(), "");
    menus.ShowMenu("1", &sub, 0, 0, kPageMenuFlags);
    EXPECT_EQ(tracked.size(), 2u);
    // Outside every area: below the last area of the section.
    plat::setCursorPos(plat::Point {corner.x + 500, corner.y + 300});
    menus.ShowMenu("0", &sub, 0, 0, kPageMenuFlags);
    ASSERT_EQ(tracked.size(), 3u);
    EXPECT_EQ(tracked[2].x, corner.x + 70);
    EXPECT_EQ(tracked[2].y, corner.y + 20);
    EXPECT_EQ(menus.LoadAreas(), 0);
}

TEST_F(SelfMenuManagerTest, NamedBuildersOnlyOutsideMainMenuMode)
{
    WriteAreas("a=多周期1,0,0,10,10\nb=画线工具条2,10,0,10,10\nc=多图组合页面名称,20,0,10,10\nd=其他,30,0,10,10\n");
    CSelfMenuManager mainMenu;
    mainMenu.Init(&main, kMainMenuAreaSection, kMenuModeMainMenu);
    mainMenu.LoadAreas();
    ASSERT_EQ(mainMenu.GetAreas().size(), 4u);
    for (const auto& area : mainMenu.GetAreas()) EXPECT_EQ(area->callback, nullptr) << area->name;
    CSelfMenuManager pageMenu;
    pageMenu.Init(&main, kMainMenuAreaSection, 0);
    pageMenu.LoadAreas();
    ASSERT_EQ(pageMenu.GetAreas().size(), 4u);
    EXPECT_EQ(pageMenu.GetAreas()[0]->callback, &ShowPeriodMenu);
    EXPECT_EQ(pageMenu.GetAreas()[1]->callback, &ShowCommandMenu);
    EXPECT_EQ(pageMenu.GetAreas()[2]->callback, &ShowLayoutMenu);
    EXPECT_EQ(pageMenu.GetAreas()[3]->callback, nullptr);
}

TEST_F(SelfMenuManagerTest, AMissingSectionLeavesNoAreas)
{
    CSelfMenuManager menus;
    menus.Init(&main, "无此节", kMenuModeMainMenu);
    plat::Menu sub;
    sub.appendMenu(plat::MF_STRING, 40001, "一");
    menus.ShowMenu("1", &sub, 0, 0, kPageMenuFlags);
    EXPECT_TRUE(menus.GetAreas().empty());
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].x, 0);
    EXPECT_EQ(tracked[0].y, 0);
}

// The items, nested ones too, take their state from the frame that is current when the menu
// opens; a frame that handles nothing grays them.
TEST_F(SelfMenuManagerTest, TheMenuIsUpdatedThroughTheCurrentFramesCommands)
{
    auto* frame = Open<CommandFrame>("commands");
    ASSERT_NE(frame, nullptr);
    plat::Menu nested;
    nested.appendMenu(plat::MF_STRING, CommandFrame::kChecked, "二");
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, CommandFrame::kHandled, "一");
    menu.appendPopup("子", nested);
    menu.appendMenu(plat::MF_STRING, CommandFrame::kUnhandled, "三");
    UpdateFrameMenu(&menu);
    EXPECT_FALSE(menu.getMenuState(CommandFrame::kHandled, 0) & plat::MF_GRAYED);
    EXPECT_TRUE(menu.getMenuState(CommandFrame::kUnhandled, 0) & plat::MF_GRAYED);
    ASSERT_NE(menu.getSubMenu(1), nullptr);
    EXPECT_TRUE(menu.getSubMenu(1)->getMenuState(CommandFrame::kChecked, 0) & plat::MF_CHECKED);

    main.mdiActivate(child);
    UpdateFrameMenu(&menu);
    EXPECT_TRUE(menu.getMenuState(CommandFrame::kHandled, 0) & plat::MF_GRAYED);
    // A menu opened with the no-update flag keeps the states it had.
    main.mdiActivate(frame);
    CSelfMenuManager menus;
    menus.Init(&main, "无此节", kMenuModeMainMenu);
    menus.ShowMenu("1", &menu, 0, 0, kPageMenuFlags | kPageMenuNoUpdate);
    EXPECT_TRUE(menu.getMenuState(CommandFrame::kHandled, 0) & plat::MF_GRAYED);
    menus.ShowMenu("2", &menu, 0, 0, kPageMenuFlags);
    EXPECT_FALSE(menu.getMenuState(CommandFrame::kHandled, 0) & plat::MF_GRAYED);
}

} // namespace
