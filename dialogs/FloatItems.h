// The items of the user's floating quotes: one per instrument of the floating-quote block, with
// its quote, the colours it shows and its floating window; the cards the view lays them out in,
// and the texts both show. The floating quote view keeps them; each floating window shows one
// (their definitions stand beside that window's).
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialogFloat;
struct StockUserInfo;
namespace plat {
class Window;
}

// A colour an item or card names; painting reads the named colour's current value.
enum class FloatColour : std::uint8_t { Background, Rise, Fall, Flat, White, Frame, Highlight };
plat::Color FloatColourValue(FloatColour colour);
// "上涨", "平盘" or "下跌" by a value against a reference.
FloatColour FloatColourOf(std::int32_t value, std::int32_t reference);

// One item of the floating quote list.
struct UserItemData {
    UserItemData();
    ~UserItemData();
    UserItemData(UserItemData&&) noexcept;
    UserItemData& operator=(UserItemData&&) noexcept;
    StockUserInfo* stock = nullptr;
    std::string code;
    std::string name;
    std::int32_t price = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t change = 0;
    double changePercent = 0.0;
    std::int32_t reference = 0;
    std::int32_t kind = 0;  // 1 forex, 2 stock market, 3 futures and foreign markets
    std::int32_t priceUnit = 0;
    std::int16_t decimals = 0;
    FloatColour priceColour = FloatColour::Flat;
    FloatColour backColour = FloatColour::Background;
    FloatColour highColour = FloatColour::Flat;
    FloatColour lowColour = FloatColour::Flat;
    FloatColour changeColour = FloatColour::Flat;
    // Every item owns its floating window object (its window is made on first show).
    std::unique_ptr<CDialogFloat> floatWnd;
};

// One card of the view.
struct UserItemObj {
    plat::Rect card, priceLine, nameBox, high, low, change, changePercent;
    FloatColour frameColour = FloatColour::Frame;
};

// The process-wide lists (UI thread only).
std::vector<UserItemData>& FloatItemList();
std::vector<UserItemObj>& FloatSlotList();

// The texts a card and a floating window show for an item: a price without its sign place,
// the change ("-" for 0, the sign only when falling), the change percent ("-" for 0.0).
std::string FloatPriceText(std::int32_t value, const UserItemData& item);
std::string FloatChangeText(const UserItemData& item);
std::string FloatPercentText(const UserItemData& item);

// Rebuilds the items a page shows after the floating-quote block changed (the floating quote
// view itself, or the floating quote page that holds one); the pages register it at start-up,
// without one nothing is rebuilt.
using FloatItemsRebuilder = std::function<void(plat::Window* page)>;
void SetFloatItemsRebuilder(FloatItemsRebuilder rebuilder);
void RebuildFloatItemsOf(plat::Window* page);
