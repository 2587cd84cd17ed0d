// The technical-analysis page's panes: formulas and instruments dropped or applied on the page,
// new sub-charts within their limit, moving figures between panes, deleting figures and
// sub-charts, the maximised sub-chart, the pane lookups and the program-trading result line.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstdio>

#include "chart/drawing/DrawYSplitter.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "common/AppServices.h"
#include "common/DataRecordHelpers.h"
#include "controls/DrawBitBut.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "dialogs/TechUnionItem.h"
#include "common/TradeRecords.h"
#include "host/StockProvider.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/base/Text.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

// Add-object targets other than figure ids.
constexpr int kPaneTargetKeys = 0x4000000;
constexpr int kPaneTargetMarks = 0x1018;
constexpr int kPaneTargetSetText = 0x1016;
constexpr int kPaneTargetSet = 0x1000;
constexpr int kPaneTargetAtCursor = 1;
constexpr int kPaneTargetSelected = 0x1004;
constexpr int kPaneTargetKeepSame = 0x1005;
constexpr int kPaneTargetSameFormula = 0x1006;
// Formula types and style bits that decide where a formula goes.
constexpr std::uint32_t kPaneTypeScreening = 2;
constexpr std::uint32_t kPaneTypeTrading = 4;
constexpr std::uint32_t kPaneTypeColour = 8;
constexpr std::uint32_t kPaneStyleMainChart = 8;
constexpr std::uint32_t kPaneStyleOwnPane = 16;
// Painter states of the coordinates.
constexpr std::uint32_t kPaneNormalCoords = 0x2000000;
// Figure attribute that refuses a replaced indicator.
constexpr std::uint16_t kPaneAttrKeepIndicator = 1;
// Axis kinds a figure added over another takes over.
constexpr int kPaneAxisKinds[] = {4, 5, 7, 8};
// Trade flags of a bar that carries a trade record.
constexpr std::int32_t kPaneTradeFlags = 0x4000 | 0x8000 | 0x10000 | 0x20000;
// Title buttons of a sub-chart: maximise and add.
constexpr int kPaneButtonMaximise = 13;
constexpr int kPaneButtonAdd = 11;
constexpr std::uint32_t kPaneButtonAddState = 0x20000;
constexpr int kPaneVirtualDown = 0x28;
constexpr int kPaneVirtualUp = 0x26;

constexpr const char* kPaneLimitText = "最多可添加%d个副图!";
constexpr const char* kPaneLimitCaption = "提示";
constexpr const char* kPaneDeleteText = "您真的确定删除？";
constexpr const char* kPaneDeleteCaption = "提示：";
constexpr const char* kPaneTradeText = "总资金:%.2f,盈利:%.2f,手数:%.0f,手续费:%.2f";

bool IsMainChartFormula(const formula::CExpression* expression)
{
    if (!expression)
        return false;
    const int type = expression->GetKind();
    return type == 2 || type == 4 || type == 8 || expression->HasStyle(kPaneStyleMainChart);
}

// The name of the indicator a figure shows: its formula's, else the name it was made with.
std::string PaneIndicatorName(CDrawTechKLine* figure) { return IndicatorNameOf(figure); }

bool HasIndicator(CDrawTechKLine* figure) { return figure && figure->GetTechAnalysisObj(); }

bool ShowsMike(CDrawTechKLine* figure)
{
    CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
    return object && (dynamic_cast<CTechAnalysisMIKE*>(object) || plat::toUpperAscii(PaneIndicatorName(figure)) == "MIKE");
}

CDrawTechKLine* PaneFigureAt(const CDragObjManager* pane, int index)
{
    return pane ? dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(index)) : nullptr;
}

// The pane's record: its first figure's indicator, then those of the others.
std::unique_ptr<TechUnionItem> PaneRecord(const CDragObjManager* pane)
{
    auto record = std::make_unique<TechUnionItem>();
    for (int i = 0; i < pane->GetObjCount(); ++i) {
        const std::string name = PaneIndicatorName(PaneFigureAt(pane, i));
        if (i == 0)
            record->name = name;
        else
            record->indicators.push_back(name);
    }
    return record;
}

} // namespace

