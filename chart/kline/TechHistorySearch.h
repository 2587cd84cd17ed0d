// The search by time on a K-line page and the older history it waits for: the date asked while
// the search waits for bars, whether the server has more history, the date a reload extends its
// history to, the repeats of one request size that end a search, the bar a found date gives the
// titles while the page stays where the search put it, and the viewed date and cursor date taken
// back after a reload.
#pragma once

#include <cstdint>

class CCutTechAnalysis;

class TechHistorySearch {
public:
    explicit TechHistorySearch(CCutTechAnalysis& page) : page_(page) {}

    // The date viewed before a reload centred again, asking for history until it is loaded;
    // false while it waits or when the page jumps to its newest bar.
    bool RestoreViewedDate();
    // The cross cursor back on the date it stood on before the period changed.
    void RestoreCursorAtDate();
    // A found date stays on the page through pushed quotes until the page shows the newest bar
    // again: the jump to the newest bar would take the user's search back within a second.
    bool HoldsFoundBars();
    // The search ended; told: the date lies outside the bars.
    void EndSearch(bool tell);

    // A search waits for the date until End.
    void Begin(int date)
    {
        date_ = date;
        pending_ = 1;
    }
    void End()
    {
        pending_ = 0;
        lastWanted_ = 0;
        date_ = 0;
    }
    bool IsSearchPending() const { return pending_ != 0; }
    int GetSearchDate() const { return date_; }

    // A first request of a waiting search asks for the bars wanted: false once the same count
    // was asked `repeats - 1` times over (the server has no older bars; more history ends).
    bool TakeWanted(int wanted, int repeats);

    int HasMoreHistory() const { return more_; }
    void SetMoreHistory(bool more) { more_ = more ? 1 : 0; }
    int GetExtendHistory() const { return extend_; }
    void SetExtendHistory(int date) { extend_ = date; }
    int GetHistoryRequests() const { return historyRequests_; }
    void CountHistoryRequest() { ++historyRequests_; }

    // The start a search found and the bar it gives the titles; the titles keep it while the
    // cross stays on that start.
    void SetFound(int anchor, int titleBar)
    {
        anchor_ = anchor;
        titleBar_ = titleBar;
    }
    void SetFoundTitleBar(int titleBar) { titleBar_ = titleBar; }
    int FoundTitleBar() const { return titleBar_; }
    void DropFound() { anchor_ = -1; }
    // The found bar for the titles while the cross index is the found start; -1 otherwise.
    int SearchTitleBar(int crossBar) const { return anchor_ >= 0 && anchor_ == crossBar ? titleBar_ : -1; }
    // A found date stays on the page through pushed quotes until the page shows the newest bar.
    bool HoldsFound() const { return holdFound_; }
    void SetHoldFound(bool hold) { holdFound_ = hold; }

private:
    CCutTechAnalysis& page_;
    int pending_ = 0;
    int date_ = 0;
    std::uint16_t lastWanted_ = 0;
    int repeats_ = 0;
    int more_ = 1;
    int extend_ = 0;
    int historyRequests_ = 0;
    int anchor_ = -1;
    int titleBar_ = -1;
    bool holdFound_ = false;
};
