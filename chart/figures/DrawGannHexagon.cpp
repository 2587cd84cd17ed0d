#include "chart/figures/DrawGannHexagon.h"

#include "chart/resources/ChartFigureResources.h"
#include "dialogs/DlgGannParams.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "host/PaneHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

plat::ClassRegistration<CKtBase, CDrawGannHexagon> g_hexagonRegistration("CDrawGannHexagon");

constexpr double kHexPi = 3.1415926535;

double HexRadians(double degrees) { return degrees * kHexPi / 180.0; }

// The point at a distance from the centre along an angle, y growing downwards.
plat::Point HexPolarPoint(plat::Point centre, double degrees, double distance)
{
    return {centre.x + int(std::cos(HexRadians(degrees)) * distance), centre.y - int(std::sin(HexRadians(degrees)) * distance)};
}

// The box of a text of the size at an anchor, on the anchor's side of the centre.
plat::Rect HexBoxAtAnchor(plat::Point anchor, plat::Point centre, plat::Size size)
{
    plat::Rect box;
    if (anchor.x > centre.x)
        box.left = anchor.x;
    else if (anchor.x == centre.x)
        box.left = anchor.x - size.cx / 2;
    else
        box.left = anchor.x - size.cx;
    if (anchor.y < centre.y)
        box.top = anchor.y - size.cy;
    else if (anchor.y == centre.y)
        box.top = anchor.y - size.cy / 2;
    else
        box.top = anchor.y;
    box.right = box.left + size.cx;
    box.bottom = box.top + size.cy;
    return box;
}

} // namespace

CDrawGannHexagon::CDrawGannHexagon()
{
    SetTag(2);
    // A fixed id, whatever the id counter: the page finds the figure by it.
    m_nObjectId = kObjectId;
    SetHelpID("[江恩六角]");
}

int CDrawGannHexagon::HighlightNumber() const { return int(double(m_fCoefficient) * m_fStartPrice + 0.5); }

plat::Point CDrawGannHexagon::GetOrigin() const
{
    return {m_ptCentre.x + m_ptOffset.x, m_ptCentre.y + m_ptOffset.y};
}

std::string CDrawGannHexagon::GetTitleText() const
{
    char format[128];
    std::snprintf(format, sizeof format, "江恩六角  起始时间:%%d   起始价格:%%.%df   变换系数:%%.3f",
                  int(m_nDecimals > 9 ? 9 : m_nDecimals));
    char text[256];
    std::snprintf(text, sizeof text, format, int(m_nStartDate), double(m_fStartPrice), double(m_fCoefficient));
    return text;
}

int CDrawGannHexagon::TrackPopupMenu(int, int, int)
{
    RegisterChartFigureResources();
    return int(IDR_GANN_HEXAGON_MENU);
}

int CDrawGannHexagon::EditParameters()
{
    if (!m_pView)
        return 0;
    GannHexagonParams params;
    params.startPrice = m_fStartPrice;
    params.factor = m_fCoefficient;
    params.startDate = m_nStartDate;
    if (!m_pView->EditGannParams(kHexagonDialog, &params))
        return 0;
    const bool changed = float(params.startPrice) != m_fStartPrice || float(params.factor) != m_fCoefficient ||
                         params.startDate != m_nStartDate;
    m_fStartPrice = float(params.startPrice);
    m_fCoefficient = float(params.factor);
    m_nStartDate = params.startDate;
    m_nStartTime = -1;
    if (!changed)
        return 0;
    InvalidateLayout();
    RedrawSelf();
    return 1;
}