// ---- lookups ----

void CCutTechAnalysis::SelectFigure(CDrawTechKLine* figure)
{
    for (CDrawTechKLine* each : Figures())
        each->SetSelectionMark(each == figure ? 1 : 0);
}

void TechPageZoom::SyncYZoom(int mode)
{
    // Mode 1 (a step of the vertical drag) comes with the page's mouse handling.
    CDragObjManager* first = page_.lookup.GetFirstPane();
    CDrawTechKLine* current = PaneFigureAt(first, 0);
    if (mode != 0 || !current)
        return;
    for (int i = 1; i < first->GetObjCount(); ++i) {
        CDrawTechKLine* figure = PaneFigureAt(first, i);
        if (!figure || std::any_of(page_.dataSets.begin(), page_.dataSets.end(),
                                   [figure](const auto& data) { return data->GetFigure() == figure; }))
            continue;
        figure->SetUserMin(current->GetUserMin());
        figure->SetUserMax(current->GetUserMax());
    }
}

void CCutTechAnalysis::RemoveOverlayFigures()
{
    if (!mainData || dataSets.size() < 2)
        return;
    const CodeInfo main = mainData->GetCode();
    for (CDrawTechKLine* figure : Figures()) {
        const AnalisysObjData* data = DataOf(figure);
        if (data && !(data->GetCode() == main))
            paneEdits.DeleteFigure(figure->GetObjectId(), 2);
    }
}

bool TechPaneEdits::CtrlHeld() const
{
    return !ctrlReleased_ && plat::getKeyState(plat::VK_CONTROL) < 0;
}

// ---- the bookkeeping every change shares ----

void TechPaneEdits::DropFigureDrawings()
{
    for (CDrawTechKLine* figure : page_.Figures())
        if (!figure->IsKLineStyle())
            figure->OnToolCursor(0, 3, 1);
}

void TechPaneEdits::ReloadFigureDrawings()
{
    StockUserInfo* stock = page_.GetStock();
    if (!stock)
        return;
    // Reading appends: what a figure still holds goes first, so a second reading adds nothing.
    for (CDrawTechKLine* figure : page_.Figures())
        if (!figure->IsKLineStyle()) {
            figure->OnToolCursor(0, 3, 1);
            figure->SerializeDrawLines(stock, false);
        }
}

void CCutTechAnalysis::BindFigure(CDrawTechKLine* figure, AnalisysObjData* data, int cursor)
{
    if (!figure || !data)
        return;
    KLineDataNotice notice;
    notice.count = data->GetCount();
    notice.bars = data->Bars().data();
    figure->SetKLineData(notice, GetView(), cursor != -1, cursor);
}

void CCutTechAnalysis::ReattachToView()
{
    // A page being built is attached by the view that makes it.
    if (PaneHost* view = GetView(); view && !m_bConstructing) {
        view->RemoveAllDrawObjects();
        AttachToView(view, true);
    }
}

void TechPaneEdits::ReapplyFlip()
{
    CDragObjManager* first = page_.lookup.GetFirstPane();
    if (!first)
        return;
    bool flipped = false;
    for (int i = 0; i < first->GetObjCount(); ++i)
        if (CDrawTechKLine* figure = PaneFigureAt(first, i); figure && figure->TestDrawStyle(kDrawStyleFlipped))
            flipped = true;
    if (flipped)
        for (const auto& pane : page_.panes)
            pane->ApplyMemberScales(true);
}

void TechPaneEdits::RenumberAndRaise()
{
    page_.setup.RenumberStacks();
    for (const auto& pane : page_.panes)
        pane->RaiseBaseFigures();
}

void TechPaneEdits::RestoreNormalCoordinates()
{
    CDragObjManager* first = page_.lookup.GetFirstPane();
    for (int i = 0; first && i < first->GetObjCount(); ++i)
        if (CDrawTechKLine* figure = PaneFigureAt(first, i))
            if (CKtLinear* painter = figure->GetLinear(); painter && !painter->TestState(kPaneNormalCoords))
                painter->AddState(kPaneNormalCoords);
}

