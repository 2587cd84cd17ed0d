// The Gann hexagon: 16 rings of consecutive numbers round a centre, 12 date spokes, a cross
// rotated by the start date, and the number of the start price in red.
#pragma once

#include "chart/figures/DrawGannBase.h"
#include "host/CommandIds.h"

#include <array>
#include <cstdint>
#include <vector>

class CDrawGannHexagon : public CDrawGannBase {
public:
    static constexpr std::int32_t kObjectId = kCmdGannHexagon;
    static constexpr int kRings = 16;
    static constexpr int kSides = 6;
    // The outermost ring is laid out but shows no numbers.
    static constexpr int kLargestShown = 720;
    static constexpr std::uint32_t kMarkMask = 0xF;
    static constexpr std::uint32_t kHighlighted = 0x10;

    struct HexCell {
        std::int32_t number = 0;
        std::uint32_t flags = 0;
        plat::Rect rect{};
    };
    struct HexSide {
        std::int32_t count = 0;
        std::vector<HexCell> cells;
        plat::Point first{0, 0};
        plat::Point second{0, 0};
    };

    CDrawGannHexagon();

    const char* GetRuntimeClass() const override { return "CDrawGannHexagon"; }
    void Draw(plat::Dc* dc, const plat::Rect* rect) override;
    // The hexagon dialog through the view; 1 when a value changed.
    int EditParameters() override;
    int TrackPopupMenu(int flags, int x, int y) override;
    // The first box at the point cycles its mark: rise, fall, none.
    bool SelectAt(std::uint32_t flags, int x, int y) override;
    std::string GetTitleText() const override;
    plat::Point GetOrigin() const override;
    int RecalcLayout() override;
    using CDrawGannBase::GetTipText;
    int GetTipText(DataTipInfo*, int, int) override { return 0; }

    const HexSide& GetSide(int ring, int side) const { return m_rings[ring][side]; }
    int GetRotation() const { return m_nRotation; }
    int GetRadius() const { return m_nRadius; }
    plat::Point GetCentre() const { return m_ptCentre; }
    // trunc(coefficient x start price + 0.5): the number printed in red.
    int HighlightNumber() const;

private:
    void DrawSpokes(plat::Dc* dc, plat::Point origin);
    void DrawCross(plat::Dc* dc, plat::Point origin);
    void DrawRings(plat::Dc* dc, plat::Point origin);

    std::array<std::array<HexSide, kSides>, kRings> m_rings{};
    plat::Point m_ptCentre{0, 0};
    std::int32_t m_nStartAngle = 0;
    std::int32_t m_nRadius = 0;
    std::int32_t m_nRotation = 0;
};
