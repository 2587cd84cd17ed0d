// The own copy of scroll information that the self-painted bars keep: SBM_SETSCROLLINFO
// stores into it as the values come (nothing checked or clamped), SBM_GETSCROLLINFO reads it.
#pragma once

#include "platform/ui/ScrollInfo.h"

// Stores what in->mask names (page, position, range); false for no record.
inline bool StoreOwnScrollInfo(plat::ScrollInfo& own, const plat::ScrollInfo* in)
{
    if (!in) return false;
    if (in->mask & plat::SIF_PAGE) own.nPage = in->nPage;
    if (in->mask & plat::SIF_POS) own.nPos = in->nPos;
    if (in->mask & plat::SIF_RANGE) {
        own.nMin = in->nMin;
        own.nMax = in->nMax;
    }
    return true;
}

// Fills what out->mask asks for (page, position, track position, range); false for no record.
inline bool ReadOwnScrollInfo(const plat::ScrollInfo& own, plat::ScrollInfo* out)
{
    if (!out) return false;
    if (out->mask & plat::SIF_PAGE) out->nPage = own.nPage;
    if (out->mask & plat::SIF_POS) out->nPos = own.nPos;
    if (out->mask & plat::SIF_TRACKPOS) out->nTrackPos = own.nTrackPos;
    if (out->mask & plat::SIF_RANGE) {
        out->nMin = own.nMin;
        out->nMax = own.nMax;
    }
    return true;
}
