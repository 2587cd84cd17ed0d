// Input state: keys held, the pointer position, confining the pointer during a drag.
#pragma once

#include <cstdint>

#include "platform/paint/Cursor.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {

// Negative (bit 15 set) while the key is held; bit 0 toggles at each press (Caps Lock and
// the like). VK_LBUTTON, VK_RBUTTON and VK_MBUTTON follow the mouse buttons.
std::int16_t getKeyState(std::uint32_t vk);
// The pointer on the screen.
Point getCursorPos();
void setCursorPos(Point screenPt);
// Keeps the pointer inside a screen rectangle (null: free again). Where the display can't hold
// the pointer, mouse messages report the point clamped into the rectangle.
void clipCursor(const Rect* screenRect);
bool getClipCursor(Rect* screenRect);  // false when the pointer is free
// Clamps a screen point into the confinement (unchanged when there is none).
Point clampToClip(Point screenPt);
// Shows a cursor over the window under the pointer (or the capture) until the next
// onSetCursor round, as the original platform's did.
void setCursor(const Cursor& cursor);
// The cursor shown last (by setCursor or a window's class cursor).
Cursor getCursor();

}  // namespace plat
