// The settings part of the state picture: the colours and the first font a page is drawn
// with, and the settings list or colour palette while it has the keyboard.
#pragma once

#include <string>

namespace plat {
class Window;
}

// Appends "background", "textcolour", "font1" and, while the focus is in a settings list or
// its palette, "settingslist" and "palette" lines.
void DescribeSettingsState(std::string& out, plat::Window* focused);
