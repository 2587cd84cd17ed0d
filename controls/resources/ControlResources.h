// The pictures of the control library: the 9 x 9 small-image strip (with the tool bars' glyphs), the data tip's pin and
// close buttons and the dialogs' caption help button, drawn in code.
#pragma once

#include "platform/controls/Resources.h"
#include "platform/paint/Color.h"

namespace plat {
class Bitmap;
}

// Registers them once (at program start, and in tests that need them); a call while they
// are registered does nothing.
void RegisterControlResources();

// The pin (28594 pinned, 28595 not) and close (140) buttons of the data tip and the keyboard
// lookup, registered once for a module: the program's, or a library that carries its own.
void RegisterPinResources(std::string_view module);
// A one-pixel line with both ends set, for the pictures drawn here.
void ResourceLine(plat::Bitmap& b, int x0, int y0, int x1, int y1, plat::Color c);

// The small-image strip's cells, in order.
inline constexpr int kSmallImageCheck = 0;
inline constexpr int kSmallImageArrowDown = 1;
inline constexpr int kSmallImageArrowRight = 2;
inline constexpr int kSmallImageCross = 3;
// The tool bars' chevron glyphs share the strip.
inline constexpr int kSmallImageChevronRight = 18;
inline constexpr int kSmallImageChevronsDown = 19;
inline constexpr int kSmallImageBarArrowDown = 21;
inline constexpr int kSmallImageCount = 22;

// The report lists' and splitters' pictures: the check-box strip (four 16-pixel cells on white:
// unchecked, checked, greyed unchecked, greyed checked), the cursors of a row drag inside and
// outside the list, and the splitter cursors of a bar moving across and down. Registered
// once; RegisterControlResources registers them too.
inline constexpr std::uint32_t kIdbCheckStrip = 28604;
inline constexpr int kCheckStripCell = 16;
inline constexpr int kCheckStripCells = 4;
inline constexpr std::uint32_t kIdcDragInside = 28547;
inline constexpr std::uint32_t kIdcDragOutside = 28548;
inline constexpr std::uint32_t kIdcSplitAcross = 28549;
inline constexpr std::uint32_t kIdcSplitDown = 28551;
void RegisterListSplitterResources();
