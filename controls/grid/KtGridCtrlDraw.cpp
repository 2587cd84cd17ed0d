// The cell painters: header and fixed cells, text and value-bar body cells, subscript markup,
// group headers, row selection redraws and the extents of cell texts.
#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/GridCellPainter.h"

#include "common/DrawHelpers.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "platform/base/NumberText.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Image.h"
#include "platform/paint/Screen.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace gridpaint;

namespace {

constexpr int kMargin = 1;  // cell text margin, left and right
constexpr std::int32_t kCellDescriptionMask = 0x7D;  // text, data, state, colours, format
constexpr std::uint32_t kGridFixed3D = 0x8000;

// Cell states read by the painters.
constexpr std::uint32_t kStateDropTarget = 0x04;
constexpr std::uint32_t kStateHighlighted = 0x20;

// Column flags read by the painters.
constexpr std::int32_t kColStripSign = 0x100;
constexpr std::int32_t kColMark = 0x200;
constexpr std::int32_t kColLink = 0x400;
constexpr std::int32_t kColKeepLinkSign = 0x800;
constexpr std::int32_t kColOwnColour = 0x1000;
constexpr std::int32_t kColHorzBar = 0x2000000;
constexpr std::int32_t kColVertBar = 0x4000000;
constexpr std::int32_t kColBarText = 0x8000000;
constexpr std::int32_t kColValueBars = kColHorzBar | kColVertBar | kColBarText;

// DrawRowRange: deselecting leaves the selection and only ends the row highlight.
constexpr std::uint32_t kKeepSelection = 0x8;

constexpr std::uint16_t kLinkColumnA = 10075;
constexpr std::uint16_t kLinkColumnB = 10076;
constexpr std::uint16_t kBoxedColumnIds[] = {10049, 10050, 10057};
constexpr std::uint16_t kHitLinkColumnId = 10049;
constexpr std::uint32_t kTextBoxOption = 0x4000000;
constexpr plat::Color kBarEndColour = 0x000080;  // RGB(128, 0, 0)
constexpr plat::Color kDragBackColour = 0x0000FF;  // RGB(255, 0, 0)
constexpr plat::Color kPrintText = 0x000000;
constexpr plat::Color kWhite = 0xFFFFFF;

// Position modes.
constexpr int kModeLastRow = 1;
constexpr int kModeLastHeader = 2;
constexpr int kModeDragImage = 3;
constexpr int kModeCutOff = 5;

constexpr int kMarkSize = 10;
constexpr int kSortArrowSpace = 12;
constexpr std::uint32_t kSortArrowShape = 0x30000;

struct Offsets {
    int l, t, r, b;
};

// Moves the edges so that a fill meets the grid lines; apply with sign +1, undo with -1.
void Shift(plat::Rect& rc, const Offsets& o, int sign)
{
    rc.left += sign * o.l;
    rc.top += sign * o.t;
    rc.right += sign * o.r;
    rc.bottom += sign * o.b;
}

std::uint32_t LineStyle(std::uint32_t flags) { return flags & (kGridLineNone | kGridLineHorz | kGridLineVert | kGridLineBoth); }

Offsets SelectedFixedOffsets(std::uint32_t style)
{
    if (style == kGridLineVert) return {0, 0, -1, 0};
    if (style == kGridLineBoth) return {0, 0, 0, 0};
    return {0, 1, 1, -1};
}

Offsets BodyOffsets(std::uint32_t style, bool highlighted)
{
    if (style == kGridLineVert || style == kGridLineBoth) return {0, 0, -1, 0};
    return {highlighted ? -1 : 0, 1, 1, -1};
}

Offsets SortValueOffsets(std::uint32_t style)
{
    switch (style) {
    case kGridLineVert: return {0, -1, -1, 0};
    case kGridLineBoth: return {0, 0, -1, 0};
    case kGridLineHorz: return {0, 1, 1, -1};
    default: return {0, -1, 1, 0};
    }
}

// The widening of a body background under the adjusted rectangle.
plat::Rect WidenBody(plat::Rect rc, std::uint32_t style)
{
    switch (style) {
    case kGridLineVert: rc.right += 1; rc.bottom += 1; break;
    case kGridLineHorz: rc.top -= 1; rc.bottom += 1; break;
    case kGridLineBoth: rc.right += 1; break;
    default: rc.top -= 1; rc.bottom += 2; break;
    }
    return rc;
}

bool IsLeftAligned(unsigned format) { return (format & (plat::DT_RIGHT | plat::DT_CENTER)) == 0; }

plat::Color Inverse(plat::Color c)
{
    return (255 - (c & 0xFF)) | ((255 - ((c >> 8) & 0xFF)) << 8) | ((255 - ((c >> 16) & 0xFF)) << 16);
}

// Whether a body text of a column is drawn without its leading sign marker.
bool DrawnWithoutSign(std::int32_t colFlags)
{
    return ((colFlags & kColLink) && !(colFlags & kColKeepLinkSign)) || (colFlags & (kColStripSign | kColMark));
}

namespace {

// The sign colours of body texts, by a text's first character ("?" has none of its own).
enum BodySign { kBodyRise, kBodyFall, kBodyUnknown, kBodyFlat, kBodySigns };

BodySign BodySignOf(char first)
{
    switch (first) {
    case '+': return kBodyRise;
    case '-': return kBodyFall;
    case '?': return kBodyUnknown;
    default: return kBodyFlat;
    }
}

plat::Color BodySignColour(BodySign sign)
{
    switch (sign) {
    case kBodyRise: return NamedColour(kRise, kRiseDefault);
    case kBodyFall: return NamedColour(kFall, kFallDefault);
    case kBodyUnknown: return NamedColour(kDynamicText, kTextDefault);
    default: return NamedColour(kFlat, kFlatDefault);
    }
}

} // namespace

// The sign colour of a body text by its first character; null text colour for "?".
plat::Color BodySignColour(char first) { return BodySignColour(BodySignOf(first)); }

std::int32_t ColumnFlags(qzTableColume* column) { return column ? column->GetStyle() : 0; }

// The column's own text colour wins when its flags or its dictionary entry say so.
bool ColumnColourWins(qzTableColume* column)
{
    if (!column) return false;
    if (ColumnFlags(column) & kColOwnColour) return true;
    const COstTableColProperty* entry = column->GetProperty();
    return entry && entry->colorId != -1;
}

namespace {

// A body text's colour: a flash's change colour, else the cell's own, else its column's when that
// wins, else the sign colour (asked only then).
template <class ColumnColour, class SignColour>
plat::Color ChooseBodyColour(const std::optional<PushFlash>& flash, plat::Color cell, bool columnWins,
                             ColumnColour&& column, SignColour&& sign)
{
    if (flash && flash->text != kGridAutoColor) return flash->text;
    if (cell != kGridAutoColor) return cell;
    if (columnWins) return column();
    return sign();
}

} // namespace

plat::Color BodyTextColour(const GridItemInfo& item, qzTableColume* column, const std::string& plain,
                           const std::optional<PushFlash>& flash)
{
    return ChooseBodyColour(flash, item.GetTextColor(), ColumnColourWins(column), [&] { return column->GetTextColor(); },
                            [&] { return BodySignColour(plain.empty() ? ' ' : plain[0]); });
}

namespace {

// The first character of a text as drawn: markup tags start with '<', so any other first
// character is the plain text's own.
char FirstPlainChar(const std::string& text)
{
    if (!text.empty() && text[0] != '<') return text[0];
    const std::string plain = StripMarkup(text);
    return plain.empty() ? ' ' : plain[0];
}

} // namespace

// The description a painter reads a cell into, with the words its references point at.
struct DrawnCell {
    DrawnCell(int row, int col)
    {
        item.row = row;
        item.col = col;
        item.mask = &mask;
        item.format = &format;
        item.bkColor = &bk;
        item.textColor = &fg;
    }
    DrawnCell(const DrawnCell&) = delete;
    DrawnCell& operator=(const DrawnCell&) = delete;

