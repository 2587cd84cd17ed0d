// The technical-analysis page's commands from its menus, title buttons and keys: periods, main
// chart types, axis kinds, reciprocal prices, flips, deletion, common indicators, zoom resets,
// and the small pane and state helpers the commands share with the mouse and key handling.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstring>

#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechDayDataFigure.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "common/DateHelpers.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

namespace techcommands_local {

constexpr int kAxisKinds[] = {4, 8, 5, 7};
// The main-chart indicators whose menu items 29253-29257 are checked when shown.
struct CheckedIndicator {
    std::uint32_t item;
    const char* name;
};
constexpr CheckedIndicator kCheckedIndicators[] = {{kCmdTrafficLights, "红绿灯"},
                                                   {kCmdRedWhiteCircles, "红白圈"},
                                                   {kCmdKesselChannel, "Kessel通道"},
                                                   {kCmdXuesChannel, "薛斯通道"},
                                                   {kCmdKesselRainbow, "Kessel彩虹"}};
constexpr std::uint32_t kNormalCoords = 0x2000000;
constexpr std::uint32_t kOverlayFlag = 0x40000;
constexpr std::uint32_t kIndicationStyles = 4 | 8;
constexpr std::uint32_t kPriceScaleStyle = 0x100;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kCommonTarget = 0x1002;
constexpr int kOwnKey = 0xFFFF;
constexpr int kPageCommandFormula = 20;

CDrawTechKLine* FirstFigureOf(const CDragObjManager* pane)
{
    return pane ? dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(0)) : nullptr;
}

std::vector<CDrawTechKLine*> FiguresOf(const CDragObjManager* pane)
{
    std::vector<CDrawTechKLine*> out;
    for (int i = 0; pane && i < pane->GetObjCount(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(i)))
            out.push_back(figure);
    return out;
}

} // namespace techcommands_local

using namespace techcommands_local;

