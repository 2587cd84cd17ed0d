// The analysis page's mouse: the base first, then the figures of the panes in figure order, the
// cross cursor toggled and drawn, the Y-axis drag of the axis view, the maximised sub-chart, the
// figure under the cursor for a drop, the time-axis cursor, the data tip and the cross reset.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/TechDayDataFigure.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/ChartCursorResources.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint8_t kTmHitNone = 255;
constexpr std::uint8_t kTmHitPlain = 1;
constexpr std::uint8_t kTmHitMenu = 2;
constexpr std::uint8_t kTmHitRedrawPage1 = 14;
constexpr std::uint8_t kTmHitRedrawPage2 = 15;
constexpr std::uint8_t kTmHitMark = 16;
constexpr std::uint8_t kTmHitSecond = 17;
constexpr std::uint8_t kTmHitTimeAxis = 18;
constexpr std::uint8_t kTmHitDone1 = 19;
constexpr std::uint8_t kTmHitDone2 = 20;
constexpr std::uint8_t kTmHitDone3 = 21;
constexpr std::uint32_t kTmIndicatorMainKinds = 2 | 4 | 8;
constexpr std::uint32_t kTmLineMarks = 0x20000000u | 0x40000000u | 0x80000000u;
constexpr std::uint32_t kTmFigureMark = 0x100000;
constexpr std::uint32_t kTmPanState = 0x8000;
constexpr int kTmViewKindAxis = 4;
constexpr int kTmViewFirstState = 1;
constexpr int kTmPageCommandDblClick = 17;
constexpr int kTmTimeLabel = 1;
constexpr int kTmValueLabel = 3;
constexpr int kTmDropAbove = 20;
constexpr int kTmDropBelow = 24;
constexpr int kTmHighlightShrink = 20;
constexpr int kTmHighlightLeft = 70;
constexpr int kTmHighlightRight = 2;
constexpr std::int16_t kTmSelectionFrameColour = 21;
constexpr std::uint8_t kTmAttrSkip = 4;
constexpr std::uint8_t kTmAttrWhole = 1;
constexpr const char* kTmInfoMineTitle = "盘后信息地雷";

bool TmOption(std::uint32_t bits)
{
    const CPublicData* data = GetPublicData();
    return data && data->HasOptions(bits, 0);
}

bool TmIsKLineObject(CDrawTechKLine* figure)
{
    CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
    return object && figure->IsKLineStyle();
}

bool TmIsMainKindIndicator(CDrawTechKLine* figure)
{
    CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
    return object && object->TestStyle(kTmIndicatorMainKinds);
}

bool TmHasSelectedLine(CDrawTechKLine* figure)
{
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    return painter && painter->HasSelectedLine();
}

plat::Rect TmRectOf(CKtBase* object)
{
    plat::Rect r;
    if (object)
        object->GetRect(&r);
    return r;
}

} // namespace

bool TechAxisLabels::IsInTimeAxisStrip(plat::Point point) const
{
    CKtLinear* painter = page_.secondFigure ? page_.secondFigure->GetLinear() : nullptr;
    if (!painter)
        return false;
    plat::Rect strip = TmRectOf(page_.secondFigure);
    const plat::Rect margins = CCutTechAnalysis::FigureMargins(page_.secondFigure);
    strip.top = strip.bottom - margins.bottom + 1;
    if (TmOption(kOptionLabelsRight))
        strip.right -= margins.right;
    else
        strip.left += margins.left;
    return strip.contains(point);
}

void CCutTechAnalysis::RedrawFigure(CDrawTechKLine* figure, PaneHost* view)
{
    if (view && figure)
        view->InvalidateObject(figure);
}

// ---- the left button ----

