// The K-line page's menu commands that work on its figures: an unknown command offered to the
// figures, the menu figure deleted, a sub-chart added from the menu, the percent range of the
// main pane, the main painter's state and the main pane's user range cleared. The page's command
// handler calls it.
#pragma once

#include <cstdint>

class CCutTechAnalysis;

class TechMenuCommands {
public:
    explicit TechMenuCommands(CCutTechAnalysis& page) : page_(page) {}

    // An unknown command: the figures in pane order (none is the menu figure's), then it.
    bool OfferToFigures(std::uint32_t id, std::intptr_t value);
    void DeleteMenuFigure();
    void AddSubChartFromMenu();
    // The widest value range around the reference of pane 0's price-scale objects.
    void CalcPercentRange();
    std::uint32_t MainPainterHasState(std::uint32_t bits) const;
    void ClearMainPaneUserRange();

private:
    CCutTechAnalysis& page_;
};
