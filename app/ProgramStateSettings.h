// The settings part of the state picture: the colours and the first font a page is drawn
// with, and the settings list or colour palette while it has the keyboard.
#pragma once

#include <string>

namespace plat {
class Window;
}

// Appends "background", "textcolour", "font1"; "settingslist" and "palette" while a settings
// list or its palette shows; "tabs" and "tabsel" of the active page's quote table.
void DescribeSettingsState(std::string& out, plat::Window* focused);
