// The host window of one right-hand panel grid: it keeps the grid and the panel's stock.
#pragma once

#include "platform/ui/Window.h"

#include <memory>

class CKtGridCtrl;
class CViewCutPage;
struct StockUserInfo;

class CDefRightBase : public plat::Window {
public:
    CDefRightBase();
    ~CDefRightBase() override;

    // The panel's grid; the base makes none.
    virtual CKtGridCtrl* CreateGrid() { return nullptr; }
    // Destroys the hosted grid.
    virtual void DestroyGrid();
    // The panel's context menu (none in the base).
    virtual void OnContextMenu(plat::Window* window, plat::Point point) {}
    virtual void SetStock(StockUserInfo* stock) { m_pStock = stock; }

    // Makes the window and its grid; false when the window can't be made.
    bool CreatePanel(plat::Window& parent, const plat::Rect& rect, std::uint32_t id);
    CKtGridCtrl* GetGrid() const { return m_pGrid.get(); }
    // The first page view above the window (its parent upward); null for a null or dead window.
    static CViewCutPage* FindAncestorPage(plat::Window* window);
    StockUserInfo* GetStock() const { return m_pStock; }

protected:
    // The grid a derived panel made (the host owns it).
    void AdoptGrid(std::unique_ptr<CKtGridCtrl> grid);

private:
    std::unique_ptr<CKtGridCtrl> m_pGrid;
    StockUserInfo* m_pStock = nullptr;
};
