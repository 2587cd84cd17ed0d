// The grid's paint: one off-screen picture a paint, column sets side by side with their title
// rows, fixed columns, body cells and grid lines, and single cells redrawn at once.
#include "controls/grid/KtGridCtrl.h"

#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Screen.h"
#include "controls/grid/TableColume.h"
#include "controls/ControlHost.h"

#include <algorithm>
#include <optional>

using namespace gridpaint;

namespace {

constexpr int kModeLastRow = 1;
constexpr int kModeLastHeader = 2;
constexpr int kModeCutOff = 5;
constexpr int kSetEdgeGap = 5;     // the last column of a set ends this far inside its edge
constexpr int kLastSetRegain = 4;  // ... and gets this much back in the last set
constexpr int kSeparatorGap = 2;
constexpr int kSeparatorOverrun = 3;
constexpr int kHookRowExtra = 5;
constexpr int kZoomSquare = 16;  // the zoom button at the grid's top-right corner
constexpr int kPaintMargin = 4;  // ink of a cell may reach this far past its rectangle

bool HorizontalLines(std::uint32_t flags) { return flags & (kGridLineBoth | kGridLineHorz); }
bool VerticalLines(std::uint32_t flags) { return flags & (kGridLineBoth | kGridLineVert); }

// An underlined copy of a font for link texts, held by value: the settings keep only the last.
std::optional<plat::Font> LinkFontOf(const plat::Font* font)
{
    CPublicData* pd = GetPublicData();
    const plat::Font* made = pd && font ? pd->GetUnderlineFont(font) : nullptr;
    if (!made) return std::nullopt;
    return *made;
}

const plat::Font* Ptr(const std::optional<plat::Font>& f) { return f ? &*f : nullptr; }

} // namespace

void CKtGridCtrl::onPaint(plat::Dc& dc) { OnDraw(dc); }

void CKtGridCtrl::OnDraw(plat::Dc& target)
{
    const plat::Rect client = clientRect();
    // Only what the paint asks for is drawn: a pushed cell repaints itself, not the whole table.
    plat::Rect clip;
    target.getClipBox(clip);
    const plat::Rect area = client.intersected(clip);
    if (area.isEmpty()) return;
    // The cells one push changed lie apart in the table: each part of the paint is drawn by
    // itself, not the box around them all.
    for (const plat::Rect& part : PaintParts(target, client, area)) DrawArea(target, part);
}

std::vector<plat::Rect> gridpaint::PaintParts(const plat::Dc& target, const plat::Rect& client,
                                                const plat::Rect& area)
{
    constexpr std::size_t kMostParts = 32;  // past this the box costs less than the parts
    if (target.isPrinting()) return {area};
    const std::vector<plat::Rect> device = target.clipRegion().rects();
    if (device.size() <= 1 || device.size() > kMostParts) return {area};
    std::vector<plat::Rect> parts;
    for (const plat::Rect& r : device) {
        const plat::Rect part = client.intersected(target.dpToLp(r));
        if (!part.isEmpty()) parts.push_back(part);
    }
    return parts;
}

void CKtGridCtrl::DrawArea(plat::Dc& target, const plat::Rect& area)
{
    // Every surface a paint reaches (the window's own buffer, a memory picture, a printer) is
    // shown only once the paint is whole, so the cells are drawn on it directly, clipped to the
    // area, and the target's drawing state is given back as it was.
    plat::Dc& dc = target;
    const int saved = dc.saveDc();
    dc.intersectClipRect(area);
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(area, cellPainter.GetGridBackColour());
    plat::Rect grid;
    GetGridRect(&grid);
    const int setWidth = grid.width();
    for (int s = 0; s < displayOptions.VisibleSetCount(); ++s) DrawColumnSet(dc, s * setWidth, s);
    if (IsZoomButtonShown()) {
        const plat::Rect square{grid.right - kZoomSquare, grid.top, grid.right, kZoomSquare};
        m_ZoomButtons.DrawBitmapButtons(dc, square);
        plat::Rect logical = square;
        GetControlHost()->PageDPtoLP(GetParentPage(), &logical);
        if (DrawBitButton* button = m_ZoomButtons.GetButton(0)) button->rect = logical;
    }
    dc.restoreDc(saved);
}

