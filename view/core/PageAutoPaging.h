// The page's automatic paging: a timer that pages the page down at the paging option's interval
// (what the system options switch off and on again).
#pragma once

class CViewCutPage;

class PageAutoPaging {
public:
    explicit PageAutoPaging(CViewCutPage& page) : m_page(page) {}
    PageAutoPaging(const PageAutoPaging&) = delete;
    PageAutoPaging& operator=(const PageAutoPaging&) = delete;

    // Without a current pane nothing happens. On: the paging timer at the option's seconds
    // (1,000 ms when missing or 0); off: the timer stops.
    void Set(bool on);
    bool IsOn() const { return m_on; }

private:
    CViewCutPage& m_page;
    bool m_on = false;
};
