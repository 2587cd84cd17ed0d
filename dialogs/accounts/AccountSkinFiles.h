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
