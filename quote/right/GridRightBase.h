// The base of the small grids of the right-hand panels: display mode, keys and clicks passed
// to the host, and the focus-row instrument of the frame's active view.
#pragma once

#include "quote/KtGridTable.h"

class CGridRightBase : public CKtGridTable {
public:
    CGridRightBase();

    std::uint32_t GetDisplayMode() override;
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    // A double click goes to the host.
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    // Numeric-pad + and - go to the host first; every key then to the quote grid.
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    // The small grids have no name of their own.
    std::string GetGridName() override { return {}; }
    // Rows are drawn without the selection look.
    void DrawRowRange(plat::Dc* dc, int first, int last, bool select, std::uint32_t flags) override
    {
        CKtGridTable::DrawRowRange(dc, first, last, false, flags);
    }
    // The current stock of the active view of the grid's child frame.
    StockUserInfo* GetFocusRowData() override;
    void LoadColumns(const std::string& layoutName) override { CKtGridTable::LoadColumns(layoutName); }
    void ShowContextMenu(int x, int y, const CCellID& cell) override { CKtGridTable::ShowContextMenu(x, y, cell); }
};
