// The time-axis figure's drawing tools: making objects on a tool click, placing them, selecting,
// moving, copying, erasing and deleting them, and their keys.
#include "chart/figures/KtMinuteFigure.h"

#include <algorithm>

#include "chart/drawing/DrawLArrow.h"
#include "chart/drawing/DrawLArc.h"
#include "chart/drawing/DrawLAttribute.h"
#include "chart/drawing/DrawLEllipseArc.h"
#include "chart/drawing/DrawLExchangeLine.h"
#include "chart/drawing/DrawLFibonacciLine.h"
#include "chart/drawing/DrawLGannLine.h"
#include "chart/drawing/DrawLGoldenLine.h"
#include "chart/drawing/DrawLHalfLine.h"
#include "chart/drawing/DrawLLevelLine.h"
#include "chart/drawing/DrawLLongLine.h"
#include "chart/drawing/DrawLParallelLine.h"
#include "chart/drawing/DrawLPercentLine.h"
#include "chart/drawing/DrawLPeriodicLine.h"
#include "chart/drawing/DrawLRadiusArc.h"
#include "chart/drawing/DrawLRadiusRoundArc.h"
#include "chart/drawing/DrawLRect.h"
#include "chart/drawing/DrawLRecursiveChunnel.h"
#include "chart/drawing/DrawLRecursiveLine.h"
#include "chart/drawing/DrawLRecursiveStrip.h"
#include "chart/drawing/DrawLSpeedLine.h"
#include "chart/drawing/DrawLText.h"
#include "chart/drawing/DrawLTrendLine.h"
#include "chart/drawing/DrawLTriangle.h"
#include "chart/drawing/DrawLWarning.h"
#include "chart/drawing/DrawLWaveBandLine.h"
#include "dialogs/trading/NotiFyBase.h"
#include "chart/figures/DrawToolTable.h"
#include "common/LineOrder.h"
#include "common/PriceAlertList.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"
#include "chart/resources/ViewCursorResources.h"

namespace {

// Sizes of the start rectangles and the spans of the one-click lines.
constexpr int kFigToolSpan = 100;
constexpr int kFigToolRightGap = 10;
constexpr int kFigToolTextWidth = 100;
constexpr int kFigToolTextHeight = 20;
constexpr int kFigToolArrowWidth = 12;
constexpr int kFigToolArrowHeight = 18;
// The line-trading line needs more than this many bars and ends this many bars before the last.
constexpr int kFigToolExchangeMinBars = 3;
constexpr int kFigToolExchangeEndBars = 3;
// Keys and the view's mouse states.
constexpr std::uint32_t kFigToolKeyEscape = 27;
constexpr std::uint32_t kFigToolKeyDelete = 46;
constexpr int kFigToolMouseNormal = 2;
constexpr int kFigToolMouseMoving = 3;
// The main K-line figure's name.
constexpr const char* kFigToolMainKLine = "KLINE0";
// Delete-all keeps the alert lines with this argument and then saves.
constexpr int kFigToolKeepAlerts = -1;

void ToolArrowCursor() { plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW)); }

void ToolMoveCursor()
{
    RegisterViewCursorResources();
    if (auto cursor = plat::resources::cursor(kIdcViewClosedHand))
        plat::setCursor(*cursor);
}

// The child frame holding the view takes the command and routes it to its active view.
void SendToStockManager(PaneHost* view, std::uint32_t command)
{
    CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr);
    if (auto* window = ProviderChildFrame(manager); window && window->exists())
        window->send(plat::WM_COMMAND, command, 0);
}

} // namespace

// --- making objects ---

