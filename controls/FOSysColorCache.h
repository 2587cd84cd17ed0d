// One global record of system colours and screen metrics, read by the colour-palette controls
// while they paint; the colours are refreshed when the system colours change.
#pragma once

#include <cstdint>

#include "platform/paint/Color.h"

struct CFOSysColorCache {
    CFOSysColorCache();
    ~CFOSysColorCache() {}

    // Reads the colour fields and the colour depth again (not spareColor, never the metrics).
    void RefreshColors();
    // Reads the nine metrics; only at construction.
    void ReadMetrics();

    // The system's version as the cache judges it; this platform takes the version-5 road.
    static constexpr int kPlatformNt = 2;
    static constexpr int kSystemPlatformId = kPlatformNt;
    static constexpr int kSystemMajorVersion = 6;
    static constexpr plat::Color kOldHotTrackColor = 0x00FF0000;
    static bool IsOldNtVersion(int platformId, int majorVersion) { return platformId == kPlatformNt && majorVersion < 5; }
    // The hot-track colour for a major version: pure blue before 5, else COLOR_HOTLIGHT.
    static plat::Color HotTrackColorFor(int majorVersion);

    plat::Color buttonFaceColor = 0;
    plat::Color buttonHighlightColor = 0;
    plat::Color buttonShadowColor = 0;
    plat::Color buttonTextColor = 0;
    plat::Color darkShadowColor = 0;
    plat::Color shadowColor2 = 0;
    plat::Color highlightColor2 = 0;
    plat::Color lightColor = 0;
    plat::Color spareColor = 0;  // never refreshed: black
    plat::Color activeCaptionColor = 0;
    plat::Color inactiveCaptionColor = 0;
    plat::Color inactiveCaptionTextColor = 0;
    plat::Color desktopColor = 0;
    plat::Color windowFrameColor = 0;
    plat::Color selectionColor = 0;
    plat::Color windowTextColor = 0;
    plat::Color grayTextColor = 0;
    plat::Color selectionTextColor = 0;
    plat::Color hotTrackColor = 0;
    std::int32_t edgeWidth = 0;
    std::int32_t edgeHeight = 0;
    std::int32_t borderWidth = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t vScrollWidth = 0;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t dialogFrameWidth = 0;
    std::int32_t isOldNt = 0;
    std::int32_t bitsPerPixel = 0;
};

// The program's cache, filled on first use (the application object's start asks for it
// once, since there is no palette before).
CFOSysColorCache& GetFOSysColorCache();
