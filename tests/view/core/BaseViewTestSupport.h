// What the base-view tests share: a 400 x 300 child view of the test's top-level window, and how
// far its window is from its memory bitmap.
#pragma once

#include "platform/paint/Bitmap.h"
#include "view/ViewTestSupport.h"
#include "view/core/KtBaseView.h"

#include <QImage>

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

// Pixels of the window's image that differ from the view's memory bitmap; -1 without a bitmap.
inline int DiffersFromMemory(CKtBaseView& view, const QImage& img)
{
    const QImage* memory = view.GetMemBitmap()->image();
    if (!memory) return -1;
    int n = 0;
    for (int y = 0; y < img.height() && y < memory->height(); ++y)
        for (int x = 0; x < img.width() && x < memory->width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (memory->pixel(x, y) & 0xFFFFFF)) ++n;
    return n;
}

}  // namespace baseviewtest
