// Stock pens, brushes and fonts.
#include "platform/paint/StockObjects.h"

namespace plat {

Brush stockBrush(int id)
{
    switch (id) {
    case LTGRAY_BRUSH: return Brush(rgb(192, 192, 192));
    case GRAY_BRUSH: return Brush(rgb(128, 128, 128));
    case DKGRAY_BRUSH: return Brush(rgb(64, 64, 64));
    case BLACK_BRUSH: return Brush(rgb(0, 0, 0));
    case NULL_BRUSH: return Brush::null();
    default: return Brush(rgb(255, 255, 255));
    }
}

Pen stockPen(int id)
{
    switch (id) {
    case WHITE_PEN: return Pen(PS_SOLID, 1, rgb(255, 255, 255));
    case NULL_PEN: return Pen::null();
    default: return Pen(PS_SOLID, 1, 0);
    }
}

Font stockFont(int id)
{
    LogFont lf;
    switch (id) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        // The system font of the original desktop: a 16-pixel cell, bold.
        lf.height = 16;
        lf.weight = FW_BOLD;
        lf.faceName = "System";
        return Font(lf);
    case ANSI_FIXED_FONT:
    case OEM_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        lf.height = 13;
        lf.faceName = "Courier New";
        return Font(lf);
    case ANSI_VAR_FONT:
        lf.height = 13;
        lf.faceName = "MS Sans Serif";
        return Font(lf);
    default: return Font::defaultGui();
    }
}

} // namespace plat
