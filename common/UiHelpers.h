// Small window, font and system helpers shared by the views and dialogs.
#pragma once

#include <memory>
#include <string>

namespace plat {
class Font;
class Menu;
class Window;
}  // namespace plat

// Style flags of CreateFontObject.
constexpr int kFontBold = 2;
constexpr int kFontItalic = 4;
constexpr int kFontUnderline = 8;

// A font of the face at a character height of size pixels; an empty face means "宋体" at 16
// pixels without style. Owned by the caller; null when it cannot be made.
std::unique_ptr<plat::Font> CreateFontObject(const std::string& face, int size, int flags);

// 0 for a missing window; the command itself when the window already is as asked (hidden for
// SW_HIDE, visible for SW_SHOW); else the window's earlier visibility after showing it.
int SafeShowWindow(plat::Window* window, int showCommand);

// Deletes every item from the last down to position; the number removed (0 for a null menu).
int TruncateMenu(plat::Menu* menu, int position);

// An error message box while the application runs; before it (and in tests) a run-log line.
void ShowErrorBox(const std::string& text, bool errorIcon = true);

// Kinds of IsWindowsPlatform.
constexpr int kPlatformNtFamily = 0;
constexpr int kPlatformWin32s = 1;
constexpr int kPlatformWin9x = 2;

// The program runs where the NT family's branches apply: TRUE for kind 0 only.
bool IsWindowsPlatform(int kind);

// TRUE when the screen is at most 800 pixels wide.
bool IsSmallScreen();

// Always FALSE: the operator branches stay off.
bool IsServerMode();
