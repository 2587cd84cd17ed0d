// Layouts: pages the user composed and named, opened by name, and the design mode.
#pragma once

#include "host/CommandIds.h"

#include <string>

class CKtChildFrame;
namespace plat {
class Window;
}

// Opens the layout by name in a new or reused frame (without a dialog, tab or message); a page
// file that does not open is reported and kept. The frame, or null.
CKtChildFrame* OpenPageByName(const std::string& name, int refresh);

// A new layout through the new-page dialog (owner: the dialogs' parent, may be null while no
// frame is open); the new frame, or null.
CKtChildFrame* SaveNewLayout(plat::Window* owner, std::string* nameOut, const std::string& initialName);

// Design mode: bit 0 of the settings object's upper option word, common to all frames.
bool IsDesignMode();

// Layout command ids and texts.
inline constexpr const char* kLeaveDesignText = "退出设计版面";
inline constexpr const char* kEnterDesignText = "开始设计版面";
inline constexpr const char* kLayoutMissingFormat = " 抱歉！ \"%s\" 版面不存在或已经损坏,请重新建立。";