bool CCutTechAnalysis::OnCommand(std::uint32_t id, std::intptr_t value)
{
    PaneHost* view = GetView();
    if (id == plat::registerMessage(kMsgOstParent)) {
        std::int16_t multiple = 1;
        std::uint16_t unit = barPeriod.record.unitCode;
        std::string name;
        int type = barPeriod.multiType;
        GetMultiPeriodInfo(int(value), &multiple, &unit, &name, &type);
        barPeriod.record.multiplier = std::uint16_t(multiple);
        if (value == kPeriodMulti) {
            barPeriod.record.unitCode = unit;
            barPeriod.name = name;
            barPeriod.multiType = type;
        }
        return true;
    }
    switch (id) {
    case kCmdScrollOn:
    case kCmdScrollBack:
        zoom.ScrollFiguresPastEnd(id == kCmdScrollOn ? 1 : -1, false);
        return true;
    case kCmdMenuIndicator:
        if (!menuFigure || !menuFigure->IsVisible())
            return false;
        if (value)
            *reinterpret_cast<CTechAnalysisObj**>(value) = menuFigure->GetTechAnalysisObj();
        return true;
    case kCmdCompress:
        compressionMode = int(kCmdCompress);
        for (const auto& data : dataSets)
            barRebuild.UpdateFigures(data.get(), view, true, -1, nullptr);
        return false;
    case kCmdDeleteIndications: {
        for (CDrawTechKLine* figure : Figures())
            if (CTechAnalysisObj* object = figure->GetTechAnalysisObj(); object && object->TestStyle(kIndicationStyles))
                paneEdits.DeleteFigure(figure->GetObjectId(), 0);
        paneEdits.DeleteFigure(-2, 0);
        return true;
    }
    case kCmdQuickFormula:
        if (menuFigure && menuFigure->IsVisible() && menuFigure->OnCommand(id, value))
            return true;
        SetPageRect(&m_rect, view, 0);
        return false;
    case kCmdLeft:
    case kCmdRight: {
        const int step = klineFigure ? klineFigure->GetVisibleCount() / 4 : 0;
        for (CDrawTechKLine* figure : Figures()) {
            const int first = figure->GetStartIndex();
            const int to = id == kCmdLeft ? first - step : first + figure->GetVisibleCount() + step;
            figure->SetCursorIndex(to, view, nullptr);
        }
        return true;
    }
    case kCmdSpecialMenuA:
    case kCmdSpecialMenuB: {
        auto* menu = reinterpret_cast<plat::Menu*>(value);
        if (!menu)
            return false;
        const std::vector<CDrawTechKLine*> shown = FiguresOf(lookup.FindPaneOfFigure(klineFigure));
        for (const CheckedIndicator& each : kCheckedIndicators) {
            const bool on = std::any_of(shown.begin(), shown.end(),
                                        [&](CDrawTechKLine* f) { return IndicatorNameOf(f) == each.name; });
            menu->checkMenuItem(each.item, plat::MF_BYCOMMAND | (on ? plat::MF_CHECKED : plat::MF_UNCHECKED));
        }
        return false;
    }
    case kChartCmdKLineExtraFirst:
    case kChartCmdKLineExtraLast:
        OnKeyDown(id == kChartCmdKLineExtraFirst ? kKeyUp : kKeyDown, kOwnKey, 0);
        return true;
    case kCmdCommonIndicators:
        return false;
    case kCmdIntervalStat:
        if (view)
            view->DispatchPageMessage(int(id), static_cast<CKtBase*>(this));
        return true;
    case kCmdDelete:
        menuCommands.DeleteMenuFigure();
        return true;
    case kCmdModifyData:
        // One maintenance window at a time: an open one only takes the focus.
        if (CDayDataUpdate* window = TechDayDataWindow()) {
            window->setFocus();
        } else if (view) {
            DayDataWindowRecord record;
            record.page = this;
            record.window = &TechDayDataWindow();
            record.value = GetDayDataFigure();
            view->DispatchPageMessage(int(id), &record);
        }
        return true;
    case kCmdToggleLines:
        if (CTechAnalysisObj* object = klineFigure ? klineFigure->GetTechAnalysisObj() : nullptr) {
            object->SetLinesVisible(!object->IsLinesVisible());
            if (view)
                view->InvalidateObject(klineFigure);
        }
        return true;
    case kCmdNormalAxis:
    case kCmdPercentAxis: {
        if (CDragObjManager* first = lookup.GetFirstPane())
            first->SetPainterOption(2, 0);
        CDragObjManager* pane = lookup.FindPaneOfFigure(menuFigure);
        if (pane)
            pane->SetPainterOption(id == kCmdNormalAxis ? 1 : -1, kNormalCoords);
        SetPageRect(&m_rect, view, 0);
        return false;
    }
    case kCmdReciprocal:
        // Rebuilt from the raw bars as a bar update does, so two toggles give the prices back.
        reciprocalShown = reciprocalShown ? 0 : 1;
        for (const auto& data : dataSets)
            barRebuild.UpdateFigures(data.get(), view, true, -1, nullptr);
        if (view)
            view->InvalidateObject(this);
        return false;
    case kCmdFlip:
        for (const auto& pane : panes)
            pane->ToggleMemberScales(0);
        SetPageRect(&m_rect, view, 0);
        return false;
    case kCmdLabelsLeft:
    case kCmdLabelsRight:
        if (CPublicData* data = GetPublicData()) {
            if (id == kCmdLabelsRight)
                data->SetOptions(kOptionLabelsRight, 0);
            else
                data->ClearOptions(kOptionLabelsRight, 0);
        }
        SetPageRect(&m_rect, view, 0);
        return false;
    case kCmdAddSubChart:
        menuCommands.AddSubChartFromMenu();
        return false;
    case kCmdOverlayFlip:
        if (menuFigure && menuFigure->GetObjectId() >= 0) {
            if (menuFigure->HasStyle(kOverlayFlag)) {
                if (CDragObjManager* pane = lookup.FindPaneOfFigure(menuFigure))
                    pane->ToggleMemberScales(menuFigure->GetObjectId());
            } else {
                for (const auto& pane : panes)
                    pane->ToggleMemberScales(0);
            }
        }
        SetPageRect(&m_rect, view, 0);
        return true;
    case kCmdGridLines:
        lineOptions.ToggleGridLines();
        return menuCommands.OfferToFigures(id, value);
    case kCmdTimeLines:
        lineOptions.ToggleTimeLines();
        return menuCommands.OfferToFigures(id, value);
    default:
        break;
    }
    if (id >= kCmdKLine && (id <= kCmdLastForm || id == kCmdXO))
        return RunMainChartCommand(int(id), view, false) != 0;
    if (id >= kCmdAxisFirst && id <= kCmdAxisLast) {
        if (CDragObjManager* first = lookup.GetFirstPane()) {
            first->SetPainterOption(1, kNormalCoords);
            first->SetPainterOption(2, std::uint32_t(kAxisKinds[id - kCmdAxisFirst]));
        }
        SetPageRect(&m_rect, view, 0);
        return false;
    }
    if (id >= kCmdCommonFirst && id <= kCmdCommonLast) {
        std::string name;
        GetGlobalFormulaName(name, int(id - kCmdCommonFirst));
        formula::CExpression* expression = name.empty() ? nullptr : FindFormulaExpression(name, 1);
        if (!expression)
            return false;
        DropItem drop{kDropFormula, this, expression};
        AddObject(kCommonTarget, reinterpret_cast<std::intptr_t>(&drop));
        indicatorSets.SaveIndicatorSet();
        return false;
    }
    return menuCommands.OfferToFigures(id, value);
}

