#include "view/core/ParentSplitView.h"

#include "platform/frame/SplitterWindow.h"
#include "view/KtSplitViewBase.h"

CKtSplitViewBase* FindParentSplitView(plat::Window* w)
{
    // A page inside its own unit's splitter (a composite's views) has no enclosing unit.
    while (w && w->exists() && !dynamic_cast<CKtSplitViewBase*>(w) && !dynamic_cast<plat::SplitterWindow*>(w))
        w = w->parent();
    return dynamic_cast<CKtSplitViewBase*>(w);
}
