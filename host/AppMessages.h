// The application's message window: the thread messages of the connecting window and the help
// overlays, which the child frames and pages post from any thread.
#pragma once

#include "platform/ui/Messages.h"

#include <string>

inline constexpr plat::MsgId kMsgShowLogin = 0xBCA;
inline constexpr plat::MsgId kMsgLoginStatus = 0xBCC;  // payload: the status text
inline constexpr plat::MsgId kMsgHideLogin = 0xBCD;
inline constexpr plat::MsgId kMsgHelpOverlay = 0xBCE;  // payload: "k线图" or "分时图", or wParam 1

// The window that takes them (0: none); the application sets it when it makes the window and
// clears it when the window goes.
plat::WindowId AppMessageWindow();
void SetAppMessageWindow(plat::WindowId window);

// Posts a thread message to the application's message window (any thread); false when the
// window does not exist. A text travels as an owned payload.
bool PostAppMessage(plat::MsgId msg, plat::WParam w = 0, const std::string& text = {});
