#include "chart/figures/DrawGannBase.h"

#include "chart/painter/GraphicsSupport.h"
#include "common/settings/PublicData.h"
#include "platform/base/Time.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "host/PaneHost.h"

#include <algorithm>

CDrawGannBase::CDrawGannBase()
{
    const std::int64_t t = plat::nowUtc();
    const plat::DateTime now = plat::localTime(t, plat::machineUtcOffsetMinutes(t));
    m_nStartDate = now.year * 10000 + now.month * 100 + now.day;
    m_nStartTime = now.hour * 10000 + now.minute * 100 + now.second;
}

CDrawGannBase::~CDrawGannBase() = default;

plat::Color CDrawGannBase::NamedColor(const char* name, plat::Color fallback)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

plat::Font CDrawGannBase::NamedFont(const char* name)
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(name) : nullptr;
    plat::Font* font = entry ? entry->GetFont() : nullptr;
    return font ? *font : plat::Font();
}

void CDrawGannBase::RedrawSelf()
{
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CDrawGannBase::SetStartPrice(float price)
{
    m_fStartPrice = price;
    InvalidateLayout();
}

void CDrawGannBase::SetCoefficient(float coefficient)
{
    m_fCoefficient = coefficient;
    InvalidateLayout();
}

void CDrawGannBase::SetDecimals(std::uint16_t decimals)
{
    m_nDecimals = decimals;
    InvalidateLayout();
}

void CDrawGannBase::SetStartDate(std::int32_t date)
{
    m_nStartDate = date;
    InvalidateLayout();
}

void CDrawGannBase::ZoomStep(bool in)
{
    m_nZoom = std::clamp(m_nZoom + (in ? 1 : -1), kMinZoom, kMaxZoom);
    InvalidateLayout();
    RecalcLayout();
    RedrawSelf();
}

int CDrawGannBase::ScrollBy(plat::Point delta, bool reset, bool resetZoom)
{
    if (reset)
        m_ptOffset = {0, 0};
    else
        m_ptOffset = {m_ptOffset.x + delta.x, m_ptOffset.y + delta.y};
    if (resetZoom && m_nZoom != kDefaultZoom) {
        m_nZoom = kDefaultZoom;
        InvalidateLayout();
        RecalcLayout();
    }
    RedrawSelf();
    return 1;
}

plat::Rect CDrawGannBase::ZoomedLayoutRect() const
{
    plat::Rect r = m_rectSaved;
    r.right = r.left + int(std::int64_t(r.width()) * m_nZoom / 10);
    r.bottom = r.top + int(std::int64_t(r.height()) * m_nZoom / 10);
    return r;
}

int CDrawGannBase::RecalcLayout()
{
    if (m_bLayoutValid || m_rectSaved.isEmpty())
        return 1;
    m_bLayoutValid = 1;
    return 0;
}

void CDrawGannBase::Draw(plat::Dc*, const plat::Rect* rect)
{
    if (rect)
        m_rect = *rect;
    m_rcTitle = {m_rect.left, m_rect.top, m_rect.right, m_rect.top + kTitleHeight};
    const plat::Rect area{m_rect.left, m_rect.top + kTitleHeight, m_rect.right, m_rect.bottom};
    if (area != m_rectSaved)
        InvalidateLayout();
    m_rectSaved = area;
    RecalcLayout();
}

void CDrawGannBase::DrawTitleBar(plat::Dc* dc)
{
    if (!dc)
        return;
    const plat::Color back = NamedColor("背景", plat::rgb(0, 0, 0));
    dc->fillSolidRect(m_rcTitle, back);
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry("图元顶部标题") : nullptr;
    plat::Font* font = entry ? entry->GetFont() : nullptr;
    const plat::Font oldFont = font ? dc->selectFont(*font) : plat::Font();
    const plat::Color oldText = dc->setTextColor(gfx_support::InverseColor(back));
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Rect text = m_rcTitle;
    text.left += 1;
    dc->drawText(GetTitleText(), text, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc->setBkMode(oldMode);
    dc->setTextColor(oldText);
    if (font)
        dc->selectFont(oldFont);
    const plat::Pen oldPen = dc->selectPen(plat::Pen(plat::PS_DOT, 1, NamedColor("竖线", plat::rgb(128, 0, 0))));
    dc->moveTo(m_rcTitle.left, m_rcTitle.bottom - 1);
    dc->lineTo(m_rcTitle.right, m_rcTitle.bottom - 1);
    dc->selectPen(oldPen);
}

bool CDrawGannBase::OnLButtonDown(std::uint32_t, int x, int y, PaneHost*)
{
    if (!m_rectSaved.contains({x, y}) && !m_pView)
        return false;
    m_bDragging = 1;
    m_ptDrag = {x, y};
    return true;
}

bool CDrawGannBase::OnLButtonUp(std::uint32_t, int, int, PaneHost*)
{
    m_bDragging = 0;
    return true;
}

bool CDrawGannBase::OnMouseMove(std::uint32_t, int x, int y, PaneHost*)
{
    if (!m_bDragging)
        return true;
    if (!m_pView || !m_pView->GetViewWnd())
        return false;
    m_ptOffset = {m_ptOffset.x + x - m_ptDrag.x, m_ptOffset.y + y - m_ptDrag.y};
    RedrawSelf();
    m_ptDrag = {x, y};
    return true;
}

bool CDrawGannBase::OnLButtonDblClk(std::uint32_t, int x, int y, PaneHost*)
{
    if (m_rcTitle.contains({x, y}))
        EditParameters();
    else
        SelectAt(1, x, y);
    return false;
}
