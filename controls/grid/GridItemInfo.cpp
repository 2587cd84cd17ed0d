#include "controls/grid/GridItemInfo.h"

// Each call hands out the default again, so a caller that wrote through the address before
// cannot leave a changed default behind.
std::int32_t* GridDefaultMaskRef()
{
    static std::int32_t value;
    value = kGridDefaultMask;
    return &value;
}

std::int32_t* GridDefaultFormatRef()
{
    static std::int32_t value;
    value = kGridDefaultFormat;
    return &value;
}

plat::Color* GridDefaultColorRef()
{
    static plat::Color value;
    value = kGridAutoColor;
    return &value;
}
