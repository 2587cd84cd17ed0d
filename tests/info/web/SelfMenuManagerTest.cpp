// Page menu areas: read from FilterMenu.cfg, found under the cursor, the menu opened below its
// area, a second request on the same area closing it, and the builders of named areas.
#include "info/web/SelfMenuManager.h"

#include "WebTestSupport.h"
#include "info/web/PageMenuBuilders.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Input.h"

namespace {

using webtest::WebTest;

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

} // namespace
