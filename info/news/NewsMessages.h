// Private window messages and state reports of the flash news.
#pragma once

#include "platform/ui/Messages.h"

// A pushed item to a flash-news list view (lParam the item; the view copies what it keeps).
inline constexpr plat::MsgId kMsgQuickInfoItem = 3018;
// A delivered item's level to the real-time news window.
inline constexpr plat::MsgId kMsgQuickInfoLevel = 3016;
// The push client's state report (WM_USER + 101; wParam the code).
inline constexpr plat::MsgId kMsgPushClientState = 1125;
// State report of a failed connection attempt or login send.
inline constexpr int kPushStateConnectFailed = 6;
