#include "app/resources/DayTipResources.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"

namespace {

constexpr int kDayTipBulbSize = 32;

plat::DialogTemplate dayTipTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_DAY_TIP;
    t.caption = "每日提示";
    t.rect = {0, 0, 231, 164};
    t.add(plat::DlgItemKind::Static, IDC_TIP_FRAME, "", {7, 7, 217, 123});
    t.add(plat::DlgItemKind::Static, IDC_TIP_BULB, "", {14, 14, 24, 24});
    t.ltext("", IDC_TIP_HEADER, {50, 16, 168, 12});
    t.ltext("", IDC_TIP_TEXT, {50, 34, 168, 70});
    t.ltext("", IDC_TIP_FOOTER, {50, 108, 168, 16});
    t.checkBox("程序启动时显示", IDC_TIP_STARTUP, {7, 142, 90, 12});
    t.pushButton("更多...", IDC_TIP_MORE, {100, 140, 40, 14});
    t.pushButton("下一个", IDC_TIP_NEXT, {130, 140, 45, 14});
    t.defPushButton("关闭", plat::IDOK, {179, 140, 45, 14});
    return t;
}

// A yellow bulb with a grey foot on a white surface.
plat::Image drawDayTipBulb()
{
    plat::Bitmap bitmap(kDayTipBulbSize, kDayTipBulbSize);
    bitmap.fill(plat::rgb(255, 255, 255));
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.selectPen(plat::Pen(plat::PS_SOLID, 1, plat::rgb(0, 0, 0)));
    dc.selectBrush(plat::Brush(plat::rgb(255, 255, 0)));
    dc.ellipse(7, 2, 25, 20);
    dc.selectBrush(plat::Brush(plat::rgb(128, 128, 128)));
    dc.rectangle(12, 20, 20, 28);
    return plat::Image(bitmap);
}

} // namespace

void RegisterDayTipResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    plat::resources::addDialog(dayTipTemplate());
    plat::resources::addBitmap(IDB_DAY_TIP_BULB, drawDayTipBulb);
}
