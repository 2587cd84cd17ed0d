// The order ticket: one window, created hidden by the trading window and shown with an
// OrderParam for each order; it shows the instrument's live price, checks the input, sends
// the order and reports its result.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "simtrade/skin/SkinControls.h"
#include "simtrade/skin/SkinDialog.h"
#include "simtrade/ticket/FlashContrlSink.h"
#include "simtrade/ticket/GIFImage.h"
#include "simtrade/ticket/OrderCheck.h"

struct ExchangeData;

inline constexpr std::uint32_t kTicketShowPrice = 1131;
inline constexpr std::uint32_t kTicketClose = 2040;
inline constexpr std::uint32_t kTicketSubmit = 2041;
inline constexpr std::uint32_t kTicketCancel = 2042;
inline constexpr std::uint32_t kTicketLoadingTimer = 101;  // the loading animation's next frame
inline constexpr std::uint32_t kTicketLoadingMs = 150;
inline constexpr std::uint32_t kTicketPriceTimer = 103;  // the market-open ticket's live price
inline constexpr std::uint32_t kTicketPriceMs = 1000;
inline constexpr const char* kTicketLoadingImage = "Res\\main\\loading.gif";

inline constexpr std::uint32_t kTicketTemplate = 130;

class COrderDlg : public CSkinDialog, public IFlashContrlSink {
public:
    explicit COrderDlg(ExchangeData& data);
    ~COrderDlg() override;

    bool Create(plat::Window& owner);
    // Applies the order's fields, centres the ticket on its owner and shows it; the first
    // opening after SetPriceRefresh starts the live price of a market-open ticket.
    void Open(const OrderParam& param);
    // Set by the trading window before it opens the ticket from its order button.
    void SetPriceRefresh(bool on) { m_priceRefresh = on; }
    bool PriceRefresh() const { return m_priceRefresh; }
    // Checks and sends the order (command 2041); false when refused or still waiting.
    bool Submit();

    const OrderParam& Param() const { return m_param; }
    const std::string& StatusText() const { return m_status; }
    const std::vector<int>& Decimals() const { return m_decimals; }
    CSkinComboBox& TypeList() { return m_type; }
    CSkinComboBox& Instrument() { return m_instrument; }
    CSkinComboBox& Lots() { return m_lots; }
    CSkinEdit& Price() { return m_price; }
    CSkinEdit& StopLoss() { return m_stopLoss; }
    CSkinEdit& TakeProfit() { return m_takeProfit; }
    CSkinButton& BuyButton() { return m_buy; }
    CSkinButton& SellButton() { return m_sell; }
    CSkinButton& CloseButton() { return m_close; }
    CSkinButton& SubmitButton() { return m_submit; }
    CSkinButton& CancelButton() { return m_cancel; }
    bool BuyChecked() const { return m_buy.getCheck() != 0; }
    bool Loading() const { return m_submission.Loading(); }
    const CGIFImage& LoadingImage() const { return m_loadingImage; }

    // The ticket's own painting over a window of that size (the skinned paint's hook): body and
    // title, labels, limits, status or the loading animation, frame.
    void DrawFrame(plat::Dc& dc, int width, int height) override;
    // The ticket hosts no flash control.
    void OnFlashCommand(const std::string&, const std::string&) override {}

    // Asked after a successful order (the trading window polls at once).
    std::function<void()> onOrderDone;

    // The price with the instrument's decimals of section "valid" (5 without an entry).
    std::string FormatTicketPrice(double price, std::size_t index) const;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t timerId) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void LoadDecimals();
    void ApplyParam();
    void RefreshPrice();
    int SelectedInstrument() const;
    void OrderResult(int value);
    void TypeChanged();
    void CentreOnOwner();
    int DecimalsOf(std::size_t index) const;

    ExchangeData& m_data;
    OrderParam m_param;
    OrderSubmission m_submission;
    std::vector<int> m_decimals;
    std::string m_status;
    CSkinComboBox m_type, m_instrument, m_lots;
    CSkinButton m_buy, m_sell, m_close, m_submit, m_cancel;
    CSkinEdit m_price, m_stopLoss, m_takeProfit;
    CGIFImage m_loadingImage;
    bool m_priceRefresh = false;
};
