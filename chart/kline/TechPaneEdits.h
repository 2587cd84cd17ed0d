// The figures and panes of a K-line page as drops and commands edit them: a formula or an
// instrument dropped on a figure or between panes, a new sub-chart, a figure moved into another
// pane, a figure or the sub-charts deleted, a sub-chart maximised and back, with the pane
// bookkeeping they share (splitters, stack numbers, flips, drawings kept per figure).
#pragma once

#include <cstdint>

#include "platform/paint/Geometry.h"

class CCutTechAnalysis;
class CDrawTechKLine;
namespace formula {
class CExpression;
}

class TechPaneEdits {
public:
    explicit TechPaneEdits(CCutTechAnalysis& page) : page_(page) {}

    // A drop or a command's item on the target (a figure id or one of the drop places).
    int AddObjectDropped(int target, std::intptr_t item);
    // Puts the source figure into the destination's pane (split: a pane of its own above it).
    int MoveFigure(std::int32_t src, std::int32_t dst, bool split);
    // Flags: bit 1 asks first, bit 2 lets the main K-line figure go. 2 when one was deleted.
    int DeleteFigure(std::int32_t id, int flags);
    int DeleteSubCharts(std::int32_t id, int mode);
    int ToggleMaximizePane(CDrawTechKLine* figure);
    // Pane bookkeeping shared by the moves and deletions.
    void RemoveFigureObject(CDrawTechKLine* figure);
    void RemoveOneSplitter();
    void RenumberAndRaise();
    void RestoreNormalCoordinates();
    void DropFigureDrawings();
    void ReloadFigureDrawings();
    void ReapplyFlip();

    // A formula dropped with Ctrl held is added beside the figure's, not put in its place; a
    // main-chart command may count Ctrl as released.
    bool CtrlHeld() const;
    bool IsCtrlReleased() const { return ctrlReleased_; }
    void SetCtrlReleased(bool released) { ctrlReleased_ = released; }
    // The last drop highlight drawn (empty when none).
    plat::Rect GetDropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(plat::Rect area) { dropHighlight_ = area; }

private:
    int NewSubChart(formula::CExpression* expression);
    int AddFormulaFigure(int kind, CDrawTechKLine* target, formula::CExpression* expression);
    int ReplaceFormula(CDrawTechKLine* target, formula::CExpression* expression);

    CCutTechAnalysis& page_;
    bool ctrlReleased_ = false;
    plat::Rect dropHighlight_;
};
