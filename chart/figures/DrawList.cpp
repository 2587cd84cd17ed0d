#include "chart/figures/DrawList.h"

#include <algorithm>
#include <cstdlib>

#include "chart/resources/ChartFigureResources.h"
#include "common/settings/PublicData.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr int kListTopGap = 10;
constexpr plat::Color kListCurrentFrame = plat::rgb(255, 0, 0);
constexpr std::uint32_t kListKeyEnter = 13;
constexpr std::uint32_t kListKeyLeft = 37;
constexpr std::uint32_t kListKeyUp = 38;
constexpr std::uint32_t kListKeyRight = 39;
constexpr std::uint32_t kListKeyDown = 40;

// The three colours of the list from the settings object.
ColorProperty* ListColorEntry(const char* name) { return GetPublicData()->FindColorEntry(name); }
plat::Color ListColorOf(const ColorProperty* entry, plat::Color fallback) { return entry ? entry->crColor : fallback; }

}  // namespace

CDrawList::CDrawList() = default;

CDrawList::CDrawList(const plat::Rect& rect, int columns, int rows, FontProperty* font, plat::Color* textColor,
                     std::uint32_t style)
    : CKtDrawObj(rect), m_nColumns(columns), m_nRows(rows), m_pFont(font), m_pTextColor(textColor)
{
    AddStyle(style);
    if (m_nColumns <= 0 && m_nRows <= 0)
        m_nColumns = 1;
    const plat::Font* f = ListFont();
    m_nTextHeight = (f ? std::abs(f->logFont().height) : 0) + 2;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    m_nCellWidth = m_nColumns > 0 ? width / m_nColumns : width;
    m_nTextWidth = m_nCellWidth;
    m_nCellHeight = std::max(m_nRows > 0 ? height / m_nRows : m_nTextHeight, m_nTextHeight);
    if (style & kListCellFitsText)
        m_nCellWidth = m_nTextWidth;
    if (style & kListRowFitsText)
        m_nCellHeight = m_nTextHeight + 4;
    m_nCurColumn = -1;
    m_nCurRow = 0;
    if (style & kListMiddle)
        m_nTextY = (m_nCellHeight - m_nTextHeight) / 2;
    if (style & kListCentre)
        m_nTextX = (m_nCellWidth - m_nTextWidth) / 2;
    m_pAltColor = ListColorEntry("固定文本");
    m_pSelTextColor = ListColorEntry("背景");
    m_pSelColor = ListColorEntry("名称文本");
    m_nIconWidth = plat::getSystemMetrics(plat::SM_CXICON);
    if (style & kListMarkCurrent) {
        RegisterChartFigureResources();
        m_marker = plat::resources::icon(IDI_LIST_MARKER);
        m_nTextX += m_nIconWidth;
    }
}

plat::Font* CDrawList::ListFont() const { return m_pFont ? m_pFont->pFont.get() : nullptr; }

int CDrawList::GridColumns() const
{
    const int n = int(m_items.size());
    return m_nColumns >= 1 ? m_nColumns : (m_nRows >= 1 ? (n - 1) / m_nRows + 1 : 1);
}

int CDrawList::GridRows() const
{
    const int n = int(m_items.size());
    return m_nRows >= 1 ? m_nRows : (m_nColumns >= 1 ? (n - 1) / m_nColumns + 1 : 1);
}

void CDrawList::MeasureTexts(plat::Dc& dc)
{
    if (plat::Font* f = ListFont())
        dc.selectFont(*f);
    const plat::TextMetrics tm = dc.getTextMetrics();
    m_nTextHeight = tm.height + tm.externalLeading;
    m_nTextWidth = 0;
    for (const std::string& text : m_items)
        m_nTextWidth = std::max(m_nTextWidth, dc.getTextExtent(text).cx);
}

int CDrawList::TextWidthOf(int index, plat::Dc* dc) const
{
    if (!dc || index < 0 || index >= int(m_items.size()))
        return m_nTextWidth;
    return dc->getTextExtent(m_items[index]).cx;
}

void CDrawList::Layout(int width, int height)
{
    const int columns = std::max(GridColumns(), 1);
    const int rows = std::max(GridRows(), 1);
    m_nCellHeight = height / rows;
    m_nCellWidth = width / columns;
    if (m_nCellWidth < m_nTextWidth)
        m_nCellWidth = m_nTextWidth;
    if (HasStyle(kListCellFitsText))
        m_nCellWidth = m_nTextWidth;
    m_rect.right = m_rect.left + m_nCellWidth * columns;
    if (m_nCellHeight < m_nTextHeight)
        m_nCellHeight = m_nTextHeight;
    if (HasStyle(kListRowFitsText))
        m_nCellHeight = m_nTextHeight + 4;
    m_rect.bottom = m_rect.top + m_nCellHeight * rows;
    m_nTextY = HasStyle(kListMiddle) ? (m_nCellHeight - m_nTextHeight) / 2 : 0;
    m_nTextX = HasStyle(kListCentre) ? (m_nCellWidth - m_nTextWidth) / 2 : 0;
    m_rectSaved = m_rect;
}

