// Message boxes: the MB_* buttons, icons and default button, with Chinese button texts; a
// test answers them through the modal hook.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Image.h"
#include "platform/ui/Window.h"

namespace plat {

class Dc;

// Shows a modal message box and returns the ID* of the button pressed (IDCANCEL, or IDOK
// for a box without a cancel button, when it is closed). An empty caption shows the default
// caption. The hook's request carries the box's window, so a test can look at it.
int messageBox(Window* owner, const std::string& text, const std::string& caption = {}, std::uint32_t type = MB_OK);
int messageBox(WindowId owner, const std::string& text, const std::string& caption = {}, std::uint32_t type = MB_OK);
// The caption of boxes shown without one (the program's name).
void setDefaultMessageBoxCaption(const std::string& caption);
const std::string& defaultMessageBoxCaption();

// The button texts of a box type, in order, with their result codes (tests and layout).
struct MessageBoxButton {
  int id;
  const char* text;
};
int messageBoxButtons(std::uint32_t type, MessageBoxButton* out);  // up to 4; returns the count

// The icon of an MB_ICON* type, as the boxes draw it: into place on a Dc, or as a square image
// with a transparent surround (empty without an icon bit). Boxes built elsewhere share it.
void drawMessageBoxIcon(Dc& dc, const Rect& place, std::uint32_t icon);
Image messageBoxIcon(std::uint32_t icon, int size = 32);

}  // namespace plat
