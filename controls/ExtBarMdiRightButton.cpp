#include "controls/ExtBarMdiRightButton.h"

#include "controls/ControlHost.h"
#include "common/settings/PublicData.h"
#include "controls/SkinBitmaps.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Screen.h"

#include <algorithm>

void CExtBarMdiRightButton::measure(plat::Size& size)
{
    // From the system's caption-button size, as the group's own computation starts.
    size = plat::Size{plat::getSystemMetrics(plat::SM_CXSIZE), plat::getSystemMetrics(plat::SM_CYSIZE)};
    plat::Size bitmap;
    if (GetSkinBitmapInfo(&bitmap, kCaptionSizeBitmap, kCaptionFace)) {
        size.cx = std::max(size.cx, bitmap.cx);
        size.cy = std::max(size.cy, bitmap.cy);
    }
    size.cx -= kCaptionSizeShrink;
    size.cy -= kCaptionSizeShrink;
}

int CExtBarMdiRightButton::GetCaptionFace()
{
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    return colour == kDarkColourTemplate ? kDarkCaptionFace : kCaptionFace;
}

std::string CExtBarMdiRightButton::GetBitmapName(plat::CaptionButtonKind kind, bool hot, bool mainZoomed)
{
    std::string stem;
    switch (kind) {
    case plat::CaptionButtonKind::Close: stem = "关闭"; break;
    case plat::CaptionButtonKind::MaxRestore: stem = mainZoomed ? "缩小" : "最大化"; break;
    case plat::CaptionButtonKind::Minimize: stem = "最小化"; break;
    default: return {};
    }
    return stem + (hot ? "2" : "") + ".bmp";
}

bool CExtBarMdiRightButton::paint(plat::Dc& dc, const plat::CaptionButtonInfo& button)
{
    const plat::MdiFrame* main = HostMainFrame();
    const std::string name = GetBitmapName(button.kind, button.hover, main && main->isZoomed());
    if (name.empty()) return false;
    return DrawSkinBitmap(dc, button.rect.left, button.rect.top, name, GetCaptionFace(), 0);
}

bool CExtBarMdiRightButton::click(const plat::CaptionButtonInfo& button, plat::Point screenPt)
{
    // The main frame is the target; without one (or when it is no MDI frame) nothing happens.
    plat::MdiFrame* main = HostMainFrame();
    if (!main || !main->exists()) return true;
    if (button.command == plat::SC_RESTORE) {
        main->show(main->isZoomed() ? plat::SW_RESTORE : plat::SW_SHOWMAXIMIZED);
        return true;
    }
    main->send(plat::WM_SYSCOMMAND, button.command, plat::makeLParam(screenPt.x, screenPt.y));
    return true;
}

CExtBarMdiRightButton& GetMdiRightButtonHooks()
{
    static CExtBarMdiRightButton hooks;
    return hooks;
}
