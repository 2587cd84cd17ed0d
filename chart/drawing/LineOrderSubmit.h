// The two submissions of the draw-line order dialog. No trading connection stands behind them:
// they send nothing and answer their failure text (an empty answer would mean it went through).
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LineOrder;

// What the order dialog hands over: the order (with its core), the price, the serial, the tool
// window and the dialog's further texts.
struct LineOrderDetails {
    const LineOrder* order = nullptr;
    float price = 0;
    std::int32_t serial = 0;
    plat::WindowId tool = 0;
    std::vector<std::string> texts;
};

inline constexpr const char* kOpenOrderFailedText = "提交开仓数据到交易失败";
inline constexpr const char* kCloseOrderFailedText = "提交平仓数据到交易失败";

std::string SubmitOpenOrder(const LineOrderDetails& details);
std::string SubmitCloseOrder(const LineOrderDetails& details);

// Tests: answers both submissions in their place (close tells which); null restores them.
using LineOrderSubmitHook = std::function<std::string(bool close, const LineOrderDetails& details)>;
void SetLineOrderSubmitHookForTests(LineOrderSubmitHook hook);
