#include "chart/right/DrawRTable.h"
#include "chart/right/RightTableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/objects/CutBase.h"
#include "chart/objects/KtRequest.h"
#include "common/DrawHelpers.h"
#include "common/ValueFormat.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/KeyBindings.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRTable> g_drawRTableRegistration("CDrawRTable");

constexpr int kTableCursor = 28550;
constexpr int kArrowMargin = 10;
constexpr int kMarkerOffset = 15;
constexpr int kMarkHeight = 10;
constexpr std::uint32_t kMarkUp = 0x10001;
constexpr std::uint32_t kMarkDown = 0x10000;
constexpr std::uint32_t kMarkFlatLeft = 1;
constexpr std::uint32_t kMarkFlatArrow = 0x40001;
constexpr int kNoDrawShape = 4;
constexpr int kArrowShape = 5;
constexpr int kNameChars = 16;

using righttext::ColourOf;
using righttext::FontOf;
using righttext::NamedFont;

const ColorProperty* NamedColour(const char* name) { return righttext::Colour(name); }

// A broker group's colour; one the same as the background (the first group's default is black)
// gives the plain text colour, so its brokers stay readable.
const ColorProperty* GroupColour(const char* name, const ColorProperty* plain)
{
    const ColorProperty* colour = NamedColour(name);
    return ColourOf(colour) == ColourOf(NamedColour("背景")) ? plain : colour;
}

// The text without its first character (a UTF-8 code point).
std::string DropFirstChar(const std::string& text)
{
    if (text.empty())
        return text;
    std::size_t at = 1;
    while (at < text.size() && (std::uint8_t(text[at]) & 0xC0) == 0x80)
        ++at;
    return text.substr(at);
}

std::string LeadingChars(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int i = 0; i < n && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && (std::uint8_t(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

std::string WithoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The number at the start of a cell text, read with the point whatever the locale.
double CellNumber(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" +");
    if (at == std::string::npos)
        return 0;
    double v = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), v);
    return v;
}

bool Meets(const plat::Rect& a, const plat::Rect& b) { return !a.intersected(b).isEmpty(); }

void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

using righttext::FontScope;

using righttext::DrawLine;

} // namespace

// --- descriptors ---

plat::Pen GridPenSpec::MakePen(bool useAlternate) const
{
    const ColorProperty* entry = useAlternate ? alternate : colour;
    return plat::Pen(int(style), width, ColourOf(entry));
}

GridLineInfo::GridLineInfo() { valueColour = NamedColour("固定文本"); }

GridLineInfo::GridLineInfo(std::int32_t size_, const std::string& title_, std::uint16_t flags_, std::uint16_t format_,
                           const ColorProperty* titleColour_, const ColorProperty* valueColour_,
                           std::int8_t clickKind_)
    : flags(flags_), clickKind(clickKind_), size(size_), titleColour(titleColour_), valueColour(valueColour_),
      format(format_)
{
    SetTitle(title_);
}

void GridLineInfo::SetTitle(const std::string& text)
{
    if (text.size() <= kTitleBytes) {
        title = text;
        return;
    }
    std::size_t cut = kTitleBytes;
    while (cut > 0 && (std::uint8_t(text[cut]) & 0xC0) == 0x80)
        --cut;
    title = text.substr(0, cut);
}

GridLineInfo* CGridLineArray::GetAt(int index) const
{
    if (m_items.empty())
        return nullptr;
    if (index < 0 || index >= int(m_items.size()))
        index = 0;
    return m_items[std::size_t(index)].get();
}

// --- the table ---

CDrawRTable::CDrawRTable() = default;

CDrawRTable::CDrawRTable(const plat::Rect& rect) : CKtDrawObj(rect) {}

CDrawRTable::~CDrawRTable() = default;

void CDrawRTable::Serialize(plat::Archive& ar) { CKtDrawObj::Serialize(ar); }

StockUserInfo* CDrawRTable::GetStock()
{
    if (m_pStocks && m_nStockCount > 0)
        return &m_pStocks[0];
    return CKtDrawObj::GetStock();
}

StockUserInfo* CDrawRTable::GetStockAt(int index) const
{
    if (!m_pStocks || index < 0 || index >= m_nStockCount)
        return nullptr;
    return &m_pStocks[std::size_t(index)];
}

void CDrawRTable::StoreStocks(const StockUserInfo* records, int count)
{
    if (!records || count < 0)
        return;
    if (!m_pStocks || count != m_nStockCount) {
        m_pStocks.reset();
        m_pStocks = std::make_unique<StockUserInfo[]>(std::size_t(count));
        m_nStockCount = count;
    }
    for (int i = 0; i < count; ++i)
        m_pStocks[std::size_t(i)].CopyFrom(&records[i]);
}

