#include "info/resources/InfoMenuResources.h"

#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

void RegisterInfoMenuResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::MenuTemplate menu;
    menu.items.push_back(plat::menuPopup("快讯", {}));
    plat::resources::addMenu(IDR_MENU_QUICKINFO, std::move(menu));

    using plat::menuItem;
    plat::MenuTemplate list;
    list.items.push_back(plat::menuPopup(
        "资讯", {menuItem(57636, "查找(&F)..."), menuItem(32790, "复制(&C)"), menuItem(32789, "全选(&A)"),
                 plat::menuPopup("翻屏", {menuItem(32794, "向上自动翻行"), menuItem(32795, "向下自动翻行"),
                                          menuItem(32798, "向上自动翻页"), menuItem(32799, "向下自动翻页"),
                                          menuItem(32793, "停止自动翻屏")}),
                 menuItem(10019, "备忘录...")}));
    plat::resources::addMenu(IDR_MENU_INFO_LIST, std::move(list));

    plat::MenuTemplate tabs;
    tabs.items = {menuItem(30013, "分时图"), menuItem(30012, "技术分析"), menuItem(28490, "浏览器"),
                  menuItem(29804, "备忘录..."), menuItem(28696, "网上F10")};
    plat::resources::addMenu(IDR_MENU_INFO_PAGE_TABS, std::move(tabs));
}
