// The technical-analysis page's indicator sets: all panes rebuilt from a set, the number of
// sub-charts, indicators shown over the main chart, installing an indicator in a figure, and
// the small operations through which others reach the page's figures.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cmath>

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "chart/objects/WizardLayout.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/TechUnionItem.h"
#include "platform/paint/Dc.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kSetMainName = "KLINE";
constexpr const char* kSetMainAverage = "MA";
constexpr const char* kSetVolumeName = "VOL";
constexpr const char* kSetNetValueName = "净值";
constexpr const char* kSetLeftButton = "Left.bmp,0,23,2,,隐藏/显示左视图";
constexpr int kSetDropFormulaTarget = 0x1002;

// A set name split at ":": the formula name and its kind (1 without one).
std::pair<std::string, int> SplitKind(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return {text, 1};
    const int kind = std::atoi(text.c_str() + colon + 1);
    return {text.substr(0, colon), kind > 0 && kind <= 255 ? kind : 1};
}

} // namespace

double RoundHalfAway(double x) { return x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

float RoundHalfAwayF(float x) { return float(RoundHalfAway(double(x))); }

int TechZoomStepCount(bool passive) { return passive ? kWideZoomLevels : kNormalZoomLevels; }

int TechPageZoom::GetZoomStepCount() const { return TechZoomStepCount(page_.passiveMode == 1); }

// ---- a whole set ----

int TechIndicatorSets::ApplyIndicatorSet(int keep, const std::vector<TechUnionItem>& set)
{
    std::vector<std::unique_ptr<TechUnionItem>> records;
    for (const TechUnionItem& group : set)
        records.push_back(std::make_unique<TechUnionItem>(group));
    return ApplyIndicatorSet(keep, &records);
}

int TechIndicatorSets::ApplyIndicatorSet(int keep, std::vector<std::unique_ptr<TechUnionItem>>* set)
{
    if (!set)
        return 0;
    PaneHost* view = page_.GetView();
    const int cursor = page_.klineFigure ? page_.klineFigure->GetEndIndex() - 1 : page_.m_nCrossBarIndex;
    // Taken first: the set may be the page's own saved page_.panes.
    std::vector<TechUnionItem> records;
    for (const auto& record : *set)
        if (record)
            records.push_back(*record);
    page_.m_indicators.clear();
    for (const TechUnionItem& record : records)
        page_.m_indicators.insert(page_.m_indicators.end(), record.indicators.begin(), record.indicators.end());
    page_.RemoveOverlayFigures();
    std::vector<std::int32_t> ids;
    for (const auto& pane : page_.panes)
        ids.insert(ids.end(), pane->GetMemberIds().begin(), pane->GetMemberIds().end());
    for (std::int32_t id : ids)
        page_.paneEdits.DeleteFigure(id, 2);
    if (records.empty() || records.front().name != kSetMainName)
        records.insert(records.begin(), TechUnionItem{kSetMainName, {kSetMainAverage}});
    page_.klineFigure = nullptr;
    page_.secondFigure = nullptr;
    CDrawTechKLine* last = nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TechUnionItem& record = records[i];
        if (record.name.empty())
            continue;
        std::vector<std::string> names{record.name};
        for (const std::string& further : record.indicators)
            if (further != kSetMainName)
                names.push_back(further);
        AnalisysObjData* block = page_.mainData;
        const bool lastRecord = i + 1 == records.size();
        const bool splitter = !(lastRecord && records.size() > 1);
        std::int32_t paneId = -1;
        for (std::size_t j = 0; j < names.size(); ++j) {
            std::int32_t kind = page_.klineFigure || last ? 0 : kMainKLineObjectId;
            if (names[j] == kSetNetValueName)
                kind = kTechFigureNetValue;
            const auto [name, formulaKind] = SplitKind(names[j]);
            formula::CExpression* expression = FindFormulaExpression(name, std::uint8_t(formulaKind));
            CDrawTechKLine* figure = page_.CreateFigure(name, block, kind, splitter, true, false, expression);
            if (!figure)
                continue;
            if (!page_.klineFigure && !last) {
                page_.klineFigure = figure;
                if (block)
                    block->SetFigure(figure);
            } else if (lastRecord) {
                page_.secondFigure = figure;
                figure->SetSelectionMark(1);
            }
            last = figure;
            page_.BindFigure(figure, block, -1);
            if (page_.m_nCrossBarIndex >= 0)
                figure->SetCursorIndex(page_.m_nCrossBarIndex, view, nullptr);
            if (j == 0) {
                paneId = figure->GetObjectId();
            } else {
                figure->SetOverlaid(true);
                page_.paneEdits.MoveFigure(figure->GetObjectId(), paneId, false);
            }
        }
    }
    if (!page_.klineFigure)
        page_.klineFigure = last;
    if (!page_.secondFigure)
        page_.secondFigure = last;
    if (CDrawTechKLine* net = page_.lookup.FindNetValueFigure())
        net->Show(page_.GetStock() && IsStockType4Or8(page_.GetStock()->key.market), nullptr, false);
    page_.ReattachToView();
    page_.UpdateFigureRatios(0);
    for (CDrawTechKLine* figure : page_.Figures()) {
        const std::string name = figure->GetTechName();
        if (name == kSetVolumeName) {
            figure->SetValueUnit(page_.barPeriod.volumeUnit, 0, false);
        } else {
            figure->SetValueUnit(page_.barPeriod.priceUnit, page_.barPeriod.priceDecimals, false);
        }
        if (cursor >= 0)
            figure->SetCursorIndex(cursor, view, nullptr);
        if (page_.GetStock())
            figure->SerializeDrawLines(page_.GetStock(), false);
    }
    for (CDrawTechKLine* figure : page_.Figures())
        if ((figure == page_.klineFigure && page_.mainData && page_.mainData->GetRawCount() == 0) || !figure->IsKLineStyle())
            figure->OnToolCursor(0, 3, 1);
    // The zoom history of the old figures means nothing to the new ones.
    page_.zoom.ClearSteps();
    page_.RecalcIndicators();
    page_.zoom.ZoomKLine(0, view, 0);
    page_.SetPageRect(&page_.m_rect, view, 0);
    if (keep != 1)
        page_.savedPanes.clear();
    return 1;
}

