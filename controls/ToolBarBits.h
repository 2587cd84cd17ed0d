// Small questions about tool bar buttons and bars that the customisable bar's files share.
#pragma once

#include "platform/frame/ToolBarCtrl.h"

namespace tbbits {

inline constexpr std::uint32_t kAlignHorz = plat::CBRS_ALIGN_TOP | plat::CBRS_ALIGN_BOTTOM;
inline constexpr std::uint32_t kAlignVert = plat::CBRS_ALIGN_LEFT | plat::CBRS_ALIGN_RIGHT;

inline bool IsSep(const plat::TbButton& b) { return (b.style & plat::TBSTYLE_SEP) != 0; }
// A separator with a command: a control of that id is shown over it.
inline bool IsPlaceholder(const plat::TbButton& b) { return IsSep(b) && b.command != 0; }
inline bool IsHidden(const plat::TbButton& b) { return (b.state & plat::TBSTATE_HIDDEN) != 0; }

// The alignment of a bar: the side its frame docked it at, else its own style's.
inline std::uint32_t Alignment(const plat::ControlBar& bar)
{
    if (bar.dockFrame()) {
        switch (bar.dockSide()) {
        case plat::DockSide::Top: return plat::CBRS_ALIGN_TOP;
        case plat::DockSide::Bottom: return plat::CBRS_ALIGN_BOTTOM;
        case plat::DockSide::Left: return plat::CBRS_ALIGN_LEFT;
        case plat::DockSide::Right: return plat::CBRS_ALIGN_RIGHT;
        case plat::DockSide::Floating: return 0;
        }
    }
    return bar.barStyle() & plat::CBRS_ALIGN_ANY;
}

inline bool IsFloating(const plat::ControlBar& bar)
{
    return bar.dockFrame() ? bar.isFloating() : (bar.barStyle() & plat::CBRS_FLOATING) != 0;
}

} // namespace tbbits