bool CCutTechAnalysis::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    view = ViewOr(view);
    if (CPublicData* data = GetPublicData(); data && !data->HasOptions(kOptionCrossActive, 0))
        data->SetOptions(kOptionCrossActive, 0);
    if (CCutPane::OnLButtonDown(flags, x, y, view)) {
        if (view && view->IsViewKind(kTmViewKindAxis)) {
            bool clicked = false;
            for (const auto& pane : panes)
                if (auto* first = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(0)); first && first->axisClicked)
                    clicked = true;
            if (clicked)
                if (auto* first = dynamic_cast<CDrawTechKLine*>(lookup.GetFirstPane()->GetObjectAt(0)))
                    first->axisClicked = true;
        }
        return true;
    }
    if (IsPointInDataWindow(x, y))
        return true;
    ResetFigureMarks();
    bool used = false;
    int state = 0;
    CDrawTechKLine* hit = nullptr;
    const std::vector<CDrawTechKLine*> figures = Figures();
    for (CDrawTechKLine* figure : figures) {
        if (!figure->IsVisible())
            continue;
        if (state == 0) {
            if (figure->IsInCurrentDrawObj(x, y)) {
                state = 1;
            } else if (TmRectOf(figure).contains({x, y})) {
                hit = figure;
                std::uint8_t code = kTmHitNone;
                if (figure->OnLButtonDown(flags, x, y, &code)) {
                    if (code == kTmHitDone1 || code == kTmHitDone2 || code == kTmHitDone3)
                        return true;
                    // A pressed sub-chart line picks its sub-chart too: the next indicator tab is
                    // meant for it, not for the sub-chart selected before.
                    if (!lookup.IsInMainPane(figure))
                        SelectFigure(figure);
                    RedrawPage(view);
                    if (code != kTmHitRedrawPage1 && code != kTmHitRedrawPage2 && !TmIsMainKindIndicator(figure))
                        return true;
                    used = true;
                    state = 2;
                }
            } else {
                figure->DropDrawObjIfOutside(x, y);
            }
        }
        if (figure != hit)
            figure->DropDrawObjIfOutside(x, y);
    }
    const std::uint8_t second = secondFigure ? kTmHitSecond : kTmHitPlain;
    bool drawing = false;
    for (CDrawTechKLine* figure : figures)
        if (figure->IsVisible() && figure->GetCurrentDrawObj())
            drawing = true;
    bool dragged = false;
    if (state == 0 && hit && !used) {
        hit->ClearDragged();
        if (!drawing && m_nCrossMode == 0) {
            for (CDrawTechKLine* figure : figures)
                figure->SetKeepRightEdge(true);
            std::uint8_t code = second;
            hit->OnLButtonDown(flags, x, y, &code);
        }
        dragged = hit->HasDragged();
    }
    if (hit && TmRectOf(hit).contains({x, y})) {
        SelectFigure(lookup.IsInMainPane(hit) && secondFigure ? secondFigure : hit);
        RedrawPage(view);
    }
    if (hitFigure && !drawing && !dragged && TmIsKLineObject(hitFigure))
        cross.ToggleCrossAt(x, y, view);
    return used;
}

void TechCrossCursor::ToggleCrossAt(int x, int y, PaneHost* view)
{
    page_.m_nCrossMode = page_.m_nCrossMode == 0 ? 1 : 0;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr) {
        plat::Dc& dc = client->dc();
        view->PrepareDC(&dc, 0);
        dc.setBkMode(plat::TRANSPARENT);
        page_.EraseCross();
        page_.m_crossPoints[0] = {x, y};
        page_.m_ptDrawnCross = {x, y};
        page_.DrawCross(&dc, page_.m_ptDrawnCross);
    }
    UpdateCursorData(view);
    page_.OnFormulaChanged(view, nullptr, 0);
}

bool CCutTechAnalysis::OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view)
{
    view = ViewOr(view);
    if (view && view->IsViewKind(kTmViewKindAxis)) {
        for (const auto& pane : panes) {
            auto* first = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(0));
            if (!first || !first->axisClicked)
                continue;
            first->axisClicked = false;
            formula::DoubleValue low{0.0}, high{0.0};
            first->GetUserMinPrice(&low);
            first->GetUserMaxPrice(&high);
            if (low.value == 0.0 && high.value == 0.0)
                for (int i = 1; i < pane->GetObjCount(); ++i)
                    if (auto* other = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(i))) {
                        other->SetUserMin(formula::DoubleValue(0.0));
                        other->SetUserMax(formula::DoubleValue(0.0));
                    }
        }
        for (CDrawTechKLine* figure : Figures()) {
            figure->SetKeepRightEdge(false);
            figure->SetGotoDate(0, -1);
        }
    }
    return CCutPane::OnLButtonUp(flags, x, y, view);
}

