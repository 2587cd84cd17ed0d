// The Gann square: the numbers 1, 2, 3, ... over a grid, as a counter-clockwise spiral from the
// centre or column by column, each with its price from the start price and the step.
#pragma once

#include "chart/figures/DrawGannBase.h"
#include "host/CommandIds.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDrawGannSquare : public CDrawGannBase {
public:
    static constexpr std::int32_t kObjectId = std::int32_t(kCmdGannFirst);
    // The number grid holds at most 25 x 25 cells.
    static constexpr int kMaxCells = 25;

    struct CellParam {
        std::int32_t number = 0;
        char text[24] = {};
        float degrees = 0;
        float percent = 0;
        plat::Rect rect{};
    };

    CDrawGannSquare();
    ~CDrawGannSquare() override;

    const char* GetRuntimeClass() const override { return "CDrawGannSquare"; }
    void Draw(plat::Dc* dc, const plat::Rect* rect) override;
    // The square dialog through the view; 1 when a value changed.
    int EditParameters() override;
    int TrackPopupMenu(int flags, int x, int y) override;
    // The number of the cell at the point becomes the selected one (0 for a cell without one).
    bool SelectAt(std::uint32_t flags, int x, int y) override;
    std::string GetTitleText() const override;
    int RecalcLayout() override;
    using CDrawGannBase::GetTipText;
    int GetTipText(DataTipInfo* tip, int x, int y) override;

    // The grid size, clamped to 1..25, into both columns and rows.
    void SetGridSize(int size);
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    void SetSupport(bool support);
    void SetNormalOrder(bool normal);
    bool IsSupport() const { return m_bSupport != 0; }
    bool IsNormalOrder() const { return m_bNormalOrder != 0; }
    std::int32_t GetSelectedNumber() const { return m_nSelected; }
    // The number at a grid position; 0 where the walk placed none.
    int NumberAt(int column, int row) const { return m_grid[column][row]; }
    int GetCellCount() const { return int(m_cells.size()); }
    // Record of number n (1-based); null when there is none.
    const CellParam* GetCell(int number) const;
    // The grid position under the point, false outside the zoomed and panned layout.
    bool HitCell(int x, int y, int* column, int* row) const;

    // Shared by every square of the program, in memory only.
    static int s_bShowNumbers;
    static int s_bPricesFit;

private:
    void WalkNumbers();
    float PriceOf(int number) const;

    plat::Color m_crCentreLine = plat::rgb(0, 200, 200);
    plat::Color m_crDiagonal = plat::rgb(0, 0, 200);
    plat::Color m_crCentre = plat::rgb(200, 0, 0);
    plat::Color m_crSelected = plat::rgb(200, 100, 255);
    std::int32_t m_nColumns = 9;
    std::int32_t m_nRows = 9;
    std::uint8_t m_bSupport = 0;
    std::uint8_t m_bNormalOrder = 0;
    std::int32_t m_grid[kMaxCells][kMaxCells] = {};
    std::vector<std::unique_ptr<CellParam>> m_cells;
    std::int32_t m_nSelected = -1;
};
