// One instrument a page's main figure asks the server to push: a value and its code.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <cstdint>

struct ReqCodeParam {
    std::int32_t value = 0;
    CodeInfo code;
};
