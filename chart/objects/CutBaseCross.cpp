// The page's cross cursor: drawn on the view's window outside a paint, erased by copying strips
// of the view's memory bitmap back, with its two axis labels, marker dots and data window.
#include "chart/objects/CutBase.h"

#include <algorithm>

#include "chart/drawing/DrawTip.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

// Room the time label is given before it is shrunk to its text.
constexpr int kCrossTimeLabelRoom = 500;
// The time label's measured box starts this far left of a cursor near the right edge.
constexpr int kCrossTimeLabelBack = 90;
// Width of the right-edge value label before it is shrunk to its text.
constexpr int kCrossValueLabelRoom = 70;
constexpr int kCrossMarkerHalf = 5;

bool CrossOption(std::uint32_t bits)
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(bits, 0);
}

plat::Pen CrossPenOf(const char* name, plat::Color fallback)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
    if (!entry)
        return plat::Pen(0, 1, fallback);
    return plat::Pen(entry->nPenStyle >= 0 ? entry->nPenStyle : 0, entry->nPenWidth, entry->crColor);
}

plat::Color CrossColorOf(const char* name, plat::Color fallback)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

plat::Rect CrossRectOf(const CKtBase* object)
{
    plat::Rect r;
    if (object)
        const_cast<CKtBase*>(object)->GetRect(&r);
    return r;
}

// The text's size as DrawText measures it with the flags.
plat::Size CrossMeasure(plat::Dc* dc, const std::string& text, unsigned flags)
{
    plat::Rect r{0, 0, kCrossTimeLabelRoom, 0};
    dc->drawText(text, r, flags | plat::DT_CALCRECT);
    return {r.width(), r.height()};
}

} // namespace

plat::Rect CCutBase::FigureMargins(const CDrawTechKLine* figure)
{
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    return painter ? *painter->GetMarginRef() : plat::Rect{};
}

bool CCutBase::GetCrossFrame(CrossFrame* out) const
{
    const CDrawTechKLine* main = GetMainFigure();
    const CDrawTechKLine* second = GetSecondFigure();
    if (!main || !second)
        return false;
    out->mainMargins = FigureMargins(main);
    out->secondMargins = FigureMargins(second);
    out->second = CrossRectOf(second);
    return true;
}

void CCutBase::GetCrossRect(plat::Rect* out) const
{
    if (!out)
        return;
    *out = {};
    CrossFrame f;
    if (!GetCrossFrame(&f))
        return;
    const plat::Rect& mm = f.mainMargins;
    const plat::Rect& sm = f.secondMargins;
    *out = {m_rect.left + mm.left, m_rect.top, m_rect.right - mm.right, m_rect.bottom - sm.bottom};
}

int CCutBase::DataWindowExtra(int x) const
{
    if (!m_pDataWindow || !m_pDataWindow->IsVisible() || (m_dwDataWindowFlags & kDataWindowAlways))
        return 0;
    const plat::Rect r = CrossRectOf(m_pDataWindow.get());
    return x > r.left && x < r.right ? r.height() : 0;
}

bool CCutBase::IsDataWindowDockedRight() const
{
    return (m_dwDataWindowFlags & kDataWindowDocked) && !(m_dwDataWindowFlags & kDataWindowAlways) &&
           CrossOption(kOptionLabelsRight) && IsDataWindowExpanded();
}

void CCutBase::DrawCross(plat::Dc* dc, plat::Point point)
{
    CrossFrame f;
    if (!dc || m_nCrossMode == 0 || !CrossOption(kOptionCrossActive) || !GetCrossFrame(&f))
        return;
    const plat::Rect& mm = f.mainMargins;
    const plat::Rect& sm = f.secondMargins;
    const plat::Rect& sr = f.second;
    const plat::Pen old = dc->selectPen(CrossPenOf("移动光标线", plat::rgb(128, 128, 128)));
    if (point.x != -1 && !DrawCrossHook(dc, point, DataWindowExtra(point.x))) {
        dc->moveTo(point.x, m_rect.top + mm.top + 1);
        dc->lineTo(point.x, sr.bottom - sm.bottom);
    }
    if (point.y != -1) {
        const int y = std::min(point.y, sr.bottom);
        dc->moveTo(m_rect.left + mm.left + 1, y);
        dc->lineTo(m_rect.right - sm.right, y);
    }
    dc->selectPen(old);
}

