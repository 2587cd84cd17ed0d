// The analysis unit's way back from its enlarged state.
#include "view/KtSplitViewBase.h"

#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "view/core/ST_SplitterWnd.h"
#include "host/RequestSwitch.h"
#include "view/views/PageTitleBar.h"

namespace {
constexpr std::uint16_t kUnitTitleZoomBits = 0x3000;
constexpr std::uint16_t kUnitTitleZoomed = 0x1000;

PageTitleBar* UnitTitleBar(plat::Window* unit)
{
    for (plat::Window* child : unit->children())
        if (auto* title = dynamic_cast<PageTitleBar*>(child)) return title;
    return nullptr;
}
} // namespace

bool CKtSplitViewBase::RestoreZoom()
{
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent());
    if (!splitter || splitter->GetHiddenPane() < 0) return false;
    SetRequestSwitch(0);
    PageTitleBar* title = UnitTitleBar(this);
    if (title) title->ClearStyle(kUnitTitleZoomBits);
    if (PageFrame* frame = GetPageFrame()) frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
    if (title) title->SetStyle(kUnitTitleZoomed);
    SetRequestSwitch(1);
    return true;
}
