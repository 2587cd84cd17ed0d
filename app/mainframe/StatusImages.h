// The status window's own images: its background, the skin's middle strip and clock
// background, and the three connection icons, drawn and saved when missing.
#pragma once

#include <string>

inline constexpr const char* kStatusBackBitmap = "status_Back.bmp";   // in Setting/
inline constexpr const char* kStatusMidBackBitmap = "toolbar_Mid_back.bmp";
inline constexpr const char* kClockBackBitmap = "menu_back.bmp";
inline constexpr const char* kIconDisconnected = "断开连接.bmp";
inline constexpr const char* kIconActive = "通讯状态2.bmp";
inline constexpr const char* kIconConnected = "通讯状态.bmp";

// The skin whose images the status window takes: 5 with the colour template "黑色经典", else 3.
int StatusSkinFace();
// Draws and saves the images that are missing; the number written.
int EnsureStatusImages();