void CDrawRTable::ResizeCells()
{
    const long n = long(std::max(0, m_nRowsPerBlock)) * std::max(0, m_nColumns) * std::max(1, m_nBlocks);
    m_cells.assign(std::size_t(n), std::string());
}

int CDrawRTable::FillCells(std::uint16_t style, int columns, int rowsPerBlock, int blocks, FontProperty* font,
                           std::uint32_t penStyle, int penWidth, int penHeight, const ColorProperty* frameColour,
                           const ColorProperty* frameAlternate, const CGridLineArray& columnList,
                           const CGridLineArray& rowList, PaneHost* view)
{
    // Both lists are read at element 0 below; an empty one would leave nothing to lay out.
    if (columnList.IsEmpty() || rowList.IsEmpty())
        return 0;
    m_columns.RemoveAll();
    m_rows.RemoveAll();
    if (style != 0xFFFF)
        AddStyle(style);
    m_nColumns = std::max(0, columns);
    m_nRowsPerBlock = rowsPerBlock;
    m_nBlocks = std::max(1, blocks);
    m_pFont = font;
    m_framePen.style = penStyle;
    m_framePen.width = penWidth;
    m_framePen.height = penHeight;
    m_framePen.colour = frameColour;
    m_framePen.alternate = frameAlternate;

    (void)view;
    plat::Dc dc;
    FontScope select(dc, FontOf(font));
    const int textHeight = dc.getTextMetrics().height;
    m_nRowTitleWidth = 0;

    for (int i = 0; i < rowList.GetSize(); ++i) {
        GridLineInfo copy = *rowList.GetAt(i);
        const int cy = dc.getTextExtent(copy.title.empty() ? std::string(" ") : copy.title).cy;
        if (copy.size < textHeight) {
            copy.size = cy + (cy / 5) * 2;
            copy.minSize = cy + (m_cRightLook ? 5 : 1);
        }
        m_rows.Add(copy);
    }
    if (rowList.GetSize() > 1) {
        AddStyle(kRTableExplicitRows);
        m_nRowsPerBlock = (rowList.GetSize() + m_nBlocks - 1) / m_nBlocks;
    }
    for (int i = 0; i < columnList.GetSize(); ++i) {
        GridLineInfo copy = *columnList.GetAt(i);
        const int cx = dc.getTextExtent(copy.title).cx;
        if (copy.size < cx) {
            copy.size = cx;
            copy.minSize = 0;
        }
        m_columns.Add(copy);
    }
    if (!HasStyle(kRTableExplicitRows)) {
        const int first = m_rows.GetAt(0)->size;
        m_nRowsPerBlock = first > 0 ? m_rect.height() / first : 1;
    }
    m_nRowsPerBlock = std::max(1, m_nRowsPerBlock);
    m_nHeaderHeight = HasStyle(kRTableHeaderRow) ? m_rows.GetAt(0)->size : 0;
    ResizeCells();
    const plat::Rect own = m_rect;
    SetRect(&own, nullptr);
    return 1;
}

plat::Rect CDrawRTable::DeflateToCellArea(const plat::Rect& rect) const
{
    plat::Rect r = rect;
    const int fw = m_framePen.width;
    const int fh = m_framePen.height;
    if (HasStyle(kRTableFrameLeft))
        r.left += fw;
    if (HasStyle(kRTableFrameTop))
        r.top += fh;
    if (HasStyle(kRTableFrameRight))
        r.right -= fw;
    if (HasStyle(kRTableFrameBottom))
        r.bottom -= fh;
    if (HasStyle(kRTableHeaderRow))
        r.top += m_nHeaderHeight + fh;
    r.right = r.left + r.width() / std::max(1, m_nBlocks) - fw;
    if (HasStyle(kRTableRowTitles))
        r.left += m_nRowTitleWidth + fw;
    return r;
}

plat::Rect CDrawRTable::InflateFromCellArea(const plat::Rect& rect) const
{
    plat::Rect r = rect;
    const int fw = m_framePen.width;
    const int fh = m_framePen.height;
    if (HasStyle(kRTableRowTitles))
        r.left -= m_nRowTitleWidth + fw;
    r.right = r.left + r.width() * std::max(1, m_nBlocks) + fw;
    if (HasStyle(kRTableHeaderRow))
        r.top -= m_nHeaderHeight + fh;
    if (HasStyle(kRTableFrameBottom))
        r.bottom += fh;
    if (HasStyle(kRTableFrameRight))
        r.right += fw;
    if (HasStyle(kRTableFrameTop))
        r.top -= fh;
    if (HasStyle(kRTableFrameLeft))
        r.left -= fw;
    return r;
}

