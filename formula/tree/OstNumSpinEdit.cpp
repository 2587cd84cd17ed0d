#include "formula/tree/OstNumSpinEdit.h"

#include "platform/controls/ControlConstants.h"

#include <cstdio>

namespace formula {

COstNumSpinEdit::~COstNumSpinEdit() { destroy(); }

bool COstNumSpinEdit::Create(plat::Window& parent, const plat::Rect& rect, uint32_t id)
{
    if (!createChild(parent, rect, id, plat::WS_CHILD | plat::WS_CLIPSIBLINGS | plat::WS_TABSTOP))
        return false;
    SetRange(0, 100, 0, 1);
    SetStep(1);
    m_textColour = plat::rgb(255, 0, 0);
    m_edit.setTextColor(m_textColour);
    return true;
}

int COstNumSpinEdit::onCreate()
{
    const plat::Rect r = clientRect();
    if (!m_edit.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_RIGHT | plat::ES_AUTOHSCROLL, r, *this,
                       kIdSpinEditBox, plat::WS_EX_CLIENTEDGE))
        return -1;
    if (!m_spin.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::UDS_ALIGNRIGHT | plat::UDS_ARROWKEYS, r, *this,
                       kIdSpinEditButton))
        return -1;
    m_spin.setBuddy(&m_edit);
    LayOut(r.right - r.left, r.bottom - r.top, 20);
    return 0;
}

void COstNumSpinEdit::SetRange(double minimum, double maximum, double value, uint8_t wrap)
{
    m_edit.SetRangeValues(minimum, maximum);
    m_edit.SetWrap(wrap);
    m_spin.setRange(static_cast<int>(minimum - 1), static_cast<int>(maximum + 1));
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    m_edit.setText(COstNumEdit::TrimmedNumber(text));
}

void COstNumSpinEdit::LayOut(int width, int height, int threshold)
{
    const bool button = width >= threshold;
    if (m_edit.exists())
        m_edit.moveWindow(0, 0, button ? width - kSpinButtonWidth : width, height);
    if (m_spin.exists())
        m_spin.moveWindow(button ? width - kSpinButtonWidth : width, 0, button ? kSpinButtonWidth : 0, height);
}

void COstNumSpinEdit::Move(int x, int y, int width, int height, bool repaint)
{
    moveWindow(x, y, width, height, repaint);
    LayOut(width, height, 20);
}

void COstNumSpinEdit::ShowAt(int x, int y)
{
    const plat::Rect r = windowRect();
    Move(x, y, r.right - r.left, r.bottom - r.top, true);
    if (!isVisible())
        show(plat::SW_SHOW);
}

void COstNumSpinEdit::onSize(uint32_t type, int cx, int cy) { LayOut(cx, cy, 60); }

void COstNumSpinEdit::SetFont(const plat::Font& font) { m_edit.setFont(font); }

void COstNumSpinEdit::onSetFocus(plat::WindowId previous)
{
    if (m_edit.exists())
        m_edit.setFocus();
}

bool COstNumSpinEdit::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_PRIOR || msg.wParam == plat::VK_NEXT) &&
        (msg.window == m_edit.id() || msg.window == id())) {
        m_spin.Step(msg.wParam == plat::VK_PRIOR ? 10 : -10);
        return true;
    }
    return plat::Window::preTranslateMessage(msg);
}

plat::LParam COstNumSpinEdit::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgNumEditUpdate)) {
        OnValueChanged();
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

} // namespace formula
