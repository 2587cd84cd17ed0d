// The information view: news and information panes beside a tab strip. So far the pane layout
// the information list asks for; it records each call.
#pragma once

#include <vector>

#include "platform/ui/Window.h"

class COstCoolTab;

class CViewInfo : public plat::Window {
public:
    CViewInfo() = default;
    ~CViewInfo() override { destroy(); }

    // Lays the panes out again; mode 1 folds a tab strip in list mode away (zero size).
    virtual void LayoutPanes(int mode);

    COstCoolTab* m_pTabStrip = nullptr;  // not owned
    std::vector<int> m_ayLayoutModes;    // every LayoutPanes call, in order
};