plat::Size CDrawRTable::CalcLayout(plat::Size size)
{
    plat::Size need{0, 0};
    if (m_rows.IsEmpty() || m_columns.IsEmpty())
        return need;
    const int height = size.cy;
    const int width = size.cx;
    if (m_rows.GetSize() == 1) {
        GridLineInfo* row = m_rows.GetAt(0);
        if (!HasStyle(kRTableExplicitRows)) {
            int n = row->size > 0 ? height / row->size : height;
            n = std::max(1, n);
            if (n > m_nRowsPerBlock) {
                const int grow = n - std::max(m_nRowsPerBlock, m_nDataRows);
                if (grow > 0)
                    AddRows(grow);
            }
            m_nRowsPerBlock = n;
        } else if (row->flags & kGridPercent) {
            row->size = m_nRowsPerBlock > 0 ? height / m_nRowsPerBlock : height;
        }
        need.cy = std::max(height, m_nRowsPerBlock * row->size);
    } else {
        const int per = std::max(1, m_nRowsPerBlock);
        int best = 0;
        for (int b = 0; b < m_nBlocks; ++b) {
            int sum = 0;
            for (int k = 0; k < per; ++k) {
                GridLineInfo* row = m_rows.GetAt(b * per + k);
                if (row->flags & kGridPercent) {
                    const int s = height * row->Percent() / 100;
                    if (s > row->minSize)
                        row->size = s;
                } else if (row->flags & kGridEqualShare) {
                    const int s = height / per;
                    row->size = s > row->minSize ? s : row->minSize;
                }
                if (!(row->flags & kGridLineStretch))
                    sum += row->size;
            }
            best = std::max(best, sum);
        }
        need.cy = best;
    }
    int sum = 0;
    GridLineInfo* stretch = nullptr;
    for (int c = 0; c < m_columns.GetSize(); ++c) {
        GridLineInfo* col = m_columns.GetAt(c);
        if (col->flags & kGridPercent) {
            const int s = width * col->Percent() / 100;
            if (s > col->minSize)
                col->size = s;
        } else if (col->flags & kGridEqualShare) {
            const int s = width / std::max(1, m_nColumns);
            if (s > col->minSize)
                col->size = s;
        }
        if (col->flags & kGridLineStretch)
            stretch = col;
        else
            sum += col->size;
    }
    need.cx = sum;
    if (stretch) {
        stretch->size = std::max(width - sum, stretch->minSize);
        need.cx += stretch->size;
    }
    return need;
}

bool CDrawRTable::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect)
        return false;
    const plat::Rect area = DeflateToCellArea(*rect);
    const plat::Size need = CalcLayout({area.width(), area.height()});
    const plat::Rect grown = InflateFromCellArea(plat::Rect{0, 0, need.cx, need.cy});
    const plat::Rect placed{rect->left, rect->top, rect->left + grown.width(), rect->top + grown.height()};
    return CKtDrawObj::SetRect(&placed, view);
}

int CDrawRTable::TextHeightOfFont(PaneCanvas* view) const
{
    if (!view)
        return 20;
    plat::Dc dc;
    FontScope select(dc, FontOf(m_pFont));
    return dc.getTextMetrics().height;
}

void CDrawRTable::GetRequiredRect(plat::Rect* out) const
{
    if (!out)
        return;
    *out = m_rect;
    out->bottom = out->top + m_nRowsPerBlock * TextHeightOfFont(m_pView);
}

void CDrawRTable::AddRows(int n)
{
    if (n <= 0 || m_nColumns <= 0)
        return;
    m_cells.resize(m_cells.size() + std::size_t(n) * std::size_t(m_nColumns));
}

int CDrawRTable::GetCellIndex(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_nColumns)
        return -1;
    const long index = long(row) * m_nColumns + column;
    return index >= long(m_cells.size()) ? -1 : int(index);
}

plat::Point CDrawRTable::GetCellPos(int index) const
{
    if (index < 0 || index > int(m_cells.size()) || m_nColumns <= 0)
        return {-1, -1};
    return {index % m_nColumns, index / m_nColumns};
}

