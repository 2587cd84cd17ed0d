// How the bars get their title-button panels and hypertext strips: the title panels register
// the maker of their windows; without one no panel is made and the bars lay out without it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class Window;
}

// What a panel is made with: its kind, orientation, page and its window's creation values.
struct TitlePanelSpec {
    int kind = 0;            // 1 hypertext; 11-20 top strip panels; 100, 101 left strip panels
    int orientation = 1;
    std::string pageName;    // "TopTitleButton.cfg", "status_top.htm", "status_bottom.htm"
    int sourceKind = 1;
    int displayKind = 0;
    int noLeftWidth = 0;
    std::uint32_t templateId = 0;
    std::uint32_t style = 0;
    std::uint32_t id = 0;
};

using TitlePanelMaker = std::function<std::unique_ptr<plat::Window>(plat::Window& parent, const TitlePanelSpec&)>;

// Replaces the maker (an empty one: no panels).
void SetTitlePanelMaker(TitlePanelMaker maker);
// A new panel as a child of parent, null without a maker or when it fails.
std::unique_ptr<plat::Window> MakeTitlePanel(plat::Window& parent, const TitlePanelSpec& spec);
