// The floating quote window (dialog 10338): one item of the floating quote list outside the
// page, on top of other windows; what the main frame brings back after it was minimised.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CDialogFloat : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10338;
    static constexpr const char* kCloseBitmap = "悬浮窗_关闭前.bmp";
    static constexpr const char* kCloseHotBitmap = "悬浮窗_关闭后.bmp";
    static constexpr const char* kBackBitmap = "悬浮窗_背景.bmp";

    explicit CDialogFloat(plat::Window* parent = nullptr);
    ~CDialogFloat() override;

    // Set by the floating quote view: the item shown, created and open flags, close picture.
    std::int32_t m_nIndex = 0;
    bool m_bCreated = false;
    bool m_bOpen = false;
    std::string m_strCloseBitmap = kCloseBitmap;

    // Makes the window (modeless, without parent, top-most tool window); false on failure.
    bool CreateFloat();
    // Its cancel action: the window goes (the owning item frees the object).
    void OnCancel() override;
    // Moves the window so that its client area starts at the screen point, keeping its size.
    void MoveClientTo(int x, int y);
    // Beside the view: the cascade of a position, and the grid place of a position. The grid
    // answers false when not one window fits a row (no valid place); it leaves the window
    // where it is when the main window has no room beside the view.
    void PlaceCascaded(int position, const plat::Rect& viewClient);
    bool PlaceTiled(int position, const plat::Rect& viewClient);
    // The close box in client coordinates.
    plat::Rect CloseRect() const;

    // The text rectangles of a client area: name, price, high, low, change and percentage.
    struct Layout {
        plat::Rect name, price, high, low, change, percent;
    };
    static Layout LayoutFor(const plat::Rect& client);

protected:
    bool OnInitDialog() override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    // A window-manager close (Alt+F4) leaves the window as it is.
    void onClose() override {}

private:
    // Name, price, and labels and values: made with the window.
    std::unique_ptr<plat::Font> m_fonts[3];
};

// Shows every floating window whose created and open flags are set, and the mini window when it
// stays shown.
void ShowKeptFloatingWindows();
