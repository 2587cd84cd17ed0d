// The text area of the data tip: a multi-line edit whose presses drag the tip.
#pragma once

#include "platform/controls/Edit.h"

class CTipEdit : public plat::Edit {
public:
    ~CTipEdit() override { destroy(); }

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t, plat::Point) override {}
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
};