int CDrawGannHexagon::RecalcLayout()
{
    if (CDrawGannBase::RecalcLayout() == 1)
        return 1;
    const int highlight = HighlightNumber();
    m_pFont.reset();
    plat::Font axis = NamedFont("横向坐标");
    if (m_nZoom <= kDefaultZoom) {
        plat::LogFont lf = axis.logFont();
        lf.height = 12;
        lf.width = 4;
        lf.weight = plat::FW_NORMAL;
        lf.charSet = 0;
        axis = plat::Font(lf);
    }
    m_pFont = std::make_unique<plat::Font>(axis);
    const plat::Rect zoomed = ZoomedLayoutRect();
    if (zoomed.isEmpty())
        return 0;
    m_ptCentre = {zoomed.left + zoomed.width() / 2, zoomed.top + zoomed.height() / 2};
    m_nRadius = std::min(zoomed.width(), zoomed.height()) / 2;
    for (int r = 0; r < kRings; ++r) {
        const double ringRadius = double(r + 1) * m_nRadius / kRings;
        const int first = 1 + 3 * r * (r + 1);
        for (int k = 0; k < kSides; ++k) {
            HexSide& side = m_rings[r][k];
            if (side.count != r + 1) {
                side.count = r + 1;
                side.cells.assign(std::size_t(side.count), HexCell{});
            }
            side.first = HexPolarPoint(m_ptCentre, m_nStartAngle + 60.0 * k, ringRadius);
            side.second = HexPolarPoint(m_ptCentre, m_nStartAngle + 60.0 * ((k + 1) % kSides), ringRadius);
            for (int i = 0; i <= r; ++i) {
                HexCell& cell = side.cells[std::size_t(i)];
                cell.number = first + (r + 1) * k + i;
                if (cell.number == highlight)
                    cell.flags |= kHighlighted;
                else
                    cell.flags &= ~kHighlighted;
            }
        }
    }
    m_nRotation = 0;
    if (m_nStartDate != -1) {
        const int month = (m_nStartDate % 10000) / 100;
        const int day = m_nStartDate % 100;
        m_nRotation = month * 30 - 90 + (day - 21);
    }
    return 1;
}

bool CDrawGannHexagon::SelectAt(std::uint32_t, int x, int y)
{
    for (auto& ring : m_rings)
        for (HexSide& side : ring)
            for (HexCell& cell : side.cells) {
                if (!cell.rect.contains({x, y}))
                    continue;
                const std::uint32_t mark = cell.flags & kMarkMask;
                const std::uint32_t next = mark == 1 ? 2 : mark == 2 ? 0 : 1;
                cell.flags = (cell.flags & ~kMarkMask) | next;
                RedrawSelf();
                return true;
            }
    return false;
}

void CDrawGannHexagon::DrawSpokes(plat::Dc* dc, plat::Point origin)
{
    const int inner = int(std::cos(HexRadians(30)) * m_nRadius);
    for (int e = 0; e < 12; ++e) {
        const double angle = m_nStartAngle + 30.0 * e;
        const plat::Point end = HexPolarPoint(origin, angle, e % 2 == 0 ? m_nRadius : inner);
        dc->moveTo(origin);
        dc->lineTo(end);
        const int month = (e + 3) % 12 == 0 ? 12 : (e + 3) % 12;
        const std::string label = "21/" + std::to_string(month);
        const plat::Size size = dc->getTextExtent(label);
        plat::Rect box{end.x, end.y, end.x + size.cx, end.y + size.cy};
        const int dx = end.x < origin.x ? size.cx : end.x == origin.x ? size.cx / 2 : 0;
        const int dy = end.y < origin.y ? size.cy : end.y == origin.y ? size.cy / 2 : 0;
        box.offset(-dx, -dy);
        dc->drawText(label, box, plat::DT_SINGLELINE | plat::DT_BOTTOM);
    }
}

void CDrawGannHexagon::DrawCross(plat::Dc* dc, plat::Point origin)
{
    const int t = m_nRotation % 60;
    const bool flag = std::abs(t) >= 15 && std::abs(t) <= 45;
    int c = 0;
    if (t < 0)
        c = std::abs(t + 30);
    else if (t > 30)
        c = t - 30;
    else if (t >= 1)
        c = 30 - t;
    const double inner = std::cos(HexRadians(30)) * m_nRadius;
    const int b = int(inner / std::cos(HexRadians(30 - c)));
    const int cc = int(inner / std::cos(HexRadians(c)));
    {
        const plat::Pen old = dc->selectPen(plat::Pen(plat::PS_SOLID, 2, plat::rgb(30, 116, 162)));
        for (int e = 0; e < 4; ++e) {
            const int length = (e % 2 == 1) == flag ? b : cc;
            dc->moveTo(origin);
            dc->lineTo(HexPolarPoint(origin, m_nStartAngle + 90.0 * e + m_nRotation, length));
        }
        dc->selectPen(old);
    }
    const plat::Pen old = dc->selectPen(plat::Pen(plat::PS_SOLID, 2, plat::rgb(255, 255, 0)));
    for (int i = 0; i < 2; ++i) {
        const int m = (120 * (i + 1) + m_nRotation) % 60;
        const int length = (m < 15 || m > 45) ? b : cc;
        dc->moveTo(origin);
        dc->lineTo(HexPolarPoint(origin, m_nStartAngle + 120.0 * (i + 1) + m_nRotation, length));
    }
    dc->selectPen(old);
}

