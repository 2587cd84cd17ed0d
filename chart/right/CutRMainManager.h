// The root of the right-hand panel beside a chart: it shows the stock pane or one of three
// index panes by the pane type that follows the chart's kind, and passes every event,
// request and answer on to the pane shown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/CutPane.h"

class CCutRBottom;

class CCutRMainManager : public CCutPane {
public:
    CCutRMainManager();
    CCutRMainManager(int paneType, const StockUserInfo* stock, PaneHost* view);
    ~CCutRMainManager() override;

    const char* GetRuntimeClass() const override { return "CCutRMainManager"; }
    void Serialize(plat::Archive& ar) override;

    void CreatePanes(const StockUserInfo* stock);
    int SetPaneType(int type);
    int ShowTab(int tab);
    // The pane of a right-hand panel id (the tab's pane).
    int ShowPanel(int id) { return ShowTab(id); }
    bool IsStockPaneType() const;
    CCutRBottom* GetStockPane() const { return m_pStockPane; }
    CKtDrawObj* GetTabFigure(std::uint32_t id);
    // 0 when the codes are equal or either is missing.
    int CompareCode(const StockUserInfo* record);
    int GetPaneType() const { return m_nPaneType; }
    CKtDrawObj* GetCurrentPane() const { return m_pCurrent; }
    // The index panes, null until their pane type is first shown.
    CKtDrawObj* GetIndexTechPane() const { return m_pIndexTech; }
    CKtDrawObj* GetIndexTrendPane() const { return m_pIndexTrend; }
    CKtDrawObj* GetIndexAdlPane() const { return m_pIndexAdl; }

    // The market word the page view's kind test keeps.
    std::uint16_t GetMarketWord() const { return m_wMarket; }
    void SetMarketWord(std::uint16_t market) { m_wMarket = market; }
    bool IsPaneOfViewKind(int viewKind, std::uint16_t market) override;
    // The figure that serves a tab command: the stock pane's figure for the tab.
    virtual CKtDrawObj* FindTabFigure(std::uint32_t id) { return GetTabFigure(id); }

    // --- forwarded operations ---
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message) override;
    StockUserInfo* GetStock() override;
    bool AttachToView(PaneHost* view, bool registerIt) override;
    void AskData() override {}
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void EnableCrossCursor(bool enable) override;
    bool OnCommand(std::uint32_t id, std::intptr_t value) override;
    int TrackPopupMenu(int flags, int x, int y) override;
    std::vector<CKtBase*>* GetPageItemList() override;
    int OnPaneNotify(int first, int second) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override {}
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    std::string GetHelpID(plat::Point point = {}) const override;

private:
    CCutRBottom* StockPane();
    // The index panes, each made on first use.
    CKtDrawObj* IndexTechPane();
    CKtDrawObj* IndexTrendPane();
    CKtDrawObj* IndexAdlPane();
    CKtDrawObj* AdoptIndexPane(std::unique_ptr<CKtDrawObj> pane);
    // The pane of a type, created when missing; null for a type outside the table.
    CKtDrawObj* PaneOfType(int type, bool viewState, bool* known);
    void DetachCurrent();
    void ShowCurrent();

    int m_nPaneType = 0;
    CCutRBottom* m_pStockPane = nullptr;
    CKtDrawObj* m_pIndexTech = nullptr;
    CKtDrawObj* m_pIndexTrend = nullptr;
    CKtDrawObj* m_pIndexAdl = nullptr;
    CKtDrawObj* m_pCurrent = nullptr;
    std::unique_ptr<CCutRBottom> m_ownedStockPane;
    std::vector<std::unique_ptr<CKtDrawObj>> m_ownedIndexPanes;
    std::uint16_t m_wMarket = 0;
};
