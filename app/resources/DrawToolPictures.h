// The drawing-tools bar's buttons and their pictures.
#pragma once

#include "platform/paint/Image.h"

#include <cstdint>
#include <vector>

// The tools of the bar, in the order of its buttons.
const std::vector<std::uint32_t>& DrawToolPictureCommands();
// One tile per command, of the tool bar tile size, on the transparent grey.
plat::Image DrawDrawToolPictures(const std::vector<std::uint32_t>& commands);