bool CDrawRTable::GetCellRect(int column, int row, plat::Rect* out) const
{
    if (out)
        *out = plat::Rect{};
    const int r = row - m_nFirstRow;
    const int per = std::max(1, m_nRowsPerBlock);
    if (column < 0 || column >= m_nColumns || r < 0 || r >= per * m_nBlocks || m_columns.IsEmpty() ||
        m_rows.IsEmpty())
        return false;
    const int b = r / per;
    const int pos = r % per;
    plat::Rect cell = DeflateToCellArea(m_rect);
    for (int c = 0; c < column; ++c)
        cell.left += m_columns.GetAt(c)->size;
    cell.left += b * (m_rect.width() / std::max(1, m_nBlocks));
    for (int k = 0; k < pos; ++k)
        cell.top += m_rows.GetAt(b * per + k)->size;
    cell.right = cell.left + m_columns.GetAt(column)->size;
    if (m_nColumns == 3 && column == 2)
        cell.right -= 5;
    cell.bottom = cell.top + m_rows.GetAt(b * per + pos)->size;
    if (out)
        *out = cell;
    return true;
}

const GridLineInfo* CDrawRTable::CellDescriptor(int index) const
{
    const plat::Point pos = GetCellPos(index);
    if (pos.x < 0)
        return nullptr;
    if (HasStyle(kRTableRowTitles)) {
        // Rows are described by their position in the visible block.
        const int per = std::max(1, m_nRowsPerBlock);
        const int r = pos.y - m_nFirstRow;
        const int slot = r >= 0 ? (r / per) * per + r % per : pos.y;
        return m_rows.GetAt(slot);
    }
    return m_columns.GetAt(pos.x);
}

void CDrawRTable::GetCellTextRect(plat::Rect& rect, int index, plat::Dc* dc) const
{
    const GridLineInfo* d = CellDescriptor(index);
    if (!d || !dc)
        return;
    std::string text;
    GetCellTextByIndex(index, text);
    if (!(d->flags & kGridShowPrefix))
        text = DropFirstChar(text);
    const plat::Size ext = dc->getTextExtent(text);
    const int vm = (rect.height() - ext.cy) / 2;
    int leftMargin = 0;
    int rightMargin = 0;
    if (d->format & plat::DT_RIGHT) {
        leftMargin = rect.width() - ext.cx;
        if (d->flags & kGridArrowMark) {
            rightMargin = kArrowMargin;
            leftMargin -= kArrowMargin;
        }
    } else if (d->format & plat::DT_CENTER) {
        leftMargin = rightMargin = (rect.width() - ext.cx) / 2;
    }
    rect.left += leftMargin;
    rect.right -= rightMargin;
    rect.top += vm;
    rect.bottom -= vm;
    rect.offset(0, 1);
}

void CDrawRTable::SetCellText(int column, int row, const std::string& text, plat::Dc*)
{
    const int index = GetCellIndex(column, row);
    if (index < 0)
        return;
    m_cells[std::size_t(index)] = text;
    GetCellRect(column, row, &m_rectSaved);
}

void CDrawRTable::GetCellText(int column, int row, std::string& out) const
{
    const int index = GetCellIndex(column, row);
    if (index >= 0)
        out = m_cells[std::size_t(index)];
}

void CDrawRTable::GetCellTextByIndex(int index, std::string& out) const
{
    if (index >= 0 && index < int(m_cells.size()))
        out = m_cells[std::size_t(index)];
}

void CDrawRTable::SetFirstVisible(PaneHost*, int column, int row)
{
    m_nFirstColumn = std::clamp(column, 0, std::max(0, m_nColumns));
    m_nFirstRow = std::clamp(row, 0, std::max(0, m_nDataRows));
    m_rectSaved = m_rect;
}

