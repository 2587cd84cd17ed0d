// The information view: news and information panes beside a tab strip. So far the pane layout
// the information list asks for; it records each call.
#pragma once

#include <string>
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
    // Opening an address or file in the view's browser (kind 0: a plain open); recorded until
    // the view's browser is built.
    virtual void OpenUrl(const std::string& url, int kind) { m_ayOpenedUrls.push_back(url); }
    std::vector<std::string> m_ayOpenedUrls;
};