    GridItemInfo item;
    std::int32_t mask = kCellDescriptionMask;
    std::int32_t format = kGridDefaultFormat;
    plat::Color bk = kGridAutoColor;
    plat::Color fg = kGridAutoColor;
};

// The painters' entry checks: painting allowed, not a header of a fixed layout, a cell and a
// column record. With a record or format given the cell is read with them, else the record is
// taken from the header cell.
bool ReadCell(CKtGridCtrl& grid, DrawnCell& cell, qzTableColume*& column, std::int32_t* format)
{
    const int row = cell.item.row, col = cell.item.col;
    if ((row < grid.GetFixedRowCount() && grid.IsFixedLayout()) || !grid.TestFlags(kGridDrawing)) return false;
    if (column || format) {
        if (!grid.GetItem(&cell.item, column, format)) return false;
    } else {
        if (!grid.GetItemInfo(&cell.item)) return false;
        column = grid.GetColumnRecord(col);
    }
    return grid.GetCell(row, col) && column;
}

// The black frame of a drop target.
void FrameDropTarget(plat::Dc& dc, const plat::Rect& rect)
{
    plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, 0));
    plat::BrushSelect brush(dc, plat::Brush::null());
    dc.rectangle(rect);
}

} // namespace

// ---- shared objects ---------------------------------------------------------------------

std::map<std::string, plat::Image>& gridpaint::IconMap()
{
    static std::map<std::string, plat::Image> icons;
    return icons;
}

// ---- extents ----------------------------------------------------------------------------

// ---- hooks ------------------------------------------------------------------------------

bool CKtGridCtrl::IsLinkCell(plat::Dc&, int row, int, const plat::Rect&, const GridItemInfo& item,
                             qzTableColume* column)
{
    if (!column || (column->columnId != kLinkColumnA && column->columnId != kLinkColumnB)) return false;
    return row < m_nFixedRowCount || item.text.empty();
}

// ---- subscript markup -------------------------------------------------------------------