void CDrawRTable::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    if (!records)
        return;
    StoreStocks(records, count);
    ResizeCells();
    const GridLineInfo* first = m_columns.GetAt(0);
    if (first && first->valueColour && first->valueColour == NamedColour("名称文本") && HasStyle(kRTableHeaderRow)) {
        m_nDataRows = std::min(count, m_nRowsPerBlock * m_nBlocks);
        for (int i = 0; i < m_nDataRows; ++i)
            SetCellText(0, i, LeadingChars(records[i].GetName(), kNameChars));
    }
    SetFirstVisible(view, 0, 0);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CDrawRTable::RepaintWhole(PaneCanvas* view)
{
    if (!view)
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

bool CDrawRTable::IsMyStock(const CodeInfo& code)
{
    StockUserInfo* own = GetStock();
    return own && own->key == code;
}

std::string CDrawRTable::CutToChars(const std::string& text, int n) { return LeadingChars(text, n); }

bool CDrawRTable::IsSettlementMarket(std::uint16_t market)
{
    static constexpr std::uint16_t kKeys[] = {0x5300, 0x5400, 0x5500, 0x5700, 0x5810, 0x5820, 0x5830, 0x5840,
                                              0x5850, 0x5210, 0x5350, 0x5360, 0x5D80, 0x5D90, 0x5DA0, 0x5DB0,
                                              0x5DC0, 0x5DD0, 0x5DE0, 0x5E10, 0x5E20, 0x5900};
    const std::uint16_t key = market & 0xFFF0;
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool CDrawRTable::UsesSettlementTitle()
{
    StockUserInfo* stock = GetStock();
    if (!stock)
        return false;
    return (stock->key.market & 0xF000) == 0x4000 || IsSettlementMarket(stock->key.market);
}

std::string CDrawRTable::RowTitleText(int position)
{
    const GridLineInfo* d = m_rows.GetAt(position);
    if (!d)
        return {};
    if (WithoutSpaces(d->title) == "昨收" && UsesSettlementTitle())
        return " 昨结算";
    return d->title;
}

int CDrawRTable::GetHandleCursor(int) const { return kTableCursor; }

void CDrawRTable::ApplyProperty(int first, int)
{
    if (!first || !m_pView)
        return;
    // The pane's chart page takes the applied setting as its Open key.
    if (plat::Window* window = m_pView->GetViewWnd())
        window->send(plat::WM_KEYDOWN, KeyOfCommand(KeyContext::KLine, KeyCommand::Open), 0);
}

int CDrawRTable::DrawCellText(plat::Dc* dc, const std::string& text, int length, plat::Rect& rect, unsigned format)
{
    if (!dc)
        return 0;
    const std::string_view shown =
        length < 0 ? std::string_view(text) : std::string_view(text).substr(0, std::size_t(length));
    return dc->drawText(shown, rect, format);
}

// Clickable cells: drawn, with a click kind above 0.
bool CDrawRTable::TakesClick(int index) const
{
    const GridLineInfo* d = CellDescriptor(index);
    return d && (d->flags & kGridDrawn) && d->clickKind > 0;
}

int CDrawRTable::HitTestCell(int x, int y, PaneHost*, int* outKind, std::string* outText)
{
    if (m_nDataRows <= 0)
        return -1;
    const int first = GetCellIndex(m_nFirstColumn, m_nFirstRow);
    if (first < 0)
        return -1;
    for (int i = first; i < int(m_cells.size()); ++i) {
        const plat::Point pos = GetCellPos(i);
        if (pos.y >= m_nDataRows)
            break;
        plat::Rect cell;
        if (!GetCellRect(pos.x, pos.y, &cell))
            break;
        if (!cell.contains({x, y}))
            continue;
        if (!TakesClick(i))
            return -1;
        if (outKind)
            *outKind = CellDescriptor(i)->clickKind;
        if (outText)
            *outText = DropFirstChar(m_cells[std::size_t(i)]);
        return i;
    }
    return -1;
}

bool CDrawRTable::OnMouseMove(std::uint32_t, int x, int y, PaneHost* view)
{
    if (HasStyle(kRTableHistory))
        return false;
    plat::Point p{x, y};
    if (view)
        view->DPtoLPPoint(&p);
    const int hit = HitTestCell(p.x, p.y, view, nullptr, nullptr);
    if (hit < 0) {
        const bool had = m_nHoverCell >= 0;
        m_nHoverCell = -1;
        if (had && view) {
            m_rectSaved = m_rect;
            view->InvalidateObject(this);
        }
        return false;
    }
    m_nHoverCell = hit;
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
    plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
    return true;
}

bool CDrawRTable::OnRButtonUp(std::uint32_t, int x, int y, PaneHost* view, int)
{
    if (HasStyle(kRTableHistory))
        return false;
    const int hit = HitTestCell(x, y, view, nullptr, nullptr);
    if (hit < 0)
        return false;
    const plat::Point pos = GetCellPos(hit);
    m_nCurColumn = pos.x;
    m_nCurRow = pos.y;
    return true;
}

bool CDrawRTable::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (HasStyle(kRTableHistory))
        return false;
    int kind = 0;
    std::string text;
    int hit = -1;
    if (flags >= 2 && flags <= 5) {
        plat::Rect cell;
        if (GetCellRect(m_nCurColumn, m_nCurRow, &cell))
            hit = HitTestCell(cell.left + cell.width() / 2, cell.top + cell.height() / 2, view, &kind, &text);
    } else {
        hit = HitTestCell(x, y, view, &kind, &text);
    }
    if (hit < 0 || !view || !GetStock())
        return false;
    CKtBaseMainFrame* provider = view->GetStockManager();
    if (!provider)
        return false;
    RTableClickRecord record;
    record.stock = GetStock();
    record.value = float(std::fabs(CellNumber(text)));
    ProviderEditFormula(provider, &record, kDblClkCommand);
    return true;
}

std::uint8_t* CDrawRTable::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int, int,
                                          std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    StockUserInfo* own = GetStock();
    if (outLength)
        *outLength = 0;
    if (!own)
        return nullptr;
    if (stock)
        *stock = own;
    return BuildQuoteRequest(*own, serial, outLength);
}

