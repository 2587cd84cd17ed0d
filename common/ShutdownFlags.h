// Process-wide flags of the shut-down, read by every floor: the topmost switch, closing, and
// asking on close (cleared by code that closes the program itself).
#pragma once

inline bool g_bTopMost = false;
inline bool g_bClosing = false;
inline bool g_bAskOnClose = true;