bool CCutTechAnalysis::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    view = ViewOr(view);
    if (view && (view->TestState(2) || view->IsViewActive()) && view->IsSpecialState())
        return false;
    if (view)
        view->DispatchPageMessage(kTmPageCommandDblClick, nullptr);
    if (CCutPane::OnLButtonDblClk(flags, x, y, view))
        return true;
    if (IsPointInDataWindow(x, y))
        return true;
    for (CDrawTechKLine* figure : Figures()) {
        if (!figure->IsVisible() || !TmRectOf(figure).contains({x, y}))
            continue;
        std::uint8_t code = kTmHitNone;
        if (figure->OnLButtonDblClk(flags, x, y, &code))
            return true;
    }
    // While the bar data maintenance window is shown, a double click on the K-line picks a bar
    // for it and leaves the panes as they are.
    if (hitFigure && hitFigure == klineFigure)
        if (CDayDataUpdate* window = TechDayDataWindow(); window && window->isVisible())
            return false;
    const int result = paneEdits.ToggleMaximizePane(hitFigure);
    zoom.ZoomKLine(0, view, 1);
    paneEdits.ReapplyFlip();
    return result != 0;
}

// ---- the mouse move ----

bool CCutTechAnalysis::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    view = ViewOr(view);
    cross.SetLastMovePoint({x, y});
    if (view && view->IsViewKind(kTmViewKindAxis))
        zoom.SyncYZoom(1);
    menuCommands.ClearMainPaneUserRange();
    // The page's own move (a key put the cross on a bar) has no pointer for the base to test
    // against the data window and the cross area: that test took the bar's point for a pointer
    // outside and left the cross without lines and tags.
    if (!(flags & kTechMoveFromPage) && CCutPane::OnMouseMove(flags, x, y, view)) {
        if (!TmOption(kOptionCrossActive))
            cross.FollowRestingPointer(view);
        return false;
    }
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    plat::Dc* dc = client ? &client->dc() : nullptr;
    if (dc) {
        view->PrepareDC(dc, 0);
        dc->setBkMode(plat::TRANSPARENT);
    }
    EraseCross();
    const int barX = klineFigure ? klineFigure->GetBarXAbs(m_nCrossBarIndex) : -1;
    plat::Point snapped{barX, y};
    if (barX < 0 || (view && view->TestState(kTmViewFirstState)))
        snapped = {-1, -1};
    m_bCrossShown = 1;
    m_crossPoints[0] = {x, y};
    if (flags & kTechMoveFromPage) {
        m_crossPoints[0] = snapped;
    } else if (m_nCrossBarIndex == -1 || !TmOption(kOptionCrossActive)) {
        snapped = {x, y};
    }
    m_ptDrawnCross = snapped.x == -1 && snapped.y == -1 ? m_crossPoints[0] : snapped;
    if (dc)
        DrawCross(dc, m_ptDrawnCross);
    RepaintFromMemDC(m_rcTimeLabel);
    RepaintFromMemDC(m_rcValueLabel);
    m_rcTimeLabel = {};
    m_rcValueLabel = {};
    if (dc) {
        DrawAxisLabel(dc, m_ptDrawnCross, tips.Info().extra1, kTmTimeLabel);
        DrawAxisLabel(dc, m_ptDrawnCross, tips.Info().extra2, kTmValueLabel);
    }
    BuildIndicatorTip(&tips.Info(), (flags & kTechMoveFromPage) ? this : nullptr, x, y, flags & ~kTechMoveFromPage);
    DrawTradeResult(dc);
    if (dc)
        dc->setBkMode(plat::OPAQUE);
    if (!(flags & kTechMoveFromPage) && !TmOption(kOptionCrossActive))
        cross.FollowRestingPointer(view);
    return false;
}

// ---- the right button ----

