// The quote-table host window: it holds a grid and its own skinned scroll bars, which serve
// the grid in place of the grid window's bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/DrawBitBut.h"
#include "controls/MyScrollBar.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"
#include "platform/controls/ToolTip.h"
#include "platform/ui/Window.h"
#include "view/OstCoolTab.h"

#include <map>

class CKtGridTable;
class CViewCutPage;
class PageFrame;
class CKtHtmlView;
struct PageTabSettings;
struct StockUserInfo;
struct CommEventRecord;
namespace plat {
class Archive;
}

// The host's prompt while it has no grid, and the command a zoom click sends the child frame.
inline constexpr const char* kTableEmptyPrompt = "鼠标单击加载报价...";

class CTableBaseWnd : public plat::Window {
public:
    // Control ids of the two bars.
    static constexpr std::uint32_t kVertBarId = 0xE901;
    static constexpr std::uint32_t kHorzBarId = 0xE900;

    CTableBaseWnd();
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
    // A host made by Create shows the content (ShowContent); a bare one only keeps the request.
    virtual int ShowMarket(const formula::FormulaParamInfo& request, int extra, int show);
    // The grid's request record; the request last shown while there is no grid.
    virtual const formula::FormulaParamInfo* GetGridRequestInfo() const;

protected:
    formula::FormulaParamInfo m_ShownRequest;

    // The grid the window shows (not owned), its export, and the layout with a rectangle.
public:
    void SetGrid(CKtGridTable* grid);
    // The frame whose answers the grid hears itself while the window's page hears them (0:
    // none); a grid set later hears them too.
    void HearAnswersOf(plat::WindowId frame);
    // The frame the grid hears (0: none, or no grid).
    plat::WindowId AnswersFrom() const;
    // The grid while its window exists, else null.
    CKtGridTable* GetGrid() const;
    // The grid takes the focus and the key; false without a grid.
    bool GiveKeyToGrid(std::uint32_t key, plat::LParam lParam);
    // The grid's focus row goes to the instrument.
    void LocateInGrid(StockUserInfo* stock);
    // The grid steps through the list.
    void SetGridStocks(const std::vector<StockUserInfo*>& list);
    // The grid's text export; false without a grid or when nothing was written.
    virtual bool ExportGrid();
    // An empty rectangle lays the window out in its client area.
    virtual void RecalcLayout(const plat::Rect& rect);
    int GetLayoutCount() const { return m_nLayouts; }

protected:
    plat::WindowId m_gridWnd = 0;
    CKtGridTable* m_pGrid = nullptr;
    plat::WindowId m_answersFrom = 0;
    int m_nLayouts = 0;
    // A data record for the hosted grid (the page hands its records here); the grid's result,
    // -2 without a grid.
public:
    virtual int OnCommData(int code, const CommEventRecord* record);
    // The grid's price row for a value; 0 without a grid.
    virtual int FillPriceRow(double value);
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
    // The page the table reports to (not owned): the grid's owner when it is a page, and the
    // window's parent from now on. The previous parent.
    virtual plat::Window* SetOwnerView(plat::Window* page);
    plat::Window* GetOwnerView() const { return plat::Window::fromId(m_ownerView); }

private:
    std::vector<std::uint32_t> m_gridOptions;
    plat::WindowId m_ownerView = 0;

