// The bitmap tool bar of a title panel: eighteen flat buttons with text and tool tips; the
// help and side-bar buttons act here, the rest go to the main window.
#pragma once

#include "controls/OstBaseDialog.h"
#include "host/CommandIds.h"
#include "platform/frame/ToolBarCtrl.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr int kTaiButtonCount = 18;
// The images: strips of 25 x 18 tiles in the Setting folder, masked with RGB(192, 192, 192).
inline constexpr const char* kTaiHotBitmap = "ToolBar_Hot.bmp";
inline constexpr const char* kTaiNormalBitmap = "toolbar_normal.bmp";
inline constexpr int kTaiImageWidth = 25;
inline constexpr int kTaiImageHeight = 18;

class CTaiToolBar : public COstBaseDialog {
public:
    CTaiToolBar();
    ~CTaiToolBar() override;

    // Creates the dialog as a child of the panel, 2 pixels from its left and top.
    bool Create(plat::Window& panel);
    plat::ToolBarCtrl* GetToolBar() const { return m_pToolBar.get(); }
    // The tool tip of a button id; empty for ids without one.
    static std::string GetToolTipText(std::uint32_t id);
    // The button text of an id; empty for ids not on the bar.
    static std::string GetButtonText(std::uint32_t id);
    // The command of button i, 0 out of range.
    static std::uint32_t GetButtonCommand(int index);
    // Writes the two image strips into the Setting folder when they are missing.
    static int EnsureToolBarBitmaps();

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    std::unique_ptr<plat::ToolBarCtrl> m_pToolBar;
};
