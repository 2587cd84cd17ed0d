// What the base-view tests share: a 400 x 300 child view of the test's top-level window.
#pragma once

#include "view/ViewTestSupport.h"
#include "view/core/KtBaseView.h"

namespace baseviewtest {

// Makes `view` a shown child of the top window and gives it its initial update.
inline bool CreateTestView(CKtBaseView& view, plat::Window& top)
{
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.rect = {0, 0, 400, 300};
    p.parent = &top;
    if (!view.create(p)) return false;
    view.onInitialUpdate();
    return true;
}

}  // namespace baseviewtest
