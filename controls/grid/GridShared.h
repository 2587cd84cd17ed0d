// What every grid of the process shares: the window class, the header's sort arrows, the id
// counter of created grids, the big-font option, the favourite codes and the name-click option.
// Built by the first grid, used on the UI thread.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class Bitmap;
class Cursor;
}

namespace gridshared {

bool RegisterGridClass();
// The sort-arrow picture of the header marks (two 16 x 16 glyphs); empty when the resource
// cannot be loaded.
const plat::Bitmap& SortArrowBitmap();
// The ids counted by created grids: the last one, and the next one taken.
std::uint32_t GetClassIdCounter();
std::uint32_t NextClassId();
const plat::Cursor& ArrowCursor();
// The big-font bit of the stored option, read once; a non-zero value is stored first.
int GetBigFontOption(int value = 0);
void RebuildFavouriteCodeMap();
bool IsFavouriteCode(const std::string& code);
// Whether a click on a name cell opens the company information; -1 until read.
int& NameClickOption();
// Forgets the big-font option, the favourite codes and the name-click option read so far (tests).
void ResetSharedStateForTests();

} // namespace gridshared