void TechPaneEdits::RemoveFigureObject(CDrawTechKLine* figure)
{
    const std::int32_t id = figure->GetObjectId();
    if (PaneHost* view = page_.GetView())
        view->RemoveDrawObject(figure);
    if (CDragObjManager* pane = page_.lookup.FindPaneOf(id)) {
        pane->RemoveObject(id, true);
        if (pane->GetObjCount() == 0) {
            std::erase(page_.m_subObjects, static_cast<CKtBase*>(pane));
            std::erase_if(page_.panes, [pane](const auto& p) { return p.get() == pane; });
        }
    }
    std::erase(page_.m_subObjects, static_cast<CKtBase*>(figure));
    for (std::size_t i = 1; i < page_.dataSets.size(); ++i)
        if (page_.dataSets[i]->GetFigure() == figure) {
            if (page_.mainData == page_.dataSets[i].get())
                page_.mainData = page_.dataSets.front().get();
            page_.dataSets.erase(page_.dataSets.begin() + std::ptrdiff_t(i));
            break;
        }
    for (const auto& data : page_.dataSets)
        if (data->GetFigure() == figure)
            data->SetFigure(nullptr);
    for (CDrawTechKLine** kept : {&page_.hitFigure, &page_.menuFigure, &page_.klineFigure, &page_.secondFigure})
        if (*kept == figure)
            *kept = nullptr;
    if (page_.m_pZoomedFigure == figure)
        page_.m_pZoomedFigure = nullptr;
    std::erase_if(page_.m_figures, [figure](const auto& owned) { return owned.get() == figure; });
    page_.hitFigure = nullptr;
    if (!page_.secondFigure) {
        const std::vector<CDrawTechKLine*> left = page_.Figures();
        page_.secondFigure = left.empty() ? nullptr : left.back();
    }
}

void TechPaneEdits::RemoveOneSplitter()
{
    if (page_.m_splitters.empty())
        return;
    CKtBase* first = page_.m_splitters.front().get();
    std::erase(page_.m_subObjects, first);
    page_.m_splitters.erase(page_.m_splitters.begin());
}

// ---- the add-object entry ----

int CCutTechAnalysis::AddObject(int target, std::intptr_t item)
{
    paneEdits.DropFigureDrawings();
    const int result = paneEdits.AddObjectDropped(target, item);
    // Every road reads the drawings back, not only those that change figures: a key or a
    // question would otherwise leave the sub-charts without their drawings.
    if (target != kPaneTargetSet)
        paneEdits.ReloadFigureDrawings();
    return result;
}

