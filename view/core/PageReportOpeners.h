// What a page opens for a code record that shows a table, a report or another page rather than a
// chart of one instrument: the table panes it hosts, the report, detail, multi-chart and
// information pages. A page kind that opens one of them its own way gives a subclass.
#pragma once

#include "view/core/HostedTablePanes.h"
#include "view/core/PageOpeners.h"

class CViewCutPage;

class PageReportOpeners : public PageOpeners {
public:
    explicit PageReportOpeners(CViewCutPage& page) : m_page(page), m_tablePanes(page) {}
    PageReportOpeners(const PageReportOpeners&) = delete;
    PageReportOpeners& operator=(const PageReportOpeners&) = delete;

    int OpenQuoteReport(void* target) override;
    int OpenMarketReport(void* target) override;
    int OpenBoardReport(void* target) override;
    int OpenDetailPage(void* target) override;
    int OpenReportAnalysisPage(void* target) override;
    int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw) override;
    int OpenMultiChartPage(void* target) override;
    int OpenLinkedMultiChart(void* target) override;
    int OpenInfoPage(void* target) override;
    int OpenMultiStockPage(void* record) override;
    // The record in the frame's page of the view type (0: the detail page), the page itself when
    // it is active and of that kind.
    int OpenInViewType(const formula::FormulaParamInfo* record, int viewType, bool redraw);
    // The information page that takes the request as its current code; null when none.
    CViewCutPage* ShowInInfoPage(const formula::FormulaParamInfo* request);

    // The table panes the page keeps.
    HostedTablePanes& TablePanes() { return m_tablePanes; }

private:
    CViewCutPage& m_page;
    HostedTablePanes m_tablePanes;
};
