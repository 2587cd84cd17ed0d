// The K-line figure's range selection, zoom records and dragging: a selected range or a
// stretch becomes a zoom record for the page, which gives it back to every figure; a drag
// scrolls the chart or asks for more history.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "platform/base/Time.h"
#include "host/PaneHost.h"

namespace {

constexpr float kNormalTopStep = 55.0f;
constexpr float kWideTopStep = 180.0f;
constexpr int kNormalTopLevel = 23;
constexpr int kWideTopLevel = 16;
constexpr std::uint64_t kHistoryIntervalMs = 2000;
constexpr int kHistoryEdge = 5;
constexpr std::uint64_t kNeverRequested = std::numeric_limits<std::uint64_t>::max();
// The tracker's codes of a final band: without and with the band drawn.
constexpr int kDragRectPlain = 12;
constexpr int kDragRectBand = 13;

// The steps of the normal zoom table, as the geometry uses them.
constexpr float kSelectSteps[kNormalZoomLevels] = {0.01f, 0.1f, 0.5f, 0.8f, 1,  2,  3,  4,  5,  6,  7,  8,
                                                   9,     10,   12,   15,   20, 25, 30, 35, 40, 45, 50, 55};

float BodyWidthOf(float step)
{
    float width = step - 1;
    if (width > 3)
        width = float(int(width - width / 4));
    if (step <= width)
        width = step - 1;
    return width;
}

bool IsStretchCode(std::uint8_t hit)
{
    return hit == CDrawTechKLine::kScrollStretch || hit == CDrawTechKLine::kScrollStretchReset ||
           hit == CDrawTechKLine::kScrollStretchLinked;
}

} // namespace

std::uint64_t& CDrawTechKLine::LastHistoryRequest()
{
    static std::uint64_t at = kNeverRequested;
    return at;
}

void CDrawTechKLine::SendZoomRecord(std::uint32_t key, const ZoomRecord& record)
{
    // The page takes a copy in-process, as the view's key message hands it on.
    CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
    if (!page)
        return;
    const ZoomRecord copy = record;
    page->Zoom().TakeZoomRecord(key, copy, m_pReplacedZoom.get());
}

int CDrawTechKLine::SelectInterval(int delta, plat::Point p1, plat::Point p2, std::uint8_t hit)
{
    const int end = GetEndIndex();
    if (IsStretchCode(hit)) {
        if (m_nStartIndex <= 0 && delta < 0)
            return 0;
        if (hit == kScrollStretchReset) {
            SendZoomRecord(kZoomKeyStretch, ZoomRecord{kZoomReset, 0.0f, 0.0f, 0});
            return 0;
        }
        if (m_fBarStep == 0.0f || delta == 0)
            return 0;
        m_zoomRecord = {kZoomStretch, float(delta), float(end), 0};
        if (!m_pReplacedZoom)
            m_pReplacedZoom = std::make_unique<ZoomRecord>();
        *m_pReplacedZoom = {kZoomSavedStretch, m_fBarStep, float(end), 0};
        SendZoomRecord(kZoomKeyStretch, m_zoomRecord);
        return 1;
    }
    const auto redraw = [&] {
        m_rectSaved = m_rect;
        if (m_pView)
            m_pView->InvalidateObject(this);
    };
    if (IsPageMode1() && m_fBarStep >= kWideTopStep) {
        redraw();
        return 0;
    }
    if (!IsPageMode1() && m_fBarStep >= kNormalTopStep)
        redraw();
    // Window slots under the points; -1 over no bar.
    const auto slotAt = [&](plat::Point p) {
        const int slot = GetBarIndexAt(p.x, p.y, true);
        return slot >= 0 && slot < end - m_nStartIndex ? slot : -1;
    };
    const int s1 = slotAt(p1), s2 = slotAt(p2);
    int first = s1 < 0 ? -1 : m_nStartIndex + s1 - 1;
    int last = s2 < 0 ? end - 1 : m_nStartIndex + s2 - 1;
    if (last < first)
        std::swap(first, last);
    const int count = last - first + 1;
    if ((s1 < 0 && s2 < 0) || ((s1 < 0 || s2 < 0) && count == 2) || count <= 1) {
        redraw();
        return 0;
    }
    m_zoomRecord = {kZoomSelection, float(count), float(last), 0};
    if (!m_pReplacedZoom)
        m_pReplacedZoom = std::make_unique<ZoomRecord>();
    *m_pReplacedZoom = {kZoomSavedStep, m_fBarStep, float(GetCursorIndex()), 0};
    if (hit == 12 || hit == 13) {
        std::uint8_t code = hit;
        OnRButtonUp(kIntervalMenuFlags, p2.x, p2.y, m_pView, &code);
    }
    return 1;
}

