// The skinned scroll bar of the grids and tables: its owners drive it through six operations,
// and its scroll notifications, once the parent hands them back, go on to a notify window.
#pragma once

#include <cstdint>

#include "controls/SkinScrollBar.h"

// EnableScrollBar's arrows.
inline constexpr std::uint32_t ESB_ENABLE_BOTH = 0x0000;
inline constexpr std::uint32_t ESB_DISABLE_LTUP = 0x0001;
inline constexpr std::uint32_t ESB_DISABLE_RTDN = 0x0002;
inline constexpr std::uint32_t ESB_DISABLE_BOTH = 0x0003;

class COstScrollBar : public CSkinScrollBar {
public:
    // Null stops the forwarding.
    void SetNotifyWindow(plat::WindowId window) { m_hNotifyWnd = window; }
    plat::WindowId GetNotifyWindow() const { return m_hNotifyWnd; }

    // Called after the skinned bar has handled a left-button press.
    virtual void OnBarButtonDown(std::uint32_t flags, plat::Point point) {}
    // The previous position.
    virtual int SetScrollPos(int position, bool redraw = true);
    virtual void SetScrollRange(int minimum, int maximum, bool redraw = true);
    virtual void ShowScrollBar(bool show = true);
    // The position now.
    virtual int SetScrollInfo(const plat::ScrollInfo& info, bool redraw = true);
    // ESB_* arrows; the bar as a whole is disabled only with both arrows off.
    virtual bool EnableScrollBar(std::uint32_t arrows = ESB_ENABLE_BOTH);

protected:
    bool onParentReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;

private:
    plat::WindowId m_hNotifyWnd = 0;
};