void CKtGridCtrl::DrawColumnSet(plat::Dc& dc, int x, int s)
{
    const int H = sizes.GetTotalFixedRowHeight();
    const int W = sizes.GetFixedColumnWidth();
    const CCellID topLeft = geometry.GetTopleftNonFixedCell();
    plat::Rect visible;
    const GridCellRange range = GetVisibleNonFixedCellRange(&visible);
    const int r0 = topLeft.row, c0 = topLeft.col, r1 = range.maxRow, c1 = range.maxCol;
    const int R = visible.right;
    plat::Rect G;
    GetGridRect(&G);
    const int setWidth = G.width();
    G.bottom += plat::getSystemMetrics(plat::SM_CYHSCROLL);
    const int base = pageTable.paged ? std::max(0, topLeft.row - m_nFixedRowCount) : 0;
    const int rowOffset = s > 0 ? s * r1 + base : base;
    const bool sets = displayOptions.HasColumnSets();
    const bool horz = HorizontalLines(m_dwGridFlags);
    const bool vert = VerticalLines(m_dwGridFlags);
    // Body cells outside the area painted are left out (with a margin for ink past a cell's edge).
    plat::Rect paint;
    dc.getClipBox(paint);
    paint.inflate(kPaintMargin, kPaintMargin);
    auto painted = [&paint](const plat::Rect& rc) {
        return rc.left < paint.right && rc.right >= paint.left && rc.top < paint.bottom && rc.bottom >= paint.top;
    };

    const plat::Pen hPen = NamedPen(kHorzLine, kLineDefault, false);
    const plat::Pen hDot = NamedPen(kHorzLine, kLineDefault, true);
    const plat::Pen vPen = NamedPen(kVertLine, kLineDefault, false);
    plat::PenSelect keep(dc, dc.pen());

    auto bodyLines = [&](int bottom) {
        if (!horz) return;
        Line(dc, hPen, W, bottom, R, bottom);
        Line(dc, hDot, R, bottom, G.right, bottom);
    };

    // Title rows: consecutive rows share one pixel line.
    {
        const plat::Font* titleFont = GetGridFont(0);
        plat::FontSelect select(dc, titleFont);
        const std::optional<plat::Font> link = LinkFontOf(titleFont);
        int top = 0;
        for (int j = 0; j < m_nFixedRowCount; ++j) {
            const int bottom = top + sizes.GetRowHeight(j) - 1;
            if (IsFixedLayout()) {
                if (DrawCellHook(dc, G.left + 1, top, G.right - 1, bottom, j) && j < int(sizes.rowHeights.size()))
                    sizes.rowHeights[j] = static_cast<unsigned>(dc.getTextMetrics().height + kHookRowExtra);
            } else {
                int left = x;
                for (int i = 0; i < m_nFixedColCount; ++i) {
                    const int w = sizes.GetColumnWidth(i);
                    qzTableColume* column = GetColumnRecord(i);
                    if (column && painted({left, top, left + w - 1, bottom}))
                        DrawFixedCell(&dc, j, i, plat::Rect{left, top, left + w - 1, bottom}, false,
                                      r1 == 0 ? kModeLastRow : 0, column, column->GetCellFormatPtr());
                    left += w;
                }
                left = x + W;
                for (int c = c0; c <= c1 && c < m_nColCount; ++c) {
                    const int w = sizes.GetColumnWidth(c);
                    qzTableColume* column = GetColumnRecord(c);
                    if (column && painted({left, top, left + w - 1, bottom})) {
                        const int low = sets && c == c1 ? kModeLastHeader : 0;
                        const int mode = (((s + 1) * setWidth) << 16) | low;
                        DrawFixedCell(&dc, j, c, plat::Rect{left, top, left + w - 1, bottom}, true, mode, column,
                                      column->GetCellFormatPtr(), titleFont, Ptr(link));
                    }
                    left += w;
                }
            }
            top = bottom;
        }
    }

    // Body rows of the fixed columns.
    {
        const plat::Font* fixedFont = GetGridFont(1);
        plat::FontSelect select(dc, fixedFont);
        const plat::Font* codeFont = TestFlags(kGridBigFont) ? nullptr : NamedFont(kCodeFont);
        const std::optional<plat::Font> link = LinkFontOf(fixedFont);
        int top = H;
        for (int j = r0; j <= r1 && j >= 0; ++j) {
            const int bottom = top + sizes.GetRowHeight(j) - 1;
            int left = x;
            for (int i = 0; i < m_nFixedColCount; ++i) {
                const int w = sizes.GetColumnWidth(i);
                if (qzTableColume* column = GetColumnRecord(i); column && painted({left, top, left + w - 1, bottom})) {
                    const plat::Font* font = column->columnId == kCodeColumnId && codeFont ? codeFont : fixedFont;
                    DrawFixedCell(&dc, j + rowOffset, i, plat::Rect{left, top, left + w - 1, bottom}, false,
                                  j == r1 ? kModeLastRow : 0, column, column->GetCellFormatPtr(), font, Ptr(link));
                }
                left += w;
            }
            if (horz) {
                Line(dc, hPen, W, bottom, R, bottom);
                if (IsFixedLayout() && j == r0) Line(dc, hPen, visible.left, top, R, top);
                Line(dc, hDot, R, bottom, G.right, bottom);
            }
            top = bottom + 1;
        }
    }

    // Body cells.
    int lastBottom = H - 1;
    {
        const plat::Font* bodyFont = GetGridFont(2);
        plat::FontSelect select(dc, bodyFont);
        const std::optional<plat::Font> link = LinkFontOf(bodyFont);
        const plat::Pen vSolid = vPen;
        int top = H;
        for (int j = r0; j <= r1 && j >= 0; ++j) {
            const int bottom = top + sizes.GetRowHeight(j) - 1;
            int left = x + W;
            for (int c = c0; c <= c1 && c < m_nColCount; ++c) {
                const int w = sizes.GetColumnWidth(c);
                plat::Rect rc{left, top, left + w - 1, bottom};
                int edge = 0;
                if (sets && c == c1) {
                    if (rc.right > (s + 1) * setWidth) {
                        rc.right = G.right + x - kSetEdgeGap;
                        edge = kModeCutOff;
                    } else {
                        rc.right -= kSetEdgeGap;
                    }
                    if (s == displayOptions.VisibleSetCount() - 1) rc.right += kLastSetRegain;
                }
                if (qzTableColume* column = GetColumnRecord(c)) {
                    if (vert) Line(dc, vSolid, rc.right, H, rc.right, bottom + 1);
                    const int mode = sets && c == c1 ? edge : (j == r1 ? kModeLastRow : 0);
                    if (painted(rc))
                        DrawCell(&dc, j + rowOffset, c, rc, 0, 0, false, mode, column, column->GetCellFormatPtr(),
                                 bodyFont, Ptr(link), nullptr);
                }
                left += w;
            }
            bodyLines(bottom);
            lastBottom = bottom;
            top = bottom + 1;
        }
    }

    // The right edges of the visible scrollable columns, up to the top of the grid.
    if (vert) {
        int right = W - 1;
        for (int c = c0; c <= c1 && c < m_nColCount; ++c) {
            right += sizes.GetColumnWidth(c);
            Line(dc, vPen, right, lastBottom, right, G.top);
        }
    }

    if (m_nFixedColCount > 0) {
        if (!TestFlags(kGridLineNone)) Line(dc, hPen, G.left, G.top, G.right, G.top);
        if (x > 0)
            Line(dc, vPen, G.left + x - kSeparatorGap, H, G.left + x - kSeparatorGap, G.bottom + kSeparatorOverrun);
        if (!vert) Line(dc, hPen, G.left + x, H - 1, G.right + x, H - 1);
    }
}

