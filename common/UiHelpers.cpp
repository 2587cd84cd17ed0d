#include "common/UiHelpers.h"

#include "common/RunLog.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Font.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <algorithm>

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

int TruncateMenu(plat::Menu* menu, int position) {
  if (!menu) return 0;
  position = std::max(position, 0);
  const int count = menu->getMenuItemCount();
  for (int k = count - 1; k >= position; --k)
    menu->deleteMenu(static_cast<std::uint32_t>(k), plat::MF_BYPOSITION);
  return count > position ? count - position : 0;
}

void ShowErrorBox(const std::string& text, bool errorIcon) {
  if (!plat::App::instance()) {
    WriteRunLog(text);
    return;
  }
  plat::messageBox(plat::WindowId{0}, text, {}, plat::MB_OK | (errorIcon ? plat::MB_ICONERROR : 0));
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