void gridpaint::DrawMarkupText(plat::Dc& dc, const std::string& text, const plat::Rect& rect, unsigned format)
{
    const std::string plain = StripMarkup(text);
    plat::LogFont lf = dc.font().logFont();
    lf.height = lf.height * 2 / 3;
    const plat::Font sub(lf);  // for this call only

    const plat::Size size = dc.getTextExtent(plain);
    int y = rect.top;
    if (format & plat::DT_BOTTOM)
        y = rect.bottom - size.cy;
    else if (format & plat::DT_VCENTER)
        y = rect.top + (rect.height() - size.cy) / 2;
    y = std::max(y, rect.top);
    int x = rect.left;
    if (format & plat::DT_RIGHT)
        x = rect.right - size.cx;
    else if (format & plat::DT_CENTER)
        x = rect.left + (rect.width() - size.cx) / 2;
    x = std::max(x, rect.left);
    const unsigned reduced = format & ~0x0Fu;

    auto draw = [&](const std::string& piece) {
        plat::Rect rc{x, y, rect.right, rect.bottom};
        dc.drawText(piece, rc, reduced);
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(kSubOpen, pos);
        if (open == std::string::npos) {
            draw(text.substr(pos));
            return;
        }
        const std::string before = text.substr(pos, open - pos);
        draw(before);
        x += dc.getTextExtent(before).cx;
        if (x > rect.right) return;
        const std::size_t inner = open + std::char_traits<char>::length(kSubOpen);
        const std::size_t close = text.find(kSubClose, inner);
        if (close == std::string::npos) {
            // An unclosed tag is dropped; the rest is plain text.
            pos = inner;
            continue;
        }
        const std::string part = text.substr(inner, close - inner);
        const int cx = dc.getTextExtent(part).cx;
        {
            plat::FontSelect select(dc, &sub);
            const int saveY = y;
            y = std::max(rect.top + rect.height() / 3, rect.top);
            draw(part);
            y = saveY;
        }
        x += cx;
        y = rect.top;
        if (x > rect.right) return;
        pos = close + std::char_traits<char>::length(kSubClose);
    }
}

// ---- fixed cells ------------------------------------------------------------------------

