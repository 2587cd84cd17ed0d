#include "quote/GridTableSpeSysColors.h"

#include "platform/paint/Screen.h"

void GridTableSpeSysColors::Refresh()
{
    clrBtnFace = plat::getSysColor(plat::COLOR_BTNFACE);
    clrBtnShadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    clrBtnShadow2 = clrBtnShadow;
    clrDkShadow = plat::getSysColor(plat::COLOR_3DDKSHADOW);
    clrBtnHilite = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    clrLight = plat::getSysColor(plat::COLOR_3DLIGHT);
}

GridTableSpeSysColors& GetGridTableSpeSysColors()
{
    static GridTableSpeSysColors colours = [] {
        GridTableSpeSysColors c;
        c.Refresh();
        return c;
    }();
    return colours;
}