void CDrawGannHexagon::DrawRings(plat::Dc* dc, plat::Point origin)
{
    const plat::Color fixed = NamedColor("固定文本", plat::rgb(192, 192, 192));
    const plat::Color rise = NamedColor("上涨", plat::rgb(255, 0, 0));
    const plat::Color fall = NamedColor("下跌", plat::rgb(0, 255, 0));
    const plat::Pen linePen(plat::PS_SOLID, 1, NamedColor("竖线", plat::rgb(128, 0, 0)));
    for (auto& ring : m_rings)
        for (HexSide& side : ring) {
            if (side.count <= 0)
                continue;
            for (int i = 0; i < side.count; ++i) {
                HexCell& cell = side.cells[std::size_t(i)];
                const double f = double(i + 1) / side.count;
                const plat::Point anchor{int(side.first.x + f * (side.second.x - side.first.x)) + m_ptOffset.x,
                                         int(side.first.y + f * (side.second.y - side.first.y)) + m_ptOffset.y};
                cell.rect = {};
                if (!m_rect.contains(anchor) || cell.number > kLargestShown)
                    continue;
                const std::string text = std::to_string(cell.number);
                const plat::Size size = dc->getTextExtent(text);
                plat::Rect box = HexBoxAtAnchor(anchor, origin, size);
                dc->setTextColor((cell.flags & kHighlighted) ? plat::rgb(255, 0, 0) : fixed);
                plat::Rect drawn = box;
                dc->drawText(text, drawn, plat::DT_SINGLELINE | plat::DT_BOTTOM);
                box.inflate(1, 1);
                cell.rect = box;
                const std::uint32_t mark = cell.flags & kMarkMask;
                if (mark == 1 || mark == 2) {
                    const plat::Pen old = dc->selectPen(plat::Pen(plat::PS_SOLID, 1, mark == 1 ? rise : fall));
                    dc->moveTo(box.left, box.top);
                    dc->lineTo(box.right - 1, box.top);
                    dc->lineTo(box.right - 1, box.bottom - 1);
                    dc->lineTo(box.left, box.bottom - 1);
                    dc->lineTo(box.left, box.top);
                    dc->selectPen(old);
                }
            }
            const plat::Pen old = dc->selectPen(linePen);
            dc->moveTo(side.second.x + m_ptOffset.x, side.second.y + m_ptOffset.y);
            dc->lineTo(side.first.x + m_ptOffset.x, side.first.y + m_ptOffset.y);
            dc->selectPen(old);
        }
}

void CDrawGannHexagon::Draw(plat::Dc* dc, const plat::Rect* rect)
{
    CDrawGannBase::Draw(dc, rect);
    if (!dc)
        return;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Pen oldPen = dc->selectPen(plat::Pen(plat::PS_SOLID, 1, NamedColor("竖线", plat::rgb(128, 0, 0))));
    const plat::Font oldFont = m_pFont ? dc->selectFont(*m_pFont) : plat::Font();
    const plat::Color oldText = dc->setTextColor(NamedColor("名称文本", plat::rgb(255, 255, 255)));
    dc->fillSolidRect(m_rect, NamedColor("背景", plat::rgb(0, 0, 0)));
    if (m_nRadius > 0) {
        const plat::Point origin = GetOrigin();
        DrawSpokes(dc, origin);
        DrawCross(dc, origin);
        DrawRings(dc, origin);
    }
    DrawTitleBar(dc);
    dc->setTextColor(oldText);
    if (m_pFont)
        dc->selectFont(oldFont);
    dc->selectPen(oldPen);
    dc->setBkMode(oldMode);
}