bool CKtGridCtrl::DrawFixedCell(plat::Dc* dcp, int row, int col, plat::Rect rect, bool erase, int mode,
                                qzTableColume* column, std::int32_t* format, const plat::Font* font,
                                const plat::Font* linkFont)
{
    DrawnCell described(row, col);
    if (!dcp || !ReadCell(*this, described, column, format)) return false;
    plat::Dc& dc = *dcp;
    GridItemInfo& item = described.item;
    CGridCell* cell = GetCell(row, col);

    const bool printing = dc.isPrinting();
    const int posMode = mode & 0xFFFF;
    const std::uint32_t style = LineStyle(m_dwGridFlags);
    const std::int32_t colFlags = ColumnFlags(column);
    const bool headerRow = row < m_nFixedRowCount;
    const bool sortHeader = TestFlags(kGridHeaderSort) && col == sorting.column && headerRow;
    const unsigned cellFormat = static_cast<unsigned>(item.GetFormat());

    // Text preparation.
    std::string markup = item.text;
    std::string plain = StripMarkup(markup);
    if (plain.empty()) plain = " ";
    plat::Color kind = NamedColour(kDynamicText, kTextDefault);
    if (headerRow)
        kind = NamedColour(kHeaderText, kTextDefault);
    else if (col < m_nFixedColCount)
        kind = gridshared::IsFavouriteCode(plain) ? NamedColour(kHeaderText, kTextDefault) : NamedColour(kFixedText, kTextDefault);
    plat::Color text = kind;
    switch (plain[0]) {
    case '!': plain = " "; break;
    case '+': text = NamedColour(kRise, kRiseDefault); break;
    case '-': text = NamedColour(kFall, kFallDefault); break;
    default: break;
    }
    if (colFlags & kColOwnColour) text = column->GetTextColor();
    if (sortHeader) text = Inverse(NamedColour(sorting.ascending ? kSortUp : kSortDown, kSortDefault));
    if (printing) text = kPrintText;

    // Background.
    const plat::Color back = cellPainter.GetGridBackColour();
    if ((item.state & kCellSelected) && !printing && !headerRow) {
        const Offsets o = SelectedFixedOffsets(style);
        Shift(rect, o, 1);
        plat::Rect under = rect;
        if (style == kGridLineVert || style == kGridLineBoth) {
            under.bottom += 1;
        } else if (style == kGridLineHorz) {
            under.top -= 1;
            under.bottom += 1;
        } else {
            under.right += 1;
            under.top -= 1;
            under.bottom += 2;
        }
        dc.fillSolidRect(under, back);
        dc.fillSolidRect(rect, NamedColour(kHighlightBack, kHighlightBackDefault));
        Shift(rect, o, -1);
        text = NamedColour(kHighlightText, kHighlightTextDefault);
    } else if (erase && !printing) {
        plat::Rect fill = rect;
        plat::Color colour = back;
        if (style == kGridLineVert || style == kGridLineBoth) {
            fill.bottom += 1;
        } else if (style == kGridLineHorz) {
            fill.right += 2;
        } else {
            fill.right += 1;
            fill.bottom += 1;
            if (posMode == kModeDragImage)
                colour = kDragBackColour;
            else if (row != 0 && row % 2 == 0)
                colour = NamedColour(kBackAlt, kBackAltDefault);
        }
        dc.fillSolidRect(fill, colour);
    }
    dc.setTextColor(text);

    // Icon.
    if (!cell->iconKey.empty()) {
        auto it = IconMap().find(cell->iconKey);
        if (it != IconMap().end() && !it->second.isNull()) {
            it->second.draw(dc, plat::Rect{rect.left, rect.top + 2, rect.left + 16, rect.top + 18});
            rect.left += 20;
        }
    }

    // Raised edge.
    if (TestFlags(kGridFixed3D) && !(m_cellFocus.IsValid() && m_cellFocus.row == row && !headerRow)) {
        {
            plat::PenSelect light(dc, plat::Pen(plat::PS_SOLID, 1, plat::getSysColor(plat::COLOR_BTNHIGHLIGHT)));
            dc.moveTo(rect.right, rect.top);
            dc.lineTo(rect.left, rect.top);
            dc.lineTo(rect.left, rect.bottom);
        }
        plat::PenSelect dark(dc, plat::Pen(plat::PS_SOLID, 1, plat::getSysColor(plat::COLOR_3DDKSHADOW)));
        dc.moveTo(rect.right, rect.top);
        dc.lineTo(rect.right, rect.bottom);
        dc.lineTo(rect.left, rect.bottom);
    }

    // Separator lines of their own.
    if (!TestFlags(kGridPlainFixed | kGridFixed3D | kGridLineNone) && posMode != kModeDragImage) {
        plat::Rect area;
        GetGridRect(&area);
        area.bottom += plat::getSystemMetrics(plat::SM_CYHSCROLL);
        const plat::Pen h = NamedPen(kHorzLine, kLineDefault, false);
        const plat::Pen v = NamedPen(kVertLine, kLineDefault, false);
        const plat::Pen vDot = NamedPen(kVertLine, kLineDefault, true);
        if (style == kGridLineHorz || style == kGridLineBoth) {
            Line(dc, h, rect.right, rect.bottom, rect.left - 1, rect.bottom);
            if (posMode == kModeLastHeader)
                Line(dc, NamedPen(kHorzLine, kLineDefault, true), area.right, rect.bottom, rect.right, rect.bottom);
        }
        if (style == kGridLineVert || style == kGridLineBoth) {
            if (rect.left != 0) rect.left -= 1;
            if (posMode == kModeLastRow) {
                Line(dc, v, rect.left, rect.top, rect.left, rect.bottom + 1);
                Line(dc, v, rect.right, rect.top, rect.right, rect.bottom + 1);
                const plat::Pen& rest = area.bottom - (rect.bottom + 1) < 20 ? v : vDot;
                Line(dc, rest, rect.left, rect.bottom + 1, rect.left, area.bottom);
                Line(dc, rest, rect.right, rect.bottom + 1, rect.right, area.bottom);
            } else if (colFlags & kColumnTwoLineTitle) {
                COstTableColProperty* entry = column->GetProperty();
                plat::Rect calc{rect.left, rect.top, rect.right, rect.bottom + 1};
                const int h2 = entry ? dc.drawText(entry->title, calc, plat::DT_CALCRECT | plat::DT_WORDBREAK) : 0;
                if (h2 > 0) {
                    Line(dc, v, rect.left, rect.top + h2 + 3, rect.right, rect.top + h2 + 3);
                    Line(dc, v, rect.right, rect.top + h2 + 3, rect.right, rect.bottom + 1);
                }
                if (entry && !entry->subColumns.empty()) Line(dc, v, rect.right, rect.top, rect.right, rect.bottom + 1);
            } else {
                Line(dc, v, rect.left, rect.top, rect.left, rect.bottom + 1);
                Line(dc, v, rect.right, rect.top, rect.right, rect.bottom + 1);
            }
        }
    } else if (rect.left != 0) {
        rect.left -= 1;
    }

    // Text.
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    plat::FontSelect select(dc, font ? font : GetCellFont(row, col));
    const plat::Rect cellRect = rect;
    rect.left += kMargin;
    rect.right -= kMargin;
    if (sortHeader) {
        if (posMode != kModeDragImage) {
            plat::Rect fill = rect;
            fill.right += 1;
            dc.fillSolidRect(fill, NamedColour(sorting.ascending ? kSortUp : kSortDown, kSortDefault));
        }
        const int w = dc.getTextExtent(plain).cx;
        const int width = rect.width();
        if (w + kSortMarkRoom < width && !gridshared::SortArrowBitmap().isNull() && rect.left < rect.right && width > 18) {
            plat::Rect mark = rect;
            mark.top += (rect.height() - kMarkSize) / 2;
            rect.right -= kSortArrowSpace;
            if (cellFormat & plat::DT_CENTER)
                mark.left = rect.left + (rect.width() - w) / 2 + w;
            else if (cellFormat & plat::DT_RIGHT)
                mark.left = rect.right;
            else
                mark.left = rect.left + w;
            DrawCellMark(dc, mark, text, (sorting.ascending ? 1u : 0u) | kSortArrowShape);
        }
    }
    if (((colFlags & kColLink) && !(colFlags & kColKeepLinkSign)) || (colFlags & kColStripSign) ||
        ((colFlags & kColMark) && plain.size() < 2)) {
        StripSign(plain);
        StripSign(markup);
    }
    bool drawn = false;
    if (headerRow) {
        if (cellPainter.DrawGroupHeader(dc, row, col, rect, item, column)) drawn = true;
        if (!drawn) {
            plat::Rect calc = rect;
            const int h = dc.drawText(plain, calc, plat::DT_CALCRECT | plat::DT_WORDBREAK);
            if (h > 0) rect.top += (rect.height() - h) / 2;
        }
    }
    if (!drawn && !IsLinkCell(dc, row, col, cellRect, item, column)) {
        const bool inside = posMode != kModeLastHeader || cellRect.right < (mode >> 16);
        if (inside) {
            if (HasMarkup(markup))
                DrawMarkupText(dc, markup, rect, cellFormat | plat::DT_NOPREFIX);
            else
                dc.drawText(plain, rect, cellFormat | plat::DT_NOPREFIX);
        }
    }
    dc.setBkMode(oldMode);
    (void)linkFont;  // fixed cells draw their links plain
    if (!printing && posMode != kModeDragImage) pushFlashes.NotePainted(row, col);
    return true;
}

// ---- body cells -------------------------------------------------------------------------