std::unique_ptr<CDrawLine> CKtMinuteFigure::CreateDrawObj(std::int32_t toolId, const plat::Rect& rect)
{
    std::unique_ptr<CDrawLine> made;
    switch (toolId) {
    case kDrawToolSpeedResistance: made = std::make_unique<CDrawLSpeedLine>(rect, this); break;
    case kDrawToolGannUpDown: made = std::make_unique<CDrawLGannLine>(rect, this); break;
    case kDrawToolSegment: made = std::make_unique<CDrawLTrendLine>(rect, this); break;
    case kDrawToolTrendLine: made = std::make_unique<CDrawLLongLine>(rect, this); break;
    case kDrawToolChannel: made = std::make_unique<CDrawLParallelLine>(rect, this); break;
    case kDrawToolGolden: made = std::make_unique<CDrawLGoldenLine>(rect, this); break;
    case kDrawToolSwing: made = std::make_unique<CDrawLWaveBandLine>(rect, this); break;
    case kDrawToolPercent: made = std::make_unique<CDrawLPercentLine>(rect, this); break;
    case kDrawToolRegression: made = std::make_unique<CDrawLRecursiveLine>(rect, this); break;
    case kDrawToolRegressionBand: made = std::make_unique<CDrawLRecursiveStrip>(rect, this); break;
    case kDrawToolRegressionChannel: made = std::make_unique<CDrawLRecursiveChunnel>(rect, this); break;
    case kDrawToolCycle: made = std::make_unique<CDrawLPeriodicLine>(rect, this); break;
    case kDrawToolFibonacci: made = std::make_unique<CDrawLFibonacciLine>(rect, this); break;
    case kDrawToolRectangle: made = std::make_unique<CDrawLRect>(rect, this); break;
    case kDrawToolArc: made = std::make_unique<CDrawLArc>(rect, this); break;
    case kDrawToolHalfArc: made = std::make_unique<CDrawLRadiusArc>(rect, this); break;
    case kDrawToolText: made = std::make_unique<CDrawLText>(rect, this); break;
    case kToolUp:
    case kToolDown: made = std::make_unique<CDrawLArrow>(rect, this, toolId); break;
    case kDrawToolLevel: made = std::make_unique<CDrawLLevelLine>(rect, this); break;
    case kDrawToolRay: made = std::make_unique<CDrawLHalfLine>(rect, this); break;
    case kDrawToolCircle: made = std::make_unique<CDrawLRadiusRoundArc>(rect, this); break;
    case kDrawToolEllipse: made = std::make_unique<CDrawLEllipseArc>(rect, this); break;
    case kDrawToolTriangle: made = std::make_unique<CDrawLTriangle>(rect, this); break;
    case kCmdDrawToolAlarm: made = std::make_unique<CDrawLWarning>(rect, this); break;
    default: return nullptr;
    }
    made->m_nToolId = toolId;
    return made;
}

std::unique_ptr<CDrawLine> CKtMinuteFigure::MakeToolObject(std::int32_t tool, int x, int y, PaneHost* view)
{
    const DrawToolEntry* entry = FindDrawToolEntry(tool);
    if (!entry)
        return nullptr;
    plat::Rect start{x, y, x, y};
    switch (entry->start) {
    case DrawToolStart::Point: break;
    case DrawToolStart::TextBox: start = {x, y, x + kFigToolTextWidth, y + kFigToolTextHeight}; break;
    case DrawToolStart::ArrowBox: start = {x, y, x + kFigToolArrowWidth, y + kFigToolArrowHeight}; break;
    case DrawToolStart::Horizontal:
        if (tool == kCmdDrawToolAlarm && GetFigureName() != kFigToolMainKLine)
            return nullptr;
        start = x + kFigToolSpan > m_rcFigure.right - kFigToolRightGap ? plat::Rect{x - kFigToolSpan, y, x, y}
                                                                 : plat::Rect{x, y, x + kFigToolSpan, y};
        break;
    case DrawToolStart::BarSpan: {
        if (!IsLineTradingEnabled() || m_nBarCount <= kFigToolExchangeMinBars)
            return nullptr;
        const int left = std::max(x, int(GetBarX(0)));
        const int right = std::min(x + kFigToolSpan, int(GetBarX(m_nBarCount - kFigToolExchangeEndBars)));
        start = {left, y, right, y};
        if (start.right > m_rcFigure.right - kFigToolSpan)
            start.offset(-kFigToolSpan, 0);
        break;
    }
    }
    std::unique_ptr<CDrawLine> made;
    if (tool == kDrawToolExchange)
        made = std::make_unique<CDrawLExchangeLine>(start, this);
    else
        made = CreateDrawObj(tool, start);
    if (!made)
        return nullptr;
    made->m_nToolId = tool;
    made->SetToolName(entry->name);
    made->m_bPlacing = entry->placing;
    made->m_nPlaceHandle = entry->placeHandle;
    made->m_nPointMode = entry->pointMode;
    made->m_bMultiStep = entry->multiStep;
    made->m_pOwnerFigure = this;
    if (tool == kDrawToolText || tool == kDrawToolExchange)
        made->SetView(view);
    if (tool == kDrawToolExchange)
        static_cast<CDrawLExchangeLine*>(made.get())->GetTradeWindow();
    if (tool == kDrawToolGolden) {
        made->m_nSequence = CountDrawObjsNamed(kDrawToolNameGolden);
        made->OnCreated();
    }
    m_nCurrentHandle = entry->handle;
    if (entry->toolAfter >= 0)
        view->SetCurrentTool(entry->toolAfter);
    return made;
}