int TechPaneEdits::AddObjectDropped(int target, std::intptr_t item)
{
    PaneHost* view = page_.GetView();
    if (CKtBaseMainFrame* frame = ProviderOf(view ? view->GetViewWnd() : nullptr))
        ProviderAddPageCounter(frame, 1);
    if (target == kPaneTargetKeys) {
        if (item == 2)
            page_.OnKeyDown(kPaneVirtualDown, 0, 0);
        else if (item == 3)
            page_.OnKeyDown(kPaneVirtualUp, 0, 0);
        return 0;
    }
    if (target == kPaneTargetMarks) {
        if (!page_.dataSets.empty()) {
            if (AnalisysObjData* first = page_.dataSets.front().get())
                page_.barRebuild.AttachBarMarks(nullptr, first->Bars().data(), first->GetCount());
            if (view)
                view->InvalidateObject((&page_));
        }
        return 0;
    }
    if (target == kPaneTargetSetText)
        return item ? page_.indicatorSets.GetIndicatorSetText(reinterpret_cast<std::string*>(item)) : 0;
    if (target == kPaneTargetSet)
        return page_.indicatorSets.ApplyIndicatorSet(0, reinterpret_cast<std::vector<std::unique_ptr<TechUnionItem>>*>(item));
    if (!item)
        return 0;
    if (target == -1)
        return 0;  // the pan state belongs to the main figure's mouse handling
    const auto* drop = reinterpret_cast<const DropItem*>(item);
    const int given = target;
    int kind = int(drop->kind);
    auto* expression = static_cast<formula::CExpression*>(drop->data);
    bool newSubChart = false;
    if (kind == kDropFormula || kind == kDropNewSubChart) {
        CDragObjManager* main = page_.lookup.FindPaneOf(kMainKLineObjectId);
        if (IsMainChartFormula(expression)) {
            target = kMainKLineObjectId;
            std::int32_t found = -1;
            const CDrawTechKLine* net = page_.lookup.FindNetValueFigure();
            if (main && main->GetObjCount() > 1) {
                const std::uint32_t type = expression->GetKind();
                if (type == kPaneTypeColour || type == kPaneTypeTrading || type == kPaneTypeScreening)
                    found = main->FindByIndicatorStyle(type);
                else  // never the net-value figure, hidden on most instruments
                    found = main->FindByExpression(expression, false, net ? net->GetObjectId() : kTechFigureNetValue);
            }
            if (found != -1) {
                CDragObjManager* first = page_.lookup.GetFirstPane();
                for (int i = 0; first && i < first->GetObjCount(); ++i)
                    if (PaneIndicatorName(PaneFigureAt(first, i)) == expression->GetName())
                        return 0;
                CDrawTechKLine* figure = page_.lookup.FindFigureById(found);
                CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
                if (object && object->GetExpression() == expression &&
                    (page_.passiveMode == 1 || given == kPaneTargetKeepSame || given == kPaneTargetSameFormula))
                    return 0;
                target = found;
                kind = CtrlHeld() ? kDropAddFormula : kDropReplaceFormula;
            }
        } else {
            CDrawTechKLine* selected = page_.lookup.GetSelectedFigure();
            if (given == kPaneTargetAtCursor) {
                target = page_.FindFigureAtCursor(0, -1);
            } else if (page_.panes.size() <= 1 && expression && expression->HasStyle(kPaneStyleOwnPane)) {
                target = -1;
            } else if (!selected) {
                target = -1;
            } else if (given == kPaneTargetSelected) {
                target = selected->GetObjectId();
            } else if (given == kPaneTargetSameFormula) {
                target = page_.lookup.FindExpressionInPanes(expression);
            } else if (selected == page_.klineFigure || page_.lookup.IsInMainPane(selected)) {
                CDrawTechKLine* last = PaneFigureAt(page_.lookup.GetLastPane(), 0);
                target = (last ? last : selected)->GetObjectId();
            } else {
                target = selected->GetObjectId();
            }
            if (CtrlHeld() || kind == kDropNewSubChart)
                target = -1;
            if (target == -1)
                newSubChart = true;
            else if (given == kPaneTargetSelected)
                kind = kDropAddFormula;
            else if (target != kMainKLineObjectId)
                kind = kDropReplaceFormula;
        }
    } else if (kind == kDropFigureOnly || kind == kDropAddFormula || kind == kDropReplaceFormula ||
               kind == kDropOverlay) {
        plat::Window* own = view ? view->GetViewWnd() : nullptr;
        if (!drop->IsValid() || !own || drop->source != static_cast<void*>(own))
            return 0;
    } else {
        return 0;
    }
    if (newSubChart)
        return NewSubChart(expression);
    if (target < 0)
        return 0;
    if (kind == kDropOverlay) {
        const auto* stock = static_cast<const StockUserInfo*>(drop->data);
        if (page_.overlays.AddOverlay(stock, target, "KLINE", 0, nullptr) != 0 && stock)
            page_.OpenStock(stock);
        return 0;
    }
    CDrawTechKLine* figure = page_.lookup.FindFigureById(target);
    if (!figure)
        return 0;
    if (kind == kDropReplaceFormula)
        return ReplaceFormula(figure, expression);
    return AddFormulaFigure(kind, figure, expression);
}

