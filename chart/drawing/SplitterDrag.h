// What the two figure splitters share: the drag range, the tracking loop with its inverted
// line, the cursor, the white background and moving the neighbours to the splitter's edges.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/paint/Cursor.h"
#include "platform/paint/Geometry.h"

class CKtBase;
class CKtDrawObj;
class PaneHost;

namespace splitter_drag {

// A figure keeps at least this many pixels on either side of a dragged splitter.
inline constexpr int kMinFigureSpan = 10;

// The range the mouse may move in, in screen coordinates; false when it is empty. across:
// the X splitter (first side left, second right); only the first figure found below a Y
// splitter limits it.
bool DragRange(const CKtDrawObj& splitter, bool across, const std::vector<std::int32_t>& first,
               const std::vector<std::int32_t>& second, plat::Rect* out);
// The drag from (x, y): true when the splitter moved and its neighbours followed.
bool Drag(CKtDrawObj& splitter, bool across, const std::vector<std::int32_t>& first,
          const std::vector<std::int32_t>& second, int x, int y);
// The neighbours end at the splitter's edges.
void FitNeighbours(CKtDrawObj& splitter, bool across, const std::vector<std::int32_t>& first,
                   const std::vector<std::int32_t>& second);
// PlaceAtNeighbours of an X or Y splitter; nothing for another object.
void PlaceAtNeighbours(CKtBase* splitter);
// The class cursor of the id, else the system sizing cursor; loaded once per id.
plat::Cursor ResizeCursor(std::uint32_t resourceId, int systemId);

} // namespace splitter_drag