// --- the mouse ---

void CKtMinuteFigure::EndDrawTool(PaneHost* view, bool resetMouseState)
{
    if (view) {
        view->SetCurrentTool(kDrawToolNone);
        if (resetMouseState)
            view->SetToolMode(kFigToolMouseNormal);
    }
    ToolArrowCursor();
}

int CKtMinuteFigure::HitTest(int x, int y, PaneHost* view, int act, int extra)
{
    if (!view)
        return 0;
    const int tool = view->GetCurrentTool();
    const bool press = act == 1 && !view->IsLastMouseMessage(plat::WM_MOUSEMOVE);
    CKtBase* page = m_pParent ? m_pParent : view->GetCurrentPane();
    auto endCrossMode = [page] {
        if (page) {
            page->SetDrawingFlag(0);
            page->EmptyHook();
        }
    };

    if (tool != kDrawToolNone && act == 1 && tool != kDrawToolPlacing && tool != kToolLast &&
        tool != kDrawToolCopy) {
        if (tool == kDrawToolDragTrack) {
            TrackDrag(0, x, y, nullptr);
            return -1;
        }
        if (!FindDrawToolEntry(tool)) {
            m_nCurrentHandle = 0;
            return 0;
        }
        std::unique_ptr<CDrawLine> made = MakeToolObject(tool, x, y, view);
        if (!made) {
            m_nCurrentHandle = 0;
            return 0;
        }
        CDrawLine* object = made.get();
        m_drawObjects.push_back(std::move(made));
        if (m_pCurrentDrawObj)
            view->InvalidateObject(m_pCurrentDrawObj);
        m_pCurrentDrawObj = object;
        if (view->GetCurrentTool() == kDrawToolNone) {
            ToolArrowCursor();
            endCrossMode();
        }
        object->NotifyChanged();
        return kDrawObjHitTaken;
    }

    if (tool == kDrawToolPlacing) {
        CDrawLine* object = m_pCurrentDrawObj;
        if (press && object && object->m_bPlacing) {
            // The click puts the end where it is, also when no move came before it.
            object->MoveHandle(object->m_nPlaceHandle, x, y, view);
            if (object->m_bMultiStep && object->m_nPlaceHandle < 3) {
                object->m_nPlaceHandle = 3;
                m_nCurrentHandle = 3;
                return kDrawObjHitTaken;
            }
            object->m_bPlacing = 0;
            object->OnPlaced();
            view->InvalidateObject(object);
            SendToStockManager(view, kCmdSaveDrawings);
            EndDrawTool(view, false);
            endCrossMode();
            return kDrawObjHitTaken;
        }
        if (act == 0 && object && object->m_bPlacing) {
            object->MoveHandle(object->m_nPlaceHandle, x, y, view);
            return 0;
        }
    } else if (tool == kToolLast && press) {
        view->InvalidateObject(m_pCurrentDrawObj);
        m_pCurrentDrawObj = FindDrawObjAt(x, y, view);
        if (!m_pCurrentDrawObj) {
            EndDrawTool(view, false);
        } else {
            // Alert lines go only when their alert has fired.
            if (m_pCurrentDrawObj->GetToolName() == kDrawToolNameWarning)
                return 0;
            RemoveDrawObj(m_pCurrentDrawObj, view);
            SaveDrawLines();
            return 0;
        }
    } else if (tool == kDrawToolCopy) {
        if (press && m_pCurrentDrawObj) {
            view->SetCurrentTool(kDrawToolNone);
            view->SetToolMode(kFigToolMouseNormal);
            m_pCurrentDrawObj->m_bPlacing = 0;
            return kDrawObjHitTaken;
        }
        if (act == 0 && m_pCurrentDrawObj) {
            m_pCurrentDrawObj->MoveHandle(m_nCurrentHandle, x, y, view);
            return 0;
        }
    } else if (tool == kDrawToolNone) {
        if (press) {
            view->InvalidateObject(m_pCurrentDrawObj);
            m_pCurrentDrawObj = FindDrawObjAt(x, y, view);
            if (m_pCurrentDrawObj) {
                m_nCurrentHandle = m_pCurrentDrawObj->HitTest(x, y, view, 0, extra);
                if (m_nCurrentHandle < 1) {
                    view->SetToolMode(kFigToolMouseMoving);
                    ToolMoveCursor();
                }
                view->InvalidateObject(m_pCurrentDrawObj);
                return kDrawObjHitTaken;
            }
        }
        if (act == 1 && !press && m_pCurrentDrawObj)
            return kDrawObjHitTaken;
        if (act == 1)
            return GetBarIndexAt(x, y, true) + 1;
        if (act == 0) {
            std::vector<CDrawLine*> order;
            if (m_pCurrentDrawObj)
                order.push_back(m_pCurrentDrawObj);
            for (const std::unique_ptr<CDrawLine>& object : m_drawObjects)
                order.push_back(object.get());
            for (CDrawLine* object : order) {
                m_nCurrentHandle = object->HitTest(x, y, view, 0, extra);
                if (m_nCurrentHandle != 0) {
                    view->InvalidateObject(this);
                    return kDrawObjHitTaken;
                }
            }
        }
    }
    m_nCurrentHandle = 0;
    return 0;
}