bool CKtGridCtrl::DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax, float scaleMin,
                           bool erase, int mode, qzTableColume* column, std::int32_t* format,
                           const plat::Font* font, const plat::Font* linkFont, const GridFrameColours* frame)
{
    DrawnCell described(row, col);
    if (!dc || !ReadCell(*this, described, column, format)) return false;
    GridItemInfo& item = described.item;
    GridDrawRequest request;
    request.dc = dc;
    request.row = row;
    request.col = col;
    request.rect = rect;
    request.erase = erase;
    request.mode = mode;
    request.column = column;
    request.format = format;
    request.font = font;
    request.linkFont = linkFont;
    request.scaleMax = scaleMax;
    request.scaleMin = scaleMin;
    request.frame = frame;
    if (column->GetProperty() && (ColumnFlags(column) & kColValueBars)) return cellPainter.DrawCellValue(request, item);
    DrawCellText(request, item);
    return true;
}

int gridpaint::GetCellTextMargin() { return kMargin; }

bool CKtGridCtrl::DrawCellText(GridDrawRequest& req, GridItemInfo& item)
{
    if (!req.dc || !req.column) return false;
    plat::Dc& dc = *req.dc;
    plat::Rect& rect = req.rect;
    CGridCell* cell = GetCell(req.row, req.col);
    const bool printing = dc.isPrinting();
    const std::uint32_t style = LineStyle(m_dwGridFlags);
    const std::int32_t colFlags = ColumnFlags(req.column);
    const unsigned cellFormat = static_cast<unsigned>(item.GetFormat());

    std::string markup = item.text;
    std::string plain = StripMarkup(markup);
    if (plain.empty()) plain = " ";
    const bool down = plain[0] == '-';
    // A pushed change flashes: its cell laid on the flash colour, its text in the change's.
    const std::optional<PushFlash> flash = printing ? std::nullopt : pushFlashes.At(req.row, req.col);
    plat::Color text = BodyTextColour(item, req.column, plain, flash);
    if (printing && text == kWhite) text = kPrintText;

    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    cellPainter.PaintTextCellBack(req, item);
    if (flash) {
        const Offsets o = BodyOffsets(style, item.state & kStateHighlighted);
        Shift(rect, o, 1);
        dc.fillSolidRect(rect, flash->back);
        Shift(rect, o, -1);
    }
    dc.setTextColor(text);

    plat::FontSelect select(dc, req.font ? req.font : GetCellFont(req.row, req.col));
    const plat::Font cellFont = dc.font();
    rect.left += kMargin;
    rect.right -= kMargin;

    std::optional<plat::Font> link;
    if ((colFlags & kColLink) && plain != NoValueText()) {
        if (req.linkFont) {
            link = *req.linkFont;
        } else if (CPublicData* pd = GetPublicData()) {
            if (const plat::Font* made = pd->GetUnderlineFont(&cellFont)) link = *made;
        }
    }
    const bool mark = (colFlags & kColMark) && plain != " " && plain != NoValueText();
    if (mark && IsLeftAligned(cellFormat)) rect.left += kMarkSize;
    if (DrawnWithoutSign(colFlags)) {
        StripSign(plain);
        StripSign(markup);
    }
    if ((req.mode & 0xFFFF) == kModeCutOff) {
        dc.setBkMode(oldMode);
        return true;
    }

    if (cellPainter.IsTextBoxColumn(req.frame, req.column) || (item.state & kCellFramed)) {
        const int w = dc.getTextExtent(plain).cx;
        plat::Rect box = rect;
        if (cellFormat & plat::DT_RIGHT) {
            box.left = rect.right - w - 4;
            box.right = rect.right + 2;
        } else if (IsLeftAligned(cellFormat)) {
            box.left = rect.left - 2;
            box.right = rect.left + w;
        }
        if (item.state & kCellFramed) {
            if (item.state & kStateHighlighted) box.right -= 1;
            dc.draw3dRect(box, kWhite, kWhite);
        } else if (req.frame) {
            dc.fillSolidRect(box, req.frame->fill);
            dc.frameRect(box, plat::Brush(req.frame->frame));
        }
    }
    if (cell && !cell->secondText.empty()) {
        plat::Rect prefix = rect;
        dc.drawText(cell->secondText, prefix, cellFormat | plat::DT_NOPREFIX);
        rect.left += dc.getTextExtent(cell->secondText).cx;
    }
    const int w = dc.getTextExtent(plain).cx;
    if (link) {
        // The underlined font is the decimals' only: the whole part stays in the cell font,
        // else a price reads as one small underlined number without its point.
        if (!HasMarkup(markup))
            rect.left = DrawAlignedText(dc, plain, -1, rect, cellFormat, &*link, false);
        else
            DrawMarkupText(dc, markup, rect, cellFormat | plat::DT_NOPREFIX);
    } else {
        if (HasMarkup(markup)) {
            DrawMarkupText(dc, markup, rect, cellFormat | plat::DT_NOPREFIX);
        } else {
            plat::Rect rc = rect;
            dc.drawText(plain, rc, cellFormat | plat::DT_NOPREFIX);
        }
        if (mark) {
            if (cellFormat & plat::DT_CENTER)
                rect.left = rect.left + (rect.width() - w) / 2;
            else if (cellFormat & plat::DT_RIGHT)
                rect.left = rect.right - w;
        }
    }
    if (mark) {
        plat::Rect at = rect;
        at.left -= kMarkSize;
        at.top += (rect.height() - kMarkSize) / 2;
        DrawCellMark(dc, at, text, down ? 0u : 1u);
    }
    dc.setBkMode(oldMode);
    return true;
}

