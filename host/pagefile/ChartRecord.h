// The chart records a page file holds that a page can be written without: the draw-object head
// every chart object's record starts with, the instrument a pane shows, and the intraday page's
// record. The chart objects store themselves through these; the tool that writes the default
// pages stores a fresh intraday page through them without making one.
#pragma once

#include "platform/paint/Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Archive;
}
struct StockUserInfo;

// The head: id, the rectangle and the one saved before a move, minimum size, style, visible.
struct DrawObjectHead {
    std::int32_t id = 0;
    plat::Rect rect;
    plat::Rect rectSaved;
    std::uint32_t minWidth = 0;
    std::uint32_t minHeight = 0;
    std::uint32_t style = 0;
    std::uint8_t visible = 1;
};
void StoreDrawObjectHead(plat::Archive& ar, const DrawObjectHead& head);
// A presence byte and, when there is one, the instrument's record.
void StorePaneStock(plat::Archive& ar, const StockUserInfo* stock);

// The intraday page's style bit that is always set, and the creation flag the pane factory
// passes (its bits join the style).
inline constexpr std::uint32_t kTrendStyleAlways = 0x00000001;
inline constexpr int kTrendCreateFlag = 0x3000;

// The intraday page's record names its figures' formulas from this page-file version on.
inline constexpr int kTrendRecordFormulaVersion = 3;
inline constexpr std::int32_t kTrendRecordFigures = 5;

// A figure's formula as the intraday page's record names it; an empty name: none.
struct TrendFigureFormula {
    std::string name;
    std::int32_t kind = 0;
};
using TrendFigureFormulas = std::array<TrendFigureFormula, kTrendRecordFigures>;

struct TrendRecordState {
    DrawObjectHead head;
    const StockUserInfo* stock = nullptr;
    std::vector<std::int16_t> lineIds;  // the lines chosen beside the price line
};
// An intraday page as the pane factory makes it (kTrendCreateFlag), before it has shown
// anything: the record a page file written without a page shown holds.
TrendRecordState NewTrendRecordState(std::int32_t id, const StockUserInfo* stock);
// The record with these formulas on the five figures (price, volume, volume ratio, buy/sell
// power, holding).
void StoreTrendRecord(plat::Archive& ar, const TrendRecordState& state, const TrendFigureFormulas& formulas);
