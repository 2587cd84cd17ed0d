#include "controls/lists/GfxInComboStatic.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxInCombo.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

bool CGfxInComboStatic::Create(const std::string& text, const plat::Rect& rect, plat::Window& combo, std::uint32_t id,
                               const plat::Font& font)
{
    m_strText = text;
    m_font = font;
    if (!createChild(combo, rect, id, plat::WS_CHILD | plat::WS_VISIBLE))
        return false;
    setBackgroundColor(plat::getSysColor(plat::COLOR_WINDOW));
    return true;
}

void CGfxInComboStatic::SetFieldText(const std::string& text)
{
    m_strText = text;
    if (exists())
        invalidate();
}

bool CGfxInComboStatic::onEraseBkgnd(plat::Dc& dc)
{
    dc.fillSolidRect(clientRect(), plat::getSysColor(plat::COLOR_WINDOW));
    return true;
}

void CGfxInComboStatic::onPaint(plat::Dc& dc)
{
    dc.fillSolidRect(clientRect(), plat::getSysColor(plat::COLOR_WINDOW));
    dc.selectFont(m_font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.textOut(0, 0, m_strText);
}

void CGfxInComboStatic::onLButtonDown(std::uint32_t, plat::Point p)
{
    m_combo.OpenDropList(m_combo.screenToClient(clientToScreen(p)));
}

void CGfxInComboStatic::onLButtonDblClk(std::uint32_t, plat::Point) { GfxSendListDblClk(m_combo.GetListWindow()); }
