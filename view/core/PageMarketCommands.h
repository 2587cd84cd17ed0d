// The market, board, block and ranking reports a menu command of the page opens: in the page
// itself, in its composite's centre or in the frame's page of the report. A page kind with a
// block manager or grid commands of its own gives a subclass.
#pragma once

#include "formula/data/FormulaParamInfo.h"

#include <cstdint>

class CViewCutPage;

class PageMarketCommands {
public:
    explicit PageMarketCommands(CViewCutPage& page) : m_page(page) {}
    virtual ~PageMarketCommands() = default;
    PageMarketCommands(const PageMarketCommands&) = delete;
    PageMarketCommands& operator=(const PageMarketCommands&) = delete;

    void Run(std::uint32_t id);
    // The block manager in a mode, modal; its result (0 while the page has no manager to run).
    virtual int RunBlockManager(int mode) { return 0; }
    // The command taken by a report-analysis grid; non-zero when it took it.
    virtual int OnGridMarketCommand(std::uint32_t id) { return 0; }

private:
    void OpenRequest(formula::FormulaParamInfo& request, std::uint32_t id);
    void ShowRankingReport(int sortType);

    CViewCutPage& m_page;
};
