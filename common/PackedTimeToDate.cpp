#include "common/PackedTimeToDate.h"

int32_t PackedTimeToDate(uint32_t stamp)
{
    const uint32_t base = stamp >= 1000000000u ? 19900000u : 19000000u;
    return static_cast<int32_t>(base + stamp / 10000);
}