bool CKtGridCtrl::RedrawCell(int row, int col, plat::Dc* dc, const GridFrameColours* hint)
{
    if (!CanDraw() || !geometry.IsCellShown(row, col)) return false;
    plat::Rect rc;
    if (!geometry.GetCellClientRect(row, col, &rc)) return false;
    plat::Rect area{rc.left, rc.top, rc.right + 1, rc.bottom + 1};
    if (displayOptions.HasColumnSets()) {
        InvalidateGridRect(area, true);
        return true;
    }
    std::unique_ptr<plat::ClientDc> own;
    if (!dc) {
        own = GetGridDC();
        if (!own) return false;
        dc = &own->dc();
    }
    const bool fixed = row < m_nFixedRowCount || col < m_nFixedColCount;
    if (fixed && IsFixedLayout()) {
        own.reset();
        InvalidateGridRect(area, true);
        return false;
    }
    const bool result = fixed ? DrawFixedCell(dc, row, col, rc, true, 0)
                              : DrawCell(dc, row, col, rc, 0, 0, true, 0, nullptr, nullptr, nullptr, nullptr, hint);
    if (TestFlags(kGridLineBoth | kGridLineHorz | kGridLineVert)) {
        const int oldMode = dc->setBkMode(plat::TRANSPARENT);
        if (HorizontalLines(m_dwGridFlags))
            Line(*dc, NamedPen(kHorzLine, kLineDefault, false), rc.left, rc.bottom, rc.right + 1, rc.bottom);
        if (VerticalLines(m_dwGridFlags))
            Line(*dc, NamedPen(kVertLine, kLineDefault, false), rc.right, rc.top, rc.right, rc.bottom + 1);
        dc->setBkMode(oldMode);
    }
    return result;
}

bool CKtGridCtrl::RedrawRow(int row)
{
    auto dc = GetGridDC();
    if (!dc) return false;
    bool all = true;
    for (int col = 0; col < m_nColCount; ++col)
        if (!RedrawCell(row, col, &dc->dc())) all = false;
    return all;
}
