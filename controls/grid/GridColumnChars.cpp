// A grid's column widths in characters and the body rows' height.
#include "controls/grid/GridColumnChars.h"

#include "controls/grid/GridFlags.h"
#include "controls/grid/GridPaintSupport.h"
#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/TableColume.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"

#include <algorithm>

namespace {

constexpr int kCharsWithoutRecord = 7;
constexpr int kHeadingMargin = 1;
constexpr int kSemiboldWeight = 600;

// The unit of the character counts: the width of "0", never below one pixel.
int zeroUnit(plat::Dc& dc, const plat::Font* font)
{
    plat::Font old;
    if (font) old = dc.selectFont(*font);
    const int width = dc.getTextExtent("0").cx;
    if (font) dc.selectFont(old);
    return std::max(1, width);
}

} // namespace

int GridColumnChars::Width(plat::Dc& dc, int col, qzTableColume* column)
{
    CKtGridCtrl& g = m_grid;
    if (!column) return kCharsWithoutRecord * zeroUnit(dc, g.GetGridFont(1));
    // The unit is the "0" of the font the column's body draws in: the code column has a font of
    // its own, and a larger one cut the codes.
    const plat::Font* font = col < g.m_nFixedColCount ? g.GetGridFont(1) : g.GetGridFont(2);
    if (col < g.m_nFixedColCount && column->columnId == kCodeColumnId) font = g.GetCellFont(g.m_nFixedRowCount, col);
    return column->GetCharCount() * zeroUnit(dc, font);
}

void GridColumnChars::SizeAll()
{
    CKtGridCtrl& g = m_grid;
    plat::Dc dc;
    for (int col = 0; col < g.m_nColCount && col < static_cast<int>(g.sizes.colWidths.size()); ++col)
        g.sizes.colWidths[col] =
            static_cast<unsigned>(Width(dc, col, reinterpret_cast<qzTableColume*>(g.GetItemData(0, col))));
    if (g.m_nFixedRowCount > 0 && g.sizes.GetRowHeight(0) != g.sizes.titleRowHeight)
        for (int row = 0; row < g.m_nFixedRowCount; ++row) g.sizes.SetRowHeight(row, g.sizes.titleRowHeight);
    const int needed = g.sizes.GetHeaderRowHeightNeeded(0, &dc);
    if (needed != 0) g.sizes.SetRowHeight(0, needed);
    FitBodyRows(dc);
}

int GridColumnChars::BodyTextHeight(plat::Dc& dc)
{
    const plat::Font* font = m_grid.GetGridFont(2);
    plat::Font old;
    if (font) old = dc.selectFont(*font);
    const int height = dc.getTextExtent("A").cy;
    if (font) dc.selectFont(old);
    return height;
}

void GridColumnChars::FitBodyRows(plat::Dc& dc)
{
    CKtGridCtrl& g = m_grid;
    if (g.TestFlags(kGridBigFont) || !g.GetGridFont(2)) return;
    const int text = BodyTextHeight(dc);
    const int set = m_rowHeightBeforeFont > 0 ? m_rowHeightBeforeFont : g.sizes.stdRowHeight;
    const int wanted = text > set ? text + 4 : set;
    if (wanted == g.sizes.stdRowHeight) return;
    m_rowHeightBeforeFont = wanted == set ? 0 : set;
    g.sizes.stdRowHeight = wanted;
    g.sizes.SetRowHeights(wanted, g.m_nFixedRowCount, g.m_nRowCount);
}

void GridColumnChars::Size(std::uint16_t columnId)
{
    CKtGridCtrl& g = m_grid;
    int index = -1;
    qzTableColume* column = g.FindColumnById(columnId, &index);
    if (index < 0 || index >= static_cast<int>(g.sizes.colWidths.size())) return;
    plat::Dc dc;
    g.sizes.colWidths[index] = static_cast<unsigned>(Width(dc, index, column));
}

void GridColumnChars::SizeAt(int col)
{
    CKtGridCtrl& g = m_grid;
    if (col < 0 || col >= g.m_nColCount || col >= static_cast<int>(g.sizes.colWidths.size())) return;
    plat::Dc dc;
    auto* column = reinterpret_cast<qzTableColume*>(g.GetItemData(0, col));
    g.sizes.colWidths[col] = static_cast<unsigned>(Width(dc, col, column) + (column ? 1 : 0));
}

int GridColumnChars::WidthForId(std::uint16_t columnId)
{
    const int fixedZero = gridpaint::MeasureZeroWidth(m_grid.GetGridFont(1));
    const int bodyZero = gridpaint::MeasureZeroWidth(m_grid.GetGridFont(2));
    qzTableColume column(columnId);
    return column.GetCharCount() * std::max(fixedZero, bodyZero);
}

void GridColumnChars::Store(int col, int width)
{
    CKtGridCtrl& g = m_grid;
    qzTableColume* column = g.GetColumnRecord(col);
    if (!column) return;
    plat::Dc dc;
    const plat::Font* font = g.GetGridFont(col < g.m_nFixedColCount ? 1 : 2);
    if (font) dc.selectFont(*font);
    // A font without a measurable "0" counts it as one pixel.
    const int zero = std::max(1, dc.getTextExtent("0").cx);
    const int needed = g.sizes.GetHeaderRowHeightNeeded(0, &dc);
    if (needed != 0) g.sizes.SetRowHeight(0, needed);
    column->SaveWidth(width / zero + (width % zero ? 1 : 0));
}

// The sort header draws its mark only when the title's width plus 20 stays below the width
// inside the margins: a column sized to its title alone never showed it.
int GridColumnChars::SortMarkWidth()
{
    CKtGridCtrl& g = m_grid;
    const int col = g.sorting.column;
    if (col < 0 || col >= g.m_nColCount || g.m_nFixedRowCount <= 0) return 0;
    plat::Dc dc;
    plat::FontSelect font(dc, g.GetCellFont(0, col));
    const int w = dc.getTextExtent(gridpaint::StripMarkup(g.GetItemText(0, col))).cx;
    return w + gridpaint::kSortMarkRoom + 2 + 2 * gridpaint::GetCellTextMargin();
}

void GridColumnChars::FitSortColumn()
{
    const int needed = SortMarkWidth();
    const int col = m_grid.sorting.column;
    if (needed > 0 && m_grid.sizes.GetColumnWidth(col) < needed) m_grid.sizes.SetColWidth(col, needed);
}

plat::Size GridColumnChars::HeadingExtent(const std::string& text, bool semibold)
{
    auto client = m_grid.GetGridDC();
    if (!client) return {0, 0};
    plat::Dc& dc = client->dc();
    plat::Font old;
    plat::Font bold;
    if (semibold) {
        plat::LogFont lf = plat::Font::defaultGui().logFont();
        lf.weight = kSemiboldWeight;
        bold = plat::Font(lf);
        old = dc.selectFont(bold);
    }
    plat::Size size = dc.getTextExtent(text);
    size.cx += 2 * kHeadingMargin;
    size.cy += 2 * kHeadingMargin;
    if (semibold) dc.selectFont(old);
    return size;
}
