#include "chart/drawing/DrawTip.h"

#include "common/settings/PublicData.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

#include <cstdlib>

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

// The settings' option that puts the value labels on the right: their text is then left-aligned.
bool CrossLabelsOnRight()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(0x100000, 0);
}

} // namespace

plat::Color LabelTextColour(plat::Color back, plat::Color text)
{
    if ((text & 0xFFFFFF) != (back & 0xFFFFFF))
        return text;
    // The default settings give both the same grey: white or black, whichever reads on the box.
    const int luma = (plat::redOf(back) * 299 + plat::greenOf(back) * 587 + plat::blueOf(back) * 114) / 1000;
    return luma < 160 ? plat::rgb(255, 255, 255) : plat::rgb(0, 0, 0);
}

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
    const plat::Color back = TipColorOf("最新价背景块颜色", plat::rgb(128, 128, 128));
    dc->fillSolidRect(box, back);
    const plat::Color oldText = dc->setTextColor(LabelTextColour(back, TipColorOf("最新价字体颜色", plat::rgb(255, 255, 255))));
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

namespace {

void TipTimerProc(plat::WindowId window, plat::MsgId, std::uint32_t timerId, std::uint32_t)
{
    if (auto* tip = dynamic_cast<CDrawTip*>(ChartObjectHandles().findAs<CKtBase>(timerId)))
        tip->OnTipTimer(window);
    else
        plat::killTimer(window, timerId);
}

bool IsAxisLabel(const CDrawTip& tip) { return tip.HasStyle(kTipStyleTime | kTipStyleValue) != 0; }

} // namespace

CDrawTip::CDrawTip() = default;

CDrawTip::CDrawTip(const plat::Rect& rect) : CKtDrawObj(rect) {}

CDrawTip::~CDrawTip()
{
    // By window id: the view may be gone before its tips.
    if (m_timerWindow)
        plat::killTimer(m_timerWindow, GetHandle());
}

plat::Rect CDrawTip::MeasureText(plat::Dc* dc, const plat::Rect& from) const
{
    unsigned format = plat::DT_CALCRECT | plat::DT_WORDBREAK;
    if (IsAxisLabel(*this))
        format |= plat::DT_SINGLELINE;
    plat::Rect r{from.left, from.top, from.left + std::abs(from.width()), from.top};
    const plat::Font oldFont = SelectLabelFont(dc);
    dc->drawText(m_strText, r, format);
    dc->selectFont(oldFont);
    return {from.left, from.top, from.left + r.width(), from.top + r.height()};
}

bool CDrawTip::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!view) {
        plat::Window* window = m_pView ? m_pView->GetViewWnd() : nullptr;
        if (window) {
            plat::ClientDc dc(*window);
            m_pView->PrepareDC(&dc.dc(), 0);
            dc->fillSolidRect(m_rect, TipColorOf("背景", plat::rgb(0, 0, 0)));
        }
        return false;
    }
    if (!rect)
        return false;
    plat::Rect given = *rect;
    plat::Window* window = view->GetViewWnd();
    if (HasStyle(kTipStyleDelayed)) {
        m_pView = view;
        if (window) {
            m_ptCursor = plat::getCursorPos();
            Show(false, view, true);
            m_bHideNext = false;
            window->setTimer(GetHandle(), kShowDelayMs, &TipTimerProc, false);
            m_timerWindow = window->id();
        }
        given.offset(10, 10);
    }
    // Without a window there is nothing to measure on: the tip takes the rectangle as given.
    plat::Rect placed = given;
    if (window) {
        plat::ClientDc dc(*window);
        view->PrepareDC(&dc.dc(), 0);
        placed = MeasureText(&dc.dc(), given);
    }
    m_rect = placed;
    m_rectSaved = placed;
    view->InvalidateObject(this);
    return true;
}

void CDrawTip::OnTipTimer(plat::WindowId windowId)
{
    plat::killTimer(windowId, GetHandle());
    if (m_bHideNext) {
        m_bHideNext = false;
        m_timerWindow = 0;
        Show(false, m_pView, true);
        return;
    }
    if (plat::getCursorPos() == m_ptCursor)
        Show(true, m_pView, true);
    m_bHideNext = true;
    if (plat::Window* window = plat::Window::fromId(windowId))
        window->setTimer(GetHandle(), kHideDelayMs, &TipTimerProc, false);
}

plat::Rect CDrawTip::PlaceBox(plat::Size text) const
{
    plat::Rect r{m_rect.left, m_rect.top, m_rect.left + text.cx, m_rect.top + text.cy};
    if (HasStyle(kTipStyleValue)) {
        r.left = m_rect.left;
        r.right = m_rect.right;
        if (r.bottom > m_rect.bottom) {
            r = {r.left, r.top - r.height(), r.right, r.top};
            r.normalize();
        }
    } else if (HasStyle(kTipStyleTime)) {
        if (HasStyle(kTipStyleAlignEnd))
            r = {m_rect.right - r.width() - 1, r.top, m_rect.right, r.bottom};
        if (r.right > m_rect.right) {
            r = {r.left - r.width(), r.top, r.left, r.bottom};
            r.normalize();
        }
    }
    return r;
}

void CDrawTip::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (!dc || !IsVisible() || m_strText.empty() || (m_rect.width() == 0 && m_rect.height() == 0))
        return;
    const plat::Font oldFont = SelectLabelFont(dc);
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Rect measured = MeasureText(dc, m_rect);
    const plat::Rect r = PlaceBox({measured.width(), measured.height()});
    unsigned format = plat::DT_WORDBREAK;
    const bool time = HasStyle(kTipStyleTime) != 0, value = !time && HasStyle(kTipStyleValue) != 0;
    if (value && !CrossLabelsOnRight())
        format |= plat::DT_RIGHT;
    if (time && HasStyle(kTipStyleAlignEnd))
        format |= plat::DT_RIGHT;
    if (time || value)
        format |= plat::DT_SINGLELINE;
    dc->fillSolidRect(r, (time || value) ? plat::rgb(0, 0, 255) : plat::rgb(80, 168, 255));
    if (time || value) {
        const ColorProperty* frame = TipColorEntry("图形边框线");
        const plat::Pen oldPen = dc->selectPen(plat::Pen(frame && frame->nPenStyle >= 0 ? frame->nPenStyle : 0,
                                                         frame ? frame->nPenWidth : 1,
                                                         frame ? frame->crColor : plat::rgb(128, 0, 0)));
        if (time) {
            dc->moveTo(r.left, r.top);
            dc->lineTo(r.left, r.bottom - 1);
            dc->lineTo(r.right - 1, r.bottom - 1);
            dc->lineTo(r.right - 1, r.top - 1);
        } else {
            dc->moveTo(r.left, r.top);
            dc->lineTo(r.right, r.top);
            dc->moveTo(r.left, r.bottom - 1);
            dc->lineTo(r.right, r.bottom - 1);
        }
        dc->selectPen(oldPen);
    }
    const plat::Color oldText = dc->setTextColor(plat::rgb(255, 255, 255));
    plat::Rect text = r;
    dc->drawText(m_strText, text, format);
    dc->setTextColor(oldText);
    // The frame lies outside the text's box: the saved rectangle, which the view invalidates,
    // covers it, while the tip keeps the box so that a repaint without a move stays in place.
    m_rect = r;
    m_rectSaved = time ? plat::Rect{r.left - 1, r.top, r.right + 2, r.bottom + 1}
                       : plat::Rect{r.left, r.top - 1, r.right, r.bottom + 2};
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}
