// The dialog templates of the information services, in the platform resource registry.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t IDD_KT_HTML_DLG = 10044;
inline constexpr int IDC_KT_HTML_TAB = 10163;
// The program's HTML pages (RT_HTML): the add-account form (GBK) and an empty page.
inline constexpr std::uint32_t IDR_HTML_ADD_ACCOUNT = 10045;
inline constexpr std::uint32_t IDR_HTML_EMPTY = 131;

// Registers the templates once; later calls change nothing.
void RegisterInfoDialogResources();
