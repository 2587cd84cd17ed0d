// The colour palette as a pop-up beside an anchor rectangle; losing activation chooses the
// current colour unless a choice was already reported.
#pragma once

#include "controls/FODropColorPaletteWnd.h"

class CFOPopupColorPaletteWnd : public CFODropColorPaletteWnd {
public:
    // The client size cx x cy beside the anchor (screen coordinates), kept within the work area;
    // style bit 0 opens below the anchor's left edge, without it beside its right edge.
    virtual bool Create(std::uint32_t style, const plat::Rect& anchor, plat::Window* notify,
                        plat::Color colour, int cx, int cy);
    using CFODropColorPaletteWnd::Create;

    // Where the pop-up goes for an anchor, a window size and a work area.
    static plat::Rect PlaceBeside(std::uint32_t style, const plat::Rect& anchor, int width, int height,
                                  const plat::Rect& workArea);

protected:
    void onActivate(std::uint32_t state, plat::WindowId other) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
};
