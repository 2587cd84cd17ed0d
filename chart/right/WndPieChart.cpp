#include "chart/right/WndPieChart.h"

#include "host/Messages.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Ipc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

plat::MsgId CommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

constexpr int kPieMargin = 4;
constexpr plat::Color kPieOutline = plat::rgb(128, 128, 128);

plat::Point PointOnCircle(plat::Point centre, int radius, double angle)
{
    return plat::Point{centre.x + int(std::lround(radius * std::cos(angle))),
                       centre.y - int(std::lround(radius * std::sin(angle)))};
}

} // namespace

bool CWndPieChart::TakeUpdate(const PieChartUpdate* update)
{
    if (!update || !update->buy || !update->sell || !update->buyColours || !update->sellColours)
        return false;
    const int n = update->slicesPerSide;
    if (n < 1 || n > kPieSlicesPerSide)
        return false;
    m_amounts.fill(0.0f);
    for (int i = 0; i < n; ++i) {
        m_amounts[std::size_t(i)] = update->buy[i];
        m_amounts[std::size_t(kPieSlicesPerSide + i)] = update->sell[i];
        m_colours[std::size_t(i)] = update->buyColours[i];
        m_colours[std::size_t(kPieSlicesPerSide + i)] = update->sellColours[i];
    }
    ++m_nUpdates;
    if (exists())
        invalidate();
    return true;
}

void CWndPieChart::DrawExtra(plat::Dc& dc, const plat::Rect& rect)
{
    dc.fillSolidRect(rect, plat::rgb(0, 0, 0));
    const int side = std::min(rect.width(), rect.height()) - 2 * kPieMargin;
    if (side <= 2)
        return;
    const plat::Point centre{rect.left + rect.width() / 2, rect.top + rect.height() / 2};
    const plat::Rect box{centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side,
                         centre.y - side / 2 + side};
    double total = 0;
    // Amounts that can't be drawn (negative, not a number) count as nothing.
    for (float a : m_amounts)
        if (std::isfinite(a) && a > 0)
            total += a;
    const plat::Pen outline(plat::PS_SOLID, 1, kPieOutline);
    const plat::Pen oldPen = dc.selectPen(outline);
    if (total <= 0) {
        const plat::Brush oldBrush = dc.selectBrush(plat::Brush::solid(plat::rgb(0, 0, 0)));
        dc.ellipse(box);
        dc.selectBrush(oldBrush);
        dc.selectPen(oldPen);
        return;
    }
    // Counter-clockwise from twelve o'clock, buy slices first.
    double angle = std::numbers::pi / 2;
    for (std::size_t i = 0; i < m_amounts.size(); ++i) {
        const float a = m_amounts[i];
        if (!std::isfinite(a) || a <= 0)
            continue;
        const double sweep = 2 * std::numbers::pi * a / total;
        const plat::Brush oldBrush = dc.selectBrush(plat::Brush::solid(m_colours[i]));
        if (sweep >= 2 * std::numbers::pi - 1e-9)
            dc.ellipse(box);
        else
            dc.pie(box, PointOnCircle(centre, side, angle), PointOnCircle(centre, side, angle + sweep));
        dc.selectBrush(oldBrush);
        angle += sweep;
    }
    dc.selectPen(oldPen);
}

plat::LParam CWndPieChart::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CommDataMessage()) {
        // The record holds addresses: only the program's own figures may send it.
        if (plat::Ipc::cameFromOutside(msg, w, l))
            return 0;
        // The view names its window with the message's own id as the word: no update record.
        if (w == plat::WParam(msg))
            return 0;
        if (!TakeUpdate(reinterpret_cast<const PieChartUpdate*>(l)))
            return 0;
        m_lastKind = w;
        return 1;
    }
    return CDefRightBase::onMessage(msg, w, l);
}