std::uint8_t* CDrawRTable::BuildQuoteRequest(const StockUserInfo& stock, std::uint8_t serial, int* outLength)
{
    // The table keeps its packet until its next request; the collector copies it.
    m_request.assign(kRequestSize, 0);
    PutU16(m_request.data() + kRequestTypeAt, kRequestType);
    m_request[kRequestSerialAt] = serial;
    PutU32(m_request.data() + kRequestOwnerAt, GetHandle());
    stock.key.toBytes(m_request.data() + kRequestCodeAt);
    PutU16(m_request.data() + kRequestCountAt, 1);
    stock.key.toBytes(m_request.data() + kRequestCodesAt);
    if (outLength)
        *outLength = kRequestSize;
    return m_request.data();
}

int CDrawRTable::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    if (m_cells.empty() || m_nDataRows <= 0 || GetCellIndex(m_nCurColumn, m_nCurRow) < 0)
        return 0;
    GetCellRect(m_nCurColumn, m_nCurRow, &m_rectSaved);
    if (view)
        view->InvalidateObject(this);
    int row = m_nCurRow;
    bool moved = false;
    const int per = std::max(1, m_nRowsPerBlock);
    switch (key) {
    case plat::VK_LEFT:
        if (m_nBlocks >= 2 && row - per >= 0) {
            row -= per;
            moved = true;
        }
        break;
    case plat::VK_UP:
        if (row - 1 >= 0) {
            row -= 1;
            moved = true;
        }
        break;
    case plat::VK_RIGHT:
        if (m_nBlocks >= 2) {
            row += per;
            if (row >= m_nDataRows)
                row %= per;
            moved = row != m_nCurRow;
        }
        break;
    case plat::VK_DOWN: {
        plat::Rect after;
        GetCellRect(m_nCurColumn, m_nDataRows, &after);
        if (!Meets(after, m_rect) && row + 1 < m_nDataRows) {
            row += 1;
            moved = true;
        }
        break;
    }
    default:
        break;
    }
    if (!moved)
        return 0;
    m_nCurRow = row;
    GetCellRect(m_nCurColumn, m_nCurRow, &m_rectSaved);
    if (view) {
        view->OnPaneEvent(m_rectSaved.left, m_rectSaved.top, m_rectSaved.right, m_rectSaved.bottom);
        SetFirstVisible(view, m_nCurColumn, m_nCurRow);
        view->InvalidateObject(this);
    } else {
        SetFirstVisible(view, m_nCurColumn, m_nCurRow);
    }
    return 1;
}

