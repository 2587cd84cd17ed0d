// Loading a .bmp file into a bitmap.
#pragma once

#include "platform/paint/Bitmap.h"

#include <string>

// False (and the bitmap untouched) when the file is missing, unreadable or not a bitmap.
bool LoadBitmapFile(plat::Bitmap& bitmap, const std::string& path);
