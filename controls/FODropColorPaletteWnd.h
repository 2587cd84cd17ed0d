// The window that hosts the colour palette: draws it, feeds it input and passes its messages on
// to the notify window.
#pragma once

#include "controls/FODropColorPaletteControl.h"
#include "platform/ui/Window.h"

#include <memory>

class CFODropColorPaletteWnd : public plat::Window {
public:
    static constexpr char kWindowName[] = "CFODropColorPaletteWnd";
    // All keys, tabs and arrows: 131, the answer the callers rely on.
    static constexpr std::uint32_t kDialogCode = plat::DLGC_WANTCHARS | plat::DLGC_WANTTAB | plat::DLGC_WANTARROWS;

    CFODropColorPaletteWnd();
    ~CFODropColorPaletteWnd() override;

    // A child (WS_CHILD) of the notify window, or a pop-up (WS_POPUP) owned by its top level.
    virtual bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window* notify,
                        std::uint32_t id, plat::Color colour, bool popup);
    void SetLineStyleButton(bool show, bool redraw);
    CFODropColorPaletteControl* GetControl() const { return m_pControl.get(); }
    plat::Window* GetNotifyWindow() const { return plat::Window::fromId(m_notify); }

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t, plat::Point) override { setFocus(); }
    void onMButtonDown(std::uint32_t, plat::Point) override { setFocus(); }
    void onMButtonUp(std::uint32_t, plat::Point) override { setFocus(); }
    void onMButtonDblClk(std::uint32_t, plat::Point) override { setFocus(); }
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    std::uint32_t onGetDlgCode() override;

    std::unique_ptr<CFODropColorPaletteControl> m_pControl;
    plat::WindowId m_notify = 0;
};
