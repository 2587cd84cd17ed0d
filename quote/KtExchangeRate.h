// The process-wide exchange-rate tables: the display currencies with their rate instruments,
// each currency's rate against the US dollar, the current currency, symbols and icons.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "platform/paint/Image.h"

class PageFrame;

inline constexpr const char* kCurrencySectionUsd = "美元";
inline constexpr const char* kCurrencyPosSection = "Pos";
inline constexpr const char* kCurrencyPosKey = "CurPos";
inline constexpr const char* kCurrencySymbolSection = "Symbol";
inline constexpr int kCurrencySymbolChars = 100;

class CKtExchangeRate {
public:
    struct Currency {
        std::string symbol;
        std::string name;
    };

    // Loads the currency list (once: later objects find it filled), then symbols and icons.
    CKtExchangeRate();
    const std::vector<Currency>& GetCurrencies() const { return m_currencies; }

    // One display currency of UserSeting/WHHL.ini.
    struct WhhlInfo {
        std::string code;    // the code text of its rate instrument
        std::string symbol;  // from UserSeting/Symbol.ini
        std::string text{};  // the display text
        std::string key{};   // the key name in the file
        std::int16_t inverse = 0;
    };
    // One instrument of the rate block.
    struct WHHLStockItem {
        CodeInfo code;
        double previous = 1.0;
        double current = 0.0;
    };
    struct CurrencyIcon {
        std::string name;
        plat::Image image;  // null when the file did not load
    };
    std::vector<WhhlInfo> currencyList;
    std::vector<WHHLStockItem> rateItems;
    // The index of the currency values are shown in (it may lie outside the list).
    int displayPosition = -1;
    std::map<std::string, CurrencyIcon> icons;

    // The display currency, null when the position lies outside the list.
    const WhhlInfo* GetDisplayCurrency() const;
    // The current rate of the first item with the currency's code; 0 when none.
    double GetDisplayRate(std::string* symbol) const;
    // The icon of a currency name, null when none.
    const CurrencyIcon* FindIcon(const std::string& name) const;

    // The setting files and folders the loaders read.
    static std::string GetWhhlPath();
    static std::string GetSymbolPath();
    static std::string GetIconFolder();
    // Section "美元" of WHHL.ini (values "code,text,inverse"), "CurPos" and the rate block;
    // only while both lists are empty.
    void LoadCurrencyList();
    void LoadCurrencySymbols();
    void LoadCurrencyIcons();

    // One rate quote: the code's currency and rate item take the price (divided by the code's
    // divisor, inverted where the currency says so; 0 keeps the previous close); the current
    // currency's change goes to the frame's page.
    void UpdateRate(const CodeInfo* code, const std::int32_t* price, PageFrame* frame);
    // The divisor of a code's price unit: below 1 it is 1000, 1 to 10 are powers of ten.
    static double RateDivisorOf(int unit);
    // Passes the ratio to the frame's active page; nothing without a frame or a ratio above 0.
    static void NotifyRateChange(PageFrame* frame, double ratio);

private:
    std::vector<Currency> m_currencies;

    // Pushed quotes (0x0A02) that the frame's answer handler hands over, one record at a time.
public:
    // The record's code (8 bytes) and price (int32 at 8) go to UpdateRate.
    void OnPushedQuote(const std::uint8_t* record, PageFrame* frame);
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
