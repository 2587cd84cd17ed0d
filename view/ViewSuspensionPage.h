// The floating quote board page: its board (idle or busy), its quote view, the user-defined
// index view it refreshes and the charts of the open pages it marks for reload.
#pragma once

#include "view/ViewCutPage.h"

class CViewSuspensionPage : public CViewCutPage {
public:
    // The board is idle until it shows quotes.
    bool IsBoardIdle() const { return m_bBoardIdle; }
    void SetBoardIdle(bool idle) { m_bBoardIdle = idle; }
    // The board's quote view (not owned), which becomes the frame's active view.
    plat::View* GetQuoteView() const { return plat::Window::fromId(m_quoteView) ? m_pQuoteView : nullptr; }
    void SetQuoteView(plat::View* view)
    {
        m_pQuoteView = view;
        m_quoteView = view ? view->id() : 0;
    }
    // Marks the technical-analysis charts of the open pages for reload (their refresh mark).
    void MarkChartsForReload();
    void RefreshBoard() { ++m_nBoardRefreshes; }
    void RefreshIndexView() { ++m_nIndexRefreshes; }
    int GetBoardRefreshes() const { return m_nBoardRefreshes; }
    int GetIndexRefreshes() const { return m_nIndexRefreshes; }

private:
    bool m_bBoardIdle = true;
    plat::View* m_pQuoteView = nullptr;
    plat::WindowId m_quoteView = 0;
    int m_nBoardRefreshes = 0;
    int m_nIndexRefreshes = 0;
};
