// What the tests of the settings controls share: a shown pop-up host and a row drawn alone.
#pragma once

#include "ControlsTestApp.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"

#include <QImage>

#include <functional>

namespace ctltest {

inline bool MakePopupHost(plat::Window& host, const plat::Rect& screenRect, bool visible = true)
{
    plat::CreateParams p;
    p.style = plat::WS_POPUP | (visible ? plat::WS_VISIBLE : 0);
    p.rect = screenRect;
    return host.create(p);
}

// Draws one owner-drawn row of the given size into a white image through draw.
inline QImage DrawRowImage(int width, int height, int item, std::uintptr_t data, std::uint32_t state,
                           std::uint32_t ctlType, const std::function<void(const plat::DrawItemStruct&)>& draw)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Dc dc(img);
    plat::DrawItemStruct dis;
    dis.ctlType = ctlType;
    dis.itemId = std::uint32_t(item);
    dis.itemAction = plat::ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.dc = &dc;
    dis.rcItem = plat::Rect{0, 0, width, height};
    dis.itemData = data;
    draw(dis);
    return img;
}

} // namespace ctltest
