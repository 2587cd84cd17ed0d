// Drawing routines shared by grids, chart objects and panes: aligned text with the decimal
// part in a second font, order-grid marks, gradients, image-list items and signed texts.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>

namespace plat {
class Bitmap;
class Dc;
class Font;
class ImageList;
}

// Fills the rectangle with a linear gradient from first to last, by 1-pixel columns
// (horizontal) or rows.
void FillGradient(plat::Dc& dc, const plat::Rect& rect, plat::Color first, plat::Color last,
                  bool horizontal);
// "~", "`" or "^" by index mod 3.
const char* GetRowMarkChar(int index);

// Draws text in rect by format; a single-line text with a "." and a decimal font is drawn
// integer part, then decimals in decimalFont (no point), then any "%" in the current font.
// The x at which the text begins. length -1: the whole text.
int DrawAlignedText(plat::Dc& dc, const std::string& text, int length, const plat::Rect& rect,
                    unsigned format, const plat::Font* decimalFont, bool useTextOut);
plat::Size MeasureAlignedText(plat::Dc& dc, const std::string& text, int length,
                              const plat::Font* decimalFont);

// kind: high 16 bits the shape 0-5, low 16 bits 0 the sell group, else the buy group.
void DrawCellMark(plat::Dc& dc, const plat::Rect& rect, plat::Color colour, uint32_t kind);
// direction 0: top to bottom, else left to right; end colour passed as a float holding the
// colour value.
void DrawGradientRect(plat::Dc& dc, const plat::Rect& rect, int direction, float endColour,
                      plat::Color startColour, const plat::Rect* clip);
// kind 1: a bar with depth; 2: lit from the middle; other: DrawGradientRect from second to colour.
void DrawGradientShape(plat::Dc& dc, const plat::Rect& rect, int kind, float colour,
                       plat::Color second);
// With the focus bit (2) in style, a dotted frame in the inverse of the background colour
// goes round focus, or round (x - 1, y)-(x + 10, y + 13) when focus is empty.
void DrawImageListItem(const plat::ImageList* images, plat::Dc& dc, int index, int x, int y,
                       unsigned style, const plat::Rect& focus);
// Colour -1: by the first character ("上涨", "下跌", "平盘"). The text width.
int DrawSignedText(plat::Dc& dc, const std::string& text, int x, int y, int64_t colour, bool arrow,
                   bool draw, bool keepSign, bool rightAlign, int right, int bottom,
                   unsigned format, int64_t background);
bool DrawTriangleMark(plat::Dc& dc, int x, int y, int size, bool up);
// Loads a .bmp file into the bitmap: LoadDibFile's result.
int LoadBmpFile(plat::Bitmap& bitmap, const std::string& path, void* palette);
// Stretches the whole bitmap over the rectangle; false when it holds no picture.
bool StretchBitmapTo(plat::Dc& dc, const plat::Rect& rect, const plat::Bitmap& bitmap);
// Appends "***DDhhmmss***" + data + a line break to error.dat in the program folder.
void AppendErrorLog(const char* data, int length);
