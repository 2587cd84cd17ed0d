// The order ticket's submission rules and the password change's input rules, apart from their
// windows: what is refused with which text, and the payload of what is sent.
#pragma once

#include <string>

#include "simtrade/trading/ExchangeDlg.h"

struct CodeItem;
struct ExchangeData;

inline constexpr const char* kOrderKindNames[5] = {"MarketOpen", "MarketClose", "LimitOpen", "LimitClose", "Cancelled"};
inline constexpr int kOrderSuccess = -1018;
inline constexpr int kPasswordChanged = -1029;

// What the ticket's fields hold at submission.
struct OrderInput {
    std::string typeText;  // "市价建仓", "市价平仓", "指价建仓", "指价平仓", "撤销委托单"
    std::string instrumentName;
    std::string lots;
    int side = 0;  // 0 buy, 1 sell
    std::string price, stopLoss, takeProfit;
};

struct OrderCheck {
    std::string error;    // the refusal text; empty when the order goes
    std::string payload;  // the placeorder payload, the login token last
};

// Digits with at most one point, and the point neither first nor last: a pasted "1a" or "1.2.3"
// is no price.
bool IsPriceText(const std::string& text);

// The submission's checks in order (instrument, price, stop loss, take profit, lots, the kind's
// limits) against the instrument's prices, distance and spread.
OrderCheck CheckOrder(const OrderInput& input, const OrderParam& param, const ExchangeData& data);

// "Request: " and the payload without its last field (the login token), for the request log.
std::string OrderLogLine(const std::string& payload);

// The result texts of an order reply: the success notice, or the status text of a refusal.
std::string OrderSuccessText(const OrderParam& param);
std::string OrderFailureText(int value, const ExchangeData& data);

// The password change's refusal text, empty when the new password may be sent. The
// confirmation must equal the new password exactly.
std::string CheckNewPassword(const std::string& newPassword, const std::string& confirmation);

// Submissions of one ticket: a second one while the first waits for its result is ignored.
class OrderSubmission {
public:
    // True when the order may be sent now (then the ticket is loading until Finished).
    bool Begin();
    void Finished() { m_loading = false; }
    bool Loading() const { return m_loading; }

private:
    bool m_loading = false;
};

// Sends a checked order: the log line, the result window, the placeorder request. False (nothing
// sent) while the ticket still waits for its last order's result or without a request window.
bool SendOrder(ExchangeData& data, OrderSubmission& submission, const std::string& payload,
               plat::WindowId resultWindow);
// Sends the password change ("account|new password|token"); false without a request window.
bool SendPasswordChange(ExchangeData& data, const std::string& account, const std::string& newPassword);