void CCutBase::EraseCross()
{
    CrossFrame f;
    if (!GetCrossFrame(&f))
        return;
    const plat::Rect& mm = f.mainMargins;
    const plat::Rect& sm = f.secondMargins;
    const plat::Rect& sr = f.second;
    const plat::Point p = m_ptDrawnCross;
    if (p.y != -1) {
        const int left = IsDataWindowDockedRight() ? m_rect.left : m_rect.left + mm.left;
        // The strips reach at least as far as DrawCross drew, whichever figure's margin is smaller.
        const int right = std::max(m_rect.right - mm.right, m_rect.right - sm.right);
        RepaintFromMemDC({left, p.y - 1, right, p.y + 2});
    }
    if (p.x != -1 && !EraseCrossHook(p.x - 1, p.x + 2, DataWindowExtra(p.x))) {
        const int bottom = std::max(sr.bottom - mm.top, sr.bottom - sm.bottom);
        RepaintFromMemDC({p.x - 1, 0, p.x + 2, bottom});
    }
}

void CCutBase::RepaintFromMemDC(plat::Rect rect)
{
    if (rect.isEmpty() || !m_pView)
        return;
    m_pView->LPtoDPRect(&rect);
    m_pView->PaintRectFromMemory(rect);
}

int CCutBase::ResetCross()
{
    EraseCross();
    m_crossPoints[0] = {-1, -1};
    m_ptDrawnCross = {-1, -1};
    RepaintFromMemDC(m_rcTimeLabel);
    RepaintFromMemDC(m_rcValueLabel);
    m_rcTimeLabel = {};
    m_rcValueLabel = {};
    if (m_pTimeTip)
        m_pTimeTip->m_strText.clear();
    if (m_pValueTip)
        m_pValueTip->m_strText.clear();
    return 1;
}

int CCutBase::ExitCrossCursor()
{
    const int previous = m_nCrossMode;
    if (m_pView) {
        MoveCrossCursor(-1, -1, m_pView);
        m_nCrossMode = 0;
        ResetCross();
        if (CPublicData* data = GetPublicData())
            data->ClearOptions(kOptionCrossActive, 0);
    } else {
        m_nCrossMode = 0;
    }
    return previous == 2 ? 0 : previous;
}

bool CCutBase::PointerInCrossRect(plat::Point* at) const
{
    plat::Window* window = m_pView ? m_pView->GetViewWnd() : nullptr;
    if (!window)
        return false;
    plat::Point p = window->screenToClient(plat::getCursorPos());
    m_pView->DPtoLPPoint(&p);
    if (at)
        *at = p;
    plat::Rect cross;
    GetCrossRect(&cross);
    return cross.contains(p);
}

int CCutBase::CheckCursorLeft()
{
    if (!m_pView || !m_pView->GetViewWnd() || !GetMainFigure() || !GetSecondFigure())
        return 0;
    return PointerInCrossRect(nullptr) ? 0 : ResetCross();
}

// --- labels ---

