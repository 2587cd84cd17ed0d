#include "controls/lists/GfxInComboList.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxInCombo.h"

void CGfxInComboList::Close()
{
    if (exists())
        post(plat::WM_CLOSE);
}

void CGfxInComboList::onKillFocus(plat::WindowId next)
{
    plat::ListBox::onKillFocus(next);
    if (!exists() || !isVisible())
        return;
    m_nSavedIndex = getCurSel();
    m_strSavedText = m_nSavedIndex >= 0 ? getText(m_nSavedIndex) : std::string();
    show(plat::SW_HIDE);
    Close();
    if (!m_combo.IsEnded())
        m_combo.setFocus();
    m_combo.RepaintButton();
}

void CGfxInComboList::Choose()
{
    const bool live = exists() && isVisible();
    const int index = live ? getCurSel() : m_nSavedIndex;
    const std::string text = live && index >= 0 ? getText(index) : m_strSavedText;
    m_combo.setFocus();
    m_combo.RepaintButton();
    if (index >= 0)
        m_combo.send(GFXM_COMBOSELECT, plat::WParam(index), reinterpret_cast<plat::LParam>(&text));
    show(plat::SW_HIDE);
    Close();
}

void CGfxInComboList::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    plat::ListBox::onLButtonUp(flags, p);
    Choose();
}

bool CGfxInComboList::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message != plat::WM_KEYDOWN || msg.window != id())
        return plat::ListBox::preTranslateMessage(msg);
    if (msg.wParam == plat::VK_RETURN) {
        Choose();
        return true;
    }
    if (msg.wParam == plat::VK_ESCAPE) {
        m_combo.setFocus();
        m_combo.RepaintButton();
        show(plat::SW_HIDE);
        Close();
        return true;
    }
    return plat::ListBox::preTranslateMessage(msg);
}