int CDrawTechKLine::ApplyZoomRecord(const ZoomRecord* record, int* level)
{
    if (level)
        *level = -1;
    if (!record || record->a == 0.0f)
        return 0;
    switch (record->kind) {
    case kZoomSelection:
    case kZoomSavedStep: {
        const float width = record->kind == kZoomSelection ? float(m_rcLayout.width() - 2) / record->a : record->a;
        int chosen = -1;
        for (int i = 1; i < kNormalZoomLevels; ++i)
            if (kSelectSteps[i - 1] <= width && width <= kSelectSteps[i]) {
                chosen = i;
                m_fBarStep = kSelectSteps[i];
                break;
            }
        if (width > kNormalTopStep || m_fBarStep > kNormalTopStep) {
            chosen = kNormalTopLevel;
            m_fBarStep = kNormalTopStep;
        }
        m_bWholeHistory = false;
        m_fBarWidth = BodyWidthOf(m_fBarStep);
        m_nCursorIndex = int(record->b);
        if (level)
            *level = chosen;
        break;
    }
    case kZoomStretch:
    case kZoomSavedStretch:
        return StepZoom(*record);
    case kZoomAnchorRight:
    case kZoomAnchorLeft:
        return AnchoredZoom(*record);
    default:
        break;
    }
    RecalAxisScalePos(1);
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
    return 0;
}

// The slots from the right edge leftwards (or from the left edge rightwards) by the bar step.
static std::vector<BarPos> AnchoredSlots(const plat::Rect& area, float step, float width, int visible, bool fromRight)
{
    std::vector<BarPos> slots;
    slots.reserve(std::size_t(visible) + 1);
    for (int j = 0; j < visible; ++j) {
        const float x = fromRight ? float(area.right) - width / 2 - 2 - float(visible - 1 - j) * step
                                  : float(area.left) + width / 2 + 2 + float(j) * step;
        slots.push_back({x, j});
    }
    slots.push_back({float(area.right), area.right});
    return slots;
}

int CDrawTechKLine::StepZoom(const ZoomRecord& record)
{
    const int n = std::abs(m_nStartIndex - GetEndIndex());
    if (n == 0)
        return 0;
    const float top = IsPageMode1() ? kWideTopStep : kNormalTopStep;
    const float step = record.kind == kZoomSavedStretch ? record.a : m_fBarStep + record.a / float(n);
    if (step <= 0.0f || step > top || step == m_fBarStep)
        return 0;
    const int visible = int(float(m_rcLayout.width() - 2) / step);
    if (visible <= 0)
        return 0;
    m_fBarStep = step;
    m_fBarWidth = BodyWidthOf(step);
    m_bWholeHistory = false;
    m_nVisibleCount = visible;
    SetBarPositions(AnchoredSlots(m_rcLayout, m_fBarStep, m_fBarWidth, visible, true));
    RebuildRowGrid(0);
    m_nCursorIndex = int(record.b);
    m_nStartIndex = std::clamp(int(record.b) - visible, 0, std::max(m_nDataCount - 1, 0));
    PassLayoutToPainter();
    RecalcVisibleRange();
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
    return 1;
}

int CDrawTechKLine::AnchoredZoom(const ZoomRecord& record)
{
    const int n = std::abs(m_nStartIndex - GetEndIndex());
    if (n == 0)
        return 0;
    const float top = IsPageMode1() ? kWideTopStep : kNormalTopStep;
    const float step = (float(n) + record.a) * (m_fBarStep / float(n));
    if (step <= 0.0f || step > top || step == m_fBarStep)
        return 0;
    const int visible = int(float(m_rcLayout.width() - 2) / step);
    if (visible <= 0)
        return 0;
    const bool right = record.kind == kZoomAnchorRight;
    m_fBarStep = step;
    m_fBarWidth = BodyWidthOf(step);
    m_bWholeHistory = false;
    m_nVisibleCount = visible;
    SetBarPositions(AnchoredSlots(m_rcLayout, m_fBarStep, m_fBarWidth, visible, right));
    RebuildRowGrid(0);
    m_nCursorIndex = int(record.b);
    if (right)
        m_nStartIndex = std::clamp(int(record.b) - visible, 0, std::max(m_nDataCount - 1, 0));
    PassLayoutToPainter();
    if (!IsTimeAxisFigure()) {
        RecalcVisibleRange();
        double axis = 0.0;
        CalcAxisStep(m_valueMax.value - m_valueMin.value, &axis);
    }
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
    return 1;
}

