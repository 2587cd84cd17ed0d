#include "frame/StatusStrip.h"

#include "frame/ChildFrames.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "quote/KtExchangeRate.h"

int CreateStatusStrip(plat::MdiFrame* frame)
{
    if (!frame) frame = GetMainFrameWindow();
    if (!frame) return 0;
    MainFrameHost::BarMap* map = MainFrameBarMap(frame);
    if (map && !map->count(kStatusStripBarKey)) {
        if (plat::ControlBar* bar = MainFrameCreateStatusStripBar(*frame)) (*map)[kStatusStripBarKey] = bar;
    }
    EnsureExchangeRate();
    return 1;
}
