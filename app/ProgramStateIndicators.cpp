#include "app/ProgramStateIndicators.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/painter/Graphics.h"
#include "chart/painter/KtLinear.h"
#include "chart/objects/DragObjManager.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Value.h"
#include "formula/engine/LineProperty.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ListBox.h"
#include "view/ViewCutPage.h"

#include <map>
#include <typeinfo>

namespace {

// The side the painter gives the texts of a pane's title line.
constexpr int kTitleSide = 4;

// The indicator object's mark of a line it draws (hidden and reference lines lack it).
constexpr std::uint32_t kDrawnLine = 0x200000;

// As a line's value reads in a title: two decimals, "-" for a bar without a value.
std::string LineValue(const formula::CLineProperty& line)
{
    if (!line.series || line.count <= 0) return "-";
    const double v = line.series[line.count - 1].value;
    if (!IsChartValue(v)) return "-";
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
    std::string out = name;
    // The parameters as the formula holds them now, "(12,26,9)".
    const formula::CExpression* expression = indicator->GetExpression();
    formula::CMapVariabile* params = expression ? expression->GetParamMap() : nullptr;
    std::string values;
    for (int i = 0; params && i < params->GetOrderCount(); ++i)
        if (formula::CValue* v = params->GetAt(i)) {
            char text[32];
            plat::formatC(text, sizeof text, "%g", v->GetValue(nullptr));
            values += (values.empty() ? "" : ",") + std::string(text);
        }
    if (!values.empty()) out += '(' + values + ')';
    for (int i = 0; i < indicator->GetLineCount(); ++i) {
        const formula::CLineProperty* line = indicator->GetLine(i);
        if (!line || line->name.empty() || CTechAnalysisObj::IsDefaultLineName(line->name) ||
            !(line->lineFlags & kDrawnLine))
            continue;
        out += ' ' + line->name + ':' + LineValue(*line);
    }
    return out;
}

// The highlighted line of the lookup "键盘精灵" whose edit field has the focus.
std::string LookupSelection()
{
    plat::Window* focused = plat::Window::fromId(plat::Window::focus());
    plat::Window* window = focused ? focused->parent() : nullptr;
    // The window lives in the formula library: known by its class name, as the lookup's line is.
    if (!window || std::string(typeid(*window).name()).find("WndKeyboard") == std::string::npos) return {};
    for (plat::Window* child : window->children())
        if (auto* list = dynamic_cast<plat::ListBox*>(child)) {
            const int at = list->getCurSel();
            return at >= 0 && at < list->getCount() ? list->getText(at) : std::string();
        }
    return {};
}

// The texts a pane's formulas drew inside its plot (DRAWTEXT marks) since the pane was first
// described, by their x, so that a repaint writes over them.
std::size_t CountPaneMarks(CKtLinear& painter)
{
    static std::map<CKtLinear*, std::map<int, std::string>> marks;
    auto [at, fresh] = marks.try_emplace(&painter);
    if (fresh) {
        CKtLinear* p = &painter;
        painter.SetTextProbe([p](int x, int y, const std::string& text, plat::Color) {
            const plat::Rect r = p->GetDrawRect();
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) marks[p][x] = text;
        });
    }
    return at->second.size();
}

} // namespace

void DescribeIndicatorState(std::string& out, CViewCutPage* page)
{
    out += "lookupselected=" + LookupSelection() + '\n';
    auto* tech = page ? dynamic_cast<CCutTechAnalysis*>(page->GetCurrentPane()) : nullptr;
    if (!tech) return;
    const auto& panes = tech->GetPanes();
    // The pane list itself is "panes=" (the formula describer); this is only their number.
    out += "pane_count=" + std::to_string(panes.size()) + '\n';
    const std::vector<CDrawTechKLine*> figures = tech->Figures();
    plat::Window* window = page->GetViewWnd();
    // A point of the screen, from the view's logical one.
    const auto screen = [&](plat::Point at) {
        page->LPtoDPPoint(&at);
        at = window->clientToScreen(at);
        return std::to_string(at.x) + ',' + std::to_string(at.y);
    };
    for (size_t p = 0; p < panes.size(); ++p) {
        std::string line, title, axis, titleText;
        std::size_t drawnMarks = 0;
        for (CDrawTechKLine* figure : figures) {
            if (!figure || !figure->IsVisible() || tech->Lookup().FindPaneOfFigure(figure) != panes[p].get()) continue;
            if (!line.empty()) line += "; ";
            line += DescribeFigure(*figure);
            // A point on the pane's right value axis, whose right click offers the axis menu.
            if (CKtLinear* painter = figure->GetLinear(); painter && axis.empty() && window) {
                const plat::Rect r = painter->GetMarginRect(kGfxRightMargin);
                if (!r.isEmpty()) axis = screen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            }
            // A point on the pane's title line, whose right click offers its indicator's menu.
            if (CKtLinear* painter = figure->GetLinear(); painter && title.empty() && window)
                for (const auto& label : painter->GetAxisLabels()) {
                    if (label.side != kTitleSide || label.text.empty() || label.box.isEmpty()) continue;
                    title = screen({(label.box.left + label.box.right) / 2, (label.box.top + label.box.bottom) / 2});
                    break;
                }
            // The main chart's painter reports its buy and sell marks elsewhere.
            CKtLinear* mainPainter = tech->GetMainFigure() ? tech->GetMainFigure()->GetLinear() : nullptr;
            if (CKtLinear* painter = figure->GetLinear(); painter && painter != mainPainter)
                drawnMarks += CountPaneMarks(*painter);
            // The texts the title line draws, as one reads them.
            if (CKtLinear* painter = figure->GetLinear())
                for (const auto& label : painter->GetAxisLabels())
                    if (label.side == kTitleSide && !label.text.empty())
                        titleText += (titleText.empty() ? "" : " ") + label.text;
        }
        for (std::string* text : {&line, &titleText})
            for (char& c : *text)
                if (c == '\n' || c == '\r') c = ' ';
        out += "pane" + std::to_string(p + 1) + '=' + line + '\n';
        out += "panetitle" + std::to_string(p + 1) + '=' + title + '\n';
        out += "paneaxis" + std::to_string(p + 1) + '=' + axis + '\n';
        out += "panetitletext" + std::to_string(p + 1) + '=' + titleText + '\n';
        out += "panemarks" + std::to_string(p + 1) + '=' + std::to_string(drawnMarks) + '\n';
    }
}
