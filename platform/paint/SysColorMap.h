// The classic button colours of a picture (black, dark grey, light grey, white) replaced by the
// system's button text, shadow, face and highlight colours, as pictures loaded "with 3-D
// colours mapped" show them.
#pragma once

#include "platform/paint/Bitmap.h"

namespace plat {

// Replaces every pixel of the four classic colours in place (alpha kept); false for an empty
// bitmap. The colours are read from getSysColor at the call.
bool mapTo3dColors(Bitmap& bitmap);

} // namespace plat
