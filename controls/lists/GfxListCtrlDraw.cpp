// The report list's painting: owner-drawn rows, the empty-list text, the background tiles and
// printed pages.
#include "controls/lists/GfxListCtrl.h"

#include "controls/lists/ColorManager.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/Print.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kGfxFirstCellInset = 2;
constexpr int kGfxCellInset = 6;
constexpr int kGfxEmptyBandTop = 2;     // below the header
constexpr int kGfxEmptyBandBelow = 20;  // past the client bottom
constexpr int kGfxStateImageShift = 12;
constexpr int kGfxPrintPoints = 9;
constexpr int kGfxHiMetricPerMm = 100;
constexpr int kGfxHiMetricPerInch = 2540;
constexpr unsigned kGfxRowTextFormat = plat::DT_SINGLELINE | plat::DT_NOPREFIX | plat::DT_VCENTER;
constexpr const char* kGfxEllipsis = "...";

unsigned justificationOf(int format)
{
    if ((format & 0x3) == plat::LVCFMT_RIGHT)
        return plat::DT_RIGHT;
    if ((format & 0x3) == plat::LVCFMT_CENTER)
        return plat::DT_CENTER;
    return plat::DT_LEFT;
}

bool overlapsX(const plat::Rect& a, const plat::Rect& b) { return a.left < b.right && a.right > b.left; }

// The halftone brush of a focus frame: every other pixel.
const plat::Brush& halftoneBrush()
{
    static const plat::Brush brush = [] {
        plat::Bitmap bits(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits.setPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0);
        return plat::Brush::pattern(bits);
    }();
    return brush;
}

int deviceUnitsOfMm(int mm, int pixelsPerInch) { return mm * kGfxHiMetricPerMm * pixelsPerInch / kGfxHiMetricPerInch; }

} // namespace

std::string CGfxListCtrl::FitText(plat::Dc& dc, const std::string& text, int width, int offset)
{
    if (text.empty() || dc.getTextExtent(text).cx + offset <= width)
        return text;
    const int ellipsis = dc.getTextExtent(kGfxEllipsis).cx;
    // Cut whole characters from the end until the rest and "..." fit.
    std::size_t n = text.size();
    while (n > 0) {
        n = plat::utf8Cut(text, n - 1).size();
        const std::string_view head(text.data(), n);
        if (dc.getTextExtent(head).cx + ellipsis + offset <= width)
            break;
    }
    return std::string(text.data(), n) + kGfxEllipsis;
}

void CGfxListCtrl::TileBackground(plat::Dc& dc, const plat::Rect& row, bool lastRow)
{
    if (m_bkBitmap.isNull() || m_nTileWidth <= 0 || m_nTileHeight <= 0)
        return;
    const plat::Rect client = clientRect();
    plat::Rect clip = row;
    clip.right = std::max(clip.right, client.right);
    if (lastRow)
        clip.bottom = std::max(clip.bottom, client.bottom);
    plat::Rect origin;
    if (!getItemRect(0, &origin, plat::LVIR_BOUNDS))
        return;
    const int saved = dc.saveDc();
    dc.intersectClipRect(clip);
    // The tiles start at row 0, so the picture moves with the rows.
    for (int y = origin.top; y < clip.bottom; y += m_nTileHeight) {
        if (y + m_nTileHeight <= clip.top)
            continue;
        for (int x = origin.left; x < clip.right; x += m_nTileWidth)
            dc.drawBitmap(x, y, m_bkBitmap);
    }
    dc.restoreDc(saved);
}

void CGfxListCtrl::TileSelected(plat::Dc& dc, const plat::Rect& row)
{
    plat::Rect origin;
    if (m_tileImages.count() == 0 || !getItemRect(0, &origin, plat::LVIR_BOUNDS))
        return;
    const int saved = dc.saveDc();
    dc.intersectClipRect(row);
    for (int y = origin.top; y < row.bottom; y += m_nTileHeight) {
        if (y + m_nTileHeight <= row.top)
            continue;
        for (int x = row.left; x < row.right; x += m_nTileWidth)
            m_tileImages.draw(dc, 0, x, y, plat::ILD_BLEND25);
    }
    dc.restoreDc(saved);
}

