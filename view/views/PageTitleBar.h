// The title bar above a report or detail page: what the page and its table ask of it, and the
// maker the program registers at start-up (the bar's class lives with the program's windows).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class Window;
}

class PageTitleBar {
public:
    virtual ~PageTitleBar() = default;
    // The title text with the instrument's code.
    virtual void SetStockTitle(const std::string& text, const std::string& code) = 0;
    // The text of one of the bar's items (its control id).
    virtual void SetItemText(int id, const std::string& text) = 0;
    // Sets or clears style bits of the bar (an analysis unit's bar shows its zoom state so).
    virtual void SetStyle(std::uint16_t bits) = 0;
    virtual void ClearStyle(std::uint16_t bits) = 0;
};

// The page kinds that carry a title bar, each with its own bar layout.
enum class PageTitleKind { Detail, ReportAnalysis };

// Makes the bar of the kind on the page; null when it can't be made.
using PageTitleBarMaker = std::function<std::unique_ptr<plat::Window>(plat::Window* page, PageTitleKind kind)>;
// Null takes the maker away (then no page gets a bar).
void SetPageTitleBarMaker(PageTitleBarMaker maker);
std::unique_ptr<plat::Window> MakePageTitleBar(plat::Window* page, PageTitleKind kind);