// ---- rows, highlights and link hits -----------------------------------------------------

void CKtGridCtrl::DrawRowRange(plat::Dc* dc, int first, int last, bool select, std::uint32_t flags)
{
    if (first < m_nFixedRowCount || last >= m_nRowCount || first > last) return;
    std::unique_ptr<plat::ClientDc> own;
    if (!dc) {
        own = GetGridDC();
        if (own) dc = &own->dc();
    }
    if (dc) dc->setBkMode(plat::TRANSPARENT);
    const int lastVisible = GetVisibleNonFixedCellRange().maxCol;
    plat::Rect grid;
    GetGridRect(&grid);
    for (int row = first; row <= last; ++row) {
        for (int col = 0; col < m_nColCount; ++col) {
            CGridCell* cell = GetCell(row, col);
            if (!cell) continue;
            if (select) {
                if (!(cell->state & kCellSelected)) selection.cells[{row, col}] = CCellID(row, col);
                cell->state |= kCellSelected | kStateHighlighted;
            } else if (!(flags & kKeepSelection)) {
                if (cell->state & kCellSelected) selection.cells.erase({row, col});
                cell->state &= ~(kCellSelected | kStateHighlighted);
            } else {
                cell->state &= ~kStateHighlighted;
            }
            plat::Rect rc;
            if (!dc || col > lastVisible || !geometry.GetCellClientRect(row, col, &rc)) continue;
            if (col < m_nFixedColCount) {
                DrawFixedCell(dc, row, col, rc);
                continue;
            }
            int mode = 0;
            if (displayOptions.HasColumnSets() && col == lastVisible) {
                const int set = pageTable.pageRows < 1 ? 1 : (row - 1) / pageTable.pageRows + 1;
                const int edge = grid.width() * set;
                if (rc.right > edge) {
                    rc.right = edge - 5;
                    mode = kModeCutOff;
                } else {
                    rc.right -= 5;
                }
                if (set == displayOptions.columnSets) rc.right += 4;
            }
            DrawCell(dc, row, col, rc, 0, 0, false, mode);
        }
    }
}

void CKtGridCtrl::RedrawVisibleCells()
{
    const GridCellRange range = GetVisibleNonFixedCellRange();
    auto dc = GetGridDC();
    if (!dc) return;
    for (int row = range.minRow; row <= range.maxRow; ++row)
        for (int col = 0; col <= range.maxCol; ++col) RedrawCell(row, col, &dc->dc());
}

void CKtGridCtrl::RedrawFixedRows()
{
    const GridCellRange range = GetVisibleNonFixedCellRange();
    auto dc = GetGridDC();
    if (!dc) return;
    for (int row = 0; row < m_nFixedRowCount; ++row)
        for (int col = 0; col <= range.maxCol; ++col) RedrawCell(row, col, &dc->dc());
}

// ---- a value in a column's colours (the news ticker) ------------------------------------

int gridpaint::DrawColumnValueText(plat::Dc& dc, const std::string& value, std::uint16_t columnId,
                                     const plat::Rect& rect, unsigned format)
{
    if (!GetColumnProperty(columnId)) return 0;
    qzTableColume column(columnId);
    std::string text = value.empty() ? NoValueText() : value;
    plat::Color colour = BodySignColour(text[0]);
    if (text[0] == '?') colour = NamedColour(kFlat, kFlatDefault);
    if (column.GetProperty() && column.GetProperty()->colorId != -1) colour = column.GetTextColor();
    StripSign(text);
    dc.setTextColor(colour);
    plat::Rect rc = rect;
    dc.drawText(text, rc, format | plat::DT_SINGLELINE | plat::DT_VCENTER);
    return rect.right;
}


// ---- the cell painter ----------------------------------------------------------------------

plat::Size GridCellPainter::GetStringExtent(int row, int col, const std::string& text, plat::Dc* dc)
{
    if (text.empty()) return {0, 0};
    plat::Dc own;
    plat::Dc& d = dc ? *dc : own;
    plat::FontSelect font(d, m_grid.GetCellFont(row, col));
    plat::Size size = d.getTextExtent(text);
    size.cx += 2 * kMargin;
    size.cy += 2 * kMargin;
    return size;
}

plat::Size GridCellPainter::GetTextExtent(int row, int col, plat::Dc* dc)
{
    if (!dc) return {m_grid.sizes.stdColWidth, m_grid.sizes.stdRowHeight};
    plat::FontSelect font(*dc, m_grid.GetCellFont(row, col));
    plat::Size size = dc->getTextExtent(m_grid.GetDisplayText(row, col));
    size.cx += 4 * kMargin;
    size.cy += 2 * kMargin;
    return size;
}

plat::Color GridCellPainter::GetGridBackColour() const { return NamedColour(kBack, kBackDefault); }

bool GridCellPainter::IsTextBoxColumn(const GridFrameColours* frame, qzTableColume* column) const
{
    CPublicData* pd = GetPublicData();
    if (!pd || !pd->HasOptions(kTextBoxOption, 0) || !frame || !column) return false;
    return std::find(std::begin(kBoxedColumnIds), std::end(kBoxedColumnIds), column->columnId) !=
           std::end(kBoxedColumnIds);
}

bool GridCellPainter::HasCellData(int row, int col) { return m_grid.GetDisplayText(row, col) != NoValueText(); }

