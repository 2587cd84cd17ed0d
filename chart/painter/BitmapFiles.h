// Bitmap files drawn on charts: aligned at a point, numbered, stretched; the face folders that
// hold skin images; the program-trading signal bitmaps.
#pragma once

#include <string>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

// Alignments of DrawBitmapFile (the low 16 bits of its mode; the high 16 bits an extra).
inline constexpr int kBitmapStretched = 1;
inline constexpr int kBitmapHalf = 2;
inline constexpr int kBitmapBelow = 3;
inline constexpr int kBitmapAbove = 4;

// The program-trading signal bitmaps under the Exchange folder.
inline constexpr const char* kSignalBitmapFolder = "程序化/";
inline constexpr const char* kSignalOpenLong = "开多.bmp";
inline constexpr const char* kSignalOpenShort = "开空.bmp";
inline constexpr const char* kSignalCloseLong = "平多.bmp";
inline constexpr const char* kSignalCloseShort = "平空.bmp";

// "<program folder>Face/<face>/", or "<program folder>Face/<face>/<sub>/" when sub is not 0.
std::string GetFaceFolder(int face, int sub);
// "<face folder>images/<name>".
std::string GetFaceImagePath(const std::string& name, int face);

// Draws the bitmap file (a skin image of the face when face > 0) aligned at (x, y) by mode; the
// point at its far edge for the alignments below and above, else (x, y). Nothing is drawn and
// (x, y) answered when it does not load.
plat::Point DrawBitmapFile(plat::Dc& dc, int x, int y, const std::string& path, int face, int mode);
// The same; false when the bitmap cannot be loaded.
bool DrawBitmapFileEx(plat::Dc& dc, int x, int y, const std::string& path, int face, int mode);
// DrawBitmapFileEx of the file "<number>.bmp".
bool DrawNumberedBitmap(plat::Dc& dc, int x, int y, int number, int face, int mode);
// Copies the whole bitmap of the size into (x, y, w, h).
void StretchBitmap(plat::Dc& dc, int x, int y, int w, int h, const plat::Bitmap& bitmap, plat::Size size,
                   std::uint32_t rop);

// The program's own signal bitmaps, written under Exchange/程序化/ when missing (first start);
// the number written.
int EnsureSignalBitmaps();