void CGfxListCtrl::DrawItem(const plat::DrawItemStruct& dis)
{
    plat::Dc& dc = *dis.dc;
    const int row = int(dis.itemId);
    plat::LvItem item;
    item.mask = plat::LVIF_STATE | plat::LVIF_IMAGE;
    item.iItem = row;
    item.stateMask = 0xFFFF;
    getItem(item);
    const std::uint32_t state = getItemState(row, 0xFFFF);
    plat::Rect clip;
    dc.getClipBox(clip);
    const std::uintptr_t itemData = getItemData(row);
    const std::string text0 = getItemText(row, 0);
    const bool hasFocus = plat::Window::focus() == id();
    const bool selected = ((hasFocus || (style() & plat::LVS_SHOWSELALWAYS)) && (state & plat::LVIS_SELECTED)) ||
                          (state & plat::LVIS_DROPHILITED);
    const bool focused = (state & plat::LVIS_FOCUSED) != 0;
    const plat::Rect client = clientRect();

    plat::Rect rcRow;
    getItemRect(row, &rcRow, plat::LVIR_BOUNDS);
    if ((m_dwFlags & GFXS_FULLROWFILL) && rcRow.right < client.right)
        rcRow.right = client.right;
    plat::Rect rcLabel;
    getItemRect(row, &rcLabel, plat::LVIR_LABEL);
    const plat::ImageList* states = stateImages();
    rcLabel.right -= states ? states->imageSize().cx : 0;

    const plat::Pen oldPen = dc.selectPen(m_penGrid);
    const plat::Font oldFont = dc.font();
    const plat::Color rowText = selected ? plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT) : m_crText;
    const plat::Color oldText = dc.setTextColor(rowText);
    const bool hasBitmap = !m_bkBitmap.isNull();
    if (hasBitmap)
        TileBackground(dc, rcRow, row == getItemCount() - 1);
    plat::Color oldBk = dc.bkColor();
    if (selected) {
        dc.setBkColor(m_crSelBk);
        if (hasBitmap && m_bTileUnderSelection)
            TileSelected(dc, rcRow);
        else
            dc.fillSolidRect(rcRow, m_crSelBk);
    } else if (!hasBitmap) {
        dc.fillSolidRect(rcRow, m_crTextBk);
    }

    unsigned imageStyle = plat::ILD_TRANSPARENT | (state & plat::LVIS_OVERLAYMASK);
    if ((state & plat::LVIS_CUT) || selected)
        imageStyle |= plat::ILD_BLEND50;
    if ((state & plat::LVIS_STATEIMAGEMASK) && states)
        states->draw(dc, int((state & plat::LVIS_STATEIMAGEMASK) >> kGfxStateImageShift) - 1, dis.rcItem.left,
                     dis.rcItem.top, plat::ILD_TRANSPARENT);
    if (const plat::ImageList* small = smallImages(); small && dis.rcItem.width() > 1) {
        plat::Rect rcIcon;
        if (getItemRect(row, &rcIcon, plat::LVIR_ICON))
            small->draw(dc, item.iImage, rcIcon.left, rcIcon.top, imageStyle);
    }

    // Column 0.
    unsigned just = justificationOf(getColumnFormat(0));
    dc.selectFont(m_fontNormal);
    dc.setTextColor(rowText);
    LXHDREX info;
    if (m_dwFlags & GFXS_CELLINFO) {
        info.kind = LXHDREX_FORMAT;
        info.ctrlId = int(controlId());
        info.row = row;
        info.columnId = GetColumnId(0);
        info.flags = 0;
        info.itemData = itemData;
    }
    ApplyCellInfo(&info, dc);
    const bool answeredColor = (m_dwFlags & GFXS_CELLINFO) && (info.flags & LXHDREX_TEXTCOLOR);
    plat::Rect rcText = rcLabel;
    rcText.left += kGfxFirstCellInset;
    rcText.right -= kGfxFirstCellInset;
    if ((m_dwFlags & GFXS_FOCUSCELL) && m_nFocusColumn == 0 && focused) {
        if (!answeredColor)
            dc.setTextColor(plat::getSysColor(plat::COLOR_BTNTEXT));
        if (rcText.width() > 4)
            dc.fillSolidRect(rcText, m_crTextBk);
    }
    if (overlapsX(rcLabel, clip) && !rcLabel.isEmpty()) {
        if ((m_dwFlags & GFXS_IMAGECOLUMNS) && (m_dwImageColumns & GfxColumnBit(GetColumnId(0))) && m_pColumnImages)
            m_pColumnImages->draw(dc, std::atoi(text0.c_str()), rcText.left, rcText.top, imageStyle);
        else
            dc.drawText(text0, rcText, just | kGfxRowTextFormat | plat::DT_NOCLIP);
    }
    if (answeredColor && !(m_dwFlags & GFXS_ROWINFO))
        dc.setTextColor(rowText);
    if (m_dwFlags & GFXS_VERTGRID) {
        dc.moveTo(rcText.right - 1, rcText.bottom - 1);
        dc.lineTo(rcText.right - 1, rcText.top - 1);
    }
    const plat::Color rowColor = dc.textColor();

    // The other columns, from column 0's right edge on; only cells in the clip box.
    plat::Rect first;
    getSubItemRect(row, 0, &first);
    int x = first.left + getColumnWidth(0);
    const int columns = columnCount();
    for (int i = 1; i < columns; ++i) {
        const plat::Rect cell{x, rcRow.top, x + getColumnWidth(i), rcRow.bottom};
        x = cell.right;
        if (cell.left > clip.right)
            break;
        if (!overlapsX(cell, clip) || cell.isEmpty())
            continue;
        const std::string text = getItemText(row, i);
        const int columnId = GetColumnId(i);
        if (!text.empty()) {
            just = justificationOf(getColumnFormat(i));
            plat::Rect rcCell = cell;
            rcCell.left += kGfxCellInset;
            rcCell.right -= kGfxCellInset;
            const bool focusCell = (m_dwFlags & GFXS_FOCUSCELL) && m_nFocusColumn == i && focused;
            if (focusCell)
                dc.setTextColor(m_bUseScheme ? theColorManager.m_crListFocusText
                                             : plat::getSysColor(plat::COLOR_BTNTEXT));
            else
                dc.setTextColor(rowColor);
            info.kind = LXHDREX_FORMAT;
            info.columnId = columnId;
            info.text = text;
            ApplyCellInfo(&info, dc);
            // The focused cell's fill takes the Dc's background colour along; the cells after
            // it keep the row's.
            const plat::Color rowBk = dc.bkColor();
            if (focusCell) {
                dc.fillSolidRect(plat::Rect{cell.left - 1, cell.top, cell.right, cell.bottom}, m_crTextBk);
            } else if (!selected && (row % 2) == 1 && !focused) {
                dc.fillSolidRect(cell, m_bUseScheme ? theColorManager.m_crListCrossBk : plat::Color(0xF0F0F0));
                ApplyCellInfo(&info, dc);
            }
            if ((m_dwFlags & GFXS_IMAGECOLUMNS) && (m_dwImageColumns & GfxColumnBit(columnId)) && m_pColumnImages) {
                const plat::Size sz = m_pColumnImages->imageSize();
                m_pColumnImages->draw(dc, std::atoi(text.c_str()), rcCell.left + (rcCell.width() - sz.cx) / 2,
                                      rcCell.top + (rcCell.height() - sz.cy) / 2, imageStyle);
            } else {
                dc.drawText(text, rcCell, just | kGfxRowTextFormat);
            }
            if (focusCell)
                dc.setBkColor(rowBk);
            if ((info.flags & LXHDREX_TEXTCOLOR) || (m_nFocusColumn >= 0 && focused))
                dc.setTextColor(rowColor);
        } else {
            info.kind = LXHDREX_FORMAT;
            info.columnId = columnId;
            info.text.clear();
            ApplyCellInfo(&info, dc);
            if (info.flags & LXHDREX_FILLEMPTY)
                dc.fillSolidRect(cell, info.color);
        }
        if (m_dwFlags & GFXS_VERTGRID) {
            dc.selectPen(m_penGrid);
            dc.moveTo(cell.right - 1, cell.bottom - 1);
            dc.lineTo(cell.right - 1, cell.top - 1);
        }
    }

    // The row's bottom line: the owner's, or the grid's.
    bool ownerDivider = false;
    if (m_dwFlags & GFXS_ROWDIVIDER) {
        LXHDREX_DIV divider(info);
        divider.kind = LXHDREX_DIVIDER;
        divider.rect = rcRow;
        divider.dc = &dc;
        ownerDivider = RequestCellInfo(&divider) != 0;
    }
    if (!ownerDivider && (m_dwFlags & GFXS_HORZGRID)) {
        dc.selectPen(m_penGrid);
        dc.moveTo(rcRow.left, rcLabel.bottom - 1);
        dc.lineTo(rcRow.right - 1, rcLabel.bottom - 1);
    }
    if (focused) {
        dc.setTextColor(rowText);
        plat::Rect frame = rcRow;
        frame.bottom -= 1;
        dc.frameRect(frame, halftoneBrush());
    }
    if (selected)
        dc.setBkColor(oldBk);
    dc.setTextColor(oldText);
    dc.selectPen(oldPen);
    dc.selectFont(oldFont);
}

