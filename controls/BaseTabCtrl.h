// The base of the page tab strip: a standard tab control with empty drawing hooks and the
// system's tab colours.
#pragma once

#include "platform/controls/OwnerDraw.h"
#include "platform/controls/TabCtrl.h"
#include "platform/paint/Color.h"
#include "platform/paint/Screen.h"

class CBaseTabCtrl : public plat::TabCtrl {
public:
    virtual void DrawItem(const plat::DrawItemStruct& dis) {}
    virtual void DrawItemBorder(const plat::DrawItemStruct& dis) {}
    virtual void DrawMainBorder(const plat::DrawItemStruct& dis) {}
    virtual plat::Color GetTabColor(bool selected = false) { return plat::getSysColor(plat::COLOR_BTNFACE); }
    virtual plat::Color GetTabTextColor(bool selected = false) { return plat::getSysColor(plat::COLOR_WINDOWTEXT); }
};