bool CCutBase::MeasureAxisLabel(plat::Rect* out, plat::Dc* dc, plat::Point point, const std::string& text, int kind)
{
    const CDrawTechKLine* second = GetSecondFigure();
    if (!out || !dc || text.empty() || !GetMainFigure() || !second)
        return false;
    const plat::Rect sr = CrossRectOf(second);
    const plat::Rect sm = FigureMargins(second);
    const bool always = (m_dwDataWindowFlags & kDataWindowAlways) != 0;
    const plat::Font oldFont = SelectLabelFont(dc);
    const plat::Size size = CrossMeasure(dc, text, plat::DT_WORDBREAK | plat::DT_SINGLELINE);
    dc->selectFont(oldFont);
    plat::Rect box;
    if (kind == 1) {
        box = {point.x, sr.bottom - sm.bottom + 1, point.x + kCrossTimeLabelRoom, sr.bottom};
        if (sr.right < point.x + kCrossTimeLabelBack)
            box.left = point.x - kCrossTimeLabelBack;
        box.right = box.left + size.cx;
        box.bottom = box.top + size.cy;
        box.inflate(2, 2);
    } else if (kind == 3) {
        box = {sr.right - sm.right, point.y, sr.right, point.y + size.cy};
        box.inflate(0, 2);
    } else {
        if (CrossOption(kOptionLabelsRight))
            box = {sr.right - sm.right, point.y, sr.right, point.y + size.cy};
        else if (always)
            box = {sr.left, point.y, sr.left + sm.left - 1, point.y + size.cy};
        else
            box = {sr.left + sm.left, point.y, sr.left + sm.left + size.cx, point.y + size.cy};
        box.right += 5;
        box.inflate(always ? 0 : 2, 2);
    }
    *out = box;
    return true;
}

void CCutBase::DrawAxisLabel(plat::Dc* dc, plat::Point point, const std::string& text, int kind)
{
    DrawLabel(dc, point, text, kind, false);
}

void CCutBase::DrawAxisLabelAlt(plat::Dc* dc, plat::Point point, const std::string& text, int kind)
{
    DrawLabel(dc, point, text, kind, true);
}

void CCutBase::DrawLabel(plat::Dc* dc, plat::Point point, const std::string& text, int kind, bool alternate)
{
    const CDrawTechKLine* second = GetSecondFigure();
    if (!dc || text.empty() || !GetMainFigure() || !second)
        return;
    const plat::Rect sr = CrossRectOf(second);
    const plat::Rect sm = FigureMargins(second);
    const bool always = (m_dwDataWindowFlags & kDataWindowAlways) != 0;
    const plat::Font oldFont = SelectLabelFont(dc);
    const unsigned measure = plat::DT_WORDBREAK | plat::DT_SINGLELINE;
    if (kind == 1) {
        const plat::Size size = CrossMeasure(dc, text, measure);
        plat::Rect box{point.x, sr.bottom - sm.bottom + 1, point.x + size.cx, sr.bottom - sm.bottom + 1 + size.cy};
        if (box.right > sr.right - sm.right)
            box = {point.x - size.cx, box.top, point.x, box.bottom};
        box.inflate(2, 0);
        DrawLabelBox(dc, box, text, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_WORDBREAK, box.left);
        m_rcTimeLabel = box;
    } else if (kind == 3 && alternate) {
        const plat::Size size = CrossMeasure(dc, text, plat::DT_SINGLELINE);
        plat::Rect box{sr.right - 2 - size.cx - 5, point.y, sr.right - 2, point.y + size.cy};
        plat::Rect inner = box;
        inner.left += 5;
        DrawLabelBox(dc, box, text, inner, plat::DT_RIGHT | plat::DT_SINGLELINE, box.left);
        m_rcValueLabel = box;
    } else if (kind == 3) {
        const plat::Size size = CrossMeasure(dc, text, measure);
        // The text starts 2 pixels in and the frame takes the last column: the box is that much
        // wider than the text, or the frame cuts its last digit.
        plat::Rect box{sr.right - 2 - size.cx - 3, point.y, sr.right - 2, point.y + size.cy};
        plat::Rect inner = box;
        inner.left += 2;
        DrawLabelBox(dc, box, text, inner, plat::DT_LEFT | plat::DT_SINGLELINE, inner.left);
        m_rcValueLabel = box;
    } else {
        const plat::Size size = CrossMeasure(dc, text, measure);
        plat::Rect box;
        unsigned align = plat::DT_RIGHT;
        if (CrossOption(kOptionLabelsRight)) {
            box = {sr.right - sm.right, point.y, sr.right, point.y + size.cy};
            if (always)
                align = plat::DT_LEFT;
        } else if (always) {
            box = {sr.left, point.y, sr.left + sm.left - 1, point.y + size.cy};
        } else {
            box = {sr.left + sm.left, point.y, sr.left + sm.left + size.cx, point.y + size.cy};
            align = plat::DT_LEFT;
        }
        box.right += 5;
        plat::Rect inner = box;
        inner.left += 2;
        DrawLabelBox(dc, box, text, inner, align | plat::DT_SINGLELINE, inner.left);
        if (!always)
            box.inflate(2, 0);
        m_rcValueLabel = box;
    }
    dc->selectFont(oldFont);
}

