#include "chart/drawing/DrawTip.h"

#include "common/settings/PublicData.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"

namespace {

const ColorProperty* TipColorEntry(const char* name)
{
    CPublicData* data = GetPublicData();
    return data ? data->FindColorEntry(name) : nullptr;
}

plat::Color TipColorOf(const char* name, plat::Color fallback)
{
    const ColorProperty* entry = TipColorEntry(name);
    return entry ? entry->crColor : fallback;
}

} // namespace

plat::Font SelectLabelFont(plat::Dc* dc)
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry("图元顶部标题") : nullptr;
    plat::Font* font = entry ? entry->GetFont() : nullptr;
    return dc->selectFont(font ? *font : plat::Font());
}

void DrawLabelBox(plat::Dc* dc, const plat::Rect& box, const std::string& text, const plat::Rect& textRect,
                  unsigned format, int frameLeft)
{
    if (!dc)
        return;
    dc->fillSolidRect(box, TipColorOf("最新价背景块颜色", plat::rgb(128, 128, 128)));
    const plat::Color oldText = dc->setTextColor(TipColorOf("最新价字体颜色", plat::rgb(255, 255, 255)));
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Rect inner = textRect;
    dc->drawText(text, inner, format);
    dc->setBkMode(oldMode);
    dc->setTextColor(oldText);
    const ColorProperty* frame = TipColorEntry("图形边框线");
    const plat::Pen pen(frame && frame->nPenStyle >= 0 ? frame->nPenStyle : 0, frame ? frame->nPenWidth : 1,
                        frame ? frame->crColor : plat::rgb(128, 0, 0));
    const plat::Pen oldPen = dc->selectPen(pen);
    dc->moveTo(frameLeft, box.top);
    dc->lineTo(box.right - 1, box.top);
    dc->lineTo(box.right - 1, box.bottom - 1);
    dc->lineTo(frameLeft, box.bottom - 1);
    dc->lineTo(frameLeft, box.top);
    dc->selectPen(oldPen);
}

CDrawTip::CDrawTip() = default;

CDrawTip::CDrawTip(const plat::Rect& rect) : CKtDrawObj(rect) {}

plat::Rect CDrawTip::PlaceBox(plat::Size text) const
{
    plat::Rect box{m_rect.left, m_rect.top, m_rect.left + text.cx, m_rect.top + text.cy};
    if (HasStyle(kTipStyleTime) && HasStyle(kTipStyleAlignEnd)) {
        box.right = m_rect.right;
        box.left = m_rect.right - text.cx;
    } else if (HasStyle(kTipStyleValue) && m_rect.bottom < m_rect.top) {
        box.bottom = m_rect.top;
        box.top = m_rect.top - text.cy;
    }
    return box;
}

void CDrawTip::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || m_strText.empty() || (m_rect.width() == 0 && m_rect.height() == 0))
        return;
    const plat::Font oldFont = SelectLabelFont(dc);
    const plat::Size size = dc->getTextExtent(m_strText);
    const plat::Rect box = PlaceBox({size.cx + 4, size.cy + 2});
    plat::Rect text = box;
    text.left += 2;
    DrawLabelBox(dc, box, m_strText, text, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER, box.left);
    dc->selectFont(oldFont);
}
