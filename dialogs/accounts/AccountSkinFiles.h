// The first-start files of the skinned account windows: the splash's own pictures in Setting/
// and the entries of LoginPos.cfg that are still missing.
#pragma once

#include <cstddef>

inline constexpr const char* kSplashImage = "SplashScreen.bmp";
inline constexpr const char* kSplashDownImage = "SplashScreen_down.bmp";
// The size of the splash pictures the program draws.
inline constexpr int kSplashWidth = 480;
inline constexpr int kSplashHeight = 300;

// One default entry of LoginPos.cfg.
struct LoginPosDefault {
    const char* section;
    const char* key;
    const char* value;
};
extern const LoginPosDefault kLoginPosDefaults[];
extern const std::size_t kLoginPosDefaultCount;

// Writes every default entry whose key the file lacks (a user's entry, also an empty one, is
// kept); the number written.
int WriteLoginPosDefaults();
// Draws and saves the splash and account window pictures that are missing, then the missing LoginPos.cfg
// entries; the number of files and entries written.
int EnsureAccountSkinFiles();
// What a start shows before any of those windows opens: the splash's pictures, the floating
// window's (the quote cards draw others under the same names when missing) and the missing
// LoginPos.cfg entries. The rest of EnsureAccountSkinFiles' pictures wait for
// DrawWaitingSkinFiles: the start calls it once its first prices are on the screen, and each of
// their windows as it opens.
int EnsureStartSkinFiles();
// Draws the pictures the start left waiting, once; 0 when none wait (the number written).
int DrawWaitingSkinFiles();