CCellID GridCellPainter::FindFirstEmptyRow(int col)
{
    for (int row = m_grid.m_nFixedRowCount; row < m_grid.m_nRowCount; ++row)
        if (m_grid.GetDisplayText(row, col) == NoValueText()) return CCellID(row, col);
    return CCellID(m_grid.m_nRowCount, col);
}

plat::Color GridCellPainter::GetDrawnTextColour(int row, int col)
{
    if (!m_grid.GetCell(row, col)) return kGridAutoColor;
    qzTableColume* column = m_grid.GetColumnRecord(col);
    const std::string text = m_grid.GetDisplayText(row, col);
    return ChooseBodyColour(m_grid.pushFlashes.At(row, col), m_grid.GetCellTextColour(row, col), ColumnColourWins(column),
                            [&] { return column->GetTextColor(); }, [&] { return BodySignColour(FirstPlainChar(text)); });
}

GridTextColours GridCellPainter::GetTextColours(int row, int col)
{
    GridTextColours colours;
    colours.cell = m_grid.GetCellTextColour(row, col);
    qzTableColume* column = m_grid.GetColumnRecord(col);
    colours.columnWins = ColumnColourWins(column);
    if (colours.columnWins) colours.column = column->GetTextColor();
    for (int sign = 0; sign < kBodySigns; ++sign) colours.signs[std::size_t(sign)] = BodySignColour(BodySign(sign));
    return colours;
}

plat::Color GridTextColours::Drawn(const std::string& text, const std::optional<PushFlash>& flash) const
{
    return ChooseBodyColour(flash, cell, columnWins, [&] { return column; },
                            [&] { return signs[std::size_t(BodySignOf(FirstPlainChar(text)))]; });
}

std::string GridCellPainter::GetDrawnText(int row, int col)
{
    std::string plain = StripMarkup(m_grid.GetItemText(row, col));
    if (row >= m_grid.m_nFixedRowCount && DrawnWithoutSign(ColumnFlags(m_grid.GetColumnRecord(col)))) StripSign(plain);
    return plain;
}

std::string GridCellPainter::GetShownText(int row, int col)
{
    if (row < m_grid.m_nFixedRowCount) return m_grid.GetDisplayText(row, col);
    const std::int32_t flags = ColumnFlags(m_grid.GetColumnRecord(col));
    std::string plain = StripMarkup(m_grid.GetItemText(row, col));
    // A column with the rise/fall mark shows the sign as that mark: a reader keeps it.
    const bool signAsMark = (flags & kColMark) && !plain.empty() && (plain[0] == '+' || plain[0] == '-');
    if (!signAsMark && DrawnWithoutSign(flags)) StripSign(plain);
    return plain;
}

void GridCellPainter::PaintTextCellBack(GridDrawRequest& req, const GridItemInfo& item)
{
    if (!req.dc) return;
    plat::Dc& dc = *req.dc;
    plat::Rect& rect = req.rect;
    const bool printing = dc.isPrinting();
    const std::uint32_t style = LineStyle(m_grid.m_dwGridFlags);
    const plat::Color back = GetGridBackColour();
    if ((item.state & kStateHighlighted) && !printing) {
        const Offsets o = BodyOffsets(style, true);
        Shift(rect, o, 1);
        dc.fillSolidRect(WidenBody(rect, style), back);
        dc.fillSolidRect(rect, NamedColour(kHighlightBack, kHighlightBackDefault));
        Shift(rect, o, -1);
    } else if (!printing) {
        // On screen the background is always laid: the grid's colour is never the automatic one.
        const Offsets o = BodyOffsets(style, false);
        Shift(rect, o, 1);
        plat::Color colour = back;
        if (style != kGridLineVert && style != kGridLineHorz && style != kGridLineBoth && req.row % 2 == 0)
            colour = NamedColour(kBackAlt, kBackAltDefault);
        dc.fillSolidRect(WidenBody(rect, style), colour);
        Shift(rect, o, -1);
    }
    if ((item.state & kStateDropTarget) && !printing) FrameDropTarget(dc, rect);
}