int TechPaneEdits::NewSubChart(formula::CExpression* expression)
{
    if (!expression)
        return 0;
    PaneHost* view = page_.GetView();
    // Sub-chart figures are those outside the main K-line figure's pane.
    const CDragObjManager* main = page_.klineFigure ? page_.lookup.FindPaneOf(kMainKLineObjectId) : nullptr;
    int subCharts = 0;
    for (CDrawTechKLine* figure : page_.Figures())
        if (!main || !main->Contains(figure->GetObjectId()))
            ++subCharts;
    if (subCharts >= kTechMaxSubCharts) {
        if (plat::Window* window = view ? view->GetViewWnd() : nullptr) {
            char text[64];
            std::snprintf(text, sizeof text, kPaneLimitText, kTechMaxSubCharts);
            plat::messageBox(window, text, kPaneLimitCaption, plat::MB_OK | plat::MB_ICONERROR);
        }
        return 0;
    }
    CDrawTechKLine* figure = page_.CreateFigure(expression->GetName(), page_.mainData, 0, true, true, false, nullptr);
    if (!figure)
        return 0;
    page_.BindFigure(figure, page_.mainData, -1);
    page_.ReattachToView();
    ReapplyFlip();
    page_.zoom.SyncYZoom(0);
    page_.UpdateFigureRatios(0);
    if (view)
        view->RecalcPageLayout(plat::Rect{}, -1);
    if (page_.klineFigure)
        figure->SetStartIndex(view, page_.klineFigure->GetStartIndex(), false);
    page_.SelectFigure(figure);
    // Every figure takes the first figure's grid and interval switches, the page refreshing
    // after each.
    if (CDrawTechKLine* lead = PaneFigureAt(page_.lookup.GetFirstPane(), 0)) {
        const std::uint8_t grid = lead->gridLines ? 1 : 0;
        const std::int32_t interval = lead->intervalLines ? 1 : 0;
        for (CDrawTechKLine* each : page_.Figures()) {
            each->gridLines = grid;
            each->intervalLines = interval;
            page_.OnFormulaChanged(view, nullptr, 0);
        }
    }
    ReloadFigureDrawings();
    page_.indicatorSets.SaveIndicatorSet();
    return 0;
}

int TechPaneEdits::ReplaceFormula(CDrawTechKLine* target, formula::CExpression* expression)
{
    if (target->TestAttr(kPaneAttrKeepIndicator))
        return 0;
    PaneHost* view = page_.GetView();
    std::unique_ptr<CTechAnalysisObj> object = CTechAnalysisObj::Create(std::string(), false);
    object->SetOwner(target);
    object->SetExpression(expression);
    page_.indicatorSets.ApplyIndicator(std::move(object), view, target);
    page_.RecalcIndicators();
    const int newest = page_.GetBarCount() - target->GetVisibleCount();
    for (CDrawTechKLine* figure : page_.Figures())
        figure->SetStartIndex(view, newest, false);
    ReloadFigureDrawings();
    page_.indicatorSets.SaveIndicatorSet();
    return 0;
}

int TechPaneEdits::AddFormulaFigure(int kind, CDrawTechKLine* target, formula::CExpression* expression)
{
    if (ShowsMike(target))
        return 0;
    const bool formulaKind = kind == kDropFormula || kind == kDropNewSubChart;
    if (formulaKind && !expression)
        return 0;
    PaneHost* view = page_.GetView();
    CDrawTechKLine* figure = page_.CreateFigure(formulaKind ? expression->GetName() : std::string(), page_.mainData, 0, true, true,
                                          false, formulaKind ? expression : nullptr);
    if (!figure)
        return 0;
    if (kind == kDropAddFormula || kind == kDropFormula) {
        CKtLinear* from = target->GetLinear();
        CKtLinear* to = figure->GetLinear();
        if (from && to)
            for (int axis : kPaneAxisKinds)
                if (from->IsScaleKind(axis)) {
                    to->SetScaleKind(axis);
                    break;
                }
        if (CTechAnalysisObj* object = figure->GetTechAnalysisObj(); object && expression)
            object->SetExpression(expression);
    }
    CDragObjManager* first = page_.lookup.GetFirstPane();
    CDrawTechKLine* firstFigure = nullptr;
    for (int i = 0; first && i < first->GetObjCount() && !firstFigure; ++i)
        if (CDrawTechKLine* each = PaneFigureAt(first, i); each && each != figure)
            firstFigure = each;
    if (firstFigure && firstFigure->GetLinear() && !firstFigure->GetLinear()->TestState(kPaneNormalCoords)) {
        first->RemovePainterState(kPaneNormalCoords);
        if (CKtLinear* painter = figure->GetLinear())
            painter->RemoveState(kPaneNormalCoords);
    }
    page_.ReattachToView();
    page_.BindFigure(figure, page_.mainData, -1);
    figure->ScrollTo(nullptr, target->GetStartIndex(), 0);
    if (view)
        view->InvalidateObject((&page_));
    MoveFigure(figure->GetObjectId(), target->GetObjectId(), false);
    page_.UpdateFigureRatios(0);
    if (page_.passiveMode == 1)
        page_.barRebuild.BuildFinanceModeBars();
    page_.RecalcIndicators();
    ReapplyFlip();
    page_.zoom.SyncYZoom(0);
    return 0;
}