void CCutBase::DrawPriceLine(plat::Dc* dc, plat::Point point)
{
    const CDrawTechKLine* main = GetMainFigure();
    const CDrawTechKLine* second = GetSecondFigure();
    if (!dc || point.y == -1 || !main || !second)
        return;
    const int y = std::min(point.y, CrossRectOf(second).bottom);
    const plat::Pen old = dc->selectPen(CrossPenOf("最新价线", plat::rgb(128, 128, 128)));
    dc->moveTo(m_rect.left + FigureMargins(main).left + 1, y);
    dc->lineTo(m_rect.right - FigureMargins(second).right, y);
    dc->selectPen(old);
}

void CCutBase::DrawMarkerDot(plat::Dc* dc, plat::Point point, int kind)
{
    if (!dc || (kind != 1 && kind != 2))
        return;
    const plat::Rect square{point.x - kCrossMarkerHalf, point.y - kCrossMarkerHalf, point.x + kCrossMarkerHalf,
                            point.y + kCrossMarkerHalf};
    // The price line's entry is spelled with the space, as the settings table names it.
    const plat::Color fill = kind == 1 ? CrossColorOf("分时图, 价格线", plat::rgb(255, 255, 255))
                                       : CrossColorOf("均线", plat::rgb(255, 255, 84));
    m_rcMarkers[kind] = square;
    const plat::Pen oldPen = dc->selectPen(CrossPenOf("图形边框线", plat::rgb(128, 0, 0)));
    const plat::Brush oldBrush = dc->selectBrush(plat::Brush(fill));
    dc->ellipse(square);
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
}

// --- tips and the data window ---

void CCutBase::EnsureCrossTips(PaneHost* view)
{
    // A new tip stays unshown until its page places it; a tip the page showed or hid keeps
    // that over a new attach, so a hidden tip's old text never comes back.
    for (std::unique_ptr<CDrawTip>* slot : {&m_pTimeTip, &m_pValueTip})
        if (!*slot) {
            *slot = std::make_unique<CDrawTip>(plat::Rect{});
            (*slot)->SetParent(this);
            (*slot)->Show(false, nullptr, false);
        }
    m_pTimeTip->AddStyle(kTipStyleTime);
    m_pValueTip->AddStyle(kTipStyleValue);
    for (CDrawTip* tip : {m_pTimeTip.get(), m_pValueTip.get()}) {
        tip->SetView(view);
        if (view)
            view->AddDrawObject(tip);
    }
}

void CCutBase::EnsureDataWindow(std::uint32_t flags, PaneHost* view)
{
    if (m_pDataWindow) {
        m_pDataWindow->SetView(view);
        // The view may have dropped its objects and taken the page's again: the window goes
        // back on top of the figures, or the state says it shows while nothing paints it.
        if (view) {
            view->RemoveDrawObject(m_pDataWindow.get());
            view->AddDrawObject(m_pDataWindow.get());
        }
        return;
    }
    m_pDataWindow = std::make_unique<CDrawBox>(plat::Rect{});
    m_pDataWindow->SetParent(this);
    m_pDataWindow->SetView(view);
    m_pDataWindow->Configure(view, flags);
    if (view)
        view->AddDrawObject(m_pDataWindow.get());
}

