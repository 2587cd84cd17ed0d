// The right-side panel window that hosts small grids (the least the quote grids test for).
#pragma once

#include "platform/ui/Window.h"

class CViewCutPage;

class CDefRightBase : public plat::Window {
public:
    CDefRightBase() = default;

    // The first page view above the window (its parent upward); null for a null or dead window.
    static CViewCutPage* FindAncestorPage(plat::Window* window);
};