CDrawLine* CKtMinuteFigure::FindDrawObjAt(int x, int y, PaneHost* view)
{
    if (m_pCurrentDrawObj) {
        m_nCurrentHandle = m_pCurrentDrawObj->HitTest(x, y, view, 1, 0);
        if (m_nCurrentHandle != 0)
            return m_pCurrentDrawObj;
    }
    for (const std::unique_ptr<CDrawLine>& object : m_drawObjects) {
        m_nCurrentHandle = object->HitTest(x, y, view, 1, 0);
        if (m_nCurrentHandle != 0)
            return object.get();
    }
    return nullptr;
}

bool CKtMinuteFigure::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (handle != kDrawObjHitTaken || !m_pCurrentDrawObj)
        return false;
    if (m_pView) {
        plat::Rect clip;
        GetDragRect(&clip, x, y);
        plat::clipCursor(&clip);
    }
    return m_pCurrentDrawObj->MoveHandle(m_nCurrentHandle, x, y, view);
}

void CKtMinuteFigure::ApplyProperty(int handle, int view)
{
    if (handle != kDrawObjHitTaken || !m_pCurrentDrawObj)
        return;
    m_rectSaved = m_rect;
    m_pCurrentDrawObj->ApplyProperty(m_nCurrentHandle, view);
}

int CKtMinuteFigure::GetHandleCursor(int) const
{
    return m_drawObjects.empty() ? 0 : m_drawObjects.front()->GetHandleCursor(m_nCurrentHandle);
}

// --- removing, keys and the drawing actions ---

void CKtMinuteFigure::RemoveDrawObj(CDrawLine* object, PaneHost* view)
{
    auto it = std::find_if(m_drawObjects.begin(), m_drawObjects.end(),
                           [object](const std::unique_ptr<CDrawLine>& own) { return own.get() == object; });
    if (it == m_drawObjects.end())
        return;
    std::unique_ptr<CDrawLine> gone = std::move(*it);
    m_drawObjects.erase(it);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
    if (m_pCurrentDrawObj == object)
        m_pCurrentDrawObj = nullptr;
}

int CKtMinuteFigure::OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view)
{
    CDrawLine* object = m_pCurrentDrawObj;
    if (!object || !view)
        return 0;
    const bool listed = std::any_of(m_drawObjects.begin(), m_drawObjects.end(),
                                    [object](const std::unique_ptr<CDrawLine>& own) { return own.get() == object; });
    if (listed && ((key == kFigToolKeyEscape && object->m_bPlacing) || key == kFigToolKeyDelete)) {
        RemoveDrawObj(object, view);
        SaveDrawLines();
        EndDrawTool(view, true);
        return 1;
    }
    return object->OnToolKey(key, repeat, flags, view);
}

int CKtMinuteFigure::OnToolCursor(int, int action, int argument)
{
    // The figure acts for the view it is attached to.
    return RunToolAction(m_pView, action, argument);
}