int TechIndicatorSets::SetSubChartCount(int n)
{
    const int count = int(page_.panes.size());
    if (n == count)
        return 1;
    const formula::CMapVariabile* table = GetGlobalVariableMap();
    if (n < 0 || !table || table->GetOrderCount() < n)
        return 0;
    page_.RemoveOverlayFigures();
    for (int c = int(page_.panes.size()) - 1; c >= n && c >= 0; --c) {
        if (c >= int(page_.panes.size()))
            continue;
        const std::vector<std::int32_t> ids = page_.panes[std::size_t(c)]->GetMemberIds();
        if (std::find(ids.begin(), ids.end(), kMainKLineObjectId) != ids.end())
            continue;
        for (std::int32_t id : ids)
            page_.paneEdits.DeleteFigure(id, 0);
    }
    bool added = false;
    for (int c = count; c < n; ++c) {
        std::string name;
        GetGlobalFormulaName(name, c - 1);
        if (name.empty())
            continue;
        if (CDrawTechKLine* figure = page_.CreateFigure(name, page_.mainData, 0, true, true, false, nullptr)) {
            page_.BindFigure(figure, page_.mainData, -1);
            added = true;
        }
    }
    if (!added)
        return 0;
    page_.ReattachToView();
    page_.UpdateFigureRatios(0);
    if (PaneHost* view = page_.GetView())
        view->RecalcPageLayout(plat::Rect{}, -1);
    return 1;
}

void TechIndicatorSets::ShowIndicatorsInMainPane(const std::vector<std::string>& names)
{
    const CDragObjManager* first = page_.lookup.GetFirstPane();
    if (!first || first->GetObjCount() >= 2 || !page_.klineFigure)
        return;
    CDrawTechKLine* selected = page_.lookup.GetSelectedFigure();
    const std::string shown = selected ? selected->GetTechName() : std::string();
    for (const std::string& name : names) {
        if (name.empty() || name == shown)
            continue;
        // Made in a pane of its own, which the move then empties: a figure outside every pane
        // would not be moved. No splitter: the pane does not stay.
        if (CDrawTechKLine* figure = page_.CreateFigure(name, page_.mainData, 0, false, true, false, nullptr))
            page_.paneEdits.MoveFigure(figure->GetObjectId(), page_.klineFigure->GetObjectId(), false);
    }
    page_.ReattachToView();
}

// ---- installing an indicator ----

int TechIndicatorSets::ApplyIndicator(std::unique_ptr<CTechAnalysisObj> indicator, PaneHost* view,
                                     CDrawTechKLine* target)
{
    if (!indicator)
        return 0;
    view = page_.ViewOr(view);
    const bool mainChart = indicator->IsStyleCommand(-1) != 0;
    if (mainChart) {
        if (!target)
            target = page_.klineFigure;
        if (!target)
            target = page_.lookup.GetSelectedFigure();
        // The new bar form keeps the colours the figure had.
        if (CTechAnalysisObj* old = target ? target->GetTechAnalysisObj() : nullptr)
            if (!indicator->GetRiseColorEntry())
                indicator->SetColorEntries(old->GetRiseColorEntry(), old->GetFallColorEntry());
    }
    if (!target) {
        formula::CExpression* expression = indicator->GetExpression();
        DropItem drop;
        drop.kind = kDropFormula;
        drop.source = view ? static_cast<void*>(view->GetViewWnd()) : nullptr;
        drop.data = expression;
        if (expression)
            page_.AddObject(kSetDropFormulaTarget, reinterpret_cast<std::intptr_t>(&drop));
        return 1;
    }
    indicator->SetOwner(target);
    target->ReplaceTechObj(view, std::move(indicator));
    const std::string name = target->GetTechName();
    CTechAnalysisObj* installed = target->GetTechAnalysisObj();
    const std::string shown = installed && installed->GetExpression() ? installed->GetExpression()->GetName() : name;
    if (IsVolumeFormulaName(shown))
        target->SetValueUnit(page_.barPeriod.volumeUnit, 0, false);
    else
        target->SetValueUnit(page_.barPeriod.priceUnit, page_.barPeriod.priceDecimals, false);
    plat::Rect own, main;
    target->GetRect(&own);
    if (page_.klineFigure)
        page_.klineFigure->GetRect(&main);
    const int start = page_.klineFigure ? page_.klineFigure->GetStartIndex() : target->GetStartIndex();
    const bool apart = !page_.klineFigure || !(own == main);
    for (CDrawTechKLine* figure : page_.Figures()) {
        if (apart)
            figure->SetIndicatorFlag(figure == target ? 1 : 0);
        figure->SetStartIndex(view, start, false);
    }
    return 1;
}

// ---- figure access ----

void CCutTechAnalysis::AddLeftViewButton()
{
    ObjectBitButtom* button = UpperButtons().AddLabelButton(kSetLeftButton);
    if (!button)
        return;
    auto second = std::make_unique<plat::Bitmap>();
    if (LoadButtonPicture(*second, "Right.bmp"))
        button->alternate = std::move(second);
}

void CCutTechAnalysis::SetFiguresState(int value)
{
    for (CDrawTechKLine* figure : Figures())
        figure->ForwardOption(value);
}

