#include "frame/bars/FavoriteResources.h"

#include "frame/download/UpgradeCheck.h"
#include "host/CommandIds.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

#include <mutex>

namespace {

// Commands the function folder offers, in the main menu's meanings.
constexpr int kCloseSize = 15;

plat::MenuTemplate FavoriteFunctionMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    return {{menuPopup("分析", {menuItem(kCmdTechAnalysis, "技术分析"), menuItem(kCmdShowInfoBar, "信息地雷"),
                                plat::menuSeparator(), menuItem(kCmdBack, "刷新数据")}),
             menuPopup("系统", {menuItem(ID_UPGRADE_FROM_MENU, "在线升级"), menuItem(kFavDayTip, "每日提示")})}};
}

// A grey button with a dark cross; its surround is the transparent colour.
plat::Image DrawFavoriteCloseButton()
{
    plat::Bitmap b(kCloseSize, kCloseSize);
    for (int y = 0; y < kCloseSize; ++y)
        for (int x = 0; x < kCloseSize; ++x)
            b.setPixel(x, y, kFavoriteCloseMask);
    for (int i = 3; i < kCloseSize - 3; ++i) {
        b.setPixel(i, i, plat::rgb(32, 32, 32));
        b.setPixel(kCloseSize - 1 - i, i, plat::rgb(32, 32, 32));
    }
    return plat::Image(b);
}

}  // namespace

void RegisterFavoriteResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        plat::resources::addMenu(IDR_FAVORITE_FUNCTIONS, FavoriteFunctionMenu());
        plat::resources::addBitmap(IDB_FAVORITE_CLOSE, DrawFavoriteCloseButton);
    });
}
