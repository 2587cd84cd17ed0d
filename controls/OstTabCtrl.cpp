#include "controls/OstTabCtrl.h"

#include "common/SysColorSet.h"
#include "platform/controls/ControlMessages.h"

namespace {

// How far the arrows are pulled in from the system's place (left/right, top/bottom).
constexpr int kArrowInsetX = 8;
constexpr int kArrowInsetY = 2;

} // namespace

bool COstTabCtrl::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id)
{
    m_bOwnCreate = true;
    const bool made = create(style, rect, parent, id);
    m_bOwnCreate = false;
    return made;
}

int COstTabCtrl::onCreate()
{
    if (!m_bOwnCreate)
        return plat::TabCtrl::onCreate();
    return OnCreate();
}

void COstTabCtrl::OnLButtonDown(std::uint32_t flags, plat::Point point) { plat::TabCtrl::onLButtonDown(flags, point); }

void COstTabCtrl::OnRButtonUp(std::uint32_t flags, plat::Point point) { plat::TabCtrl::onRButtonUp(flags, point); }

int COstTabCtrl::OnCreate() { return plat::TabCtrl::onCreate() == -1 ? -1 : 0; }

bool COstTabCtrl::OnEraseBkgnd(plat::Dc& dc)
{
    dc.fillRect(clientRect(), GetSysColorSet().brBtnFace);
    return true;
}

bool COstTabCtrl::GetItemRect(int index, plat::Rect& rect)
{
    return send(plat::TCM_GETITEMRECT, plat::WParam(index), reinterpret_cast<plat::LParam>(&rect)) != 0;
}

int COstTabCtrl::HitTest(OstTabHitTestInfo& info)
{
    const int index = hitTest(info.pt, &info.flags);
    return index;
}

bool COstTabCtrl::HighlightItem(int index, bool highlight)
{
    return send(plat::TCM_HIGHLIGHTITEM, plat::WParam(index), plat::LParam(plat::makeWParam(highlight ? 1 : 0, 0))) != 0;
}

void COstTabCtrl::PositionScrollArrows()
{
    if (!(style() & plat::TCS_OWNERDRAWFIXED) || getItemCount() < 1)
        return;
    plat::Rect arrows;
    if (!scrollArrowsRect(&arrows))
        return;
    arrows.deflate(kArrowInsetX, kArrowInsetY);
    plat::Point offset;
    GetTabOffset(offset);
    arrows.offset(offset.x + kArrowInsetX, 0);
    moveScrollArrows(arrows);
}
