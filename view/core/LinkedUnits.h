// The units of a split analysis page linked with the page's unit by the page attributes: the
// number of the page's unit, the linked units' names, the unit of a name or number among the
// frame's pages, and an instrument chosen in the page shown by the linked units with one
// combined request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CViewCutPage;
struct StockUserInfo;

class LinkedUnits {
public:
    explicit LinkedUnits(CViewCutPage& page) : m_page(page) {}
    LinkedUnits(const LinkedUnits&) = delete;
    LinkedUnits& operator=(const LinkedUnits&) = delete;

    // The number of the split unit the page is, or of the unit it sits in; -1 outside one.
    int Number() const;
    // A unit takes the number (1); a page inside one gives it to its unit; 0 outside one.
    int SetNumber(int number);
    // Whether the number is that unit's; false outside one.
    bool HasNumber(int number) const;
    // The page is a split unit, numbered on its own.
    void MakeUnit(std::int16_t number) { m_ownNumber = number; }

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
    std::optional<std::int16_t> m_ownNumber;
};