int CKtMinuteFigure::RunToolAction(PaneHost* view, int action, int argument)
{
    if (!view || (argument == 0 && !m_pCurrentDrawObj))
        return 0;
    switch (action) {
    case 0:
        m_rectSaved = m_rect;
        if (CDrawLine* line = m_pCurrentDrawObj) {
            // Its sheet opens in this view: only text and trading lines are attached to one, and
            // without a view a line's 属性 opened nothing.
            const bool attached = line->GetView() != nullptr;
            if (!attached)
                line->SetView(view);
            line->ApplyProperty(m_nCurrentHandle, 0);
            if (!attached && m_pCurrentDrawObj == line)
                line->SetView(nullptr);
        }
        return 1;
    case 1: return CloneDrawObj(m_pCurrentDrawObj, view) ? 1 : 0;
    case 2:
        OnToolKey(kFigToolKeyDelete, 0, 0, view);
        return 1;
    case 3: {
        if (m_drawObjects.empty())
            return 0;
        const bool keepAlerts = argument == kFigToolKeepAlerts;
        std::erase_if(m_drawObjects, [keepAlerts](const std::unique_ptr<CDrawLine>& object) {
            return !(keepAlerts && object->GetToolName() == kDrawToolNameWarning);
        });
        m_pCurrentDrawObj = nullptr;
        if (keepAlerts)
            SaveDrawLines();
        EndDrawTool(view, true);
        view->InvalidateObject(this);
        return 1;
    }
    case 4:
        if (m_drawObjects.empty())
            return 0;
        view->HandleRequest(kDispatchDrawingList, this);
        return 1;
    case 5: return 1;
    case 6: return int(m_drawObjects.size());
    default: return 0;
    }
}

int CKtMinuteFigure::SelectDrawObj(CDrawLine* object, PaneHost* view, int action, int argument)
{
    if (!view)
        view = m_pView;
    if (!object || !view)
        return 0;
    view->InvalidateObject(m_pCurrentDrawObj);
    m_pCurrentDrawObj = object;
    view->InvalidateObject(object);
    return RunToolAction(view, action, argument);
}

bool CKtMinuteFigure::CloneDrawObj(CDrawLine* source, PaneHost* view)
{
    if (!source)
        return false;
    const std::int32_t tool = source->m_nToolId;
    // Line-trading lines carry an order and alert lines an alert: neither is copied.
    if (tool < kDrawToolFirstMade || tool > kDrawToolTriangle || tool == kDrawToolExchange)
        return false;
    plat::Rect rect;
    source->GetRectImpl(&rect);
    std::unique_ptr<CDrawLine> copy = source->CloneState(CreateDrawObj(tool, rect));
    if (!copy)
        return false;
    if (!view)
        view = m_pView;
    copy->m_pOwnerFigure = this;
    copy->SetView(view);
    copy->m_bPlacing = 1;
    CDrawLine* object = copy.get();
    m_drawObjects.push_back(std::move(copy));
    m_pCurrentDrawObj = object;
    m_nCurrentHandle = -1;
    if (view)
        view->InvalidateObject(object);
    return true;
}

void CKtMinuteFigure::PlaceExchangeLine(const LineOrder& order)
{
    if (!m_pView || !IsLineTradingEnabled())
        return;
    std::int32_t pixels[4];
    double points[4];
    order.GetSegment(pixels, points);
    LineSegment segment;
    segment.pixels = {pixels[0], pixels[1], pixels[2], pixels[3]};
    segment.first = {points[0], points[1]};
    segment.second = {points[2], points[3]};
    const plat::Rect at = DataToRect(segment);
    const plat::Rect start = at.left + kFigToolSpan > m_rcFigure.right - kFigToolRightGap
                                 ? plat::Rect{at.left - kFigToolSpan, at.top, at.left, at.top}
                                 : plat::Rect{at.left, at.top, at.left + kFigToolSpan, at.top};
    auto line = std::make_unique<CDrawLExchangeLine>(start, this);
    line->m_nToolId = kDrawToolExchange;
    line->SetView(m_pView);
    line->SetToolName(kDrawToolNameExchange);
    line->SetShortFlags(std::uint16_t(line->GetShortFlags() | CDrawLExchangeLine::kFlagOrderLocked));
    line->m_segment = segment;
    // The window shows the order as pending: it goes on to the trading client only once the
    // user confirms it there, never on its own while the chart loads.
    if (CNotiFyBase* window = line->GetTradeWindow())
        window->Notify(CNotiFyBase::kSetOrder, order.bytes.data());
    m_nCurrentHandle = 1;
    CDrawLine* object = line.get();
    m_drawObjects.push_back(std::move(line));
    m_pCurrentDrawObj = object;
    m_pView->InvalidateObject(object);
    // Clicks must go on working on the figure: no tool is left picked.
    m_pView->SetCurrentTool(kDrawToolNone);
}

void CKtMinuteFigure::OpenDrawAttributes(PaneHost* view)
{
    CDrawLAttribute attribute(plat::Rect{}, this);
    attribute.SetView(view);
    attribute.ApplyProperty(0, 0);
}

int CKtMinuteFigure::ShowLineStyleDialog(PaneHost* view)
{
    if (!view)
        return 0;
    OpenDrawAttributes(view);
    return 1;
}