void CDrawRTable::DrawGrid(plat::Dc* dc, const plat::Rect*)
{
    if (!dc)
        return;
    plat::Rect r = m_rect;
    if (HasStyle(kRTableFillBack))
        dc->fillSolidRect(r, ColourOf(NamedColour("背景")));
    const int fw = m_framePen.width;
    const int fh = m_framePen.height;
    if (HasStyle(kRTableStyleFeatures) && (!m_pView || !m_pView->TestState(2))) {
        if (!m_cRightLook)
            m_framePen.colour = m_framePen.alternate = NamedColour("详细小窗边框颜色");
        const plat::Pen side = m_framePen.MakePen(true);
        const plat::Pen across = m_framePen.MakePen(false);
        if (HasStyle(kRTableFrameLeft)) {
            DrawLine(*dc, side, r.left, r.top, r.left, r.bottom);
            r.left += fw;
        }
        if (HasStyle(kRTableFrameRight)) {
            DrawLine(*dc, side, r.right - 1, r.top, r.right - 1, r.bottom);
            r.right -= fw;
        }
        if (HasStyle(kRTableFrameTop)) {
            DrawLine(*dc, across, r.left, r.top, r.right + 1, r.top);
            r.top += fh;
        }
        if (HasStyle(kRTableFrameBottom)) {
            DrawLine(*dc, across, r.left, r.bottom - 1, r.right + 1, r.bottom - 1);
            r.bottom -= fh;
        }
    }
    const int blockWidth = r.width() / std::max(1, m_nBlocks);
    if (HasStyle(kRTableHeaderRow)) {
        plat::Rect header{r.left, r.top, r.right, r.top + m_nHeaderHeight};
        if (HasStyle(kRTableRowTitles))
            header.left += m_nRowTitleWidth + fw;
        for (int b = 0; b < m_nBlocks; ++b) {
            if (b > 0 && HasStyle(kRTableBlockBars)) {
                dc->patBlt(r.left + b * blockWidth - fw, r.top, fw, r.height(), plat::PATCOPY);
                header.offset(blockWidth, 0);
            }
            int x = header.left;
            for (int c = 0; c < m_nColumns; ++c) {
                const GridLineInfo* col = m_columns.GetAt(c);
                plat::Rect t{x, header.top, x + col->size, header.bottom};
                const plat::Color old = dc->textColor();
                if (col->titleColour)
                    dc->setTextColor(col->titleColour->crColor);
                dc->drawText(col->title, t, col->format | plat::DT_VCENTER | plat::DT_SINGLELINE);
                dc->setTextColor(old);
                x += col->size;
                if (c + 1 < m_nColumns)
                    DrawLine(*dc, col->pen.MakePen(true), x, header.top, x, r.bottom);
            }
        }
        if (HasStyle(kRTableSeparatorBars))
            dc->patBlt(r.left, r.top + m_nHeaderHeight, r.width(), fh, plat::PATCOPY);
        r.top += m_nHeaderHeight + fh;
    }
    const int per = std::max(1, m_nRowsPerBlock);
    int blockLeft = r.left;
    for (int b = 0; b < m_nBlocks; ++b, blockLeft += blockWidth) {
        if (HasStyle(kRTableRowTitles) && HasStyle(kRTableSeparatorBars))
            dc->patBlt(blockLeft + m_nRowTitleWidth, r.top, fw, r.height(), plat::PATCOPY);
        int top = r.top;
        int drawn = 0;
        for (int row = b * per + m_nFirstRow; drawn < per && row < m_nDataRows; ++row, ++drawn) {
            const GridLineInfo* d = m_rows.GetAt(b * per + drawn);
            const std::string title = RowTitleText(b * per + drawn);
            const int w = dc->getTextExtent(title).cx;
            plat::Rect t{blockLeft, top, blockLeft + w, top + d->size};
            const plat::Color old = dc->textColor();
            if (d->titleColour)
                dc->setTextColor(d->titleColour->crColor);
            t.offset(2, 0);
            dc->drawText(title, t, plat::DT_VCENTER | plat::DT_SINGLELINE);
            dc->setTextColor(old);
            if (drawn + 1 < per) {
                const int y = top + d->size - 2;
                DrawLine(*dc, d->pen.MakePen(false), blockLeft, y, blockLeft + blockWidth + 4, y);
            }
            top += d->size;
        }
    }
}

