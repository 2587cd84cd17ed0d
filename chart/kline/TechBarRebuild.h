// The K-line page's bar rebuild: raw bars to the period's bars with their marks (info items,
// ex-rights, memos, trade records), the bar compression, the data source and the update of every
// figure. It works on the page's data sets, figures and period.
#pragma once

#include <memory>

#include "common/instruments/StockDay.h"

class CCutTechAnalysis;
class AnalisysObjData;
class PaneHost;
struct InfoIndexSubList;

class TechBarRebuild {
public:
    explicit TechBarRebuild(CCutTechAnalysis& page) : page_(page) {}

    void UpdateFigures(AnalisysObjData* block, PaneHost* view, bool rebuild, int startHint, const StockDay* pushed);
    void RebuildBars(AnalisysObjData* block, PaneHost* view);
    void RebuildBarsPlain(AnalisysObjData* block, PaneHost* view);
    // Every overlay's bars again from its raw ones, on the main instrument's dates.
    void RealignOverlays(PaneHost* view);
    void AttachBarMarks(std::unique_ptr<InfoIndexSubList> items, StockDay* bars, int count);
    void MergeDirectionRuns(AnalisysObjData* block);
    // The finance-indicator page: the first main-block indicator with values gives one empty bar
    // (close "no value") per dated entry, then the figures are computed and zoomed one step in.
    void BuildFinanceModeBars();
    void RefreshFigures();
    // The figures after another part changed the block's bars (the bar-appending tool): the
    // instrument's lists and the data source taken again without a rebuild, the overlays read
    // again from the store and aligned, the start kept when asked.
    void OnBarsChanged(AnalisysObjData* block, PaneHost* view, bool rebuild, int startHint, bool keepStart);
    void PrepareBlockData(AnalisysObjData* block, PaneHost* view);
    // The period the data source reads, its bars taken again, the block's figures computed.
    void SetSourcePeriod(AnalisysObjData* block);
    void LoadDataSource(AnalisysObjData* block);
    void ComputeFiguresOf(AnalisysObjData* block, int cursor);
    bool UpdateNewestBar(AnalisysObjData* block, const StockDay* pushed);

private:
    CCutTechAnalysis& page_;
};
