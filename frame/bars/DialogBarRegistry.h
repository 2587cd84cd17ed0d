// The dialog-bar registry of a frame: find, create, remove and destroy the docked bars kept in
// a frame's map by bar type.
#pragma once

#include "frame/bars/DlgToolBarBase.h"

#include <cstdint>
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

// The bar of a type whose class the program brings, made and created in the frame with the
// type's style (the docking-kit types bring their own); the page, when given, is the frame's.
// Null when it can't be made.
using DialogBarMaker = std::unique_ptr<plat::ControlBar> (*)(plat::FrameWindow& frame, CViewCutPage* page,
                                                              std::uint32_t style);
// Registers the maker of a type (null: none); the previous one. The program registers its bar
// classes at start-up; a type with neither a maker nor a class of the frames' own is made by none.
DialogBarMaker SetDialogBarMaker(std::uint16_t type, DialogBarMaker maker);
DialogBarMaker GetDialogBarMaker(std::uint16_t type);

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
