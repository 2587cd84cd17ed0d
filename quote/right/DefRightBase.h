// The host window of one right-hand panel grid: it keeps the grid and the panel's stock, lays
// the grid out, forwards keys and double clicks, and answers "OST_PARENT_MSG".
#pragma once

#include "host/CommandIds.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKtGridCtrl;
struct StockUserInfo;

// Pixels above the grid that belong to the host.
inline constexpr int kRightPanelGridGap = 2;

// What the right-hand panel view hands a panel host with "OST_PARENT_MSG" (wParam = panel id)
// to collect its data request; the answer is the packet (owned by the caller) or 0.
struct PanelRequestRecord {
    std::int32_t panelId = 0;
    std::int32_t reserved = 0;
    std::int32_t* index = nullptr;
    std::int16_t* lengthOut = nullptr;
    StockUserInfo* stock = nullptr;
    std::vector<std::uint8_t*>* packets = nullptr;
    std::vector<std::int16_t>* lengths = nullptr;
    std::int32_t reserved2 = 0;
};

// The registered "OST_PARENT_MSG".
plat::MsgId RightPanelParentMessage();

class CDefRightBase : public plat::Window {
public:
    CDefRightBase();
    ~CDefRightBase() override;
    CDefRightBase(const CDefRightBase&) = delete;
    CDefRightBase& operator=(const CDefRightBase&) = delete;

    // ===== virtual operations, in their slot order =====
    // Deletes the hosted grid (its window goes with it).
    virtual void DestroyGrid();
    virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnLButtonDblClk(std::uint32_t flags, plat::Point point);
    // A panel id in 40029..40048 with a stock: SetStock.
    virtual void OnStockCommand(std::uint32_t id, StockUserInfo* stock);
    // A new stock is stored; the grid is made when there is none yet. No request is sent here.
    virtual void SetStock(StockUserInfo* stock);
    // The panel's grid (adopted by the host); the base makes none.
    virtual CKtGridCtrl* CreateGrid() { return nullptr; }
    // "OST_PARENT_MSG": a key of the hosted grid goes to the current page unless it is an arrow.
    virtual plat::LParam OnParentMsg(plat::WParam w, plat::LParam l);
    // The grid fills the rectangle but for the host's strip at the top.
    virtual void LayoutGrid(plat::Rect rect);
    virtual void DrawExtra(plat::Dc& dc, const plat::Rect& rect) {}
    virtual void OnContextMenu(plat::Window* window, plat::Point point) {}

    // A visible child of the parent with the panel id as window id; the grid is made inside.
    bool Create(plat::Window* parent, std::uint32_t panelId);
    // The same at a rectangle.
    bool CreatePanel(plat::Window& parent, const plat::Rect& rect, std::uint32_t id);
    CKtGridCtrl* GetGrid() const { return m_pGrid.get(); }
    StockUserInfo* GetStock() const { return m_pStock; }

protected:
    // The grid a derived panel made (the host owns it).
    void AdoptGrid(std::unique_ptr<CKtGridCtrl> grid);

    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override
    {
        OnKeyDown(vk, repeat, flags);
    }
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override { OnLButtonDblClk(flags, p); }
    void onContextMenu(plat::WindowId window, plat::Point screenPt) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::unique_ptr<CKtGridCtrl> m_pGrid;
    StockUserInfo* m_pStock = nullptr;
};