    // The host of a page: its tab strip, the grid it owns, the layout of strip, grid, bars and
    // zoom button, the empty prompt, the zoom click and the page-file records.
public:
    // Creates the window as a child of parent, then the strip with its market items.
    bool Create(const formula::FormulaParamInfo& record, const plat::Rect& rect, plat::Window* parent,
                std::uint32_t id);
    COstCoolTab* GetTabStrip() { return &m_wndTab; }
    // The host owns this grid from now on (null drops it).
    void AdoptGrid(std::unique_ptr<CKtGridTable> grid);
    // TRUE when the window, or the grid when none is given, is a live window.
    bool HasGrid(plat::Window* window = nullptr) const;
    // The owner page carries the user-tab style.
    virtual bool HasUserTabs();
    void SetShowTabs(bool show) { m_bShowTabs = show; }
    // The parent when it is a page, else null.
    CViewCutPage* GetOwnerPage() const;
    // The horizontal bar's width: 0 with user tabs or a hidden bar, else the configured width.
    int GetHScrollWidth();
    int GetConfiguredBarWidth() const { return m_nBarWidth; }
    // The tab row's rectangle of the last layout (client coordinates).
    const plat::Rect& GetTabRect() const { return m_rcTab; }
    // The zoom button's area: grid, page, a zoomable page and a grid taller than the window.
    bool CanShowZoom();
    // Empties the tab nodes, the strip's tabs and fixed items, and with destroyGrid the grid.
    void ClearTabs(bool destroyGrid);
    std::vector<std::string>& GetTabLines() { return m_tabLines; }
    std::vector<std::unique_ptr<COstCoolTab::TabItemData>>& GetTabData() { return m_tabData; }
    // The record inside the page file (version 4 on): a grid flag and the grid's state.
    bool Serialize(plat::Archive& ar, int version);
    // The object-level record: every tab's text and its node's request record.
    bool SerializeTabs(plat::Archive& ar);
    // The selected tab's node, null when none is selected.
    COstCoolTab::TabItemData* GetCurrentTabData();
    bool GetTabItem(COstCoolTab::ItemInfo* info, int index);

protected:
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onDestroy() override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;

public:
    // The zoom button's tip shows while the pointer rests on the button.
    bool IsZoomTipActive() const { return m_bZoomTip; }

protected:
    std::unique_ptr<plat::ToolTip> m_zoomTip;
    bool m_bZoomTip = false;
    // The layout of the host with C its client rectangle.
    void LayoutHost();
    plat::Rect ZoomRect() const;
    void ClearTabLines();
    // Lets the grid go (a computing analysis report is handed over until its run ends).
    void DropGrid();
    // The tab definition dialog with the host's lines; OK loads the edited set.
    void EditTabLines();

public:
    // ===== table content: what a tab or a record shows =====
    using TabNode = COstCoolTab::TabItemData;
    // Shows the record (node: the tab's node or null; first: a first show); 1 shown, 0 not.
    int ShowContent(formula::FormulaParamInfo* record, TabNode* node, int first);
    // The way back: shows the content shown before the current one (its tab selected when it
    // has one); false when the host showed nothing before, or when the current one was brought
    // up by a page of another frame, which is then the way back (once).
    bool ShowPreviousContent();
    // The content just shown was brought up by a page of another frame.
    void NoteShownFromOtherPage();
    // The grid for the record's kind (reused while its class fits); null for other kinds.
    virtual CKtGridTable* CreateGrid(const std::string& layoutName, const formula::FormulaParamInfo& record,
                                     TabNode* node, int id, int, int, const std::string& title);
    // The title of the record, and its name in *name (the variants may normalise the record).
    virtual std::string GetRecordTitle(formula::FormulaParamInfo& record, std::string* name);
    // The title the settings key and the tab commands use: the frame's fixed category tab name,
    // else the record's name, else its category in hex.
    static std::string GetTabTitleOfRecord(const formula::FormulaParamInfo* record, const PageFrame* frame);
    // The tab whose content is the record's market and source class; -1 when none.
    int TabIndexOfContent(const formula::FormulaParamInfo& record);
    // Selects the tab of the title (or of node), else the loose tab; the node shown.
    TabNode* SelectTabByTitle(const std::string& title, const formula::FormulaParamInfo& record, int* index,
                              TabNode* node);
    // The strip keeps only the loose tab showing the title (the grid stays).
    TabNode* ShowSingleTab(const std::string& title, const formula::FormulaParamInfo& record, int* index);
    TabNode* FindTabForRecord(const formula::FormulaParamInfo* record, int* index, const std::string& title);
    // "BCGM_ONCHANGE_ACTIVE_TAB": the selected tab's content; "BCGM_ONRBUP_ACTIVE_TAB".
    int OnTabChanged(plat::WParam w, plat::LParam l);
    virtual int SelectTab(int index, int* previous);
    int ActivateTabData(TabNode* node, int flag);
    // Sets a tab's text (-1 the selected one) to the record's title.
    void RefreshTabTitle(const formula::FormulaParamInfo* record, int index);
    // The selected tab's text goes to that tab's grid, which marks its rows by it. 0.
    int MarkCurrentTab();
    // A detail table's content; the base host shows none.
    virtual int ShowDetail(const formula::FormulaParamInfo* record, int a, int b, int c, int flag) { return 0; }
    // The fixed market items for the record's content; the base host keeps its own.
    virtual void RebuildMarketTabs(const formula::FormulaParamInfo* record, int ignored) {}
    // The ReportTab.ini title of a market: the first [链表] group holding the market as a whole
    // hex token, then the key of that group's section that holds it; empty when none.
    static std::string LookupGroupTitle(std::uint16_t market);
    bool IsHtmlMode() const { return m_bHtmlMode; }
    const TabNode& GetLooseTab() const { return m_looseTab; }

