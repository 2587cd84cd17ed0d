// The chart page an Enter on the start's quote table opens, made once at idle before the user
// asks for it: its frame, bars, panes, skins and settings are then ready, and the first Enter
// only brings it up as every later one does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {
class MdiFrame;
class Window;
}

// What the idle check sees of the program.
struct ChartAheadFacts {
    bool done = false;         // made already, or given up
    std::size_t frames = 0;    // child frames open
    bool pageShown = false;    // the current child frame shows a page
    bool tableShown = false;   // that page is a quote table with a focus row
    bool priced = false;       // the table's first row has its price
    bool focused = false;      // the table has the keyboard (no dialog over it, no other control)
    std::uint64_t readyForMs = 0;  // since an idle first saw it priced and with the keyboard
};

// How long the priced table waits before the page is made: the start's first pictures and
// answers go first.
inline constexpr std::uint64_t kChartAheadSettleMs = 300;

enum class ChartAhead { Wait, Make, Never };

// Wait until the start's table has shown its first priced row with the keyboard on it, as for
// an Enter, for kChartAheadSettleMs; never once the user opened another page (or the start
// shows no table): the page they chose is made their way.
ChartAhead ChooseChartAhead(const ChartAheadFacts& facts);

// Called at idle: makes the page when ChooseChartAhead says so, through the same road as an
// Enter on the table's focus row, and brings the table back to the front with the keyboard.
// True when it made the page now.
bool MakeChartPageAheadAtIdle();
// A frame made ahead stays out of the window list until it first comes up: the user opened no
// such page yet. Every activation of a frame reports here.
bool ChartPageAheadUnseen(const plat::Window& frame);
void ChartPageFrameActivated(const plat::Window& frame);
// The next (or previous) open window, as Ctrl+Tab and 下一窗口 go, passing over a frame made ahead
// that has not come up yet.
void ActivateNextFrame(plat::MdiFrame& main, bool previous);
// Tests start again from a program that made nothing.
void ResetChartPageAheadForTests();
