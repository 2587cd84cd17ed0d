// The kit tool bar whose clicks go to the current child frame's first view while its page is
// missing.
#pragma once

#include "platform/frame/ToolBar.h"

#include <cstdint>

class CExtToolControlBarEx : public plat::ToolBar {
public:
    // The button under a client point, -1 for none.
    int HitTestButton(plat::Point point) const;
    int GetCurrentButtonIndex() const { return m_nCurrentButton; }
    // True when the click was sent to the first view (the bar's own handling is skipped).
    bool OnLButtonDown(std::uint32_t flags, plat::Point point);

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point point) override;

private:
    int m_nCurrentButton = -1;
};
