// The two submissions of the draw-line order dialog. No trading connection stands behind them:
// they send nothing and answer their failure text (an empty answer would mean it went through).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LineTradeOrderRecord;

// What the order dialog hands over: its handle, the price, the order record and its texts.
struct LineOrderDetails {
    std::int32_t dialog = 0;
    float price = 0;
    const LineTradeOrderRecord* order = nullptr;
    std::vector<std::string> texts;
};

inline constexpr const char* kOpenOrderFailedText = "提交开仓数据到交易失败";
inline constexpr const char* kCloseOrderFailedText = "提交平仓数据到交易失败";

std::string SubmitOpenOrder(const LineOrderDetails& details);
std::string SubmitCloseOrder(const LineOrderDetails& details);
