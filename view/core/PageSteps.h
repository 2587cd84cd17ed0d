// What a page counts of its own steps while the parts they stand for are still to come: the
// clicks that would bring it forward, its reactivations, repaints of an object, its refreshes,
// the context-menu commands it was handed and the instrument it was last given to show.
#pragma once

#include "platform/paint/Geometry.h"

#include <vector>

struct StockUserInfo;

struct PageSteps {
    struct ContextMenuCall {
        int command = 0;
        plat::Point at;
    };
    int activateClicks = 0;
    int reactivations = 0;
    int invalidatedObjects = 0;
    int refreshes = 0;
    std::vector<ContextMenuCall> contextMenuCalls;
    const StockUserInfo* shownStock = nullptr;
};