// ---- moving and deleting ----

int TechPaneEdits::MoveFigure(std::int32_t src, std::int32_t dst, bool split)
{
    if (src == dst || src == -1 || dst == -1 || page_.panes.empty() || !page_.lookup.FindFigureById(src))
        return 0;
    const std::size_t paneCount = page_.panes.size();
    if (!page_.FindChildById(dst)) {
        CDragObjManager* edge = nullptr;
        if (dst == kDropAboveFirstPane)
            edge = page_.panes.front().get();
        else if (dst == kDropBelowLastPane)
            edge = page_.panes.back().get();
        if (edge && edge->GetObjCount() > 0) {
            dst = edge->GetMemberIds().front();
            split = true;
        }
    }
    if (auto* bar = dynamic_cast<CDrawYSplitter*>(page_.FindChildById(dst)); bar && bar->TestAttr(1)) {
        const std::int32_t above = bar->GetFirstLinkedId(true);
        if (above != -1 && above != src)
            dst = above;
        else if (const std::int32_t below = bar->GetFirstLinkedId(false); below != -1)
            dst = below;
        split = true;
    }
    CDragObjManager* from = page_.lookup.FindPaneOf(src);
    CDragObjManager* to = page_.lookup.FindPaneOf(dst);
    bool changed = false;
    if (split) {
        CDrawTechKLine* source = page_.lookup.FindFigureById(src);
        CTechAnalysisObj* object = source->GetTechAnalysisObj();
        const formula::CExpression* expression = object ? object->GetExpression() : nullptr;
        const bool mainChart = expression && expression->HasStyle(kPaneStyleMainChart);
        if (from && to && from->GetObjCount() > 1 && source != page_.klineFigure && !mainChart) {
            from->RemoveObject(src, true);
            plat::Rect own;
            source->GetRect(&own);
            auto alone = std::make_unique<CDragObjManager>(own, page_.GetView(), (&page_));
            alone->AddObject(src, false);
            plat::Rect rect;
            to->GetRect(&rect);
            const int middle = rect.top + rect.height() / 2;
            alone->MoveTo(plat::Rect{rect.left, rect.top, rect.right, middle});
            to->MoveTo(plat::Rect{rect.left, middle, rect.right, rect.bottom});
            const auto at = std::find_if(page_.panes.begin(), page_.panes.end(), [to](const auto& p) { return p.get() == to; });
            page_.AddSubObject(alone.get());
            page_.panes.insert(at, std::move(alone));
            changed = true;
        } else if (from && to && from != to) {
            CDragObjManager kept;
            kept.CopyFrom(from);
            from->CopyFrom(to);
            to->CopyFrom(&kept);
            changed = true;
        }
    } else if (from && to && from != to) {
        from->RemoveObject(src, true);
        if (from->GetObjCount() == 0) {
            std::erase(page_.m_subObjects, static_cast<CKtBase*>(from));
            std::erase_if(page_.panes, [from](const auto& p) { return p.get() == from; });
        }
        to->AddObject(src, true);
        changed = true;
    }
    if (changed) {
        RenumberAndRaise();
        // Ratios kept for another pane count would leave a split-off pane no room at all.
        if (page_.panes.size() != paneCount)
            page_.UpdateFigureRatios(0);
        page_.SetPageRect(&page_.m_rect, page_.GetView(), 0);
    }
    return 1;
}

