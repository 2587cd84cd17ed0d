// One minute of an index page: the value, the info-mine flag and the attached info group.
#pragma once

#include <cstdint>

struct IndexMinute {
    std::int32_t value = 0;
    std::uint16_t flags = 0;
    const void* group = nullptr;  // the attached info-mine group, not owned
};
