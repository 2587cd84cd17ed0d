// The dialog templates and strings of the version dialog and the folder picker.
#pragma once

#include "common/resources/CommonResources.h"

#include <cstdint>

inline constexpr std::uint32_t IDD_ABOUT_TEXT = 26106;
inline constexpr std::uint32_t IDD_ABOUT_PICTURE = 7108;
inline constexpr std::uint32_t IDD_PATH_DIALOG = 26114;

inline constexpr int IDC_ABOUT_LIST = 26107;
inline constexpr int IDC_ABOUT_TITLE = 26108;
inline constexpr int IDC_ABOUT_NOTICE = 26109;
inline constexpr int IDC_ABOUT_HIDDEN_LINK = 26110;
inline constexpr int IDC_ABOUT_LINK = 26111;
inline constexpr int IDC_ABOUT_VERSION = 26112;

inline constexpr std::uint32_t IDS_ABOUT_TITLE = 26108;
inline constexpr std::uint32_t IDS_ABOUT_NOTICE = 26109;
inline constexpr std::uint32_t IDS_ABOUT_VERSION = 26112;

inline constexpr int IDC_PATH_TREE = 26115;
inline constexpr int IDC_PATH_EDIT = 26116;
inline constexpr int IDC_PATH_NEW_FOLDER = 26117;

// Registers what is not registered yet (at program start, and by the dialogs themselves).
void RegisterAboutResources();
