// Layouts: pages the user composed and named, opened by name, and the content pop-up that the
// design-mode window menu offers.
#pragma once

#include <string>

class CKtChildFrame;
namespace plat {
class Menu;
class Window;
}

// Opens the layout by name in a new or reused frame (without a dialog, tab or message); a page
// file that does not open is reported and kept. The frame, or null.
CKtChildFrame* OpenPageByName(const std::string& name, int refresh);

// A new layout through the new-page dialog (owner: the dialogs' parent, may be null while no
// frame is open); the new frame, or null.
CKtChildFrame* SaveNewLayout(plat::Window* owner, std::string* nameOut, const std::string& initialName);

// The content pop-up ("插入内容") that the split pages offer; null while there is none.
void SetSplitContentMenu(const plat::Menu* menu);
const plat::Menu* GetSplitContentMenu();

// Design mode: bit 0 of the settings object's upper option word, common to all frames.
bool IsDesignMode();

// Layout command ids and texts.
inline constexpr std::uint32_t kCmdDesignMode = 40501;
inline constexpr std::uint32_t kCmdNewLayout = 40502;
inline constexpr std::uint32_t kCmdSaveLayout = 40504;
inline constexpr std::uint32_t kCmdSaveLayoutAs = 40505;
inline constexpr std::uint32_t kCmdOpenLayout = 40506;
inline constexpr std::uint32_t kCmdPromptSavePage = 40507;
inline constexpr std::uint32_t kCmdUnitFirst = 40508;
inline constexpr std::uint32_t kCmdLinkSettings = 40509;
inline constexpr std::uint32_t kCmdUnitLast = 40516;
inline constexpr std::uint32_t kCmdLayoutSettings = 40515;
inline constexpr std::uint32_t kCmdContentFirst = 40531;
inline constexpr std::uint32_t kCmdContentLast = 40611;
inline constexpr std::uint32_t kCmdStyleListPlaceholder = 40612;
inline constexpr std::uint32_t kCmdStyleFirst = 40613;
inline constexpr std::uint32_t kCmdStyleLast = 40623;
inline constexpr const char* kLeaveDesignText = "退出设计版面";
inline constexpr const char* kEnterDesignText = "开始设计版面";
inline constexpr const char* kLayoutMissingFormat = " 抱歉！ \"%s\" 版面不存在或已经损坏,请重新建立。";
