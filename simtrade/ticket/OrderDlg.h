// The order ticket: one window, created hidden by the trading window and shown with an
// OrderParam for each order; it shows the instrument's live price, checks the input, sends
// the order and reports its result.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Window.h"
#include "simtrade/ticket/OrderCheck.h"

struct ExchangeData;

inline constexpr std::uint32_t kTicketShowPrice = 1131;
inline constexpr std::uint32_t kTicketClose = 2040;
inline constexpr std::uint32_t kTicketSubmit = 2041;
inline constexpr std::uint32_t kTicketCancel = 2042;

class COrderDlg : public plat::Window {
public:
    explicit COrderDlg(ExchangeData& data);
    ~COrderDlg() override;

    bool Create(plat::Window& owner);
    // Applies the order's fields and shows the ticket.
    void Open(const OrderParam& param);
    // Checks and sends the order (command 2041); false when refused or still waiting.
    bool Submit();

    const OrderParam& Param() const { return m_param; }
    const std::string& StatusText() const { return m_status; }
    const std::vector<int>& Decimals() const { return m_decimals; }
    plat::ComboBox& TypeList() { return m_type; }
    plat::ComboBox& Lots() { return m_lots; }
    plat::Edit& Price() { return m_price; }
    plat::Edit& StopLoss() { return m_stopLoss; }
    plat::Edit& TakeProfit() { return m_takeProfit; }
    bool BuyChecked() const { return m_buy.getCheck() != 0; }
    bool Loading() const { return m_submission.Loading(); }

    std::function<void(const std::string&)> showNotice;
    // Asked after a successful order (the trading window polls at once).
    std::function<void()> onOrderDone;

    // The price with the instrument's decimals of section "valid" (5 without an entry).
    std::string FormatTicketPrice(double price, std::size_t index) const;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void LoadDecimals();
    void ApplyParam();
    void RefreshPrice();
    int SelectedInstrument() const;
    void Notice(const std::string& text);
    void OrderResult(int value);

    ExchangeData& m_data;
    OrderParam m_param;
    OrderSubmission m_submission;
    std::vector<int> m_decimals;
    std::string m_status;
    plat::ComboBox m_type, m_instrument, m_lots;
    plat::Button m_buy, m_sell, m_submit, m_cancel;
    plat::Edit m_price, m_stopLoss, m_takeProfit;
};
