// The multi-chart page, as far as the page framework asks of it so far: its left list (the
// floating-window field), the K-line and intraday commands it takes first, the even spread of
// its splitter, and its page flags.
#pragma once

#include "view/ViewCutPage.h"

#include <cstdint>

class CViewMulti : public CViewCutPage {
public:
    // The page that holds the left list of the multi-chart page, null when none.
    CViewCutPage* GetFloatingList() const;
    void SetFloatingList(CViewCutPage* page) { m_floatingList = page ? page->id() : 0; }
    // Commands 30012 and 30013 go here first; TRUE when the page took the command.
    virtual bool OnPageCommand(std::uint32_t id) { return false; }
    // Spreads the rows and columns of the page's splitter evenly (counted until it has one).
    virtual void SpreadSplitterEvenly() { ++m_nSpreads; }
    int GetSpreadCount() const { return m_nSpreads; }
    // Flag 1024: every record looked up becomes an intraday record.
    int TestPageFlags(int mask) override { return int(m_dwPageFlags) & mask; }
    void SetPageFlags(std::uint32_t flags) { m_dwPageFlags = flags; }
    bool IsSpecialState() override { return true; }
    bool IsMultiView() override { return true; }

private:
    plat::WindowId m_floatingList = 0;
    std::uint32_t m_dwPageFlags = 0;
    int m_nSpreads = 0;
};
