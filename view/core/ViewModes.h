// How a view stands in its page: its split mode (single, rows or columns), its mode word (1 a
// page's own view, 2 a pane of a container view) and its index field.
#pragma once

#include "host/PaneHost.h"

class ViewModes {
public:
    int Split() const { return m_split; }
    void SetSplit(int mode) { m_split = mode; }
    bool IsSplitRows() const { return m_split == kSplitRows; }
    bool IsSplitColumns() const { return m_split == kSplitColumns; }
    bool IsSingle() const { return m_split == kSplitSingle; }

    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

    // The floating quote view stores 21 on a click.
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

private:
    int m_split = kSplitSingle;
    int m_mode = 1;
    int m_index = 0;
};
