#include "common/UiHelpers.h"

#include "platform/paint/Font.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kDefaultFace = "宋体";
constexpr int kDefaultFontSize = 16;
constexpr int kSmallScreenWidth = 800;

}  // namespace

std::unique_ptr<plat::Font> CreateFontObject(const std::string& face, int size, int flags) {
  plat::LogFont lf;
  if (face.empty()) {
    lf.faceName = kDefaultFace;
    size = kDefaultFontSize;
    flags = 0;
  } else {
    lf.faceName = face;
  }
  lf.height = -size;
  lf.weight = (flags & kFontBold) ? plat::FW_BOLD : plat::FW_NORMAL;
  lf.italic = (flags & kFontItalic) != 0;
  lf.underline = (flags & kFontUnderline) != 0;
  lf.charSet = plat::DEFAULT_CHARSET;
  return std::make_unique<plat::Font>(lf);
}

int SafeShowWindow(plat::Window* window, int showCommand) {
  if (!window || !window->exists()) return 0;
  const bool visible = window->isVisible();
  if (showCommand == plat::SW_HIDE && !visible) return showCommand;
  if (showCommand == plat::SW_SHOW && visible) return showCommand;
  return window->show(showCommand) ? 1 : 0;
}

bool IsWindowsPlatform(int kind) {
  return kind == kPlatformNtFamily;
}

bool IsSmallScreen() {
  return plat::screenSize().cx <= kSmallScreenWidth;
}

bool IsServerMode() {
  return false;
}