bool TechMenuCommands::OfferToFigures(std::uint32_t id, std::intptr_t value)
{
    if (!page_.menuFigure) {
        for (const auto& pane : page_.panes)
            for (CDrawTechKLine* figure : FiguresOf(pane.get()))
                if (figure->IsVisible() && figure->OnCommand(id, value))
                    return true;
    }
    return page_.menuFigure && page_.menuFigure->IsVisible() && page_.menuFigure->OnCommand(id, value);
}

void TechMenuCommands::DeleteMenuFigure()
{
    if (!page_.menuFigure) {
        page_.paneEdits.DeleteFigure(-2, 0);
    } else {
        const std::size_t count = page_.panes.size();
        if (!page_.paneMaximised)
            page_.paneRatioState.BackupRatios();
        if (IndicatorNameOf(page_.menuFigure) == "KLINE" && page_.menuFigure != page_.klineFigure && page_.menuFigure->HasStyle(kOverlayFlag))
            if (const AnalisysObjData* data = DataOf(page_.menuFigure)) {
                StockUserInfo stock;
                stock.key = data->GetCode();
                page_.overlays.UpdateOverlayList(&stock, 0);
            }
        if (page_.paneMaximised) {
            page_.indicatorSets.LoadDefaultIndicators();
            page_.paneRatioState.SetRatioMode(0);
        } else {
            page_.paneEdits.DeleteFigure(page_.menuFigure->GetObjectId(), 0);
            if (page_.panes.size() == count) {
                page_.paneRatioState.RestoreBackup();
                page_.paneRatioState.SetRatioMode(3);
            } else {
                page_.paneRatioState.SetRatioMode(0);
            }
        }
    }
    page_.RecalcIndicators();
    page_.UpdateFigureRatios(0);
    page_.SetPageRect(&page_.m_rect, page_.GetView(), 0);
    page_.indicatorSets.SaveIndicatorSet();
    page_.indicatorSets.SaveRatios();
}

void TechMenuCommands::AddSubChartFromMenu()
{
    PaneHost* view = page_.GetView();
    CTechAnalysisObj* object = page_.menuFigure ? page_.menuFigure->GetTechAnalysisObj() : nullptr;
    formula::CExpression* expression = object ? object->GetExpression() : nullptr;
    if (!expression)
        expression = FindFormulaExpression("VOL", 1);
    if (expression) {
        DropItem drop{kDropNewSubChart, (&page_), expression};
        page_.AddObject(0, reinterpret_cast<std::intptr_t>(&drop));
    }
    const std::vector<CDrawTechKLine*> main = FiguresOf(page_.lookup.GetFirstPane());
    if (std::any_of(main.begin(), main.end(), [](CDrawTechKLine* f) { return f->TestDrawStyle(kDrawStyleFlipped); }))
        for (const auto& pane : page_.panes)
            pane->ApplyMemberScales(true);
    page_.lineOptions.ReadTimeLineOption();
    if (view)
        view->InvalidateObject((&page_));
}