bool CCutTechAnalysis::OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, int extra)
{
    view = ViewOr(view);
    if (IsPointInDataWindow(x, y))
        return true;
    ResetFigureMarks();
    menuFigure = nullptr;
    bool result = false;
    int state = 0;
    for (CDrawTechKLine* figure : Figures()) {
        if (!figure->IsVisible())
            continue;
        if (state == 0) {
            if (figure->IsInCurrentDrawObj(x, y)) {
                state = 1;
            } else if (TmRectOf(figure).contains({x, y})) {
                menuFigure = figure;
                std::uint8_t code = kTmHitNone;
                if (figure->OnRButtonDown(flags, x, y, view, &code)) {
                    // Its menu's command may have deleted it (删除副图): the press ends here.
                    const std::vector<CDrawTechKLine*> now = Figures();
                    if (std::find(now.begin(), now.end(), figure) == now.end())
                        return true;
                    if (code == kTmHitDone2 || code == kTmHitDone3)
                        return true;
                    if (code == kTmHitRedrawPage1 || code == kTmHitRedrawPage2)
                        RedrawPage(view);
                    else
                        RedrawFigure(figure, view);
                    result = true;
                    state = 2;
                }
            }
        }
        if (figure != menuFigure)
            figure->DropDrawObjIfOutside(x, y);
    }
    const std::uint8_t second = axisLabels.IsInTimeAxisStrip({x, y}) ? kTmHitTimeAxis : kTmHitPlain;
    if (state != 0 || !menuFigure)
        return result;
    if (result && !(view && view->TestFigureStyle(int(kTmPanState))))
        return result;
    std::uint8_t code = second;
    if (!menuFigure->OnRButtonDown(flags, x, y, view, &code))
        return result;
    if (code == kTmHitMenu) {
        int bar = m_nCrossBarIndex;
        if (bar == -1 && klineFigure)
            bar = klineFigure->GetPageBarAt(x, y, true);
        cross.SetMenuBarIndex(bar);
        if (plat::Window* window = view ? view->GetViewWnd() : nullptr)
            plat::sendMessage(window->id(), plat::WM_RBUTTONUP, 0, 0);
    } else if (code == 0) {
        RedrawFigure(menuFigure, view);
    } else if (code == kTmHitMark) {
        menuFigure->AddStyle(kTmFigureMark);
    }
    return result;
}

bool CCutTechAnalysis::OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra)
{
    view = ViewOr(view);
    if (!menuFigure) {
        for (CDrawTechKLine* figure : Figures()) {
            if (!figure->IsVisible())
                continue;
            std::uint8_t code = kTmHitNone;
            const std::uint32_t first = TmHasSelectedLine(figure) ? 1 : flags;
            if (figure->OnRButtonUp(first, x, y, view, &code) || code == kTmHitRedrawPage1 ||
                code == kTmHitRedrawPage2)
                return true;
        }
    }
    if (IsPointInDataWindow(x, y))
        return true;
    if (!menuFigure || !menuFigure->IsVisible())
        return false;
    CTechAnalysisObj* object = menuFigure->GetTechAnalysisObj();
    const std::uint32_t first = TmHasSelectedLine(menuFigure) || (object && object->TestStyle(kTmLineMarks)) ? 1 : flags;
    return menuFigure->OnRButtonUp(first, x, y, view, nullptr);
}

// ---- the cursor, drawing tools and the data tip ----

bool CCutTechAnalysis::OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message)
{
    if (CCutPane::OnSetCursor(window, hit, message))
        return true;
    PaneHost* view = GetView();
    if ((view && view->TestFigureStyle(int(kTmPanState))) || !secondFigure || !window)
        return false;
    plat::Point point = window->screenToClient(plat::getCursorPos());
    if (view)
        view->DPtoLPPoint(&point);
    return axisLabels.IsInTimeAxisStrip(point);
}

int CCutTechAnalysis::OnToolCursor(int view, int mode, int value)
{
    if (!GetView())
        return 0;
    int result = 0;
    for (CDrawTechKLine* figure : Figures()) {
        if (!figure->IsVisible())
            continue;
        if (figure->OnToolCursor(view, mode, value) && mode != 3)
            return 1;
    }
    return result;
}

int CCutTechAnalysis::ShowInfoMine(int, int x, int y, int, int)
{
    if (tips.Info().text.empty())
        return 0;
    tips.Info().value1 = x;
    tips.Info().value2 = y;
    if (tips.Info().title.empty())
        tips.Info().title = kTmInfoMineTitle;
    PaneHost* view = GetView();
    return view ? view->DispatchPageMessage(kShowDataTipCommand, &tips.Info()) : 0;
}

// ---- the drop target ----