int CCutBase::FillDataWindow(CKtBase* object, int, std::uint32_t flags, const void* record, int)
{
    if (!((flags | m_dwDataWindowFlags) & kDataWindowAlways) && !CrossOption(kOptionCrossActive))
        return 0;
    if (!m_pView)
        return 0;
    PaneHost* view = m_pView;
    if ((record && flags != 0 && flags != m_dwDataWindowFlags) || !m_pDataWindow) {
        DeleteDataWindow();
        if (flags != 0)
            m_dwDataWindowFlags = flags;
        view->RemoveAllDrawObjects();
        AttachToView(view, true);
        const plat::Rect page = m_rect;
        SetPageRect(&page, view, 0);
    }
    if (!m_pDataWindow)
        return 0;
    if (record) {
        UpdateDataWindow(m_nCrossMode != 0, plat::Rect{});
        // The page's record is its value texts, one per label of the window.
        m_pDataWindow->Fill(object, static_cast<const std::vector<std::string>*>(record), 0);
        return 1;
    }
    if (plat::Window* window = view->GetViewWnd()) {
        auto client = window->getDc();
        if (client) {
            view->PrepareDC(&client->dc(), 0);
            const plat::Rect r = CrossRectOf(m_pDataWindow.get());
            m_pDataWindow->Draw(&client->dc(), &r);
        }
    }
    return 1;
}

int CCutBase::SetDataWindowTexts(const std::vector<std::string>& texts, std::uint32_t layout)
{
    if (m_pDataWindow && layout != m_dwDataWindowLayout)
        m_pDataWindow->Configure(m_pView, layout);
    m_dwDataWindowLayout = layout;
    return FillDataWindow(this, 0, 0, &texts, 0);
}

void CCutBase::UpdateDataWindow(bool show, plat::Rect rect)
{
    if (!m_pDataWindow)
        return;
    const bool always = (m_dwDataWindowFlags & kDataWindowAlways) != 0;
    const bool docked = (m_dwDataWindowFlags & kDataWindowDocked) != 0;
    if (always)
        show = true;
    const CDrawTechKLine* main = GetMainFigure();
    const plat::Rect current = CrossRectOf(m_pDataWindow.get());
    // A window never placed has no height: it takes its rows' own.
    int height = current.height() > 0 ? current.height() : m_pDataWindow->NaturalHeight(m_pView);
    // Docked in the main figure's margin it ends with that figure: on a short page its rows
    // share the room rather than run over the next figure's scale, and get their height back
    // when the figure grows again.
    const auto dockedHeight = [&](int top) {
        const int own = m_nDataWindowShortHeight > 0 && height == m_nDataWindowShortHeight ? m_nDataWindowOwnHeight
                                                                                           : height;
        const int room = CrossRectOf(main).bottom - top;
        m_nDataWindowOwnHeight = own;
        m_nDataWindowShortHeight = room > 0 && room < own ? room : 0;
        return m_nDataWindowShortHeight > 0 ? m_nDataWindowShortHeight : own;
    };
    if (!rect.isEmpty() && !always) {
        plat::Rect moved = rect;
        if (docked && main && CrossOption(kOptionLabelsRight)) {
            height = dockedHeight(rect.top);
            moved = {rect.left, rect.top, rect.left + FigureMargins(main).right, rect.top + height};
        } else if (docked && main) {
            const int top = rect.top + 11;
            height = dockedHeight(top);
            moved = {2, top, FigureMargins(main).left - 1, top + height};
        } else if (docked) {
            moved = {rect.right - kCrossValueLabelRoom, rect.top, rect.right - 1, rect.top + height};
        }
        m_pDataWindow->SetRect(&moved, m_pView);
    }
    if (docked && !always && main && !m_pDataWindow->IsVisible() && CrossOption(kOptionLabelsRight)) {
        const plat::Rect now = CrossRectOf(m_pDataWindow.get());
        const plat::Rect mr = CrossRectOf(main);
        const int top = FigureMargins(main).top;
        const plat::Rect placed{mr.right - now.width(), top, mr.right, top + now.height()};
        if (placed != now)
            m_pDataWindow->SetRect(&placed, m_pView);
    }
    m_pDataWindow->SetVisibleFlag(show);
}

