// The table panes a page keeps for the report pages of a request (board, quote, ranking, detail,
// report analysis): made on first use, hosted by the page or by the frame's page of the view.
#pragma once

#include <memory>

class CViewCutPage;
class CTableBaseWnd;
namespace formula {
struct FormulaParamInfo;
}

class HostedTablePanes {
public:
    enum class Slot { Board, Quote, Ranking, Detail, ReportAnalysis, Count };

    explicit HostedTablePanes(CViewCutPage& page);
    ~HostedTablePanes();
    HostedTablePanes(const HostedTablePanes&) = delete;
    HostedTablePanes& operator=(const HostedTablePanes&) = delete;

    CTableBaseWnd* Get(Slot slot) const { return slot == Slot::Count ? nullptr : m_panes[int(slot)].get(); }
    void Set(Slot slot, std::unique_ptr<CTableBaseWnd> table);
    // Shows the page's record in the slot's table, hosted by the page itself when it is active
    // or its own target, else by the frame's page of the view type; 0 when nothing showed it.
    int Show(Slot slot, int viewType);
    // Shows the record in the slot's table hosted by this page, made when missing.
    int Host(Slot slot, const formula::FormulaParamInfo& code);
    // Destroys the tables.
    void Release();

private:
    CViewCutPage& m_page;
    std::unique_ptr<CTableBaseWnd> m_panes[int(Slot::Count)];
};
