#include "controls/ExtControlBarOst.h"

#include "platform/frame/FrameWindow.h"

CExtControlBarOst::~CExtControlBarOst() { destroy(); }

bool CExtControlBarOst::Create(plat::FrameWindow& frame, const std::string& name,
                               std::uint32_t style, std::uint32_t id, plat::Size size)
{
    setBarStyle(style & 0xFFFF);
    plat::CreateParams p;
    p.parent = &frame;
    p.id = id;
    p.text = name;
    p.rect = plat::Rect{0, 0, size.cx, size.cy};
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.className = "CExtControlBarOst";
    if (!create(p)) return false;
    setBarSize(size);
    const plat::DockSide side = plat::dockSideOfStyle(style & 0xFFFF);
    if (side == plat::DockSide::Floating) return frame.floatControlBar(*this, frame.windowRect().topLeft());
    return frame.dockControlBar(*this, side);
}
