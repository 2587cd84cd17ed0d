// The dialog-bar registry of a frame: find, create, remove and destroy the docked bars kept in
// a frame's map by bar type.
#pragma once

#include "app/bars/DlgToolBarBase.h"

#include <cstdint>
#include <functional>
#include <memory>

class CViewCutPage;
namespace plat {
class ControlBar;
class FrameWindow;
}

inline constexpr std::uint16_t kBarTypeRightBar = 4096;
inline constexpr std::uint16_t kBarTypeInfoBar = 4097;
inline constexpr std::uint16_t kBarTypeMainBar = 4098;
inline constexpr std::uint16_t kBarTypeStatusBar = 4099;
inline constexpr std::uint16_t kBarTypeStatusBar2 = 4100;
inline constexpr std::uint16_t kBarTypeInfoTree = 4101;
inline constexpr std::uint16_t kBarTypePageBar = 4102;
inline constexpr std::uint16_t kBarTypeOrderEntry = 4103;
inline constexpr std::uint16_t kBarTypeLevel2Right = 4104;
inline constexpr std::uint16_t kBarTypeLevel2Simple = 4105;
inline constexpr std::uint16_t kBarTypeLevel2Bottom = 4112;
// Every dialog bar comes from this template, with this control id.
inline constexpr std::uint32_t kDialogBarTemplate = 30883;

// The maker of a bar type the program registers at start-up (the level-2 panels), replacing an
// earlier one; a null maker takes it out.
using DialogBarMaker = std::function<std::unique_ptr<CDlgToolBarBase>()>;
void RegisterDialogBarMaker(std::uint16_t type, DialogBarMaker maker);

// Null for a null map or a missing type.
plat::ControlBar* FindControlBar(BarMap* map, std::uint16_t type);
// The live bar of the type, made when missing (a bar whose window is gone is replaced); null for
// a null map, an unknown type, a type whose bar class is not in the program, or a failed creation.
plat::ControlBar* CreateDialogBar(BarMap* map, plat::FrameWindow* frame, CViewCutPage* page, std::uint16_t type);
// With destroy: the bar leaves its dock and its window is destroyed. The type leaves the map.
void RemoveDialogBar(BarMap* map, std::uint16_t type, bool destroy);
void DestroyAllDialogBars(BarMap* map, bool destroy);
// Child frames make the bars their pages ask for through this registry from now on.
void InstallFrameBarFactory();
