// The page view a grid's quote table hosts it in, and whether the grid paints into that page
// rather than into its own window.
#pragma once

#include "platform/ui/Window.h"

struct GridHostLink {
    bool IsPageValid() const { return page && page->exists(); }

    plat::Window* page = nullptr;
    bool paintInHost = false;
};
