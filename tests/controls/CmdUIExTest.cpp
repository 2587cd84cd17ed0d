#include "controls/CmdUIEx.h"

#include "platform/controls/Menu.h"

#include <gtest/gtest.h>

namespace CmdUIExTest_local {

constexpr std::uint32_t kOn = 100, kOff = 101, kChecked = 102, kNested = 200, kNestedOff = 201,
                        kUnhandled = 300;

// Handles some commands and states the others.
class Target : public plat::CmdTarget {
public:
    Target()
    {
        for (std::uint32_t id : {kOn, kOff, kChecked, kNested, kNestedOff}) addCommand(id, [] {});
        addUpdate(kOff, [](plat::CmdUi& ui) { ui.enable(false); });
        addUpdate(kChecked, [](plat::CmdUi& ui) { ui.setCheck(1); });
        addUpdate(kNestedOff, [](plat::CmdUi& ui) { ui.enable(false); });
        addUpdate(kNested, [](plat::CmdUi& ui) { ui.setText("改名"); });
    }
};

plat::Menu BuildMenu()
{
    plat::Menu nested;
    nested.appendMenu(0, kNested, "nested");
    nested.appendMenu(0, kNestedOff, "nested off");
    plat::Menu sub;
    sub.appendPopup("deeper", nested);
    plat::Menu menu;
    menu.appendMenu(0, kOn, "on");
    menu.appendSeparator();
    menu.appendMenu(0, kOff, "off");
    menu.appendMenu(0, kChecked, "checked");
    menu.appendPopup("sub", sub);
    menu.appendMenu(0, kUnhandled, "unhandled");
    return menu;
}

bool Grayed(const plat::Menu& m, std::uint32_t id)
{
    return m.getMenuState(id, 0) & plat::MF_GRAYED;
}

} // namespace CmdUIExTest_local
using namespace CmdUIExTest_local;

TEST(CmdUIExTest, AllItemsReachNestedSubMenus)
{
    plat::Menu menu = BuildMenu();
    Target target;
    UpdateMenuItems(&menu, &target, true);
    EXPECT_FALSE(Grayed(menu, kOn));
    EXPECT_TRUE(Grayed(menu, kOff));
    EXPECT_TRUE(menu.getMenuState(kChecked, 0) & plat::MF_CHECKED);
    EXPECT_TRUE(Grayed(menu, kUnhandled));
    plat::Menu* nested = menu.getSubMenu(4)->getSubMenu(0);
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(Grayed(*nested, kNestedOff));
    EXPECT_EQ(nested->getMenuString(0, plat::MF_BYPOSITION), "改名");
    EXPECT_FALSE(Grayed(*nested, kNested));
}

TEST(CmdUIExTest, OnlyTheLastItemWithoutAllItems)
{
    plat::Menu menu = BuildMenu();
    Target target;
    UpdateMenuItems(&menu, &target, false);
    EXPECT_TRUE(Grayed(menu, kUnhandled));
    EXPECT_FALSE(Grayed(menu, kOff));
    EXPECT_FALSE(Grayed(*menu.getSubMenu(4)->getSubMenu(0), kNestedOff));
    UpdateMenuItems(nullptr, &target, true);
    UpdateMenuItems(&menu, nullptr, true);
}

TEST(CmdUIExTest, EnableLeavesPopUpItemsAndIndexesPastTheCountAlone)
{
    plat::Menu menu = BuildMenu();
    CCmdUIEx popupItem(&menu, 4, menu.getMenuItemCount());
    popupItem.enable(false);
    EXPECT_FALSE(popupItem.enableSet());
    EXPECT_FALSE(menu.getMenuState(4, plat::MF_BYPOSITION) & plat::MF_GRAYED);
    CCmdUIEx pastEnd(&menu, 9, menu.getMenuItemCount());
    pastEnd.enable(false);
    EXPECT_FALSE(pastEnd.enableSet());
    CCmdUIEx first(&menu, 0, menu.getMenuItemCount());
    first.enable(false);
    EXPECT_TRUE(first.enableSet());
    EXPECT_TRUE(Grayed(menu, kOn));
    CCmdUIEx none;
    none.enable(false);
    EXPECT_FALSE(none.enableSet());
}
