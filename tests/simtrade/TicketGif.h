// A small animated GIF for the ticket's tests: 1 × 1 frames of red, green and blue.
#pragma once

#include <cstdint>
#include <vector>

namespace ticket_test {

inline std::vector<std::uint8_t> ThreeFrameGif()
{
    // A 4-colour table: red, green, blue, black.
    std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0,
                                   0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    for (std::uint8_t index = 0; index < 3; ++index) {
        const std::uint8_t gce[] = {0x21, 0xF9, 4, 0, 15, 0, 0, 0};
        g.insert(g.end(), std::begin(gce), std::end(gce));
        const std::uint8_t desc[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0};
        g.insert(g.end(), std::begin(desc), std::end(desc));
        // Code size 2: clear, the pixel's index, end.
        const std::uint8_t lzw[] = {2, 2, std::uint8_t(0x44 | (index << 3)), 0x01, 0};
        g.insert(g.end(), std::begin(lzw), std::end(lzw));
    }
    g.push_back(0x3B);
    return g;
}

} // namespace ticket_test
