// The quote form of a foreign-exchange rate: rate, change, change percent, amplitude, sell and
// buy rates, open, high, low and the reference rate, in two blocks of five.
#pragma once

#include <cstdint>

#include "chart/right/DrawRStockForm.h"

class CDrawRForeignForm : public CDrawRStockForm {
public:
    static constexpr int kLines = 5;
    // The click kind of the rate rows (现价, 卖出, 买入): a double click sends an order ticket.
    static constexpr std::int8_t kTicketClick = 1;

    explicit CDrawRForeignForm(const plat::Rect& rect = {});
    ~CDrawRForeignForm() override;

    const char* GetRuntimeClass() const override { return "CDrawRForeignForm"; }
    // The forex records are 56 bytes: the answers are read here, not by the stock form.
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    // Mode 0: the two-block layout.
    virtual void BuildForeignCells(PaneHost* view, int mode);
    using CDrawRStockForm::ApplyQuote;
    // reference 0 or less: the other data's reference rate, else the previous close. A record
    // without open, high, low, buy and sell rates changes nothing.
    void ApplyQuote(const ForexRealTimeRecord& record, const QuoteOtherData& other, plat::Dc* dc,
                    std::int32_t reference);

private:
    std::uint16_t m_wMode = 0;
};
