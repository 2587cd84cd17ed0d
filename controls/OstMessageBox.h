// The makers' message box: a box laid out from its text with an optional "do not ask / show
// again" check box whose answer is remembered in Setting/again.ini.
#pragma once

#include "controls/OstDialogTemplate.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kStrApplicationTitle = 0xE000;
inline constexpr const char* kAgainIniFile = "again.ini";

// The box's result: the closing button's id, with the check box's bit when it was ticked; 2 when
// a remembered answer suppressed the box. A null section never reads or writes again.ini.
int OstMessageBox(plat::Window* owner, const std::string& text, const std::string& caption, std::uint32_t type,
                  std::uint32_t helpContext = 0, bool modeless = false, const char* section = nullptr);

// The layout OstMessageBox uses for a text and type (measured in the box's font).
COstDialogTemplate OstMessageBoxLayout(const std::string& text, std::uint32_t type);