int CCutTechAnalysis::GetChartForm() const
{
    const CTechAnalysisObj* object = klineFigure ? klineFigure->GetTechAnalysisObj() : nullptr;
    const int form = object && object->IsMainChartStyle() ? object->GetStyleCommand() : 0;
    return form >= int(kCmdKLine) && form <= int(kCmdLastForm) ? form : 0;
}

bool CCutTechAnalysis::HasIndications() const
{
    for (CDrawTechKLine* figure : Figures()) {
        const CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        if ((object && object->TestStyle(kIndicationStyles)) ||
            (figure->GetLinear() && figure->GetLinear()->HasSelectedLine()))
            return true;
    }
    return false;
}

// ---- formula changes and the zoom bounds ----

void CCutTechAnalysis::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    if (view)
        view->DispatchPageMessage(kPageCommandFormula, nullptr);
    // The message number of a formula update comes in the expression's place.
    const auto message = static_cast<plat::MsgId>(reinterpret_cast<std::intptr_t>(expression));
    const plat::MsgId update = plat::registerMessage(kMsgCompileUpdateData);
    if (mainData && message != 0 && (message == update || message + 1 == update)) {
        for (const auto& data : dataSets) {
            if (data.get() != mainData)
                data->AlignTo(mainData);
            for (CDrawTechKLine* figure : Figures())
                if (DataOf(figure) == data.get())
                    BindFigure(figure, data.get(), -1);
        }
    }
    formula::SetDefaultDataSource(&dataSource, 0);
    CCutBase::OnFormulaChanged(view, expression, flag);
    formula::SetDefaultDataSource(nullptr, 0);
}

int CCutTechAnalysis::ResetZoomRatio()
{
    upperRatio = 50.0;
    lowerRatio = -50.0;
    if (klineFigure && !menuCommands.MainPainterHasState(kNormalCoords))
        menuCommands.CalcPercentRange();
    const CDragObjManager* first = lookup.GetFirstPane();
    return first && first->GetObjCount() > 0 ? 1 : 0;
}

bool CCutTechAnalysis::InOverlayPane(const CKtBase* figure) const
{
    const CDragObjManager* first = lookup.GetFirstPane();
    return figure && first && first->Contains(figure->GetObjectId());
}

void TechMenuCommands::CalcPercentRange()
{
    double upper = formula::kNoValue;
    double lower = formula::kNoValue;
    for (CDrawTechKLine* figure : FiguresOf(page_.lookup.GetFirstPane())) {
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        if (!object || !(object->IsMainChartStyle() || object->TestStyle(kPriceScaleStyle)))
            continue;
        double high = 0.0, low = 0.0;
        if (!figure->GetVisibleRangePercent(&high, &low))
            continue;
        upper = upper == formula::kNoValue ? high : std::max(upper, high);
        lower = lower == formula::kNoValue ? low : std::min(lower, low);
    }
    if (upper != formula::kNoValue) {
        page_.upperRatio = upper;
        page_.lowerRatio = lower;
    }
}

// ---- state helpers ----

std::uint32_t TechMenuCommands::MainPainterHasState(std::uint32_t bits) const
{
    const CKtLinear* painter = page_.klineFigure ? page_.klineFigure->GetLinear() : nullptr;
    return painter ? painter->TestState(bits) : 0;
}

void TechMenuCommands::ClearMainPaneUserRange()
{
    PaneHost* view = page_.GetView();
    if (!view || !view->IsViewKind(4))
        return;
    const std::vector<CDrawTechKLine*> all = page_.Figures();
    if (!std::any_of(all.begin(), all.end(), [](CDrawTechKLine* f) {
            return f->IsVisible() && (f->GetUserMin().value != 0.0 || f->GetUserMax().value != 0.0);
        }))
        return;
    for (CDrawTechKLine* figure : FiguresOf(page_.lookup.GetFirstPane())) {
        figure->SetUserMin(formula::DoubleValue(0.0));
        figure->SetUserMax(formula::DoubleValue(0.0));
    }
}

