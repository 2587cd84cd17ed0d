// The skinned scroll bar of the quote-table window: set and read like a window's own bar, and
// bound to the grid that it scrolls.
#pragma once

#include "controls/SkinScrollBar.h"

class CMyScrollBar : public CSkinScrollBar {
public:
    // Through SBM_SETSCROLLINFO / SBM_GETSCROLLINFO; true when the bar answered.
    bool SetScrollInfo(const plat::ScrollInfo& info, bool redraw = true);
    bool GetScrollInfo(plat::ScrollInfo* info, std::uint32_t mask = plat::SIF_ALL);
    // The window the bar's scrolling goes to (the grid); the parent while none is bound or
    // once it is gone.
    void SetGridWnd(plat::Window* grid) { m_nGridWnd = grid ? grid->id() : 0; }
    plat::Window* GetGridWnd() const { return plat::Window::fromId(m_nGridWnd); }

protected:
    plat::Window* NotifyWindow() override;

private:
    plat::WindowId m_nGridWnd = 0;
};
