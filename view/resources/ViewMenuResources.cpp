#include "view/resources/ViewMenuResources.h"

#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

plat::MenuTemplate MenuPageContextMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return {{plat::menuPopup("菜单", {menuItem(30009, "返回\tEsc"), menuSeparator(),
                                      menuItem(30004, "连接到行情..."), menuItem(30005, "断开连接"),
                                      menuSeparator(), menuItem(30034, "连接到资讯..."),
                                      menuItem(30035, "断开资讯连接"), menuSeparator(),
                                      menuItem(30006, "公式管理\tCtrl+F"), menuSeparator(),
                                      menuItem(57665, "退出")})}};
}

plat::MenuTemplate TabManagerMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return {{plat::menuPopup("标签", {menuSeparator(), menuItem(40520, "标签顶部显示"), menuItem(40508, "关闭当前页面")})}};
}

plat::MenuTemplate CutPageMenu()
{
    using plat::menuItem;
    using plat::menuSeparator;
    return {{plat::menuPopup(
        "__CutPage__",
        {menuItem(30009, "返回\tEsc"), menuSeparator(),
         plat::menuPopup("单元操作",
                         {menuItem(29982, "左插入"), menuItem(29984, "右插入"), menuItem(29983, "上插入"),
                          menuItem(29985, "下插入"), menuItem(29986, "删除单元"), menuItem(29987, "放大/缩小单元"),
                          menuItem(40511, "锁定宽度"), menuItem(40512, "锁定高度"), menuItem(40509, "联动设置..."),
                          menuItem(40510, "锁定单元"), menuItem(40513, "代码联动"),
                          menuItem(40514, "最后页随报价列表联动")})})}};
}

} // namespace

void RegisterViewMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        plat::resources::addMenu(kIdrMenuPageContext, MenuPageContextMenu());
        plat::resources::addMenu(kIdrMenuTabManager, TabManagerMenu());
        plat::resources::addMenu(kIdrMenuCutPage, CutPageMenu());
    });
}
