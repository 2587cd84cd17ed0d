// The info-tree bar of the main frame as the info windows reach it: an index file added to its
// group, or one taken away. The frames implement it; the program registers one at start-up.
#pragma once

#include "platform/ui/Messages.h"

struct InfoTreeItem;
namespace plat {
class Window;
}

class InfoTreeHost {
public:
    virtual ~InfoTreeHost() = default;
    // Adds an item of kind 5 to its group of the bar, unless it is there, or removes one of kind
    // -1. 1 when done (or there already), 0 without the bar.
    virtual plat::LParam Operate(const InfoTreeItem& item) = 0;
    // Whether the window is the info-tree bar (the tree opens its items only in the bar).
    virtual bool IsInfoTreeBar(const plat::Window* window) { return false; }
};

// The program's host, or null before it registers one.
InfoTreeHost* GetInfoTreeHost();
void SetInfoTreeHost(InfoTreeHost* host);

// Operate on the registered host; 0 without one.
plat::LParam OperateOnInfoTree(const InfoTreeItem& item);
// IsInfoTreeBar of the registered host; false without one.
bool IsInfoTreeBarWindow(const plat::Window* window);
