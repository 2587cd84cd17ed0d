#include "frame/StatusStrip.h"

#include "app/ChildFrames.h"
#include "quote/KtExchangeRate.h"

int CreateStatusStrip(plat::MdiFrame* frame)
{
    if (!frame) frame = GetMainFrameWindow();
    if (!frame) return 0;
    EnsureExchangeRate();
    return 1;
}
