// A resource maker that gives an image already made.
#pragma once

#include "platform/controls/Resources.h"

namespace plat::resources {

// Its code is the platform's, so a library that is unloaded later may register its pictures
// through it and leave nothing of its own code in the registry.
ImageMaker readyImage(Image image);

} // namespace plat::resources
