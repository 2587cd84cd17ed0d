// One caption button of the title bar, as the caption painter reads the main frame's list.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>

struct SRightTopButtonInfo {
    std::uint32_t id = 0;
    std::string name;
    std::string program;
    plat::Rect rect;
};