bool CCutBase::IsPointInDataWindow(int x, int y) const
{
    if (m_dwDataWindowFlags & kDataWindowAlways)
        return false;
    return m_pDataWindow && m_pDataWindow->IsVisible() && IsDataWindowExpanded() &&
           CrossRectOf(m_pDataWindow.get()).contains({x, y});
}

// --- mouse ---

bool CCutBase::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (OfferButtonClick(x, y, view))
        return true;
    CDrawTechKLine* main = GetMainFigure();
    CPublicData* data = GetPublicData();
    if (data && !data->HasOptions(kOptionCrossActive, 0) && main && GetSecondFigure()) {
        const int n = main->GetBarNumberAt({x, y}, true);
        plat::Rect cross;
        GetCrossRect(&cross);
        if (n >= 0 && n <= GetLastBarNumber() && cross.contains({x, y})) {
            data->SetOptions(kOptionCrossActive, 0);
            if (m_dwDataWindowFlags & kDataWindowAlways)
                UpdateDataWindow(true, plat::Rect{});
            MoveCrossCursor(n - 1, y, view);
            plat::Window* window = view ? view->GetViewWnd() : nullptr;
            std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
            if (client) {
                plat::Dc& dc = client->dc();
                view->PrepareDC(&dc, 0);
                dc.setBkMode(plat::TRANSPARENT);
                EraseCross();
                const plat::Point p{main->GetBarXAbs(n - 1), y};
                m_crossPoints[0] = p;
                m_ptDrawnCross = p;
                DrawCross(&dc, p);
                RepaintFromMemDC(m_rcTimeLabel);
                RepaintFromMemDC(m_rcValueLabel);
                if (m_pTimeTip)
                    DrawAxisLabel(&dc, p, m_pTimeTip->m_strText, 1);
                if (m_pValueTip)
                    DrawAxisLabel(&dc, p, m_pValueTip->m_strText, 3);
            }
            return true;
        }
    }
    CKtBase* child = ChildAt({x, y}, kKtAttrMouse);
    if (!child)
        child = ChildAt({x, y});
    return child && child->OnLButtonDown(flags, x, y, view);
}

bool CCutBase::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (m_pDataWindow && !(m_dwDataWindowFlags & kDataWindowAlways)) {
        m_pDataWindow->TrackMouse(x, y);
        const plat::Rect r = CrossRectOf(m_pDataWindow.get());
        if (m_pDataWindow->IsVisible() && IsDataWindowExpanded() && x >= r.left && x <= r.right) {
            ResetCross();
            m_pDataWindow->m_bHovered = true;
            return true;
        }
        m_pDataWindow->m_bHovered = false;
    }
    plat::Rect cross;
    GetCrossRect(&cross);
    if (!IsOverButton(x, y, view) && cross.contains({x, y}))
        return false;
    ResetCross();
    return true;
}

void CCutBase::DrawInvertedCross(plat::Dc* dc, plat::Point point, int flag)
{
    CDrawTechKLine* main = GetMainFigure();
    CDrawTechKLine* second = GetSecondFigure();
    if (!dc || !main || !second || !GetKLineFigure())
        return;
    const plat::Rect inner = main->GetInnerRect();
    const plat::Rect sr = CrossRectOf(second);
    const int rop = dc->setRop2(plat::R2_NOT);
    dc->moveTo(point.x, inner.top);
    dc->lineTo(point.x, sr.bottom);
    dc->moveTo(inner.left, point.y);
    dc->lineTo(inner.right, point.y);
    dc->setRop2(rop);
}
