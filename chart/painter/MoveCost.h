// The moving cost distribution: the user's settings kept in the profile, the layer colours,
// the result of the last computation and the layer buffer they share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/painter/Graphics.h"
#include "common/settings/PublicData.h"

// Display modes (global options) and the right-third placement.
inline constexpr std::uint32_t kOptMoveCostRightThird = 0x200000;
inline constexpr std::uint32_t kOptMoveCostPlain = 0x800000;
inline constexpr std::uint32_t kOptMoveCostBefore = 0x1000000;  // "火焰山"
inline constexpr std::uint32_t kOptMoveCostWithin = 0x2000000;  // "活跃度"

// The profile value of the settings.
inline constexpr const char* kMoveCostSection = "UserData";
inline constexpr const char* kMoveCostEntry = "MoveCostData";

// Distribution of a bar's volume over its price rows.
inline constexpr std::int32_t kMoveCostTriangular = 1;  // "三角形分布"
inline constexpr std::int32_t kMoveCostUniform = 2;     // "平均分布"

inline constexpr int kMoveCostLimits = 10;
inline constexpr int kMoveCostLayers = 11;

struct MoveCostSettings {
    static constexpr std::size_t kImageSize = 148;

    std::int32_t nMode = kMoveCostTriangular;
    std::array<std::int32_t, 4> nReserved{};
    std::array<std::int32_t, kMoveCostLimits> aGroups{5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    std::array<std::int32_t, kMoveCostLimits> aDaysBefore{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    std::array<std::int32_t, kMoveCostLimits> aDaysWithin{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    std::int32_t nDaysBefore = kMoveCostLimits;
    std::int32_t nDaysWithin = kMoveCostLimits;

    // The 148-byte little-endian image.
    std::array<std::uint8_t, kImageSize> ToBytes() const;
    // False, leaving the record as it was, unless exactly 148 bytes are given.
    bool FromBytes(const std::uint8_t* bytes, std::size_t length);
};

// The colour entry of the current mode and the 11 layer records (made on first use).
struct MoveCostColors {
    ColorProperty entry;
    std::array<std::unique_ptr<CGraphics::MoveCostParam>, kMoveCostLayers> layers;
};

struct MoveCostResult {
    std::int32_t nDate = 0;
    float fProfit = 0.0f;
    float fCloseRow = 0.0f;
    std::array<float, kMoveCostLimits> aPctBefore{};
    std::array<float, kMoveCostLimits> aPctWithin{};
};

// The program's settings; LoadMoveCostSettings reads the profile value into them (false, with
// the settings kept, when it is missing or not 148 bytes long), SaveMoveCostSettings writes them.
MoveCostSettings* GetMoveCostSettings();
bool LoadMoveCostSettings();
bool SaveMoveCostSettings();
// The program's layer colours, and their recolouring from the current mode's base entry.
MoveCostColors* GetMoveCostColors();
// The colour of the line at a place (0-10) of the 火焰山 (before) or 活跃度 list from the mode's
// base colour.
plat::Color MoveCostLayerColor(bool before, plat::Color base, int place);
void ApplyMoveCostColors();
// What a new child frame does: the stored settings read, then the layer colours made.
void ApplyStoredMoveCostSettings();
// The result of the last computation.
MoveCostResult* GetMoveCostResult();

// The layer buffer: 11 layers of one value per plot row. Kept between paints; grows only when
// a taller plot asks for more rows.
class MoveCostLayers {
public:
    // Rows 0 .. rows - 1 of every layer cleared.
    void Reset(int rows);
    double* Layer(int layer) { return m_values.data() + std::size_t(layer) * std::size_t(m_capacity); }
    const double* Layer(int layer) const { return m_values.data() + std::size_t(layer) * std::size_t(m_capacity); }
    int Rows() const { return m_rows; }
    int Capacity() const { return m_capacity; }

private:
    std::vector<double> m_values;
    int m_rows = 0;
    int m_capacity = 0;
};
MoveCostLayers& GetMoveCostLayers();
