// The tip record a chart page fills from its figure: a title, a text and the two axis labels.
#pragma once

#include <cstdint>
#include <string>

struct TipTextInfo {
    std::uint32_t flags = 0;
    std::string title;
    std::string text;
    std::string xText;
    std::string yText;
    std::int32_t first = -1;
    std::int32_t second = -1;

    void Clear()
    {
        title.clear();
        text.clear();
        first = -1;
        second = -1;
    }
};
