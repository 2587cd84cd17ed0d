#include "controls/FOSysColorCache.h"

#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/SysColorChange.h"

CFOSysColorCache::CFOSysColorCache()
{
    ReadMetrics();
    RefreshColors();
    isOldNt = IsOldNtVersion(kSystemPlatformId, kSystemMajorVersion) ? 1 : 0;
}

plat::Color CFOSysColorCache::HotTrackColorFor(int majorVersion)
{
    return majorVersion < 5 ? kOldHotTrackColor : plat::getSysColor(plat::COLOR_HOTLIGHT);
}

void CFOSysColorCache::RefreshColors()
{
    buttonFaceColor = plat::getSysColor(plat::COLOR_BTNFACE);
    buttonHighlightColor = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    buttonShadowColor = plat::getSysColor(plat::COLOR_BTNSHADOW);
    buttonTextColor = plat::getSysColor(plat::COLOR_BTNTEXT);
    darkShadowColor = plat::getSysColor(plat::COLOR_3DDKSHADOW);
    shadowColor2 = plat::getSysColor(plat::COLOR_BTNSHADOW);
    highlightColor2 = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    lightColor = plat::getSysColor(plat::COLOR_3DLIGHT);
    activeCaptionColor = plat::getSysColor(plat::COLOR_ACTIVECAPTION);
    inactiveCaptionColor = plat::getSysColor(plat::COLOR_INACTIVECAPTION);
    inactiveCaptionTextColor = plat::getSysColor(plat::COLOR_INACTIVECAPTIONTEXT);
    desktopColor = plat::getSysColor(plat::COLOR_BACKGROUND);
    windowFrameColor = plat::getSysColor(plat::COLOR_WINDOWFRAME);
    selectionColor = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    windowTextColor = plat::getSysColor(plat::COLOR_WINDOWTEXT);
    grayTextColor = plat::getSysColor(plat::COLOR_GRAYTEXT);
    selectionTextColor = plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT);
    hotTrackColor = HotTrackColorFor(kSystemMajorVersion);
    const plat::Dc screen;
    bitsPerPixel = screen.getDeviceCaps(plat::BITSPIXEL);
}

void CFOSysColorCache::ReadMetrics()
{
    edgeWidth = plat::getSystemMetrics(plat::SM_CXEDGE);
    edgeHeight = plat::getSystemMetrics(plat::SM_CYEDGE);
    borderWidth = plat::getSystemMetrics(plat::SM_CXBORDER);
    screenWidth = plat::getSystemMetrics(plat::SM_CXSCREEN);
    screenHeight = plat::getSystemMetrics(plat::SM_CYSCREEN);
    vScrollWidth = plat::getSystemMetrics(plat::SM_CXVSCROLL);
    frameWidth = plat::getSystemMetrics(plat::SM_CXFRAME);
    frameHeight = plat::getSystemMetrics(plat::SM_CYFRAME);
    dialogFrameWidth = plat::getSystemMetrics(plat::SM_CXDLGFRAME);
}

CFOSysColorCache& GetFOSysColorCache()
{
    static CFOSysColorCache cache;
    // From now on a change of the application palette reaches the windows as WM_SYSCOLORCHANGE.
    plat::watchPaletteChanges();
    return cache;
}
