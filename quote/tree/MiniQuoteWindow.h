// What the tree quote page tells the mini floating quote window: refresh requests and the
// quote record of the instrument it shows.
#pragma once

struct StuTreeQuotedata;

class MiniQuoteWindow {
public:
    virtual ~MiniQuoteWindow() = default;
    // (1, 0): the blocks changed; (2, 0): the tree changed.
    virtual void RefreshTree(int a, int b) = 0;
    virtual void ShowQuoteRecord(const StuTreeQuotedata& record) = 0;
};

// The open mini window, null when none is open (not owned).
MiniQuoteWindow* GetMiniQuoteWindow();
void SetMiniQuoteWindow(MiniQuoteWindow* window);