    // ===== the tab set: tab lines, files and the currency tab =====
    TabNode* AddTab(const std::string& title, const std::string& value, TabNode* parentNode);
    bool HasTabNamed(const std::string& name) const;
    int LoadTabs(formula::FormulaParamInfo* record, int mode, const std::string& text,
                 const std::vector<std::string>* lines, PageTabSettings* settings);
    void RebuildTabs(int ignored, int flag);
    // The currency menu of the ▲ part of a tab; 1 when a new currency was chosen.
    int OnChangeCurrencyTab(int index, COstCoolTab::OstTCItem* item);

    // ===== the web view beside or in place of the grid =====
    bool UseHtmlReport();
    CKtHtmlView* EnsureHtmlView(const std::string& page);
    void SetHtmlMode(TabNode* node, bool on);
    CKtHtmlView* GetHtmlView() const { return m_pHtmlView; }
    // The page a web view may show: an http(s) URL, or a checked page under the web-page folder;
    // empty for anything else.
    static std::string ResolveWebPage(const std::string& page);
    PageFrame* GetParentChildFrame() const;
    int ActivateOwnerPage(CViewCutPage* page, int flag);

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // The grid takes the record (and the node's name as layout) and rebuilds its table.
    void ApplyToGrid(CKtGridTable* grid, const formula::FormulaParamInfo& record, const std::string& layoutName,
                     TabNode* node);
    // Makes the grid's window, hands the host the grid and applies the record; null when the
    // window can't be made.
    CKtGridTable* InstallGrid(std::unique_ptr<CKtGridTable> grid, const formula::FormulaParamInfo& record,
                              const std::string& layoutName, TabNode* node, int id);
    CKtHtmlView* m_pHtmlView = nullptr;
    std::unique_ptr<CKtHtmlView> m_ownedHtmlView;

protected:
    // Keeps what the grid shows before another content replaces it, for the way back.
    void RememberShownContent(const formula::FormulaParamInfo& next);
    // A step of the way back: a content, or the page of another frame that brought one up.
    struct BackStep {
        formula::FormulaParamInfo content;
        bool otherPage = false;
    };
    // Kept to its depth, the oldest step dropped.
    void AddBackStep(const BackStep& step);
    std::vector<BackStep> m_backHistory;
    bool m_bGoingBack = false;

    COstCoolTab m_wndTab{kTabStyleTop};
    std::vector<std::string> m_tabLines;
    std::vector<std::unique_ptr<COstCoolTab::TabItemData>> m_tabData;
    COstCoolTab::TabItemData m_looseTab;
    std::map<std::uint16_t, COstCoolTab::TabItemData*> m_categoryMap;
    CDrawBitBut m_zoomButton;
    std::unique_ptr<CKtGridTable> m_ownedGrid;
    plat::Rect m_rcTab;
    int m_nMarketTabSet = 0;
    int m_nBarWidth = 0;
    // No width in the file: the default, which leaves the tab row two thirds.
    bool m_bDefaultBarWidth = false;
    bool m_bShowTabs = true;
    bool m_bHtmlMode = false;
};
