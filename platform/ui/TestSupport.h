// Test support: render a window offscreen, and inject mouse and key input as the user would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

class QImage;

namespace plat {
class Window;
}

namespace plat::test {

// Paints what is pending and grabs the window with its children.
QImage renderWindow(Window& w);
bool renderWindowToPng(Window& w, const std::string& path);
// The pixels of a client rectangle, as the window paints itself, that stand out from the
// rectangle's commonest grey (a text drawn in a colour that shows on its ground); -1 when the
// rectangle is empty or outside the window.
int inkPixels(Window& w, const Rect& client);
// The bytes of the window's back buffer: 0 while it keeps no pixels.
std::size_t backBufferBytes(const Window& w);

// Mouse input at a client point of `w`: WM_LBUTTONDOWN ... WM_MBUTTONDBLCLK, WM_MOUSEMOVE or
// WM_MOUSEWHEEL (wheelDelta). keys: MK_SHIFT / MK_CONTROL held; buttons held during a move
// come from the button state the earlier injected presses left. It goes where the platform
// would send it: the capture, or the window under the point.
bool injectMouse(Window& w, MsgId msg, Point client, std::uint32_t keys = 0, int wheelDelta = 0);
// Added to `keys` of injectKey: Alt held (there is no MK_ flag for it).
inline constexpr std::uint32_t kAltKey = 0x10000;

// A key press or release (WM_KEYDOWN / WM_KEYUP) of a VK_* code on the focus window (or `w`
// when no window has the focus); text is what the key types (a press of 'A' without Shift
// types "a"), empty for keys that type nothing.
bool injectKey(Window& w, MsgId msg, std::uint32_t vk, std::uint32_t keys = 0,
               const std::string& text = {}, bool autoRepeat = false);
// A press and a release, typing text.
bool injectKeyStroke(Window& w, std::uint32_t vk, std::uint32_t keys = 0, const std::string& text = {});
// Forgets what an earlier test left behind: the buttons injected presses held, a quit asked by
// the end of its main window.
void resetInjectedState();

// The frame a window system would draw round a decorated top-level window (offscreen draws
// none): a window not shown yet is placed and measured with it. All zero: none again.
void assumeWindowFrame(int left, int top, int right, int bottom);

// The simulated window timers, on the test clock (base/Time.h): while they are on, timers armed
// by setTimer fire only when the test clock moves on (advanceTestClock, advanceSimulatedTime),
// in due order, each as often as its period fits. Turning them on or off forgets the armed
// timers and turns the test clock on or off with them, at 0.
void useSimulatedTimers(bool on);
// The test clock's milliseconds.
std::uint64_t simulatedTimeMs();
// advanceTestClock: moves the clock on by ms; the number of timer messages sent.
int advanceSimulatedTime(std::uint64_t ms);
bool hasSimulatedTimer(WindowId window, std::uint32_t timerId);
// The period of a running simulated timer in ms; 0 when the window runs no such timer.
std::uint32_t simulatedTimerInterval(WindowId window, std::uint32_t timerId);

// Sends a registered message as another program's would arrive: while its handler runs,
// Ipc::cameFromOutside reports it.
LParam sendAsFromOutside(WindowId window, MsgId msg, WParam w, LParam l);

}  // namespace plat::test
