// The child frame that hosts every page (the least the grids need of it so far).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/MdiChild.h"

class CViewCutPage;

class CKtChildFrame : public plat::MdiChild {
public:
    CKtChildFrame();
    ~CKtChildFrame() override;

    // The frame's active view when it is a page view, else null.
    CViewCutPage* GetActivePage() const;
    // The remembered focus view when it still exists, else null.
    plat::Window* GetFocusView() const;
    void SetFocusView(plat::Window* view);
    // Moves the focus view to the given view and activates it.
    bool SwitchFocusView(plat::Window* view);

    // Runs a command of the frame's command set; true when handled.
    bool OnCommandRange(std::uint32_t id) { return handleCommand(id, 0, 0); }

    // The commands the frame received, in order (what grids and controls send it).
    const std::vector<std::uint32_t>& GetReceivedCommands() const { return m_receivedCommands; }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    plat::WindowId m_focusView = 0;
    std::vector<std::uint32_t> m_receivedCommands;

    // The refresh after a colour, font or option change (the settings controls call it).
public:
    // Repaints every child frame with its views; called on one frame for all of them.
    void RefreshAllFrames();
    // How many refreshes ran in the process (what the settings tests see).
    static int GetRefreshCount();
};