int TechPaneEdits::DeleteFigure(std::int32_t id, int flags)
{
    page_.menuFigure = nullptr;
    if (id == -1)
        return 0;
    if (id == -2) {
        id = -1;
        for (CDrawTechKLine* figure : page_.Figures())
            if (figure->GetLinear() && figure->GetLinear()->HasSelectedLine()) {
                id = figure->GetObjectId();
                break;
            }
    }
    CDrawTechKLine* figure = id == -1 ? nullptr : page_.lookup.FindFigureById(id);
    if (!figure || (!(flags & 2) && figure->GetObjectId() == kMainKLineObjectId))
        return 0;
    if (page_.mainData && page_.mainData->GetFigure() == figure)
        if (AnalisysObjData* main = DataOf(page_.klineFigure))
            page_.mainData = main;
    PaneHost* view = page_.GetView();
    if (flags & 1) {
        const int answer = plat::messageBox(view ? view->GetViewWnd() : nullptr, kPaneDeleteText, kPaneDeleteCaption,
                                            plat::MB_YESNO | plat::MB_ICONQUESTION);
        if (answer != plat::IDYES)
            return 0;
    }
    RemoveFigureObject(figure);
    RemoveOneSplitter();
    RenumberAndRaise();
    if (!page_.HasOverlayData() && !page_.overlays.GetPendingOverlay() && !page_.initialSetApplied)
        RestoreNormalCoordinates();
    page_.UpdateFigureRatios(0);
    page_.SetPageRect(&page_.m_rect, view, 0);
    return 2;
}

int TechPaneEdits::DeleteSubCharts(std::int32_t id, int mode)
{
    if (id == -1)
        return 0;
    page_.menuFigure = nullptr;
    for (CDrawTechKLine* figure : page_.Figures()) {
        if (page_.GetFigureCount() <= 1)
            break;
        if (mode == 0) {
            const AnalisysObjData* data = DataOf(figure);
            if (page_.mainData && data && data->GetSetNumber() != page_.mainData->GetSetNumber())
                continue;
        }
        if (!(mode & 2) && figure->GetObjectId() == kMainKLineObjectId)
            continue;
        if (page_.mainData && page_.mainData->GetFigure() == figure)
            if (AnalisysObjData* main = DataOf(page_.klineFigure))
                page_.mainData = main;
        RemoveFigureObject(figure);
        RemoveOneSplitter();
        if (!page_.HasOverlayData() && !page_.overlays.GetPendingOverlay())
            RestoreNormalCoordinates();
    }
    RenumberAndRaise();
    page_.indicatorSets.SaveIndicatorSet();
    page_.UpdateFigureRatios(0);
    page_.SetPageRect(&page_.m_rect, page_.GetView(), 0);
    return 2;
}

// ---- the maximised sub-chart ----

int TechPaneEdits::ToggleMaximizePane(CDrawTechKLine* figure)
{
    if (!figure || figure->IsKLineStyle())
        return 0;
    CDragObjManager* pane = page_.lookup.FindPaneOf(figure->GetObjectId());
    if (!(pane || !page_.savedPanes.empty()) || !(page_.panes.size() > 2 || !page_.savedPanes.empty()))
        return 0;
    if (page_.klineFigure)
        page_.klineFigure->OnToolCursor(0, 3, 1);
    if (page_.paneRatioState.GetRatioMode() == 4) {
        page_.paneRatioState.SetRatioMode(0);
        page_.savedPanes.clear();
    }
    if (pane && page_.savedPanes.empty()) {
        for (const auto& each : page_.panes)
            page_.savedPanes.push_back(PaneRecord(each.get()));
        if (page_.savedPanes.size() == page_.panes.size() && page_.panes.size() >= 2) {
            page_.paneMaximised = 1;
            page_.paneRatioState.BackupRatios();
        }
        std::vector<std::unique_ptr<TechUnionItem>> shown;
        shown.push_back(std::make_unique<TechUnionItem>(*page_.savedPanes.front()));
        shown.push_back(PaneRecord(pane));
        page_.indicatorSets.ApplyIndicatorSet(1, &shown);
    } else {
        if (page_.panes.size() == 2 && page_.savedPanes.size() > 2) {
            page_.paneMaximised = 0;
            page_.paneRatioState.SetRatioMode(3);
            page_.paneRatioState.RestoreBackup();
        }
        std::vector<std::unique_ptr<TechUnionItem>> restored = std::move(page_.savedPanes);
        page_.savedPanes.clear();
        page_.indicatorSets.ApplyIndicatorSet(1, &restored);
    }
    page_.LoadExchangeMarks(page_.GetStock(), page_.klineFigure);
    page_.UpdatePaneButtons();
    page_.lineOptions.ReadGridLineOption();
    page_.lineOptions.ReadTimeLineOption();
    return 1;
}

