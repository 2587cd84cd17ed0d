// A static text with its own text colour over a transparent (or solid) background.
#pragma once

#include "platform/controls/Static.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/ImageList.h"

#include <cstdint>

namespace plat {
class Dc;
}

class CStaticTrans : public plat::Static {
public:
    void SetTextColor(plat::Color color);
    void SetBkColor(std::uint32_t color);
    plat::Color GetTextColor() const { return m_crText; }
    std::uint32_t GetBkColor() const { return m_crBack; }

    // Prepares a Dc to draw the control's text: its colours and background mode; the brush to
    // fill with (null for a transparent background).
    const plat::Brush* CtlColor(plat::Dc& dc, int ctlColor);

private:
    plat::Color m_crText = plat::Color(0);
    std::uint32_t m_crBack = plat::CLR_NONE;  // transparent
    plat::Brush m_brush;
};
