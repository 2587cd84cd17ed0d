// Activates the next MDI child window of a main frame.
#pragma once

#include "platform/frame/MdiFrame.h"

inline void SendMdiNext(plat::MdiFrame* frame)
{
    if (frame) frame->mdiNext(false);
}
