#include "formula/keyboard/WndKeyboard.h"

#include "formula/data/ExchangeRecords.h"

namespace formula {

bool CWndKeyboard::CreateHidden(plat::Window& main)
{
    m_flags |= kKeyboardWindowFlags;
    plat::CreateParams params;
    params.style = plat::WS_CHILD;
    params.parent = &main;
    params.rect = {0, 0, 0, 0};
    if (!create(params))
        return false;
    show(plat::SW_HIDE);
    return true;
}

plat::WindowId CWndKeyboard::ShowLookup(int showCommand, const char* text, const KeyboardLookupRecord* place,
                                        int32_t extra1)
{
    if (place)
        m_place = *place;
    const uint32_t ch = (text && *text) ? static_cast<uint8_t>(*text) : 0;
    if (showCommand == plat::SW_SHOW && !isVisible() && ch < 128)
        m_typed.clear();
    if (text && *text) {
        if (extra1)
            m_list.selection = static_cast<uint16_t>(extra1);
        send(kMsgKeyboardChar, ch, reinterpret_cast<plat::LParam>(&m_list));
    }
    if (place) {
        m_return = place->target;
        const plat::Rect now = windowRect();
        const int width = now.right - now.left, height = now.bottom - now.top;
        KeyboardPosInfo pos;
        pos.left = place->rect.left;
        pos.top = place->rect.top;
        pos.right = place->rect.right;
        pos.bottom = place->rect.bottom;
        pos.anchors = static_cast<int32_t>(place->flags);
        int left = now.left, top = now.top;
        if (!(m_flags & kKeyboardKeepPlace) && AnchorLookupWindow(pos, width, height, left, top) &&
            (left != now.left || top != now.top)) {
            plat::Window* parentWindow = parent();
            const plat::Point at =
                parentWindow ? parentWindow->screenToClient(plat::Point{left, top}) : plat::Point{left, top};
            moveWindow(at.x, at.y, width, height);
        }
    }
    show(showCommand);
    return id();
}

plat::LParam CWndKeyboard::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgKeyboardChar) {
        m_lastChar = static_cast<uint32_t>(w);
        if (w)
            m_typed.push_back(static_cast<char>(w));
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

} // namespace formula
