// The units of a split analysis page linked with the page's unit by the page attributes: their
// names, the unit of a name or number among the frame's pages, and an instrument chosen in the
// page shown by the linked units with one combined request.
#pragma once

#include <string>
#include <vector>

class CViewCutPage;
struct StockUserInfo;

class LinkedUnits {
public:
    explicit LinkedUnits(CViewCutPage& page) : m_page(page) {}
    LinkedUnits(const LinkedUnits&) = delete;
    LinkedUnits& operator=(const LinkedUnits&) = delete;

    // The unit texts linked with the page's unit; with `allWhenNone` and none linked, every
    // unlocked unit of the frame. The count.
    int Names(std::vector<std::string>* units, bool allWhenNone);
    // The unlocked unit of a number among the frame's pages; null when none.
    CViewCutPage* ByText(const std::string& text);
    CViewCutPage* ByNumber(int unit);
    // Linked units show the instrument and one combined request goes out; the units listed.
    int Select(int kind, const StockUserInfo* stock, int send, int scope);
    // The quote-list variant: the units of the frame's recent view; 1 when they were given it.
    int SelectFromList(int kind, const StockUserInfo* stock, int send);

private:
    CViewCutPage& m_page;
};
