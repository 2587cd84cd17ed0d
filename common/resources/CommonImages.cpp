#include "common/resources/CommonImages.h"

#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"

#include <cstdlib>
#include <vector>

namespace {

using plat::rgb;

constexpr plat::Color kBlack = rgb(0, 0, 0);
constexpr plat::Color kWhite = rgb(255, 255, 255);
constexpr plat::Color kGrey = rgb(128, 128, 128);
constexpr plat::Color kRed = rgb(255, 0, 0);
constexpr plat::Color kBlue = rgb(0, 0, 160);
constexpr plat::Color kYellow = rgb(255, 220, 0);

// Small pictures in a cell whose top-left corner is (x, y); the frame lines run inside it.
void DrawQuoteItem(plat::Dc& dc, int x, int y)
{
    dc.fillSolidRect(x + 1, y + 2, 14, 14, kBlack);
    dc.fillSolidRect(x + 2, y + 3, 12, 12, kWhite);
    for (int row = 0; row < 3; ++row)
        dc.fillSolidRect(x + 3, y + 5 + row * 3, 10, 1, kGrey);
    dc.fillSolidRect(x + 7, y + 4, 1, 10, kGrey);
}

void DrawFolder(plat::Dc& dc, int x, int y, bool open)
{
    dc.fillSolidRect(x + 1, y + 4, 6, 2, kBlack);
    dc.fillSolidRect(x + 1, y + 5, 14, 10, kBlack);
    dc.fillSolidRect(x + 2, y + 6, 12, 8, kYellow);
    if (open)
        dc.fillSolidRect(x + 4, y + 9, 10, 5, rgb(255, 240, 160));
}

void DrawNewsLine(plat::Dc& dc, int x, int y)
{
    dc.fillSolidRect(x + 2, y + 1, 12, 16, kBlack);
    dc.fillSolidRect(x + 3, y + 2, 10, 14, kWhite);
    for (int row = 0; row < 4; ++row)
        dc.fillSolidRect(x + 4, y + 4 + row * 3, row == 3 ? 5 : 8, 1, kBlue);
}

void DrawLineChart(plat::Dc& dc, int x, int y)
{
    dc.fillSolidRect(x + 1, y + 2, 14, 14, kBlack);
    dc.fillSolidRect(x + 2, y + 3, 12, 12, kWhite);
    const plat::Pen red(plat::PS_SOLID, 1, kRed);
    const plat::Pen old = dc.selectPen(red);
    const std::vector<plat::Point> line = {
        {x + 3, y + 12}, {x + 6, y + 8}, {x + 8, y + 10}, {x + 12, y + 4}};
    dc.polyline(line);
    dc.selectPen(old);
}

void DrawAnnouncement(plat::Dc& dc, int x, int y)
{
    for (int row = 0; row < 13; ++row) {
        const int half = row / 2;
        dc.fillSolidRect(x + 7 - half, y + 3 + row, 2 + 2 * half, 1, row == 12 ? kBlack : kYellow);
        dc.setPixel(x + 7 - half, y + 3 + row, kBlack);
        dc.setPixel(x + 8 + half, y + 3 + row, kBlack);
    }
    dc.fillSolidRect(x + 7, y + 7, 2, 5, kBlack);
    dc.fillSolidRect(x + 7, y + 13, 2, 1, kBlack);
}

// The ex-rights mark under a bar: "权" in a framed box, drawn pixel by pixel so no font smooths
// its edges into the mask colour.
void DrawExRights(plat::Dc& dc, int x, int y)
{
    static const char* const glyph[] = {
        "..#.........", "..#..######.", "######....#.", "..#..#....#.", ".###.#...#..", ".###..#..#..",
        "#.#.#.#.#...", "..#....#....", "..#...#.#...", "..#..#...#..", "..#.#.....##",
    };
    dc.fillSolidRect(x + 1, y + 2, 14, 14, kYellow);
    dc.fillSolidRect(x + 2, y + 3, 12, 12, kBlack);
    int row = 0;
    for (const char* line : glyph) {
        for (int col = 0; line[col]; ++col)
            if (line[col] == '#')
                dc.setPixel(x + 2 + col, y + 4 + row, kYellow);
        ++row;
    }
}

// The other cells: a dot in a colour of their own, so every cell is told apart.
void DrawDot(plat::Dc& dc, int x, int y, int cell)
{
    const plat::Color colour = rgb((cell * 53) % 256, (cell * 97 + 64) % 256, (cell * 29 + 128) % 256);
    const plat::Pen pen(plat::PS_SOLID, 1, kBlack);
    const plat::Brush brush(colour);
    const plat::Pen oldPen = dc.selectPen(pen);
    const plat::Brush oldBrush = dc.selectBrush(brush);
    dc.ellipse(x + 3, y + 4, x + 13, y + 14);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

// Inside the four-way arrow: two bars through the middle and an arrow head at each end.
bool InsidePanArrow(int x, int y)
{
    constexpr int c = 7;
    if ((y == c && x >= 1 && x <= 13) || (x == c && y >= 1 && y <= 13))
        return true;
    const int dx = std::abs(x - c);
    const int dy = std::abs(y - c);
    if (y >= 1 && y <= 4 && dx <= y - 1)
        return true;
    if (y >= 10 && y <= 13 && dx <= 13 - y)
        return true;
    if (x >= 1 && x <= 4 && dy <= x - 1)
        return true;
    return x >= 10 && x <= 13 && dy <= 13 - x;
}

} // namespace

plat::Image DrawSharedImageStrip()
{
    plat::Bitmap strip(kSharedStripCells * kSharedStripCellWidth, kSharedStripHeight);
    {
        plat::Dc dc;
        dc.selectBitmap(strip);
        dc.fillSolidRect(plat::Rect{0, 0, strip.width(), strip.height()}, kSharedStripMask);
        for (int cell = 0; cell < kSharedStripCells; ++cell) {
            const int x = cell * kSharedStripCellWidth;
            switch (cell) {
            case 0: DrawQuoteItem(dc, x, 0); break;
            case 1: DrawFolder(dc, x, 0, false); break;
            case 2: DrawNewsLine(dc, x, 0); break;
            case 3: DrawFolder(dc, x, 0, true); break;
            case 11: DrawExRights(dc, x, 0); break;
            case 12: DrawLineChart(dc, x, 0); break;
            case 18: DrawAnnouncement(dc, x, 0); break;
            default: DrawDot(dc, x, 0, cell); break;
            }
        }
    }
    return plat::Image(strip);
}

plat::Image DrawPanCursor()
{
    constexpr int kSize = 16;
    constexpr plat::Color kClear = rgb(255, 0, 255);
    plat::Bitmap bitmap(kSize, kSize);
    bitmap.fill(kClear);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (InsidePanArrow(x, y)) {
                bitmap.setPixel(x, y, kWhite);
                continue;
            }
            bool edge = false;
            for (int ny = y - 1; ny <= y + 1 && !edge; ++ny)
                for (int nx = x - 1; nx <= x + 1 && !edge; ++nx)
                    edge = InsidePanArrow(nx, ny);
            if (edge)
                bitmap.setPixel(x, y, kBlack);
        }
    }
    plat::Image image(bitmap);
    image.setKeyColor(kClear);
    return image;
}
