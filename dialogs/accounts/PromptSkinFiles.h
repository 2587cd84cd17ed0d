// The pictures the program draws for its skinned prompts when they are missing: the exit
// prompt's close.bmp / close_down.bmp in Setting/, the mini window's, floating window's and
// news pop-up's pictures in Face/3/images/, and a help guide page on demand.
#pragma once

#include "platform/paint/Geometry.h"

#include <string>

// The exit prompt's picture (its LoginPos.cfg defaults fit it).
inline constexpr int kClosePromptWidth = 350;
inline constexpr int kClosePromptHeight = 200;
// The mini window's background and its three-button strip.
inline constexpr int kMiniWidth = 313;
inline constexpr int kMiniHeight = 300;
// A help guide page.
inline constexpr int kGuideWidth = 480;
inline constexpr int kGuideHeight = 240;

// The number of prompt pictures EnsurePromptSkinFiles draws.
inline constexpr int kPromptSkinFileCount = 15;
// Draws and saves the missing prompt pictures; the number written.
int EnsurePromptSkinFiles();
// Of those, the floating window's three (a start draws them with the splash's).
int EnsureFloatPictures();
// Draws the guide page picture at the path when it is missing: its margin in the key colour
// (cut out of the window), a panel with the title, and the go-on and stop buttons where the
// guide sections' defaults place them. True when the file exists afterwards.
bool EnsureGuidePicture(const std::string& path, const std::string& title, plat::Color key);
