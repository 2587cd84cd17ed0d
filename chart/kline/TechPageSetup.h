// How a K-line page is set up and titled: its members from the view's settings, the button
// bars above the chart, the default figures or a saved layout's, the stack numbers of the
// figures, the period's name and every figure's value unit and title.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CCutTechAnalysis;
class PaneHost;
struct TechUnionItem;

class TechPageSetup {
public:
    explicit TechPageSetup(CCutTechAnalysis& page) : page_(page) {}

    void InitMembers();
    void BuildButtonBars(PaneHost* view);
    void CreateDefaultFigures(int figures, PaneHost* view);
    void InitFromLayout(PaneHost* view, std::vector<std::unique_ptr<TechUnionItem>>* list);
    void RenumberStacks();
    void ReadPeriodName();
    // " <period>", the part of the main chart's title after the instrument's name.
    std::string PeriodTitleSuffix() const;
    // Every figure's value unit (volume or price) and its title for the instrument and period.
    void ApplyFigureUnitsAndTitles();

private:
    CCutTechAnalysis& page_;
};