bool CGfxListCtrl::CellFromPoint(plat::Point pt, int* row, int* column, plat::Rect* cell) const
{
    const plat::Rect client = clientRect();
    if (pt.x >= client.right || (style() & plat::LVS_TYPEMASK) != plat::LVS_REPORT)
        return false;
    const int top = getTopIndex();
    const int end = std::min(top + getCountPerPage(), getItemCount());
    for (int r = top; r < end; ++r) {
        plat::Rect bounds;
        if (!getItemRect(r, &bounds, plat::LVIR_BOUNDS) || !bounds.contains(pt))
            continue;
        plat::Rect first;
        getSubItemRect(r, 0, &first);
        int x = first.left;
        for (int c = 0; c < columnCount(); ++c) {
            const int w = getColumnWidth(c);
            if (pt.x >= x && pt.x < x + w) {
                if (row)
                    *row = r;
                if (column)
                    *column = c;
                if (cell)
                    *cell = plat::Rect{x, bounds.top, std::min(x + w, client.right), bounds.bottom};
                return true;
            }
            x += w;
        }
        return false;
    }
    return false;
}

void CGfxListCtrl::onMouseMove(std::uint32_t flags, plat::Point p)
{
    // Title tips: no button or modifier down, the list has the focus.
    if ((m_dwFlags & GFXS_CELLTIPS) && flags == 0 && m_tip.exists() && plat::Window::focus() == id()) {
        int row = -1, column = -1;
        plat::Rect cell;
        if (CellFromPoint(p, &row, &column, &cell)) {
            int offset = kGfxCellInset;
            if (column == 0) {
                plat::Rect label;
                getItemRect(row, &label, plat::LVIR_LABEL);
                offset = label.left - cell.left + 3;
            }
            cell.top -= 1;
            const bool imageCell = (m_dwFlags & GFXS_IMAGECOLUMNS) && (m_dwImageColumns & GfxColumnBit(GetColumnId(column)));
            if (!imageCell)
                m_tip.Show(cell, getItemText(row, column), offset - 1);
        }
    }
    ListView::onMouseMove(flags, p);
}

