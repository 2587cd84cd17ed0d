// The named colours, pens and fonts the grid paints with, read from the settings at the moment
// of drawing, and the small text helpers the painters share.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Pen.h"

namespace plat {
class Dc;
class Font;
class Image;
}

namespace gridpaint {

// The colour of a named entry; the fallback when the settings hold no such entry.
plat::Color NamedColour(const char* name, plat::Color fallback);
// A pen with the style, width and colour of a named line entry; dotted: PS_DOT instead of the
// entry's style.
plat::Pen NamedPen(const char* name, plat::Color fallback, bool dotted);
// A named font, null when the settings hold none.
const plat::Font* NamedFont(const char* name);

// Entries and their defaults (0xBBGGRR).
inline constexpr const char* kBack = "背景";
inline constexpr plat::Color kBackDefault = 0x000000;
inline constexpr const char* kBackAlt = "背景间隔";
inline constexpr plat::Color kBackAltDefault = 0x3B3936;
inline constexpr const char* kHeaderText = "报表表头文本";
inline constexpr const char* kFixedText = "报表固定文本";
inline constexpr const char* kDynamicText = "报表动态文本";
inline constexpr plat::Color kTextDefault = 0xE5E5E5;
inline constexpr const char* kRise = "上涨";
inline constexpr plat::Color kRiseDefault = 0x3C3CFF;
inline constexpr const char* kFall = "下跌";
inline constexpr plat::Color kFallDefault = 0x00E600;
inline constexpr const char* kFlat = "平盘";
inline constexpr plat::Color kFlatDefault = 0xFFFFFF;
inline constexpr const char* kHighlightBack = "加亮背景颜色";
inline constexpr plat::Color kHighlightBackDefault = 0x000000;
inline constexpr const char* kHighlightText = "加亮前景颜色";
inline constexpr plat::Color kHighlightTextDefault = 0x00FFFF;
inline constexpr const char* kSortUp = "报表升序加亮";
inline constexpr const char* kSortDown = "报表降序加亮";
inline constexpr plat::Color kSortDefault = 0x000000;
inline constexpr const char* kHorzLine = "报表横线";
inline constexpr const char* kVertLine = "报表竖线";
inline constexpr plat::Color kLineDefault = 0x000080;
inline constexpr const char* kCodeFont = "报价代码字体";
inline constexpr const char* kBarTextFont = "图形内标题文本(小)";

// Beyond the title's width, for the header's sort mark.
inline constexpr int kSortMarkRoom = 20;

inline constexpr const char* kSubOpen = "<sub>";
inline constexpr const char* kSubClose = "</sub>";

// The text with every subscript tag removed.
std::string StripMarkup(const std::string& text);
bool HasMarkup(const std::string& text);
// Removes one leading "-", "+" or blank.
void StripSign(std::string& text);

// One line in pen, the Dc's pen put back afterwards.
void Line(plat::Dc& dc, const plat::Pen& pen, int x0, int y0, int x1, int y1);

// The width of "0" in a font (the unit of column widths).
int MeasureZeroWidth(const plat::Font* font);
// The pixels a text cell keeps free left and right of its text.
int GetCellTextMargin();
// Text with subscript tags, the tagged parts in a smaller font.
void DrawMarkupText(plat::Dc& dc, const std::string& text, const plat::Rect& rect, unsigned format);
// A value in the sign and column colours of a column id; the rectangle's right edge, 0
// when the id has no dictionary entry.
int DrawColumnValueText(plat::Dc& dc, const std::string& text, std::uint16_t columnId, const plat::Rect& rect,
                        unsigned format);
// Images of the grids that show icons, by name; filled by those grids, never emptied.
std::map<std::string, plat::Image>& IconMap();
// The rectangles of the target's clip within the client area, or the one area given.
std::vector<plat::Rect> PaintParts(const plat::Dc& target, const plat::Rect& client, const plat::Rect& area);

// Which row or column a pixel falls in (fixed ones first, then from the first scrolled
// one); count when past the last, -1 before the first or in a refused fixed part.
int IndexAtPixel(int pos, bool allowFixed, int fixedCount, int firstScrolled, int count,
                 const std::function<int(int)>& sizeOf);
// Where a row or column starts: the sizes before it, fixed ones, then from the first scrolled.
int PixelOfIndex(int index, int fixedCount, int firstScrolled, const std::function<int(int)>& sizeOf);

} // namespace gridpaint