// The panes of the painter that hold this figure; a painter the page gave no panes has the
// owner page's pane of the figure.
std::vector<CDragObjManager*> CDrawTechKLine::PanesHoldingThis() const
{
    std::vector<CDragObjManager*> panes;
    const CKtLinear* painter = GetLinear();
    const std::vector<CDragObjManager*>* all = painter ? painter->GetDragManagers() : nullptr;
    if (!all) {
        const CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
        if (CDragObjManager* pane = page ? page->Lookup().FindPaneOf(GetObjectId()) : nullptr)
            panes.push_back(pane);
        return panes;
    }
    for (CDragObjManager* pane : *all)
        if (pane && pane->Contains(GetObjectId()))
            panes.push_back(pane);
    return panes;
}

int CDrawTechKLine::DragScroll(std::uint32_t, int x0, int y0, int x1, int y1, std::uint8_t hit)
{
    CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
    if (m_pBars && m_nStartIndex >= 0 && m_nStartIndex < m_nDataCount)
        SetGotoDate(m_pBars[m_nStartIndex].date, 0);
    if (m_nStartIndex < kHistoryEdge) {
        std::uint64_t& last = LastHistoryRequest();
        const std::uint64_t now = plat::tickCount();
        if (last == kNeverRequested || now - last > kHistoryIntervalMs) {
            last = now;
            if (page)
                page->Requests().RequestMoreHistory();
            return 0;
        }
    }
    const auto redraw = [this] {
        m_rectSaved = m_rect;
        if (m_pView)
            m_pView->InvalidateObject(this);
    };
    int target = m_nStartIndex;
    if (hit != kScrollKeepAxis && hit != kScrollRangeOnly) {
        if (hit == kScrollAxisFromRange) {
            // A double click in the pan state: the pane's figures take their range again.
            const std::vector<CDragObjManager*> panes = PanesHoldingThis();
            if (!panes.empty())
                panes.front()->MoveObjects(m_pView, m_nStartIndex, &hit);
            redraw();
            return 1;
        }
        if (hit != kScrollWithRange && hit != kScrollStretchLinked && y0 != y1) {
            // The vertical part moves the value axis of every pane that holds the figure.
            const std::uint8_t code = hit == kScrollStretch ? kScrollAxisOffset : kScrollShiftRange;
            for (CDragObjManager* pane : PanesHoldingThis())
                pane->MoveObjects(m_pView, y0 - y1, &code);
            redraw();
        }
        // The window slot under x: the held cursor may leave the figure vertically.
        const int middle = (m_rcFigure.top + m_rcFigure.bottom) / 2;
        const auto slotAt = [&](int x) { return GetBarIndexAt(x, middle, true); };
        const int i0 = slotAt(x0), i1 = slotAt(x1);
        if (i0 == -1 || i1 == -1)
            return 0;
        if (IsStretchCode(hit)) {
            ScrollTo(m_pView, x0 - x1, hit);
            return 1;
        }
        const int d = i1 - i0;
        if (d == 0)
            return 0;
        target = m_nStartIndex - d;
        if (m_pBars && (m_nDataCount < target + std::min(m_nDataCount - m_nStartIndex, m_nVisibleCount) || target <= 0))
            return 0;
    }
    // A plain drag (no code of its own) scrolls with the visible range.
    const std::uint8_t code = hit == kScrollKeepAxis || hit == kScrollRangeOnly ? hit : kScrollWithRange;
    CKtLinear* painter = GetLinear();
    const std::vector<CKtBase*>* linked = painter ? painter->GetLinkedFigures() : nullptr;
    bool self = false;
    for (CKtBase* base : linked ? *linked : std::vector<CKtBase*>{})
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(base)) {
            figure->ScrollTo(m_pView, target, code);
            self = self || figure == this;
        }
    if (!self)
        ScrollTo(m_pView, target, code);
    redraw();
    return 1;
}

int CDrawTechKLine::OnDragMove(int mode, int x0, int y0, int x1, int y1, int dragCode)
{
    return DragScroll(std::uint32_t(mode), x0, y0, x1, y1, std::uint8_t(dragCode));
}

bool CDrawTechKLine::OnDragRect(int x0, int y0, int x1, int y1, int dragCode)
{
    // Only a right-button band selects; the left button's end has nothing to select.
    if (dragCode != kDragRectPlain && dragCode != kDragRectBand)
        return false;
    return SelectInterval(x1 - x0, {x0, y0}, {x1, y1}, std::uint8_t(dragCode)) != 0;
}