int CCutTechAnalysis::FindFigureAtCursor(int highlight, int previous)
{
    PaneHost* view = GetView();
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (!window)
        return -1;
    plat::Point point = window->screenToClient(plat::getCursorPos());
    view->DPtoLPPoint(&point);
    int result = -1;
    plat::Rect area;
    bool shrink = true;
    for (CKtBase* child : m_subObjects) {
        if (!child || child->TestAttr(kTmAttrSkip))
            continue;
        const plat::Rect r = TmRectOf(child);
        if (point.y < kTmDropAbove) {
            result = kDropAboveFirstPane;
        } else if (point.y > m_rect.bottom - kTmDropBelow) {
            result = kDropBelowLastPane;
        } else if (r.contains(point) && child->TestAttr(kTmAttrWhole)) {
            result = child->GetObjectId();
            area = r;
            shrink = false;
            break;
        } else if (r.contains(point)) {
            result = child->GetObjectId();
            area = r;
        }
    }
    paneEdits.SetDropHighlight({});
    if (result != -1 && !area.isEmpty() && highlight) {
        if (shrink)
            area.bottom -= kTmHighlightShrink;
        area.left += kTmHighlightLeft;
        area.right -= kTmHighlightRight;
        plat::Color frame = plat::rgb(128, 0, 0);
        if (CPublicData* data = GetPublicData())
            if (const ColorProperty* entry = data->GetColorProperty(kTmSelectionFrameColour))
                frame = entry->crColor;
        const plat::Color inverse = plat::rgb(255 - plat::redOf(frame), 255 - plat::greenOf(frame), 255 - plat::blueOf(frame));
        if (std::unique_ptr<plat::ClientDc> client = window->getDc()) {
            view->PrepareDC(&client->dc(), 0);
            client->dc().draw3dRect(area, inverse, inverse);
        }
        paneEdits.SetDropHighlight(area);
    } else {
        RedrawPage(view);
    }
    if (previous != -1 && result != previous)
        RedrawPage(view);
    return result;
}

void CCutTechAnalysis::GetCrossRect(plat::Rect* out) const
{
    if (!out)
        return;
    *out = {};
    if (CKtLinear* painter = hitFigure ? hitFigure->GetLinear() : nullptr)
        *out = painter->GetDrawRect();
}

int CCutTechAnalysis::ResetCross()
{
    if (CCutPane::ResetCross()) {
        tips.ClearCrossTexts();
    }
    return 0;
}

// ---- the page as a draggable object: the cross cursor by mouse ----

int CCutTechAnalysis::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    view = ViewOr(view);
    const auto holds = [x, y](CDrawTechKLine* figure) {
        return figure && figure->IsVisible() && !figure->IsOverlaid() && TmRectOf(figure).contains({x, y});
    };
    if (!holds(hitFigure)) {
        hitFigure = nullptr;
        for (CDrawTechKLine* figure : Figures())
            if (holds(figure)) {
                hitFigure = figure;
                break;
            }
    }
    if (!hitFigure)
        return 0;
    const int result = hitFigure->HitTest(x, y, view, extra1, extra2);
    const int index = hitFigure->GetPageBarAt(x, y, true) + 1;
    const int count = GetBarCount();
    if (TmOption(kOptionCrossActive)) {
        CDrawTechKLine* main = view ? dynamic_cast<CDrawTechKLine*>(view->GetMainFigure()) : nullptr;
        if (index <= 0) {
            if (!(main && main->HasStyle(0x10000)) && m_nCrossMode != 0)
                MoveCrossCursor(index - 1, y, view);
        } else if (index <= count) {
            MoveCrossCursor(index == m_nCrossBarIndex + 1 ? m_nCrossBarIndex : index - 1, y, view);
        }
    }
    plat::Rect cross;
    CCutPane::GetCrossRect(&cross);
    if (!cross.contains({x, y}) || !view)
        return result;
    tips.ShowPointTip(hitFigure, index - 1, {x, y});
    return result;
}

void TechPointTips::ShowPointTip(CDrawTechKLine* figure, int bar, plat::Point at)
{
    TipTextInfo tip;
    if (!figure->GetTipText(&tip, bar, at)) {
        tip.xText.clear();
        tip.yText.clear();
    } else {
        std::string time;
        page_.texts.FormatBarTimeTextOf(time, tip.xText);
        tip.xText = time;
    }
    if (tip.title.empty() && tip.text.empty())
        figure->GetMarkTipText(&tip, bar, at);
    info_.extra1 = tip.xText;
    info_.extra2 = tip.yText;
    if (!tip.text.empty()) {
        info_.title = tip.title;
        info_.text = tip.text;
    }
}

