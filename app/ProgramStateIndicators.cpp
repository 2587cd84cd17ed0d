#include "app/ProgramStateIndicators.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/LineProperty.h"
#include "platform/base/NumberText.h"
#include "view/ViewCutPage.h"

namespace {

// The indicator object's mark of a line it draws (hidden and reference lines lack it).
constexpr std::uint32_t kDrawnLine = 0x200000;

// As a line's value reads in a title: two decimals, "-" for a bar without a value.
std::string LineValue(const formula::CLineProperty& line)
{
    if (!line.series || line.count <= 0) return "-";
    const double v = line.series[line.count - 1].value;
    if (v == formula::kNoValue) return "-";
    char text[48];
    plat::formatC(text, sizeof text, "%.2f", v);
    return text;
}

// "NAME(params) LINE:value ..." of the figure's indicator; the K-line figure is "KLINE".
std::string DescribeFigure(CDrawTechKLine& figure)
{
    CTechAnalysisObj* indicator = figure.GetTechAnalysisObj();
    const std::string name = indicator ? indicator->GetTitle().strName : std::string();
    if (name.empty()) return figure.IsKLineFigure() ? "KLINE" : "?";
    std::string out = name + indicator->GetTitle().strTitle;
    for (int i = 0; i < indicator->GetLineCount(); ++i) {
        const formula::CLineProperty* line = indicator->GetLine(i);
        if (!line || line->name.empty() || !(line->lineFlags & kDrawnLine)) continue;
        out += ' ' + line->name + ':' + LineValue(*line);
    }
    return out;
}

} // namespace

void DescribeIndicatorPanes(std::string& out, CViewCutPage* page)
{
    auto* tech = page ? dynamic_cast<CCutTechAnalysis*>(page->GetCurrentPane()) : nullptr;
    if (!tech) return;
    const auto& panes = tech->GetPanes();
    out += "panes=" + std::to_string(panes.size()) + '\n';
    const std::vector<CDrawTechKLine*> figures = tech->Figures();
    for (size_t p = 0; p < panes.size(); ++p) {
        std::string line;
        for (CDrawTechKLine* figure : figures) {
            if (!figure || !figure->IsVisible() || tech->FindPaneOfFigure(figure) != panes[p].get()) continue;
            if (!line.empty()) line += "; ";
            line += DescribeFigure(*figure);
        }
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        out += "pane" + std::to_string(p + 1) + '=' + line + '\n';
    }
}