int CDrawList::LoadItems(const std::vector<std::string>& texts, PaneHost* view)
{
    m_items.insert(m_items.end(), texts.begin(), texts.end());
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (window) {
        auto client = window->getDc();
        MeasureTexts(client->dc());
    } else {
        plat::Dc measure;
        MeasureTexts(measure);
    }
    Layout(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    m_nCurColumn = 0;
    m_nCurRow = 0;
    if (view) {
        plat::Rect area;
        view->GetViewRect(&area);
        int w = area.right - area.left;
        int h = area.bottom - area.top;
        const bool wide = m_rect.right - m_rect.left > w;
        const bool tall = m_rect.bottom - m_rect.top > h;
        if (wide)
            h -= plat::getSystemMetrics(plat::SM_CYHSCROLL);
        if (tall)
            w -= plat::getSystemMetrics(plat::SM_CXVSCROLL);
        if (wide || tall)
            ResizeTo({w, h}, view);
    }
    return int(m_items.size());
}

bool CDrawList::ResizeTo(plat::Point size, PaneHost* view)
{
    Layout(size.x, size.y);
    if (view) {
        view->SetScrollSizes(2, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
        view->InvalidateObject(this);
    }
    return true;
}

plat::Point CDrawList::PositionOfItem(int index) const
{
    if (index < 0 || index > int(m_items.size()))
        return {-1, -1};
    if (HasStyle(kListColumnMajor)) {
        const int rows = std::max(GridRows(), 1);
        return {index / rows, index % rows};
    }
    const int columns = std::max(GridColumns(), 1);
    return {index % columns, index / columns};
}

int CDrawList::ItemIndexAt(int column, int row) const
{
    if (column < 0 || row < 0)
        return -1;
    return HasStyle(kListColumnMajor) ? row + column * GridRows() : column + row * GridColumns();
}

bool CDrawList::CellRect(int column, int row, plat::Rect* out) const
{
    if (column < 0 || row < 0 || !out)
        return false;
    out->left = m_rect.left + column * m_nCellWidth;
    out->right = out->left + m_nCellWidth;
    out->top = m_rect.top + kListTopGap + row * m_nCellHeight;
    out->bottom = out->top + m_nCellHeight;
    if (HasStyle(kListMarkCurrent) && m_nTextX < m_nIconWidth)
        out->left += m_nTextX - m_nIconWidth;
    return true;
}

bool CDrawList::GetItemRect(int index, plat::Rect* out) const
{
    const plat::Point p = PositionOfItem(index);
    return CellRect(p.x, p.y, out);
}

void CDrawList::TextRect(plat::Rect* rect, int index, plat::Dc* dc) const
{
    const bool iconPad = HasStyle(kListMarkCurrent) && m_nTextX < m_nIconWidth;
    rect->left += iconPad ? m_nIconWidth : m_nTextX;
    rect->right = rect->left + TextWidthOf(index, dc);
    rect->top += m_nTextY;
    rect->bottom = rect->top + m_nTextHeight;
}

int CDrawList::GetCurrentItem() const
{
    if (HasStyle(kListMultiSelect))
        return -1;
    return ItemIndexAt(m_nCurColumn, m_nCurRow);
}

void CDrawList::SelectItem(int index, PaneHost* view)
{
    if (index < 0 || index >= int(m_items.size()))
        return;
    InvalidateCurrent(view);
    const plat::Point p = PositionOfItem(index);
    m_nCurColumn = p.x;
    m_nCurRow = p.y;
    InvalidateCurrent(view);
}

int CDrawList::IsSelected(int index) const
{
    if (HasStyle(kListMultiSelect)) {
        auto it = std::find(m_selection.begin(), m_selection.end(), std::uint32_t(index));
        return it == m_selection.end() ? -1 : int(it - m_selection.begin());
    }
    return index == ItemIndexAt(m_nCurColumn, m_nCurRow) ? index : -1;
}

void CDrawList::InvalidateCurrent(PaneHost* view)
{
    plat::Rect cell;
    if (view && CellRect(m_nCurColumn, m_nCurRow, &cell)) {
        m_rectSaved = cell;
        view->InvalidateObject(this);
    }
}

int CDrawList::ToggleItem(int index, PaneHost* view)
{
    if (index < 0 || index >= int(m_items.size()))
        return -1;
    if (HasStyle(kListMultiSelect)) {
        auto it = std::find(m_selection.begin(), m_selection.end(), std::uint32_t(index));
        if (it != m_selection.end())
            m_selection.erase(it);
        else
            m_selection.push_back(std::uint32_t(index));
    }
    InvalidateCurrent(view);
    const plat::Point p = PositionOfItem(index);
    m_nCurColumn = p.x;
    m_nCurRow = p.y;
    InvalidateCurrent(view);
    return index;
}

void CDrawList::ClearSelection(PaneHost* view)
{
    m_selection.clear();
    if (view) {
        m_rectSaved = m_rect;
        view->InvalidateObject(this);
    }
}

int CDrawList::HitTest(int x, int y, PaneHost* view, int act, int)
{
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    plat::Dc measure;
    plat::Dc& dc = client ? client->dc() : measure;
    if (plat::Font* f = ListFont())
        dc.selectFont(*f);
    for (int i = 0; i < int(m_items.size()); ++i) {
        plat::Rect r;
        if (!GetItemRect(i, &r))
            continue;
        TextRect(&r, i, &dc);
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        if (act) {
            ToggleItem(i, view);
        } else if (i != ItemIndexAt(m_nCurColumn, m_nCurRow)) {
            InvalidateCurrent(view);
            const plat::Point p = PositionOfItem(i);
            m_nCurColumn = p.x;
            m_nCurRow = p.y;
            InvalidateCurrent(view);
        }
        return i + 1;
    }
    return 0;
}

bool CDrawList::SendEnter(PaneHost* view) const
{
    if (!view || !view->GetViewHwnd())
        return false;
    plat::sendMessage(view->GetViewHwnd(), plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    return true;
}

void CDrawList::ApplyProperty(int flag, int)
{
    if (flag)
        SendEnter(GetView());
}

int CDrawList::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t flags, PaneHost* view)
{
    InvalidateCurrent(view);
    if (m_items.empty())
        return 0;
    const plat::Point last = PositionOfItem(int(m_items.size()));
    const int lc = last.x, lr = last.y;
    const int columns = GridColumns(), rows = GridRows();
    int c = m_nCurColumn, r = m_nCurRow;
    switch (key) {
    case kListKeyEnter:
        if (!HasStyle(kListMultiSelect))
            return 0;
        ToggleItem(ItemIndexAt(m_nCurColumn, m_nCurRow), view);
        return 1;
    case kListKeyLeft:
        if (--c < 0)
            c = columns - 1;
        if (r >= lr && c >= lc)
            c = std::max(lc - 1, 0);
        break;
    case kListKeyUp:
        if (--r < 0)
            r = rows - 1;
        if (c >= lc && r >= lr)
            r = std::max(lr - 1, 0);
        break;
    case kListKeyRight:
        ++c;
        if ((r >= lr && c >= lc) || c >= columns)
            c = 0;
        break;
    case kListKeyDown:
        ++r;
        if ((c >= lc && r >= lr) || r >= rows)
            r = 0;
        break;
    case 'C':
    case 'c':
        if (!(flags & kListKeyAltDown) || !HasStyle(kListMultiSelect))
            return 0;
        ClearSelection(view);
        return 1;
    default:
        return 0;
    }
    m_nCurColumn = c;
    m_nCurRow = r;
    plat::Rect cell;
    CellRect(c, r, &cell);
    m_rectSaved = cell;
    if (view) {
        view->InvalidateObject(this);
        view->OnPaneEvent(cell.left, cell.top, cell.right, cell.bottom);
    }
    return 1;
}

void CDrawList::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    const int saved = dc->saveDc();
    if (plat::Font* f = ListFont())
        dc->selectFont(*f);
    dc->setBkMode(plat::TRANSPARENT);
    const plat::Color normal = m_pTextColor ? *m_pTextColor : plat::rgb(255, 255, 255);
    dc->setTextColor(normal);
    const plat::Brush selection(ListColorOf(m_pSelColor, plat::rgb(0, 0, 128)));
    const bool multi = HasStyle(kListMultiSelect);
    const int current = ItemIndexAt(m_nCurColumn, m_nCurRow);
    for (int i = 0; i < int(m_items.size()); ++i) {
        plat::Rect r;
        if (!GetItemRect(i, &r))
            continue;
        TextRect(&r, i, dc);
        if (clip && (r.right <= clip->left || r.left >= clip->right || r.bottom <= clip->top || r.top >= clip->bottom))
            continue;
        const plat::Point p = PositionOfItem(i);
        plat::Color color = normal;
        if (HasStyle(kListChequered) && (p.x + p.y) % 2 == 0)
            color = ListColorOf(m_pAltColor, normal);
        if (multi && IsSelected(i) >= 0) {
            dc->fillRect(r, selection);
            color = ListColorOf(m_pSelTextColor, normal);
        }
        dc->setTextColor(color);
        plat::Rect textRect = r;
        dc->drawText(m_items[i], textRect, plat::DT_SINGLELINE);
        if (i != current)
            continue;
        if (m_marker && !m_marker->isNull()) {
            m_marker->draw(*dc, r.left - m_nIconWidth, r.top);
        } else {
            const plat::Rect frame{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
            dc->frameRect(frame, plat::Brush(kListCurrentFrame));
        }
    }
    dc->restoreDc(saved);
}
