// A tab strip that hands each clicked tab to its owner's selection handler (the news and
// information panes' strips).
#pragma once

#include "view/OstCoolTab.h"

#include <functional>

class CSelectingTabStrip : public COstCoolTab {
public:
    using COstCoolTab::COstCoolTab;
    // What the owning pane does with a clicked tab (it switches its page or view).
    std::function<void(int index)> onSelect;

    void OnTabSelected(int index) override
    {
        if (onSelect) onSelect(index);
    }
};
