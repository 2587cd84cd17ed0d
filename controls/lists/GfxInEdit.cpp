#include "controls/lists/GfxInEdit.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxListDefs.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"

namespace {

constexpr int kGfxEditGrowMargin = 5;

} // namespace

CGfxInEdit::CGfxInEdit(int row, int column, const std::string& initialText, bool caretAtMouse)
    : m_strInitText(initialText), m_bCaretAtMouse(caretAtMouse), m_nRow(row), m_nColumn(column)
{
}

bool CGfxInEdit::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& list, std::uint32_t id,
                        const plat::Font& listFont)
{
    m_list = list.id();
    m_listFont = listFont;
    if (!create(style | plat::WS_CHILD | plat::ES_AUTOHSCROLL, rect, list, id, 0))
        return false;
    setFont(listFont);
    setText(m_strInitText);
    setFocus();
    setSel(0, -1);
    if (m_bCaretAtMouse)
        GfxPlaceCaretAtMouse(*this);
    return true;
}

void CGfxInEdit::EndEdit()
{
    const std::string now = text();
    if (now == m_strInitText)
        return;
    m_strInitText = now;
    GfxSendEndLabelEdit(m_list, controlId(), m_nRow, m_nColumn, m_nCancelled ? nullptr : &now);
}

void CGfxInEdit::Close()
{
    m_bEnded = true;
    show(plat::SW_HIDE);
    post(plat::WM_CLOSE);
}

void CGfxInEdit::Navigate(int direction)
{
    // Kept before the editor goes: it must not be read afterwards.
    const plat::WindowId list = m_list;
    const int row = m_nRow, column = m_nColumn;
    EndEdit();
    Close();
    GfxSendEditNav(list, direction, row, column);
}

bool CGfxInEdit::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message != plat::WM_KEYDOWN || msg.window != id() || m_bEnded)
        return plat::RichEdit::preTranslateMessage(msg);
    const std::uint32_t vk = std::uint32_t(msg.wParam);
    int start = 0, end = 0;
    getSel(&start, &end);
    const bool noSelection = start == end;
    if (vk == plat::VK_LEFT && noSelection && start == 0) {
        Navigate(kGfxNavLeft);
        return true;
    }
    if (vk == plat::VK_RIGHT && noSelection && start >= textLength()) {
        Navigate(kGfxNavRight);
        return true;
    }
    if (vk == plat::VK_UP || vk == plat::VK_DOWN) {
        Navigate(vk == plat::VK_UP ? kGfxNavUp : kGfxNavDown);
        return true;
    }
    // Dialog navigation and accelerators never take the editor's keys.
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    if (vk == plat::VK_RETURN || vk == plat::VK_DELETE || vk == plat::VK_ESCAPE || vk == plat::VK_TAB ||
        (vk >= plat::VK_LEFT && vk <= plat::VK_DOWN) || ctrl) {
        dispatchPreTranslated(msg);
        return true;
    }
    return plat::RichEdit::preTranslateMessage(msg);
}

void CGfxInEdit::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    // Their characters end the edit; the box itself never takes them.
    if (vk == plat::VK_RETURN || vk == plat::VK_ESCAPE || vk == plat::VK_TAB)
        return;
    plat::RichEdit::onKeyDown(vk, repeat, flags);
}

void CGfxInEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (m_bEnded)
        return;
    plat::Window* list = plat::Window::fromId(m_list);
    switch (ch) {
    case plat::VK_ESCAPE:
        m_nCancelled = 1;
        if (list)
            list->setFocus();
        return;
    case plat::VK_RETURN:
        if (list)
            list->setFocus();
        return;
    case plat::VK_TAB:
        Navigate(plat::getKeyState(plat::VK_SHIFT) < 0 ? kGfxNavBackTab : kGfxNavTab);
        return;
    default: break;
    }
    plat::RichEdit::onChar(ch, repeat, flags);
    WidenToText();
}

void CGfxInEdit::WidenToText()
{
    plat::Window* list = plat::Window::fromId(m_list);
    if (!list || !exists())
        return;
    const int needed = GfxTextWidth(m_listFont, text()) + kGfxEditGrowMargin;
    const plat::Rect now = rectInParent();
    if (needed <= now.width())
        return;
    plat::Rect rc = now;
    rc.right = std::max(list->clientRect().right, now.left + needed);
    moveWindow(rc, true);
}

void CGfxInEdit::onKillFocus(plat::WindowId next)
{
    plat::RichEdit::onKillFocus(next);
    if (m_bEnded)
        return;
    if (!m_nCancelled)
        EndEdit();
    Close();
}

void CGfxInEdit::onRButtonDown(std::uint32_t, plat::Point p) { ShowEditMenu(clientToScreen(p)); }

bool CGfxInEdit::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    return GfxEditMenuCommand(*this, id) || plat::RichEdit::onCommand(id, code, from);
}

void CGfxInEdit::onNcDestroy()
{
    plat::RichEdit::onNcDestroy();
    delete this;
}