void CGfxListCtrl::onPaintEmpty(plat::Dc& dc, const plat::Rect&)
{
    // The band reaches below the client area, so the text sits lower than the middle.
    const plat::Rect client = clientRect();
    plat::Rect band{client.left, headerHeight() + kGfxEmptyBandTop, client.right, client.bottom + kGfxEmptyBandBelow};
    dc.fillSolidRect(band, m_crTextBk);
    const plat::Font oldFont = dc.selectFont(m_fontNormal);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc.setTextColor(m_bUseScheme ? theColorManager.m_crListHintText
                                                             : plat::getSysColor(plat::COLOR_GRAYTEXT));
    dc.drawText(m_strEmptyText, band, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc.setTextColor(oldText);
    dc.setBkMode(oldMode);
    dc.selectFont(oldFont);
}

// --- printing ------------------------------------------------------------------------------

void CGfxListCtrl::BeginPrinting(plat::Dc& dc, plat::PrintInfo& info)
{
    const int dpiX = dc.getDeviceCaps(plat::LOGPIXELSX);
    const int dpiY = dc.getDeviceCaps(plat::LOGPIXELSY);
    m_rcPrintDraw = plat::Rect{0, 0, dc.getDeviceCaps(plat::HORZRES), dc.getDeviceCaps(plat::VERTRES)};
    m_rcPrintDraw.left += deviceUnitsOfMm(m_rcPrintMargins.left, dpiX);
    m_rcPrintDraw.top += deviceUnitsOfMm(m_rcPrintMargins.top, dpiY);
    m_rcPrintDraw.right -= deviceUnitsOfMm(m_rcPrintMargins.right, dpiX);
    m_rcPrintDraw.bottom -= deviceUnitsOfMm(m_rcPrintMargins.bottom, dpiY);
    plat::LogFont lf;
    lf.height = -(kGfxPrintPoints * dpiY + 36) / 72;
    lf.faceName = "Arial";
    m_printNormal = plat::Font(lf);
    plat::LogFont bold = lf;
    bold.weight = plat::FW_BOLD;
    m_printBold = plat::Font(bold);
    plat::LogFont italic = lf;
    italic.italic = true;
    m_printItalic = plat::Font(italic);
    plat::LogFont underline = lf;
    underline.underline = true;
    m_printUnderline = plat::Font(underline);
    m_bHasPrintFont = true;
    const plat::Font old = dc.selectFont(m_printBold);
    const int boldHeight = dc.getTextExtent("XX").cy;
    dc.selectFont(m_printNormal);
    const int normalHeight = std::max(1, dc.getTextExtent("XX").cy);
    dc.selectFont(old);
    // A page too small for a row still prints one row per page.
    m_nRowsPerPage = std::max(1, (m_rcPrintDraw.height() - boldHeight) / normalHeight);
    info.minPage = 1;
    info.maxPage = getItemCount() / m_nRowsPerPage + 1;
}

void CGfxListCtrl::DrawPrintCell(plat::Dc& dc, const plat::Rect& cell, const std::string& text, int format,
                                 bool header, int margin)
{
    const plat::ImageList* headerImages = m_header.m_pImageList;
    if (header && headerImages && !text.empty() && text.back() == '_') {
        const int image = std::atoi(text.c_str());
        const plat::Size sz = headerImages->imageSize();
        if (image < 0 || image >= headerImages->count() || sz.cx <= 0 || sz.cy <= 0)
            return;
        // On white, stretched by the largest whole factor that fits the cell.
        const int factor = std::max(1, std::min(cell.width() / sz.cx, cell.height() / sz.cy));
        plat::Bitmap picture(sz.cx, sz.cy);
        picture.fill(0xFFFFFF);
        plat::Dc memory;
        memory.selectBitmap(picture);
        headerImages->draw(memory, image, 0, 0, plat::ILD_TRANSPARENT);
        const int w = sz.cx * factor;
        dc.stretchBlt(cell.left + (cell.width() - w) / 2, cell.top + 1, w, sz.cy * factor, memory, 0, 0, sz.cx,
                      sz.cy, plat::SRCCOPY);
        return;
    }
    plat::Rect r = cell;
    r.left += margin;
    r.right -= margin;
    dc.drawText(text, r, justificationOf(format) | plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_END_ELLIPSIS);
}

void CGfxListCtrl::PrintPage(plat::Dc& dc, plat::PrintInfo& info)
{
    if (!m_bHasPrintFont)
        return;
    const int count = getItemCount();
    const int firstRow = std::max(0, (info.curPage - 1) * m_nRowsPerPage);
    const int endRow = std::min(info.curPage * m_nRowsPerPage, count);
    const plat::Font oldFont = dc.selectFont(m_printNormal);
    const plat::Size x = dc.getTextExtent("X");
    const int lineHeight = std::max(1, x.cy);
    const int margin = x.cx;
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    // Screen widths scale to the page; an empty or zero-width first row scales by 1.
    double scale = 1.0;
    plat::Rect bounds;
    if (firstRow < count && getItemRect(firstRow, &bounds, plat::LVIR_BOUNDS) && bounds.width() > 0)
        scale = double(m_rcPrintDraw.width()) / bounds.width();
    const int columns = columnCount();
    plat::Rect line{m_rcPrintDraw.left, m_rcPrintDraw.top, m_rcPrintDraw.right, m_rcPrintDraw.top + lineHeight};
    dc.moveTo(line.left, line.top);
    dc.lineTo(line.right, line.top);

    auto printLine = [&](bool header, int row) {
        int left = line.left;
        for (int i = 0; i < columns; ++i) {
            const plat::Rect cell{left, line.top, left + int(getColumnWidth(i) * scale), line.bottom};
            left = cell.right;
            const int columnId = GetColumnId(i);
            if (header) {
                DrawPrintCell(dc, cell, std::string(plat::utf8FirstChars(getColumnText(i), 255)), getColumnFormat(i),
                              true, margin);
            } else {
                const std::string text = getItemText(row, i);
                if ((m_dwFlags & GFXS_IMAGECOLUMNS) && (m_dwImageColumns & GfxColumnBit(columnId))) {
                    if (m_pColumnImages)
                        m_pColumnImages->draw(dc, std::atoi(text.c_str()), cell.left + margin, cell.top,
                                              plat::ILD_TRANSPARENT);
                } else {
                    // The owner is asked as on screen; its answer leaves the printed text alone.
                    LXHDREX request;
                    request.kind = LXHDREX_FORMAT;
                    request.ctrlId = int(controlId());
                    request.row = row;
                    request.columnId = columnId;
                    request.itemData = getItemData(row);
                    request.text = text;
                    RequestCellInfo(&request);
                    DrawPrintCell(dc, cell, text, getColumnFormat(i), false, margin);
                }
            }
            dc.moveTo(cell.right, cell.top);
            dc.lineTo(cell.right, cell.bottom);
        }
        dc.moveTo(line.left, line.bottom);
        dc.lineTo(line.right, line.bottom);
        line.top += lineHeight;
        line.bottom += lineHeight;
    };
    dc.selectFont(m_printBold);
    printLine(true, -1);
    dc.selectFont(m_printNormal);
    for (int row = firstRow; row < endRow; ++row)
        printLine(false, row);
    dc.setBkMode(oldMode);
    dc.selectFont(oldFont);
}

void CGfxListCtrl::EndPrinting(plat::Dc&, plat::PrintInfo&)
{
    m_printNormal = m_printBold = m_printItalic = m_printUnderline = plat::Font();
    m_bHasPrintFont = false;
}
