// The analysis unit's way back from its enlarged state.
#include "view/KtSplitViewBase.h"

#include "app/title/SuperTitle.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "view/core/ST_SplitterWnd.h"
#include "host/RequestSwitch.h"

namespace {
constexpr std::uint16_t kUnitTitleZoomBits = 0x3000;
constexpr std::uint16_t kUnitTitleZoomed = 0x1000;

CSuperTitle* UnitTitleBar(plat::Window* unit)
{
    for (plat::Window* child : unit->children())
        if (auto* title = dynamic_cast<CSuperTitle*>(child)) return title;
    return nullptr;
}
} // namespace

bool CKtSplitViewBase::RestoreZoom()
{
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent());
    if (!splitter || splitter->GetHiddenPane() < 0) return false;
    SetRequestSwitch(0);
    CSuperTitle* title = UnitTitleBar(this);
    if (title) title->ClearStyle(kUnitTitleZoomBits);
    if (CKtChildFrame* frame = GetChildFrame()) frame->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
    if (title) title->SetStyle(kUnitTitleZoomed);
    SetRequestSwitch(1);
    return true;
}
