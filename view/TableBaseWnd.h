// The quote-table host window: it holds a grid and its own skinned scroll bars, which serve
// the grid in place of the grid window's bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/MyScrollBar.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/ui/Window.h"

class CKtGridTable;
struct StockUserInfo;
struct CommEventRecord;

class CTableBaseWnd : public plat::Window {
public:
    // Control ids of the two bars.
    static constexpr std::uint32_t kVertBarId = 0xE901;
    static constexpr std::uint32_t kHorzBarId = 0xE900;

    CTableBaseWnd() = default;
    ~CTableBaseWnd() override;

    // Direction 1 the vertical bar, 0 the horizontal one, bound to the grid's window; null for
    // any other direction or while the bars do not exist.
    CMyScrollBar* GetScrollBar(int direction, plat::Window* grid);
    // Places the bars along the right and bottom edges; the rest of the client area is the
    // grid's (GetGridArea).
    virtual void RecalcLayout();
    plat::Rect GetGridArea() const;

protected:
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;

    CMyScrollBar m_wndVScroll;
    CMyScrollBar m_wndHScroll;

    // Showing a market or block request (the least the quote grids ask for).
public:
    // Stores the request the table shows; 1.
    virtual int ShowMarket(const formula::FormulaParamInfo& request, int extra, int show)
    {
        m_ShownRequest = request;
        return 1;
    }
    virtual const formula::FormulaParamInfo* GetGridRequestInfo() const { return &m_ShownRequest; }

protected:
    formula::FormulaParamInfo m_ShownRequest;

    // The grid the window shows (not owned), its export, and the layout with a rectangle.
public:
    void SetGrid(CKtGridTable* grid);
    // The grid while its window exists, else null.
    CKtGridTable* GetGrid() const;
    // The grid's text export; false without a grid or when nothing was written.
    virtual bool ExportGrid();
    // An empty rectangle lays the window out in its client area.
    virtual void RecalcLayout(const plat::Rect& rect);
    int GetLayoutCount() const { return m_nLayouts; }

protected:
    plat::WindowId m_gridWnd = 0;
    CKtGridTable* m_pGrid = nullptr;
    int m_nLayouts = 0;
    // A data record for the hosted grid (the page hands its records here); the grid's result,
    // -2 without a grid.
public:
    virtual int OnTableData(int code, const CommEventRecord* record) { return -2; }
    // The price-only refresh of the grid's rows after an exchange-rate change; 0 without a grid.
    virtual int RefreshPrices(double factor)
    {
        RescalePriceCells(factor);
        return 0;
    }
    // The title the page shows for the table.
    virtual std::string GetTableTitle() const { return std::string(); }
    // The page's request arguments: the grid's request (kept here until the next build; its
    // companion requests onto buffers and lengths when both are given); null and 0 without a grid.
public:
    virtual std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
        int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths);
    // The instrument of the grid's focus row, null without a grid.
    virtual StockUserInfo* GetCurrentStock();

private:
    std::unique_ptr<std::uint8_t[]> m_pLastRequest;
    std::vector<std::vector<std::uint8_t>> m_sideRequests;
public:
    // Re-applies a tab (flag 1: the current one) after a page refresh; counted until tables
    // have tabs of their own.
    virtual int ActivateTab(int flag, int index) { return ++m_nTabRefreshes; }
    int GetTabRefreshCount() const { return m_nTabRefreshes; }

private:
    int m_nTabRefreshes = 0;

    // The exchange-rate rescaling of the grid's shown prices.
public:
    // Passes the ratio of the new to the old display rate on while the grid window exists.
    void RescalePriceCells(double ratio);

    // What a page's market commands and table panes ask of the table.
public:
    // The text of the current tab; false when the table has none.
    virtual bool GetCurrentTabText(std::string* text) const { return false; }
    formula::FormulaParamInfo* GetShownRequest() { return &m_ShownRequest; }
    // A grid option command (dates, display options); counted until grids take them.
    virtual void SetGridOption(std::uint32_t id) { m_gridOptions.push_back(id); }
    const std::vector<std::uint32_t>& GetGridOptions() const { return m_gridOptions; }
    // The page the table reports to (not owned).
    void SetOwnerView(plat::Window* page) { m_ownerView = page ? page->id() : 0; }
    plat::Window* GetOwnerView() const { return plat::Window::fromId(m_ownerView); }

private:
    std::vector<std::uint32_t> m_gridOptions;
    plat::WindowId m_ownerView = 0;
};
