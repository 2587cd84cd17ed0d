// The indicator sets of a K-line page: a set applied to the panes (each record a pane with its
// indicators), the sub-chart count, indicators shown in the main pane or installed in a figure,
// and the combination and pane ratios kept in the profile for the daily chart.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CCutTechAnalysis;
class CDrawTechKLine;
class CTechAnalysisObj;
class PaneHost;
struct TechUnionItem;

class TechIndicatorSets {
public:
    explicit TechIndicatorSets(CCutTechAnalysis& page) : page_(page) {}

    // Rebuilds every pane from the set; keep 1 keeps the saved panes of a maximised sub-chart.
    int ApplyIndicatorSet(int keep, std::vector<std::unique_ptr<TechUnionItem>>* set);
    int ApplyIndicatorSet(int keep, const std::vector<TechUnionItem>& set);
    // The initial combination text ("KLINE,MA:1;VOL;..."), as the profile stores it.
    void ApplyInitialIndicators(const std::string& text);
    int SetSubChartCount(int n);
    void ShowIndicatorsInMainPane(const std::vector<std::string>& names);
    // Installs the indicator in the figure (the selected one by default); 1 when installed or
    // handed on as a drop.
    int ApplyIndicator(std::unique_ptr<CTechAnalysisObj> indicator, PaneHost* view, CDrawTechKLine* target);
    // The stored combination applied again (LoadDefaultIndicatorSet).
    void LoadDefaultIndicators();
    // Adds ",MA:1" to the stored combination's main chart (1) or removes its overlays (0).
    void SetMainPaneMA(int add);
    // The indicator combination text of the panes; false when a figure shows the arbitrage
    // formula or the view keeps no profile values.
    bool BuildIndicatorSetText(std::string* out) const;
    int GetIndicatorSetText(std::string* out) const;
    // Writes the indicator combination to the profile (counted).
    void SaveIndicatorSet();
    int GetIndicatorSetSaves() const { return saves_; }
    void SaveRatios();

private:
    CCutTechAnalysis& page_;
    int saves_ = 0;
};
