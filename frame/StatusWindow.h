// What the frames ask of the main frame's status window: its layout, the index cells it draws
// into the floating ticker's caption, the data-flow activity, and the pushed quotes and news
// files the frames' answers hand over. The program's status window implements it; the frames
// find it through the main frame's host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {
class Dc;
struct Rect;
class Window;
}

class FrameStatusWindow {
public:
    virtual ~FrameStatusWindow() = default;
    // The window itself (for its id, its life and the tickers it hosts).
    virtual plat::Window* AsWindow() = 0;
    virtual void RecalcLayout() = 0;
    // The index cells drawn into another window's band; the window's own layout stays as it is.
    virtual void DrawIndexBand(plat::Dc& dc, const plat::Rect& band) = 0;
    virtual void SetActivity(float activity) = 0;
    // One 36-byte record of a 0x0A02 answer for the index strip.
    virtual void OnPushedQuoteRecord(const std::uint8_t* record) = 0;
    // The whole 0x0A02 answer after its records.
    virtual void OnPushedQuoteAnswer(const std::uint8_t* answer, std::size_t length) = 0;
    // A new news-ticker file arrived: every ticker loads its content again.
    virtual void ReloadScrollNews() = 0;
};