int TechPointTips::UpdatePointInfo(int x, int y, int bar)
{
    CDrawTechKLine* found = nullptr;
    for (CDrawTechKLine* figure : page_.Figures())
        if (figure->IsVisible() && TmRectOf(figure).contains({x, y})) {
            found = figure;
            break;
        }
    if (!found)
        return -1;
    page_.hitFigure = found;
    if (bar < 0)
        bar = found->GetPageBarAt(x, y, true);
    ShowPointTip(found, bar, {x, y});
    return bar;
}

int CCutTechAnalysis::GetPointInfo(int, int x, int y, int)
{
    return tips.GetPointInfo(x, y, nullptr);
}

int TechPointTips::GetPointInfo(int x, int y, TechPointInfo* out)
{
    TechPointInfo info;
    if (x > 0 && y > 0) {
        info.barIndex = UpdatePointInfo(x, y, -1);
        // A point right of the last bar names no bar to copy.
        if (page_.mainData && info.barIndex >= 0 && info.barIndex < page_.mainData->GetCount()) {
            info.hasBar = true;
            info.bar = page_.mainData->Bars()[std::size_t(info.barIndex)];
        }
    }
    if (page_.m_pStock) {
        info.hasStock = true;
        info.code = page_.m_pStock->key;
        info.name = page_.m_pStock->name;
        static_assert(sizeof(info.pinyin) == sizeof(page_.m_pStock->pinyin));
        std::memcpy(info.pinyin, page_.m_pStock->pinyin, sizeof(info.pinyin));
        info.preClose = page_.m_pStock->preClose;
        info.volumeBase = page_.m_pStock->volumeBase;
    }
    info.tipValue = std::int32_t(std::strtol(info_.extra2.c_str(), nullptr, 10));
    info.period = page_.barPeriod.code;
    if (out)
        *out = info;
    return 1;
}

bool CCutTechAnalysis::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (!hitFigure)
        return true;
    if (handle < 0)
        return hitFigure->MoveHandle(handle, x, y, view);
    const int index = hitFigure->GetPageBarAt(x, y, true) + 1;
    if (index > 0 && TmOption(kOptionCrossActive)) {
        CDrawTechKLine* main = view ? dynamic_cast<CDrawTechKLine*>(view->GetMainFigure()) : nullptr;
        const bool keep = index == m_nCrossBarIndex + 1 && !(main && main->HasStyle(0x10000));
        MoveCrossCursor(keep ? m_nCrossBarIndex : index - 1, y, view);
    }
    return true;
}

void CCutTechAnalysis::ApplyProperty(int handle, int unused)
{
    if (handle < 1 && hitFigure) {
        hitFigure->ApplyProperty(handle, unused);
        return;
    }
    // A shown bar data maintenance window takes the cursor bar instead of the cross cursor.
    if (CDayDataUpdate* window = TechDayDataWindow(); window && window->isVisible() && m_nCrossBarIndex >= 0) {
        static const plat::MsgId compileData = plat::registerMessage(kMsgCompileData);
        window->send(compileData, 0, reinterpret_cast<plat::LParam>(static_cast<CDayDataFigure*>(GetDayDataFigure())));
        return;
    }
    PaneHost* view = GetView();
    CPublicData* data = GetPublicData();
    if (TmOption(kOptionCrossActive)) {
        MoveCrossCursor(-1, -1, view);
        m_nCrossMode = -1;
        UpdateDataWindow(false, plat::Rect{});
        if (data)
            data->ClearOptions(kOptionCrossActive, 0);
        RedrawPage(view);
        return;
    }
    m_nCrossMode = 1;
    m_nCrossBarIndex = -1;
    if (data)
        data->SetOptions(kOptionCrossActive, 0);
    if (passiveMode == 0)
        UpdateDataWindow(true, plat::Rect{});
    plat::Point point = plat::getCursorPos();
    plat::setCursorPos({point.x, point.y + 1});
}

int CCutTechAnalysis::GetHandleCursor(int handle) const
{
    if (handle < 0 && hitFigure)
        return hitFigure->GetHandleCursor(handle);
    RegisterChartCursorResources();
    return int(kIdcChartDrag);
}
