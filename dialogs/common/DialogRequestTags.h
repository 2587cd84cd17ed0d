// The 32-bit tags that tool dialogs put into their server requests: a handle of the dialog, so
// an answer finds its dialog again and a stale or foreign tag finds nothing.
#pragma once

#include "platform/base/HandleTable.h"

// The table of the program's dialog tags. Handles start above the frame's fixed request words
// (such as the stock-pool command 27190), so a dialog's tag is never one of them.
plat::HandleTable& DialogRequestTags();
