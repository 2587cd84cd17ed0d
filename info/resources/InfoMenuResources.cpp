#include "info/resources/InfoMenuResources.h"

#include "host/CommandIds.h"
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
        "资讯", {menuItem(kCmdFindText, "查找(&F)..."), menuItem(kCmdTextCopy, "复制(&C)"), menuItem(kCmdTextSelectAll, "全选(&A)"),
                 plat::menuPopup("翻屏", {menuItem(kCmdScrollLineUp, "向上自动翻行"), menuItem(kCmdScrollLineDown, "向下自动翻行"),
                                          menuItem(kCmdScrollPageUp, "向上自动翻页"), menuItem(kCmdScrollPageDown, "向下自动翻页"),
                                          menuItem(kCmdScrollStop, "停止自动翻屏")}),
                 menuItem(kCmdTextMemo, "备忘录...")}));
    plat::resources::addMenu(IDR_MENU_INFO_LIST, std::move(list));

    plat::MenuTemplate tabs;
    tabs.items = {menuItem(kCmdIntraday, "分时图"), menuItem(kCmdTechAnalysis, "技术分析"), menuItem(kInfoPageBrowser, "浏览器"),
                  menuItem(kMarkCommandMemo, "备忘录..."), menuItem(kInfoToolProfile, "网上F10")};
    plat::resources::addMenu(IDR_MENU_INFO_PAGE_TABS, std::move(tabs));
}
