#include "quote/right/GridRightBase.h"

#include "platform/ui/Messages.h"
#include "quote/GridHost.h"

namespace {
constexpr std::uint32_t kRightGridDisplayMode = 0x80001;
}

CGridRightBase::CGridRightBase() = default;

std::uint32_t CGridRightBase::GetDisplayMode() { return kRightGridDisplayMode; }

void CGridRightBase::OnLButtonDown(std::uint32_t flags, int x, int y) { CKtGridCtrl::OnLButtonDown(flags, x, y); }

void CGridRightBase::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    if (plat::Window* host = parent()) host->send(plat::WM_LBUTTONDBLCLK, flags, plat::makeLParam(x, y));
}

void CGridRightBase::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (key == plat::VK_ADD || key == plat::VK_SUBTRACT) {
        if (plat::Window* host = parent()) host->send(plat::WM_KEYDOWN, key, 0);
        return;
    }
    CKtGridTable::OnKeyDown(key, repeat, flags);
}

StockUserInfo* CGridRightBase::GetFocusRowData()
{
    GridHost* host = GetGridHost();
    if (!host) return nullptr;
    for (plat::Window* w = parent(); w; w = w->parent())
        if (PageFrame* frame = host->FrameOf(w)) return host->FrameStock(frame);
    return nullptr;
}