void CCutTechAnalysis::UpdatePaneButtons()
{
    if (panes.size() < 2)
        return;
    const bool on = !savedPanes.empty();
    const CDragObjManager* second = panes[1].get();
    for (int i = 0; i < second->GetObjCount(); ++i)
        if (CDrawTechKLine* figure = PaneFigureAt(second, i)) {
            CDrawBitBut* bar = figure->GetButtonBarCreate();
            bar->SetButtonChecked(kPaneButtonMaximise, on);
            bar->SetButtonChecked(kPaneButtonAdd, on);
            bar->SetButtonFlags(kPaneButtonAdd, on, kPaneButtonAddState);
        }
}

// ---- the indicator set and pane questions ----

int TechIndicatorSets::GetIndicatorSetText(std::string* out) const
{
    if (!out)
        return 0;
    std::string text;
    for (const auto& pane : page_.panes) {
        std::vector<std::string> names;
        for (int i = 0; i < pane->GetObjCount(); ++i)
            if (CDrawTechKLine* figure = PaneFigureAt(pane.get(), i); HasIndicator(figure))
                names.push_back(PaneIndicatorName(figure));
        for (std::size_t i = 0; i < names.size(); ++i)
            text += names[i] + (i + 1 == names.size() ? ";" : ",");
    }
    *out += text;
    return text.empty() ? 0 : 1;
}

// ---- the program-trading result line ----

void CCutTechAnalysis::DrawTradeResult(plat::Dc* dc)
{
    if (!dc)
        return;
    const ColorProperty* back = GetPublicData()->FindColorEntry("背景");
    const plat::Color background = back ? back->crColor : plat::rgb(0, 0, 0);
    const AnalisysObjData* data = dataSets.empty() ? nullptr : dataSets.front().get();
    const StockDay* bar = data ? data->GetBar(m_nCrossBarIndex) : nullptr;
    const DataListNode* slot =
        bar && (bar->flags & kPaneTradeFlags) && bar->marks ? bar->marks->GetAt(kTradeMarkSlot) : nullptr;
    const auto* trade = slot ? reinterpret_cast<const TradeRecord*>(slot->value) : nullptr;
    if (trade && trade->kind == 1.0f && klineFigure && klineFigure->GetLinear()) {
        if (!markRect.isEmpty())
            dc->fillSolidRect(markRect, background);
        const plat::Color oldColor = dc->setTextColor(plat::rgb(255, 0, 0));
        const int oldMode = dc->setBkMode(plat::TRANSPARENT);
        {
            plat::FontSelect font(*dc, CGraphics::FontOfKind(0));
            char text[160];
            std::snprintf(text, sizeof text, kPaneTradeText, double(trade->funds), double(trade->profit),
                          double(trade->lots), double(trade->fees));
            const plat::Rect area = klineFigure->GetLinear()->GetDrawRect();
            plat::Rect measured = area;
            dc->drawText(text, measured, plat::DT_CALCRECT | plat::DT_WORDBREAK);
            plat::Rect line{area.left, area.top, area.left + measured.width(), area.top + measured.height()};
            dc->drawText(text, line, plat::DT_SINGLELINE | plat::DT_LEFT | plat::DT_TOP);
            markRect = line;
        }
        dc->setBkMode(oldMode);
        dc->setTextColor(oldColor);
        return;
    }
    if (!markRect.isEmpty()) {
        dc->fillSolidRect(markRect, background);
        markRect = plat::Rect{};
    }
}
