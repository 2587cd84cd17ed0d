// The K-line page's switches kept in the user settings: the grid lines, the time-interval lines
// and the jump to the newest bar. A change of either line switch is handed to the page's
// figures through the callback the page gives.
#pragma once

#include <functional>
#include <utility>

class TechLineOptions {
public:
    explicit TechLineOptions(std::function<void()> applyToFigures) : apply_(std::move(applyToFigures)) {}

    // Each read or toggle (written back) hands the switches on.
    void ReadGridLineOption();
    void ReadTimeLineOption();
    void ToggleGridLines();
    void ToggleTimeLines();
    bool ShowsGridLines() const { return gridLines_; }
    bool ShowsTimeLines() const { return timeLines_; }

    // On while its key is missing; the value read.
    int ReadNewBarOption();
    void WriteNewBarOption() const;
    void ToggleNewBarOption();
    bool IsJumpToNewest() const { return jumpToNewest_ != 0; }
    void SetJumpToNewest(bool on) { jumpToNewest_ = on ? 1 : 0; }

private:
    std::function<void()> apply_;
    bool gridLines_ = false;
    bool timeLines_ = false;
    int jumpToNewest_ = 1;
};
