// What the page switching keeps of a K-line page: its layout bytes and the copy a reset goes
// back to, the window a redraw request invalidates (with the count of those requests) and the
// mark that asks the page to refresh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace plat {
class Window;
}

class TechPageSwitchState {
public:
    static constexpr std::size_t kLayoutSize = 144;
    using Layout = std::array<std::uint8_t, kLayoutSize>;

    void SaveLayout() { savedLayout_ = layout_; }
    void RestoreSavedLayout() { layout_ = savedLayout_; }
    Layout& CurrentLayout() { return layout_; }

    // A redraw request invalidates the attached window; without one it does nothing.
    void AttachOwner(plat::Window* owner);
    void RequestRedraw();
    int GetRedrawRequests() const { return redrawRequests_; }

    void SetRefreshMark(int mark) { refreshMark_ = mark; }
    int GetRefreshMark() const { return refreshMark_; }

private:
    Layout layout_{};
    Layout savedLayout_{};
    std::uint32_t owner_ = 0;
    int redrawRequests_ = 0;
    int refreshMark_ = 0;
};
