// The process-wide currency list of the exchange-rate tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"

class CKtExchangeRate {
public:
    struct Currency {
        std::string symbol;
        std::string name;
    };

    // The lists of UserSeting/Symbol.ini and UserSeting/WHHL.ini are read with the rate
    // tables; until then the list is empty.
    CKtExchangeRate() = default;
    const std::vector<Currency>& GetCurrencies() const { return m_currencies; }

    // The display currencies, the rate items and the position of the chosen currency (read
    // from the settings with the rate tables; it may lie outside the list).
    struct WhhlInfo {
        std::string code;    // the currency's instrument code text
        std::string symbol;
    };
    struct WHHLStockItem {
        CodeInfo code;
        double previous = 0.0;
        double current = 0.0;
    };
    std::vector<WhhlInfo> currencyList;
    std::vector<WHHLStockItem> rateItems;
    int displayPosition = -1;
    // The display currency, null when the position lies outside the list.
    const WhhlInfo* GetDisplayCurrency() const;
    // The current rate of the first item with the currency's code; 0 when none.
    double GetDisplayRate(std::string* symbol) const;

private:
    std::vector<Currency> m_currencies;

    // Pushed quotes (0x0A02) that the frame's answer handler hands over, one record at a time.
public:
    // The record's code and quote data; the rate tables read them when they come (until then
    // the records are kept count of).
    void OnPushedQuote(const std::uint8_t* record, class CKtChildFrame* frame);
    int GetPushedQuoteCount() const { return m_nPushedQuotes; }

private:
    int m_nPushedQuotes = 0;
};

// The one list, null until it is made.
CKtExchangeRate* GetExchangeRate();
// Makes the list when it does not exist yet; returns it.
CKtExchangeRate* EnsureExchangeRate();
// Shut-down: the process-wide object goes.
void ReleaseExchangeRate();
