// The push highlight record: the colours a pushed cell is redrawn with.
#pragma once

#include "platform/paint/Color.h"

// Four references, each to a colour slot of the record's own, never to a colour-table entry:
// the quote grid writes the first and the fourth on every push, which aimed at "上涨" would
// recolour every rise. A copy keeps referring to the slots of the record it was copied from.
struct PushHighlight {
    PushHighlight() : flash(&flashSlot), background(&backgroundSlot), push(&normalPush), marker(&markerSlot) {}

    plat::Color* flash;       // the flash colour of a rise or a fall
    plat::Color* background;
    plat::Color* push;        // the normal or the alternate push colour
    plat::Color* marker;      // the rise or fall colour

    // Points the third member at the alternate push colour or back at the normal one.
    void UseAlternatePush(bool alternate) { push = alternate ? &alternatePush : &normalPush; }

    plat::Color flashSlot = 0x3B3936;
    plat::Color backgroundSlot = 0x000000;
    plat::Color markerSlot = 0x3C3CFF;
    plat::Color normalPush = 0x3B3936;
    plat::Color alternatePush = 0x5A4A30;
};
