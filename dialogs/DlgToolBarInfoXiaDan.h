// The order-entry bar (bar type 0x1007 of the main frame): it embeds the simulated-trading
// client's window, which is told to cancel when the main program closes.
#pragma once

#include "platform/frame/ControlBar.h"

#include <cstdint>

inline constexpr std::uint16_t kOrderEntryBarKey = 0x1007;

class CDlgToolBarInfoXiaDan : public plat::ControlBar {
public:
    // The embedded trading window, null when none is embedded (or it is gone).
    plat::Window* GetTradingWindow() const { return plat::Window::fromId(m_hTradingWindow); }
    void SetTradingWindow(plat::Window* window) { m_hTradingWindow = window ? window->id() : 0; }
    // Sends the trading window IDCANCEL when it exists; true when it was sent.
    bool CancelTradingWindow();
    // After a login: the trading window gets command 2035 when it exists.
    void OnUserLogin();

private:
    plat::WindowId m_hTradingWindow = 0;
};
