#include "chart/kline/TechPaneLookup.h"

#include "chart/drawing/DrawYSplitter.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "common/settings/FormulaLinks.h"
#include "controls/DrawBitBut.h"

CDragObjManager* TechPaneLookup::FindPaneOf(std::int32_t id) const
{
    CDragObjManager* found = nullptr;
    for (const auto& pane : page_.panes)
        if (pane->Contains(id))
            found = pane.get();
    return found;
}

CDragObjManager* TechPaneLookup::FindPaneOfFigure(const CDrawTechKLine* figure) const
{
    return FindPaneOf(figure ? figure->GetObjectId() : kMainKLineObjectId);
}

CDragObjManager* TechPaneLookup::GetFirstPane() const
{
    return page_.panes.empty() ? nullptr : page_.panes.front().get();
}

CDragObjManager* TechPaneLookup::GetLastPane() const
{
    return page_.panes.empty() ? nullptr : page_.panes.back().get();
}

std::int32_t TechPaneLookup::FindExpressionInPanes(const formula::CExpression* expression) const
{
    if (!expression)
        return -1;
    for (const auto& pane : page_.panes)
        if (const std::int32_t id = pane->FindByExpression(expression, true); id != -1)
            return id;
    return -1;
}

bool TechPaneLookup::IsInMainPane(const CDrawTechKLine* figure) const
{
    const CDragObjManager* first = GetFirstPane();
    return first && figure && first->Contains(figure->GetObjectId());
}

int TechPaneLookup::IsIndicatorInMainPane(const std::string& name) const
{
    const formula::CExpression* expression = FindFormulaExpression(name, 1);
    const CDragObjManager* main = FindPaneOf(kMainKLineObjectId);
    if (!expression || !main)
        return 0;
    const std::int32_t id = main->FindByExpression(expression, true);
    CDrawTechKLine* figure = id == -1 ? nullptr : FindFigureById(id);
    CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
    return object && object->GetExpression() == expression ? 1 : 0;
}

CDrawTechKLine* TechPaneLookup::FindFigureById(std::int32_t id) const
{
    return dynamic_cast<CDrawTechKLine*>(page_.FindChildById(id));
}

CDrawTechKLine* TechPaneLookup::FindNetValueFigure() const
{
    if (CDrawTechKLine* fixed = FindFigureById(kTechFigureNetValue))
        return fixed;
    for (CDrawTechKLine* figure : page_.Figures())
        if (IndicatorNameOf(figure) == kNetValueFigureName)
            return figure;
    return nullptr;
}

CDrawTechKLine* TechPaneLookup::FindVisibleFigureAt(bool disabled, int x, int y) const
{
    if (disabled)
        return nullptr;
    return dynamic_cast<CDrawTechKLine*>(page_.CCutBase::FindVisibleFigureAt(plat::Point{x, y}));
}

CDrawTechKLine* TechPaneLookup::FindFigure(std::int32_t kind) const
{
    if (kind == -1 && page_.mainData)
        return page_.mainData->GetFigure();
    return FindFigureById(kind);
}

CDrawTechKLine* TechPaneLookup::FindFigureOfButton(const ObjectBitButtom* button) const
{
    if (!button)
        return nullptr;
    for (CDrawTechKLine* figure : page_.Figures()) {
        if (button->owner == static_cast<void*>(figure))
            return figure;
        if (const CDrawBitBut* bar = figure->GetButtonBar())
            for (int i = 0; i < bar->GetLabelCount(); ++i)
                if (bar->GetLabelButton(i) == button)
                    return figure;
    }
    return nullptr;
}

CDrawTechKLine* TechPaneLookup::GetSelectedFigure() const
{
    CDrawTechKLine* visible = nullptr;
    for (CDrawTechKLine* figure : page_.Figures()) {
        if (figure->GetObjectId() == kMainKLineObjectId || !figure->IsVisible())
            continue;
        if (figure->HasSelectionMark())
            return figure;
        if (!visible)
            visible = figure;
    }
    return visible;
}

CKtDrawObj* TechPaneLookup::FindSeparator(int index) const
{
    // The separators are kept in the order the panes were made.
    int seen = 0;
    for (int i = 0; i < page_.GetSplitterCount(); ++i) {
        CKtDrawObj* separator = page_.GetSplitter(i);
        if (!dynamic_cast<CDrawYSplitter*>(separator))
            continue;
        if (seen++ == index)
            return separator;
    }
    return nullptr;
}

AnalisysObjData* TechPaneLookup::FindDataSet(const CodeInfo& code) const
{
    for (const auto& data : page_.dataSets)
        if (data && data->GetCode() == code)
            return data.get();
    return nullptr;
}