void CDrawRTable::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    const plat::Rect clipRect = clip ? *clip : m_rect;
    FontScope tableFont(*dc, FontOf(m_pFont));
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->textColor();
    DrawGrid(dc, &clipRect);
    const int first = GetCellIndex(m_nFirstColumn, m_nFirstRow);
    if (m_nDataRows == 0 || first < 0) {
        dc->setTextColor(oldText);
        dc->setBkMode(oldMode);
        return;
    }
    const plat::Pen separator(plat::PS_SOLID, 1, ColourOf(NamedColour("个股报价分割线颜色")));
    FontScope cellFont(*dc, NamedFont(m_cRightLook ? "右边小图数字字体" : "详细小窗数据"));
    const ColorProperty* up = NamedColour("上涨");
    const ColorProperty* down = NamedColour("下跌");
    const ColorProperty* flat = NamedColour("平盘");
    CKtDrawObj* page = m_pView ? m_pView->GetSubFigure() : nullptr;
    const CCutBase* cut = dynamic_cast<const CCutBase*>(page);
    const bool flashOn = cut && cut->IsFlashOn();

    for (int i = first; i < int(m_cells.size()); ++i) {
        const plat::Point pos = GetCellPos(i);
        if (pos.y >= m_nDataRows)
            break;
        plat::Rect cell;
        if (!GetCellRect(pos.x, pos.y, &cell))
            break;
        plat::Rect line{cell.left, cell.top + 2, cell.right, cell.bottom - 4};
        plat::Rect textRect = cell;
        GetCellTextRect(textRect, i, dc);
        if (!Meets(textRect, clipRect) || textRect.top > clipRect.bottom)
            continue;
        std::string text = m_cells[std::size_t(i)];
        if (i == first && m_nColumns > 1 && text.find(':') == std::string::npos) {
            for (int j = i - m_nColumns; j >= 0; j -= m_nColumns)
                if (m_cells[std::size_t(j)].find(':') != std::string::npos) {
                    text = m_cells[std::size_t(j)];
                    break;
                }
        }
        const GridLineInfo* d = CellDescriptor(i);
        if (!d || !(d->flags & kGridDrawn))
            continue;
        const char lead = text.empty() ? '\0' : text[0];
        const ColorProperty* colour = nullptr;
        bool byChar = false;
        if (d->valueColour) {
            colour = m_cRightLook ? d->valueColour : NamedColour("详细小窗文本颜色");
        } else {
            byChar = true;
            switch (lead) {
            case '+': colour = up; break;
            case '-': colour = down; break;
            case '^': colour = GroupColour("经纪名色三", flat); break;
            case '`': colour = GroupColour("经纪名色二", flat); break;
            case '~': colour = GroupColour("经纪名色一", flat); break;
            default: colour = flat; break;
            }
        }
        if (d->flags & kGridColourVolume)
            colour = NamedColour("现手;总手;总持");
        if (d->flags & kGridColourUp)
            colour = up;
        if (d->flags & kGridColourDown)
            colour = down;
        std::uint32_t mark = kMarkFlatLeft;
        if (byChar && lead == '+')
            mark = kMarkUp;
        else if (byChar && lead == '-')
            mark = kMarkDown;
        const plat::Color valueColour = ColourOf(colour);
        if ((d->flags & kGridLeftMarker) && text != NoValueText()) {
            const int top = textRect.top + (textRect.height() - kMarkHeight) / 2;
            DrawCellMark(*dc, plat::Rect{textRect.left - kMarkerOffset, top, textRect.left - kMarkerOffset + kMarkHeight,
                                         top + kMarkHeight},
                         valueColour, mark);
        }
        const std::string shown = (d->flags & kGridShowPrefix) ? text : DropFirstChar(text);
        if (pos.y + 1 >= m_nDataRows && flashOn && m_nColumns > 1 && pos.x == 1) {
            const char* flashName = colour && colour == down ? "个股报价闪烁跌颜色"
                                    : colour && colour == up ? "个股报价闪烁涨颜色"
                                                             : "右小图闪烁平价颜色";
            const plat::Rect box{line.left + 1, line.top + 1, m_rect.right - 1, line.bottom};
            dc->fillSolidRect(box, ColourOf(NamedColour(flashName)));
            dc->draw3dRect(box, valueColour, valueColour);
        }
        dc->setTextColor(valueColour);
        const unsigned format = unsigned(d->format) | plat::DT_SINGLELINE;
        if (m_nColumns > 1 && pos.x == 0 && shown.find('.') != std::string::npos) {
            FontScope seconds(*dc, NamedFont("右小图秒数字体"));
            dc->setTextColor(ColourOf(NamedColour("右小图秒数颜色")));
            DrawCellText(dc, shown, -1, textRect, format);
        } else {
            DrawCellText(dc, shown, -1, textRect, format);
        }
        if ((m_nColumns > 1 && pos.x == 0) || (d->flags & kGridSeparator)) {
            const int y = line.bottom + 3;
            DrawLine(*dc, separator, m_rect.left, y, m_rect.right, y);
        }
        if ((d->flags & kGridArrowMark) && !shown.empty() && shown[0] != ' ') {
            std::uint32_t kind = kMarkFlatArrow;
            const ColorProperty* arrowColour = flat;
            if (lead == '+') {
                kind = kMarkUp;
                arrowColour = up;
            } else if (lead == '-') {
                kind = kMarkDown;
                arrowColour = down;
            }
            if (HasStyle(kRTableArrowShape5))
                kind = (std::uint32_t(kArrowShape) << 16) | (kind & 0xFFFF);
            if (int(kind >> 16) != kNoDrawShape)
                DrawCellMark(*dc, plat::Rect{textRect.right + 2, textRect.top + 2, textRect.right + 12, textRect.bottom - 1},
                             ColourOf(arrowColour), kind);
        }
    }
    dc->setTextColor(oldText);
    dc->setBkMode(oldMode);
}

bool CDrawRTable::WheelToKeys(short delta, int x, int y)
{
    if (!m_rect.contains(plat::Point{x, y}))
        return false;
    const int notches = delta / 120;
    for (int i = 0; i < std::abs(notches); ++i)
        OnToolKey(notches > 0 ? plat::VK_UP : plat::VK_DOWN, 1, 0, m_pView);
    return true;
}
