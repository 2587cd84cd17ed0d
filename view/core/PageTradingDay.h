// A page's watch for a new trading day of its market: the market word it watches, whether the
// next trading day has come, and the reinitialisation the first page to see it asks for.
#pragma once

#include <cstdint>

class CViewCutPage;

class PageTradingDay {
public:
    explicit PageTradingDay(CViewCutPage& page) : m_page(page) {}
    PageTradingDay(const PageTradingDay&) = delete;
    PageTradingDay& operator=(const PageTradingDay&) = delete;

    std::uint16_t Market() const { return m_market; }
    // Watches the market; a new trading day found now asks the frame to download again, once
    // for all pages (the minute flag), and the page's trading-day timer starts again.
    void SetMarket(std::uint16_t market);
    // 1 when the current time has reached the next trading day of the market.
    int IsNew() const;
    // The trading day ended: the program reinitialises, once for all pages (the minute flag).
    void CheckDayEnd();
    // Whether the new day's download (kind 0) or reinitialisation (kind 1) was already asked on
    // the market's present trading date; asking notes it. A server that still gives that date
    // after it (a holiday) has no new day for us, and asking again every minute would only run
    // the download dialog over and over.
    bool AskedOnThisDate(int kind) const;
    void NoteAsked(int kind) const;

private:
    CViewCutPage& m_page;
    std::uint16_t m_market = 0;
};

// Tests: forgets the dates the new day's download and reinitialisation were asked on.
void ResetTradingDayAsksForTests();
