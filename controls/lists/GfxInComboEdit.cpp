#include "controls/lists/GfxInComboEdit.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxInCombo.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

bool CGfxInComboEdit::Create(const plat::Rect& rect, std::uint32_t id, const plat::Font& font, const std::string& text,
                             plat::Color textColor)
{
    if (!create(plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_AUTOHSCROLL, rect, m_combo, id, 0))
        return false;
    setFont(font);
    m_bCompleting = true;  // the initial text completes nothing
    setText(text);
    GfxColourAllText(*this, textColor);
    m_bCompleting = false;
    m_strLastText = text;
    if (m_bCaretAtMouse)
        GfxPlaceCaretAtMouse(*this);
    return true;
}

bool CGfxInComboEdit::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message != plat::WM_KEYDOWN || msg.window != id() || m_combo.IsEnded())
        return plat::RichEdit::preTranslateMessage(msg);
    switch (msg.wParam) {
    case plat::VK_UP: m_combo.SelectChoice(m_combo.GetCurrent() - 1); return true;
    case plat::VK_DOWN: m_combo.SelectChoice(m_combo.GetCurrent() + 1); return true;
    case plat::VK_DELETE:
    case plat::VK_BACK:
        m_bSkipCompletion = true;
        return plat::RichEdit::preTranslateMessage(msg);
    // The combo's keys: committing, cancelling and moving on.
    case plat::VK_RETURN:
    case plat::VK_ESCAPE:
    case plat::VK_TAB:
    case plat::VK_LEFT:
    case plat::VK_RIGHT: return false;
    default: dispatchPreTranslated(msg); return true;
    }
}

void CGfxInComboEdit::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_RETURN || vk == plat::VK_ESCAPE || vk == plat::VK_TAB)
        return;
    plat::RichEdit::onKeyDown(vk, repeat, flags);
}

void CGfxInComboEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (ch == plat::VK_ESCAPE || ch == plat::VK_TAB || ch == plat::VK_RETURN) {
        if (ch == plat::VK_ESCAPE)
            m_nCancelled = 1;
        m_combo.setFocus();
        return;
    }
    plat::RichEdit::onChar(ch, repeat, flags);
}

bool CGfxInComboEdit::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_COMMAND && plat::hiWord(w) == plat::EN_CHANGE)
        Complete();
    return plat::RichEdit::onReflect(msg, w, l, result);
}

void CGfxInComboEdit::Complete()
{
    if (m_bCompleting || !m_combo.m_bCompletion || !exists())
        return;
    if (m_bSkipCompletion) {
        m_bSkipCompletion = false;
        return;
    }
    const std::string typed = text();
    const int found = m_combo.FindChoicePrefix(0, typed);
    const std::vector<std::string>* choices = m_combo.GetChoices();
    if (found < 0 || !choices || (*choices)[std::size_t(found)] == typed)
        return;
    m_bCompleting = true;
    setText((*choices)[std::size_t(found)]);
    setSel(int(plat::utf8CharCount(typed)), -1);
    m_bCompleting = false;
}

void CGfxInComboEdit::onKillFocus(plat::WindowId next)
{
    plat::RichEdit::onKillFocus(next);
    if (m_combo.IsEnded())
        return;
    if (m_nCancelled) {
        m_combo.SetCancelled();
        m_combo.Close();
        return;
    }
    if (m_combo.OwnsWindow(next))
        return;
    m_strLastText = text();
    const std::string handed = m_strLastText;
    m_combo.EndEdit(&handed);
    m_combo.Close();
}

void CGfxInComboEdit::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    plat::RichEdit::onLButtonDblClk(flags, p);
    GfxSendListDblClk(m_combo.GetListWindow());
}

void CGfxInComboEdit::onRButtonDown(std::uint32_t, plat::Point p) { ShowEditMenu(clientToScreen(p)); }

bool CGfxInComboEdit::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    return GfxEditMenuCommand(*this, id) || plat::RichEdit::onCommand(id, code, from);
}
