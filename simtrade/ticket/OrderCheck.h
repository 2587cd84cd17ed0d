// The order ticket's submission rules and the password change's input rules, apart from their
// windows: what is refused with which text, the payload of what is sent, the keys the fields
// take and the texts the ticket shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Messages.h"

struct CodeItem;
struct ExchangeData;

inline constexpr const char* kOrderKindNames[5] = {"MarketOpen", "MarketClose", "LimitOpen", "LimitClose", "Cancelled"};
inline constexpr int kOrderSuccess = -1018;
inline constexpr int kPasswordChanged = -1029;

// What an order ticket is opened with.
struct OrderParam {
    int kind = 0;  // 0 market open, 1 market close, 2 limit open, 3 limit close, 4 cancel
    std::string name;
    int side = 0;  // 0 buy, 1 sell
    std::string lots = "1";
    std::string stopLoss = "0.00";
    std::string takeProfit = "0.00";
    std::string orderId = "0";
};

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
// The notice of a password change the server refused.
std::string PasswordFailureText(int value, const ExchangeData& data);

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
// Sends the password change ("account|new password|token|current password"); false without a
// request window, or when it would go in the clear and ask doesn't say yes (MaySendPassword).
bool SendPasswordChange(ExchangeData& data, const std::string& account, const std::string& oldPassword,
                        const std::string& newPassword, const std::function<bool(const std::string&)>& ask = {});

// Keys the ticket's price, stop-loss and take-profit fields take: digits (main and keypad),
// Backspace, the four arrows, Delete, the keypad point and the period; the rest are swallowed.
bool TicketPriceKeyPasses(std::uint32_t vk);
// Keys the password change's two new-password fields take: letters, digits (main and keypad),
// Backspace, Tab, the four arrows and Delete.
bool NewPasswordKeyPasses(std::uint32_t vk);

// The ticket's title: "市价建仓单" (kind 0), "指价建仓单" (kind 2), else "单号：" and the order id.
std::string TicketTitle(int kind, const std::string& orderId);
// The labels down the ticket's left side, one a row; the limit kinds (2, 3) add stop loss and take profit.
std::vector<std::string> TicketLabels(int kind);

// The limits a limit ticket shows beside its fields, formatted with the instrument's decimals
// and never below 0; an empty text is not shown.
struct TicketLimits {
    std::string priceBelow, priceAbove;  // a limit open's price lies below the first or above the second
    std::string stopLoss, takeProfit;
};
// kind 2 (side 0 buy, 1 sell, as the radio shows) or 3 (side of the position); price is the
// price field's value, priceEnabled whether the field takes input. Other kinds show none.
TicketLimits ComputeTicketLimits(int kind, int side, bool priceEnabled, double price, const CodeItem& item,
                                 int decimals);
