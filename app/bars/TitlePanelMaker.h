// How the bars get their title-button panels and hypertext strips: the title panels register
// the maker of their windows; without one no panel is made and the bars lay out without it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Geometry.h"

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

// A made panel: its window, the extent its buttons need, and its hypertext window (if any).
struct TitlePanel {
    std::unique_ptr<plat::Window> window;
    std::function<plat::Rect()> extent;       // empty: the window's client rectangle
    std::function<plat::Window*()> htmlWindow;  // empty: none

    plat::Rect GetPanelExtent() const;
    plat::Window* GetHtmlWindow() const { return htmlWindow ? htmlWindow() : nullptr; }
};

using TitlePanelMaker = std::function<TitlePanel(plat::Window& parent, const TitlePanelSpec&)>;

// Replaces the maker (an empty one: no panels).
void SetTitlePanelMaker(TitlePanelMaker maker);
// A new panel as a child of parent; its window is null without a maker or when it fails.
TitlePanel MakeTitlePanel(plat::Window& parent, const TitlePanelSpec& spec);

// The panel description of a title button of the top or left strip (page "TopTitleButton.cfg").
TitlePanelSpec TitlePanelSpecOf(int kind, std::uint32_t dialog, std::uint32_t style);
// Paints every panel that exists.
void PaintTitlePanels(const std::vector<TitlePanel>& panels);
