#include "controls/grid/OSTDragWnd.h"

#include "controls/grid/KtGridCtrl.h"
#include "controls/CustomsMemDC.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {

// The fixed-cell drawing mode the drag window asks for.
constexpr int kDragCellMode = 3;

std::vector<COSTDragWnd*>& liveDragWindows()
{
    static std::vector<COSTDragWnd*> live;
    return live;
}

} // namespace

COSTDragWnd::COSTDragWnd() { liveDragWindows().push_back(this); }

COSTDragWnd::~COSTDragWnd()
{
    auto& live = liveDragWindows();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    m_bDeleting = true;
    destroy();
}

std::vector<COSTDragWnd*> COSTDragWnd::LiveWindows() { return liveDragWindows(); }

bool COSTDragWnd::Create(const plat::Rect& rect, const plat::Rect& clip, plat::Window* owner, int row, int col,
                         int freeMovement, int spare)
{
    m_owner = owner ? owner->id() : 0;
    m_nRow = row;
    m_nCol = col;
    m_nFreeMovement = freeMovement;
    m_nSpare = spare;
    bool confined = false;
    if (freeMovement == 0 && owner) {
        const plat::Rect ownerRect = owner->windowRect();
        const plat::Rect band{ownerRect.left, clip.top, ownerRect.right, clip.bottom};
        plat::clipCursor(&band);
        confined = true;
    }
    plat::CreateParams params;
    params.className = kDragWndClassName;
    params.style = plat::WS_POPUP | plat::WS_DISABLED;
    params.exStyle = plat::WS_EX_TOPMOST | plat::WS_EX_TOOLWINDOW;
    params.rect = rect;
    if (!create(params)) {
        // No destruction follows a failed creation: lift the confinement here.
        if (confined) plat::clipCursor(nullptr);
        return false;
    }
    setBackgroundColor(plat::getSysColor(plat::COLOR_BTNFACE));
    return true;
}

void COSTDragWnd::onPaint(plat::Dc& dc)
{
    CCustomsMemDC mem(dc);
    DrawContent(mem.dc());
}

void COSTDragWnd::DrawContent(plat::Dc& dc)
{
    auto* grid = dynamic_cast<CKtGridCtrl*>(plat::Window::fromId(m_owner));
    if (!grid) return;
    grid->DrawFixedCell(&dc, m_nRow, m_nCol, clientRect(), false, kDragCellMode, nullptr, nullptr, nullptr, nullptr);
}

void COSTDragWnd::onNcDestroy()
{
    plat::clipCursor(nullptr);
    if (!m_bDeleting) delete this;
}
