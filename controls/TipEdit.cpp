#include "controls/TipEdit.h"

#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"

void CTipEdit::onLButtonDown(std::uint32_t, plat::Point p)
{
    // The tip is dragged by its text as by a caption.
    if (plat::Window* tip = parent()) {
        const plat::Point screen = clientToScreen(p);
        tip->post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
    }
}

bool CTipEdit::onSetCursor(plat::WindowId, int, plat::MsgId)
{
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
    return true;
}
