#include "chart/drawing/DrawLExchangeLine.h"

#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/Graphics.h"
#include "chart/painter/KtLinear.h"
#include "dialogs/trading/DrawLineForXiaDanTools.h"
#include "dialogs/trading/NotiFyBase.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

#include <string>

namespace {

constexpr int kExchangeFontKind = 5;
// The window sits this far below the line and keeps this far from the right edge.
constexpr int kExchangeWindowDrop = 2;
constexpr int kExchangeWindowRightGap = 200;
// The status text starts this far below the tag's top.
constexpr int kExchangeStatusDrop = 3;

} // namespace

CDrawLExchangeLine::CDrawLExchangeLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    AddStyle(kStyleLeftOpen | kStyleRightOpen);
    // The section's pen stays; it is not replaced by the default pen.
    LoadPenSettings(kSection);
}

CDrawLExchangeLine::~CDrawLExchangeLine()
{
    if (CNotiFyBase* window = m_pTradeWindow) {
        m_pTradeWindow = nullptr;
        window->Release();
    }
}

plat::Point* CDrawLExchangeLine::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle, {0, 0});
}

int CDrawLExchangeLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLExchangeLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (IsLocked())
        return false;
    return MoveWholeOnly(handle, x, y, view);
}

bool CDrawLExchangeLine::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect || *rect == m_rect || !view || !m_pOwnerFigure)
        return false;
    CKtMinuteFigure::InvalidateInView(this, view);
    std::int32_t range[2] = {m_nRangeMax, m_nRangeMin};
    LineSegment segment = m_pOwnerFigure->RectToData(*rect, range);
    m_pOwnerFigure->ClampSegmentToData(&segment, &m_segment);
    if (segment.first.x == segment.second.x)
        return false;
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    m_segment = segment;
    m_segment.pixels = *rect;
    m_rect = *rect;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    m_bPreviewPending = 0;
    // An order line lives in the order file, not in the drawings file.
    CKtMinuteFigure::InvalidateInView(this, view);
    return true;
}

bool CDrawLExchangeLine::GetMathLine(CMathBreakLine* out, int)
{
    if (!out)
        return false;
    const LineSegment& segment = GetSegment();
    return MakeBreakLine(out, segment.first, segment.second, GetStyle());
}

void CDrawLExchangeLine::HideTradeWindow()
{
    plat::Window* window = m_pTradeWindow ? m_pTradeWindow->GetWindow() : nullptr;
    if (window && window->isVisible())
        window->show(plat::SW_HIDE);
}

void CDrawLExchangeLine::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    CMathBreakLine line;
    if (!GetMathLine(&line, 1) || line.IsEmpty()) {
        HideTradeWindow();
        return;
    }
    const plat::Rect& s = line.GetSegment();
    dc->moveTo(s.left, s.top);
    dc->lineTo(s.right, s.bottom);
    CKtLinear* linear = m_pOwnerFigure ? m_pOwnerFigure->GetLinear() : nullptr;
    if (!m_pOwnerFigure)
        return;
    plat::Font* font = CGraphics::FontOfKind(kExchangeFontKind);
    plat::Font oldFont;
    if (font)
        oldFont = dc->selectFont(*font);
    const plat::Rect margins = linear ? *linear->GetMarginRef() : plat::Rect{};
    m_rcTag = {s.right, s.bottom, s.right + margins.right, s.bottom + margins.top};
    const std::string tag = GetTagText();
    dc->fillSolidRect(m_rcTag, kTagBackground);
    const plat::Color oldColor = dc->setTextColor(kTagText);
    plat::Rect box = m_rcTag;
    dc->drawText(tag, box, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    PaneHost* view = GetView();
    if (IsLocked() || !m_pTradeWindow || !view) {
        if (m_pTradeWindow) {
            const auto* status = reinterpret_cast<const char*>(m_pTradeWindow->Notify(CNotiFyBase::kStatusText, nullptr));
            if (status && *status) {
                plat::Rect area = m_pOwnerFigure->GetInnerRect();
                area.top = m_rcTag.top + kExchangeStatusDrop;
                dc->setTextColor(kStatusText);
                dc->drawText(status, area, plat::DT_LEFT | plat::DT_SINGLELINE);
            }
            // A locked line shows its window only while it is selected.
            if (m_pOwnerFigure->IsCurrentDrawObj(this)) {
                m_pTradeWindow->Notify(CNotiFyBase::kActivate, nullptr);
                PlaceTradeWindow();
            } else {
                HideTradeWindow();
            }
        }
    } else {
        PlaceTradeWindow();
    }
    dc->setTextColor(oldColor);
    if (font)
        dc->selectFont(oldFont);
}

std::string CDrawLExchangeLine::GetTagText() const { return FormatPrice(GetSegment().first.y); }

CNotiFyBase* CDrawLExchangeLine::GetTradeWindow()
{
    if (m_pTradeWindow)
        return m_pTradeWindow;
    if (!GetView() || !m_pOwnerFigure)
        return nullptr;
    DrawLineTradeRequest request;
    request.window = &m_pTradeWindow;
    request.line = this;
    request.figure = m_pOwnerFigure;
    const DrawLineRequest records[] = {{kDrawLineTrading, &request, int(sizeof request)}};
    m_pTradeWindow = reinterpret_cast<CNotiFyBase*>(EditInView(records));
    return m_pTradeWindow;
}

void CDrawLExchangeLine::PlaceTradeWindow()
{
    plat::Window* window = m_pTradeWindow ? m_pTradeWindow->GetWindow() : nullptr;
    PaneHost* view = GetView();
    if (!window || !m_pOwnerFigure || !view)
        return;
    plat::Rect inner = m_pOwnerFigure->GetInnerRect();
    plat::Rect line = m_rect;
    view->LPtoDPRect(&inner);
    view->LPtoDPRect(&line);
    if (plat::Window* viewWindow = view->GetViewWnd()) {
        inner = viewWindow->clientToScreen(inner);
        line = viewWindow->clientToScreen(line);
    }
    const int top = line.top + kExchangeWindowDrop;
    const plat::Rect own = window->windowRect();
    const int w = own.right - own.left;
    int x = line.left;
    if (x - w < inner.left)
        x = inner.left;
    if (x + w > inner.right - kExchangeWindowRightGap)
        x = inner.right - kExchangeWindowRightGap - w;
    plat::Point at{x, top};
    // A child window is placed in its parent's client coordinates.
    if (plat::Window* parent = window->parent())
        at = parent->screenToClient(at);
    window->setWindowPos(plat::HWND_TOP, at.x, at.y, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
    if (!window->isVisible())
        window->show(plat::SW_SHOWNOACTIVATE);
}

void CDrawLExchangeLine::ApplyProperty(int, int)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    // Nothing is sent afterwards: the line is not in the drawings file.
    EditPenAndStyle(kSection, false);
}
