// The instruments of the main frame's index status strip, for the requests of the pages that
// carry them along; the frames register the strip's source at start-up (empty without one).
// Also the strip's drawn cell, which the info pages' ticker shows too.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ColorProperty;
struct FontProperty;

// One cell of the strip.
struct DrawIndexInfo {
    StockUserInfo info;
    std::string text;
    std::uint8_t flag = 0;
    ColorProperty* colour = nullptr;
    FontProperty* font = nullptr;
};

using IndexStripCodesSource = std::function<std::vector<CodeInfo>()>;
void SetIndexStripCodesSource(IndexStripCodesSource source);
std::vector<CodeInfo> IndexStripCodes();
