// The pictures of the block tree and the folder bar: the drag cursor and the folder header's
// maximise and restore buttons, drawn in code.
#pragma once

#include "platform/controls/Resources.h"

inline constexpr std::uint32_t kIdcTreeDrag = 3017;
inline constexpr std::uint32_t kIdbFolderRestore = 28618;   // shown while maximised
inline constexpr std::uint32_t kIdbFolderMaximise = 28619;  // shown while all headers are shown
// The key colour of the folder buttons: left out when they are drawn.
inline constexpr plat::Color kFolderButtonKey = plat::rgb(214, 211, 206);
inline constexpr int kFolderButtonSize = 14;

// Registers them once; a call while they are registered does nothing.
void RegisterListControlResources();
