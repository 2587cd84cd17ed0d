// The bar under the cursor as the K-line page hands it to its data-window texts.
#pragma once

#include <cstdint>

struct DataWindowBar {
    std::uint32_t date = 0;
    std::int32_t open = 0, high = 0, low = 0, close = 0;
    // In thousands.
    std::int32_t amount = 0;
    // Divided by the page's volume unit.
    std::uint32_t volume = 0;
    std::int32_t extra = 0;
    // 0 for the first bar.
    std::int32_t previousClose = 0;
};