bool GridCellPainter::DrawCellValue(GridDrawRequest& req, GridItemInfo& item)
{
    if (!req.dc) return false;
    plat::Dc& dc = *req.dc;
    plat::Rect& rect = req.rect;
    float maxValue = req.scaleMax, minValue = req.scaleMin;
    if (req.column) {
        maxValue = req.column->maxValue;
        minValue = req.column->minValue;
    }
    const bool printing = dc.isPrinting();
    const std::uint32_t style = LineStyle(m_grid.m_dwGridFlags);
    const std::int32_t colFlags = ColumnFlags(req.column);
    const unsigned cellFormat = static_cast<unsigned>(item.GetFormat());

    std::string plain = StripMarkup(item.text);
    if (plain.empty()) plain = " ";
    const double v = plat::strtodC(plain.c_str(), nullptr);
    // A pushed change flashes, as in a text cell.
    const std::optional<PushFlash> flash = printing ? std::nullopt : m_grid.pushFlashes.At(req.row, req.col);
    plat::Color sign = BodyTextColour(item, req.column, plain, flash);
    if (printing) sign = kPrintText;

    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    if (!printing) {
        const bool highlighted = item.state & kStateHighlighted;
        const bool sortColumn = m_grid.TestFlags(kGridHeaderSort) && req.col == m_grid.sorting.column;
        const Offsets o = sortColumn && !highlighted ? SortValueOffsets(style) : BodyOffsets(style, highlighted);
        Shift(rect, o, 1);
        const bool lit = highlighted || sortColumn;
        dc.fillSolidRect(rect, flash ? flash->back
                                     : lit ? NamedColour(kHighlightBack, kHighlightBackDefault) : GetGridBackColour());
        Shift(rect, o, -1);
        if (item.state & kStateDropTarget) FrameDropTarget(dc, rect);
    }
    dc.setTextColor(sign);
    if ((req.mode & 0xFFFF) == kModeCutOff) {
        dc.setBkMode(oldMode);
        return false;
    }

    // A value outside the reference range gives the bar of the nearer end, not one that runs
    // over the neighbouring cells.
    double r = maxValue == minValue ? 0.0 : (v - minValue) / (double(maxValue) - minValue);
    r = std::clamp(r, 0.0, 1.0);
    const int W = rect.width(), H = rect.height();
    auto horizontalBar = [&] {
        plat::Rect bar{0, rect.top + 3, 0, rect.bottom - 3};
        if (cellFormat & plat::DT_RIGHT) {
            bar.left = rect.left + 3;
            bar.right = bar.left + (v == 0 ? 0 : int(W * r));
        } else if (cellFormat & plat::DT_CENTER) {
            const int L = int((W - 6) * r * 0.8);
            bar.left = rect.left + W / 2 - L / 2;
            bar.right = bar.left + L;
        } else {
            bar.right = rect.right - 3;
            bar.left = bar.right - int((W - 6) * r * 0.8);
        }
        if (bar.right <= bar.left) bar.right = bar.left + 1;
        DrawGradientRect(dc, bar, 0, static_cast<float>(kBarEndColour), sign, nullptr);
    };
    auto verticalBar = [&] {
        plat::Rect bar{0, 0, 0, rect.bottom - 3};
        bar.top = bar.bottom - int((H - 6) * r);
        if (cellFormat & plat::DT_RIGHT) {
            bar.left = rect.right - 3 - (W - 3) / 2;
            bar.right = rect.right - 3;
        } else if (cellFormat & plat::DT_CENTER) {
            bar.right = rect.right - W / 4;
            bar.left = rect.left + (W - W / 4) / 4;
        } else {
            bar.left = rect.left + 3;
            bar.right = bar.left + (W - 3) / 2;
        }
        DrawGradientShape(dc, bar, 1, static_cast<float>(sign), sign);
    };

    bool result = false;
    if (colFlags & kColBarText) {
        if (colFlags & kColVertBar) {
            verticalBar();
        } else {
            horizontalBar();
            const plat::Font* barFont = (cellFormat & plat::DT_RIGHT) ? NamedFont(kBarTextFont) : nullptr;
            plat::FontSelect select(dc, barFont ? barFont : (req.font ? req.font : m_grid.GetCellFont(req.row, req.col)));
            plat::Rect rc = rect;
            dc.drawText(plain, rc, cellFormat | plat::DT_NOPREFIX);
        }
        result = true;
    } else if (colFlags & kColHorzBar) {
        horizontalBar();
    } else if (colFlags & kColVertBar) {
        verticalBar();
    }
    dc.setBkMode(oldMode);
    return result;
}

bool GridCellPainter::DrawGroupHeader(plat::Dc& dc, int row, int col, const plat::Rect& rect, const GridItemInfo&,
                                  qzTableColume* column)
{
    if (row >= m_grid.m_nFixedRowCount || !column) return false;
    const std::uint16_t id = column->columnId;
    const bool grouped = (id >= 10128 && id <= 10146) || (id >= 10204 && id <= 10236);
    if (!grouped || !(ColumnFlags(column) & kColumnTwoLineTitle)) return false;
    COstTableColProperty* entry = column->GetProperty();
    if (!entry) return false;
    const std::string group = GetColumnGroupName(id);
    if (!group.empty()) {
        plat::Rect top = rect;
        for (std::size_t n = 1; n <= entry->subColumns.size(); ++n) top.left -= m_grid.sizes.GetColumnWidth(col - int(n));
        top.top += 2;
        dc.drawText(group, top, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
    const std::string title = entry->title.substr(0, entry->title.find('&'));
    plat::Rect own = rect;
    own.bottom -= 2;
    dc.drawText(title, own, plat::DT_BOTTOM | plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    return true;
}

bool GridCellPainter::HitTestLinkCell(plat::Point point, CCellID* out)
{
    const CCellID cell = m_grid.geometry.GetCellFromPt(point.x, point.y, true);
    if (out) *out = cell;
    if (!m_grid.IsValid(cell)) return false;
    qzTableColume* column = m_grid.GetColumnRecord(cell.col);
    if (!column || column->columnId != kHitLinkColumnId) return false;
    const std::string text = m_grid.GetDisplayText(cell.row, cell.col);
    if (text.empty() || text == NoValueText()) return false;
    plat::Rect rc;
    if (!m_grid.geometry.GetCellClientRect(cell.row, cell.col, &rc)) return false;
    plat::Dc dc;
    plat::FontSelect font(dc, m_grid.GetGridFont(2));
    const int w = dc.getTextExtent(text).cx;
    const unsigned format = static_cast<unsigned>(m_grid.GetCellFormat(cell.row, cell.col));
    if (format & plat::DT_RIGHT) {
        rc.left = rc.right - w - 4;
        rc.right += 2;
    } else if (IsLeftAligned(format)) {
        rc.right = rc.left + w;
        rc.left -= 2;
    }
    return point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y <= rc.bottom;
}
