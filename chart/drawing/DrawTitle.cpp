#include "chart/drawing/DrawTitle.h"

#include "common/settings/PublicData.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawTitle> g_titleRegistration("CDrawTitle");

} // namespace

CDrawTitle::CDrawTitle(const plat::Rect& rect, const std::string& text, const ColorProperty* colour, unsigned format)
    : CKtDrawObj(rect), m_strText(text), m_pColour(colour), m_nFormat(format)
{
}

CDrawTitle::~CDrawTitle() = default;

void CDrawTitle::SetText(const std::string& text, PaneHost* view)
{
    m_strText = text;
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CDrawTitle::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (!dc || m_strText.empty())
        return;
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry("名称标题文本") : nullptr;
    plat::Font* font = entry ? entry->GetFont() : nullptr;
    const plat::Font oldFont = dc->selectFont(font ? *font : plat::Font());
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->setTextColor(m_pColour ? m_pColour->crColor : plat::rgb(255, 255, 0));
    plat::Rect r = m_rect;
    dc->drawText(m_strText, r, m_nFormat);
    dc->setTextColor(oldText);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}
