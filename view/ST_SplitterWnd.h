// The splitter of split pages, as far as the page titles ask it: which pane it hides.
#pragma once

#include "platform/frame/SplitterWindow.h"

class ST_SplitterWnd : public plat::SplitterWindow {
public:
    ST_SplitterWnd() = default;

    // True when the index of the pane it hides equals index (-1: no pane hidden).
    bool IsPaneHidden(int index) const { return m_nHiddenPane == index; }
    int GetHiddenPane() const { return m_nHiddenPane; }
    void SetHiddenPane(int index) { m_nHiddenPane = index; }

private:
    int m_nHiddenPane = -1;
};
