// The technical-analysis chart container, as far as page switching uses it: its saved layout,
// the default indicator set, redraw requests and the refresh mark.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}

class CCutTechAnalysis {
public:
    static constexpr std::size_t kLayoutSize = 144;
    // The notification a container's owner gets when it should redraw the container.
    static constexpr int kNotifyRedraw = -3;
    using Layout = std::array<std::uint8_t, kLayoutSize>;

    // Copies the saved layout over the current one.
    void RestoreSavedLayout() { m_layout = m_savedLayout; }
    void SaveLayout() { m_savedLayout = m_layout; }
    Layout& CurrentLayout() { return m_layout; }
    // Asks the owning view to redraw the container when it is attached to one.
    void RequestRedraw();
    void SetRefreshMark(int mark) { m_nRefreshMark = mark; }
    int GetRefreshMark() const { return m_nRefreshMark; }
    void AttachOwner(plat::Window* owner);
    int GetRedrawRequests() const { return m_nRedrawRequests; }
    // The indicators shown, in order.
    std::vector<std::string>& Indicators() { return m_indicators; }

private:
    Layout m_layout{};
    Layout m_savedLayout{};
    std::uint32_t m_owner = 0;
    int m_nRefreshMark = 0;
    int m_nRedrawRequests = 0;
    std::vector<std::string> m_indicators;
};

// The daily chart's initial indicator combination (price and volume).
void LoadDefaultIndicatorSet(CCutTechAnalysis* container);
