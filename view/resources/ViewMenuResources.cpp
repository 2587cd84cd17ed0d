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

} // namespace

void RegisterViewMenuResources()
{
    static std::once_flag once;
    std::call_once(once, [] { plat::resources::addMenu(kIdrMenuPageContext, MenuPageContextMenu()); });
}
