// What the frames ask of the main frame's info-tree bar (the left dock bar): the tab shown, the
// information tree's items and its reload. The program's bar implements it; the frames find it
// in the main frame's bar map under kBarTypeInfoTree.
#pragma once

#include "platform/controls/TreeView.h"

#include <string>

class CNewsTreeCtrl;
namespace plat {
class ControlBar;
}

class FrameInfoTreeBar {
public:
    virtual ~FrameInfoTreeBar() = default;
    // The bar itself (shown, hidden and docked by the main frame).
    virtual plat::ControlBar& AsControlBar() = 0;
    // Shows the tab of that kind and its window (-1: selects none).
    virtual void SelectTab(int kind) = 0;
    // A leaf in a folder of the information tree, 0 without the tree.
    virtual plat::TreeItem AddTreeItem(const std::string& folder, const std::string& caption, int value,
                                       const std::string& target, const std::string& extra) = 0;
    // Removes the leaf of the folder ("" means "我的资讯"); 0.
    virtual int DeleteTreeItem(const std::string& folder, const std::string& caption) = 0;
    virtual CNewsTreeCtrl* GetInfoTree() const = 0;
    // Reloads the information tree from the named ini file; false without the tree.
    virtual bool ReloadInfoTree(const std::string& file) = 0;
};

// The bar when it is an info-tree bar; else null.
FrameInfoTreeBar* AsInfoTreeBar(plat::ControlBar* bar);
// The main frame's info-tree bar; null without a main frame or the bar.
FrameInfoTreeBar* MainFrameInfoTreeBar();
