// The right-hand panel 40035: the pie of a money-flow figure's buy and sell amounts, drawn from
// the update record the figure sends with "OST Comm Data" (no grid, no context menu).
#pragma once

#include "chart/right/PieChartUpdate.h"
#include "platform/paint/Color.h"
#include "quote/right/DefRightBase.h"

#include <array>
#include <cstdint>

class CWndPieChart : public CDefRightBase {
public:
    void DestroyGrid() override {}
    void OnContextMenu(plat::Window* window, plat::Point point) override {}
    void DrawExtra(plat::Dc& dc, const plat::Rect& rect) override;

    // Copies the record's amounts and colours and repaints; false for a record it can't read.
    bool TakeUpdate(const PieChartUpdate* update);
    // Buy slices first, then sell, each extra-large to small.
    const std::array<float, 2 * kPieSlicesPerSide>& GetAmounts() const { return m_amounts; }
    const std::array<plat::Color, 2 * kPieSlicesPerSide>& GetColours() const { return m_colours; }
    int GetUpdateCount() const { return m_nUpdates; }
    // The message that was answered last (0 before one).
    plat::WParam GetLastKind() const { return m_lastKind; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::array<float, 2 * kPieSlicesPerSide> m_amounts{};
    std::array<plat::Color, 2 * kPieSlicesPerSide> m_colours{};
    int m_nUpdates = 0;
    plat::WParam m_lastKind = 0;
};
