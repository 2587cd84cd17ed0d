// One caption button of the title bar: its image, tip, action and target, as the profile's
// [标题按钮] section defines it, and where the last layout put it.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>

// Click actions of a caption button.
inline constexpr int kCaptionActionOpen = 100;
inline constexpr int kCaptionActionStartProgram = 1000;
inline constexpr int kCaptionActionSkinMenu = 1001;
inline constexpr int kCaptionActionMiniWindow = 1002;
// Launch kinds: 0 open the target, 1 an outside program (a running copy counts), 2 a command.
inline constexpr int kLaunchOpen = 0;
inline constexpr int kLaunchExternal = 1;
inline constexpr int kLaunchCommand = 2;

struct SRightTopButtonInfo {
    std::string strTip;
    plat::Rect rcButton;
    std::int32_t nLaunchKind = kLaunchOpen;  // never set from the definition
    std::string strTarget;
    std::int32_t nAction = 0;
    std::string strImage;
    std::int32_t bHot = 0;

    // Runs the button by its launch kind (the title bar's clicks run OnCaptionButtonClick).
    void Launch() const;
    // The image's file name: ".bmp" appended while the button is hot.
    std::string ImageName() const { return bHot ? strImage + ".bmp" : strImage; }
};
