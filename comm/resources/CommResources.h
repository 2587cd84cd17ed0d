// The library's own resources: its string table and its bitmaps and icons, under the ids the
// dialogs name them by.
#pragma once

#include <cstddef>

// The module the library's resources are registered under in the process's one registry.
inline constexpr const char* kCommResourceModule = "Tessel";

// Resource ids of the library.
constexpr unsigned kIdsDialInitialising = 120;
constexpr unsigned kIdsDialDialling = 122;
constexpr unsigned kIdsDialChecking = 123;
constexpr unsigned kIdsDialLoggingOn = 124;
constexpr unsigned kIdsDialHangingUp = 127;
constexpr unsigned kIdsConnectionEstablished = 337;
constexpr unsigned kIdiDialFirstFrame = 100;  // 100-103: the dial animation
constexpr unsigned kIdiDial = 104;
constexpr unsigned kIdbListImages = 11003;
inline constexpr const char* kBitmapAddressPage = "USERINFO_1_0";
inline constexpr const char* kBitmapSettingsPage = "USERINFO_2";

// An image file built into the library: "bitmap-<name>" or "icon-<name>" and its bytes.
struct CommResourceImage {
    const char* file;
    const unsigned char* bytes;
    std::size_t size;
};
extern const CommResourceImage kCommResourceImages[];
extern const std::size_t kCommResourceImageCount;

// Registers the library's strings and images when it loads (again is harmless).
void RegisterCommResources();
