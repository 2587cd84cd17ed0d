// The page's way between an instrument's intraday and K-line charts: the kind page a chart
// command opens (in the market's named layout, the quote page's frame or the page itself), the
// intraday and K-line split views of a multi-view frame, the page's K-line and intraday records
// and its code record handed to another page. A page kind that opens them its own way gives a
// subclass.
#pragma once

#include <cstdint>

class CViewCutPage;
class PageFrame;
struct StockUserInfo;

class PageChartSwitch {
public:
    explicit PageChartSwitch(CViewCutPage& page) : m_page(page) {}
    virtual ~PageChartSwitch() = default;
    PageChartSwitch(const PageChartSwitch&) = delete;
    PageChartSwitch& operator=(const PageChartSwitch&) = delete;

    // The K-line and intraday commands of the page.
    virtual void OnKLinePage();
    virtual void OnIntradayPage();
    // The kind page of an intraday-family command in the page frame; the stock null for the
    // page's own.
    void OpenKindPageForCommand(std::uint32_t command, PageFrame* frame, StockUserInfo* stock = nullptr);
    // The frame an opening goes to: the loaded layout (1), none (0) or stop (-1, told when the
    // layout is missing).
    int OpenNamedLayout(std::uint32_t command, StockUserInfo* stock, PageFrame** loaded);
    // The day K-line of the instrument in the page.
    void ShowDayKLine(StockUserInfo* stock);
    // The K-line, intraday, star field, intraday variant and Gann commands; true when taken.
    bool RunChartCommand(std::uint32_t id);

    // The intraday (3) or K-line (4) split view of a multi-view frame.
    void SwitchToIntradayView();
    int SwitchToKLineView();
    // The page's record made a K-line of the period (0: the day) or an intraday of the kind (0:
    // the stock trend) of its instrument.
    void SetKLineRecord(int period);
    void SetIntradayRecord(int kind);
    // Shows the page's code record in the target; 1, 0 for no target, a right or report view.
    int ApplyCodeRecord(CViewCutPage* target);

private:
    CViewCutPage& m_page;
};
