// What a view's pane factory asks the page for the code records that show a table, a report
// or another page rather than a chart of one instrument. Each answers 0 (nothing opened)
// unless the page kind opens it.
#pragma once

#include "formula/data/FormulaParamInfo.h"

class PageOpeners {
public:
    virtual ~PageOpeners() = default;

    virtual int OpenQuoteReport(void* target) { return 0; }
    virtual int OpenMarketReport(void* target) { return 0; }
    virtual int OpenDetailPage(void* target) { return 0; }
    virtual int OpenReportAnalysisPage(void* target) { return 0; }
    virtual int OpenBoardReport(void* target) { return 0; }
    virtual int OpenMultiChartPage(void* target) { return 0; }
    virtual int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw)
    {
        return 0;
    }
    virtual int OpenLinkedMultiChart(void* target) { return 0; }
    virtual int OpenSortReport(void* target) { return 0; }
    virtual int OpenMultiStockPage(void* target) { return 0; }
    virtual int OpenInfoPage(void* target) { return 0; }
};
