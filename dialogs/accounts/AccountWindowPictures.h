// The program's own pictures of the login, registration and password-reset windows, drawn at
// first start when missing; their buttons sit where LoginPos.cfg's default entries put them.
#pragma once

inline constexpr const char* kLoginImage = "login.bmp";
inline constexpr const char* kLoginHotImage = "login_Adv.bmp";
inline constexpr const char* kRegisterImage = "register.bmp";
inline constexpr const char* kRegisterHotImage = "register_Adv.bmp";
inline constexpr const char* kForgetPwdImage = "ForGetPwd.bmp";
inline constexpr const char* kForgetPwdHotImage = "ForGetPwd_down.bmp";
// The reset window's pictures lie in the skin folder of the skinned windows' face
// (kSkinnedWindowFace).

inline constexpr int kLoginImageWidth = 400;
inline constexpr int kLoginImageHeight = 300;
inline constexpr int kRegisterImageWidth = 400;
inline constexpr int kRegisterImageHeight = 320;
inline constexpr int kForgetPwdImageWidth = 400;
inline constexpr int kForgetPwdImageHeight = 340;

// Draws and saves the six pictures that are missing; the number written.
int EnsureAccountWindowPictures();
