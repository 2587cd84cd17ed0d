// Packed minute stamps of the views as date numbers.
#pragma once

#include <cstdint>

// YYYYMMDD of a packed stamp: 19900000 + stamp / 10000 from 1,000,000,000 on, else
// 19000000 + stamp / 10000.
int32_t PackedTimeToDate(uint32_t stamp);
