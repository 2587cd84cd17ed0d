// Loading a .bmp file into a bitmap object, as the charts, skins and pictures do.
#pragma once

#include "platform/paint/Bitmap.h"

#include <string>

// 1 when the file exists, starts with a 14-byte "BM" header and reads whole as a bitmap: the
// bitmap then holds its picture. 0 otherwise, with the bitmap left as it was. The drawing
// layer is true colour throughout, so no palette is made (palette may be null).
int LoadDibFile(plat::Bitmap& bitmap, const std::string& path, void* palette = nullptr);
