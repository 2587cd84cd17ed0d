// The enhanced list's model: logical columns over the control's visible ones, the cell store,
// the items' owner data, the sort column and the column layout in the application profile.
#include "controls/lists/ListBase.h"

#include "common/AppServices.h"
#include "controls/OstMenu.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdlib>

namespace {

int g_nListComCtlClass = 0;  // 0 not yet known, 1 without header sort flags, 2 with them

constexpr std::size_t kListStateHeader = 8;  // count and sort column
constexpr std::size_t kListStateColumn = 9;  // visible byte, width, order
constexpr int kListBaseComCtlHere = 2;       // the header here draws the sort flags itself

LvColumn CopyListColumn(const LvColumn& in)
{
    LvColumn c;
    c.mask = in.mask;
    if (in.mask & LVCF_FMT) c.fmt = in.fmt;
    if (in.mask & LVCF_IMAGE) c.iImage = in.iImage;
    if (in.mask & LVCF_ORDER) c.iOrder = in.iOrder;
    if (in.mask & LVCF_SUBITEM) c.iSubItem = in.iSubItem;
    if (in.mask & LVCF_WIDTH) c.cx = in.cx;
    if (in.mask & LVCF_TEXT) c.text = in.text;
    return c;
}

std::unique_ptr<LvItemEx> CopyListItem(const LvItemEx& in)
{
    auto c = std::make_unique<LvItemEx>();
    c->mask = in.mask;
    c->iItem = in.iItem;
    c->iImage = (in.mask & plat::LVIF_IMAGE) ? in.iImage : 0;
    if (in.mask & plat::LVIF_INDENT) c->iIndent = in.iIndent;
    if (in.mask & plat::LVIF_STATE) {
        c->stateMask = in.stateMask;
        c->state = in.state & in.stateMask;
    }
    if (in.mask & plat::LVIF_TEXT) {
        c->textCallback = in.textCallback;
        if (!in.textCallback) c->text = in.text;
    }
    return c;
}

void PutListU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::int32_t GetListI32(const std::vector<std::uint8_t>& in, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(in[at + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// One step away from zero, or toward it.
int AwayFromZero(int v) { return v > 0 ? v + 1 : v - 1; }
int TowardZero(int v) { return v > 0 ? v - 1 : v + 1; }

} // namespace

std::string CutListText(const std::string& text, int cchTextMax)
{
    if (cchTextMax <= 0) return text;
    return std::string(plat::utf8Cut(text, static_cast<std::size_t>(cchTextMax - 1)));
}

CListBase::CListBase(plat::ListView* list) : m_pListCtrl(list), m_crHot(plat::getSysColor(plat::COLOR_HOTLIGHT))
{
    if (g_nListComCtlClass == 0) g_nListComCtlClass = kListBaseComCtlHere;
}

CListBase::~CListBase() = default;

int CListBase::GetComCtlClass()
{
    if (g_nListComCtlClass == 0) g_nListComCtlClass = kListBaseComCtlHere;
    return g_nListComCtlClass;
}

void CListBase::SetComCtlClassForTests(int value) { g_nListComCtlClass = value; }

bool CListBase::IsOwnerDrawn() const { return m_pListCtrl && m_pListCtrl->ownerDrawRows(); }

bool CListBase::HasStyle(std::uint32_t bits) const { return m_pListCtrl && (m_pListCtrl->style() & bits) != 0; }

CListBase::ITEM_DATA* CListBase::ItemDataOf(int item) const
{
    if (!m_pListCtrl || item < 0 || item >= m_pListCtrl->getItemCount()) return nullptr;
    auto* data = reinterpret_cast<ITEM_DATA*>(m_pListCtrl->getItemData(item));
    return m_items.count(data) ? data : nullptr;
}

std::uintptr_t CListBase::GetItemOwnerData(int item) const
{
    const ITEM_DATA* data = ItemDataOf(item);
    return data ? data->m_lParam : 0;
}

// ---- index mappings --------------------------------------------------------------------------

int CListBase::PhysicalIndex(int logical) const
{
    int n = 0;
    for (int i = 0; i < logical && i < GetColumnCount(); ++i) n += m_aColumnData[i]->m_bVisible ? 1 : 0;
    return n;
}

int CListBase::LogicalIndex(int physical) const
{
    int seen = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (!m_aColumnData[i]->m_bVisible) continue;
        if (seen == physical) return i;
        ++seen;
    }
    return -1;
}

int CListBase::PhysicalOrder(int order) const
{
    int n = 0;
    for (const auto& c : m_aColumnData) n += c->m_bVisible && c->m_nOrder < order ? 1 : 0;
    return n;
}

int CListBase::LogicalOrder(int position) const
{
    const int count = GetColumnCount();
    int passed = 0;
    for (int order = 0; order < count; ++order) {
        const auto it = std::find_if(m_aColumnData.begin(), m_aColumnData.end(),
                                     [order](const auto& c) { return c->m_nOrder == order; });
        if (it == m_aColumnData.end() || !(*it)->m_bVisible) continue;
        if (passed == position) return order;
        ++passed;
    }
    return -1;
}

void CListBase::MoveColumnToOrder(int column, int order)
{
    const int from = m_aColumnData[column]->m_nOrder;
    for (auto& c : m_aColumnData) {
        if (order < from && c->m_nOrder >= order && c->m_nOrder < from) ++c->m_nOrder;
        if (order > from && c->m_nOrder > from && c->m_nOrder <= order) --c->m_nOrder;
    }
    m_aColumnData[column]->m_nOrder = order;
}

void CListBase::ApplyPhysicalOrder()
{
    if (!m_pListCtrl) return;
    std::vector<std::pair<int, int>> byOrder;  // order, physical index
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_aColumnData[i]->m_bVisible) byOrder.emplace_back(m_aColumnData[i]->m_nOrder, PhysicalIndex(i));
    std::sort(byOrder.begin(), byOrder.end());
    std::vector<int> physical;
    for (const auto& entry : byOrder) physical.push_back(entry.second);
    if (int(physical.size()) == m_pListCtrl->columnCount()) m_pListCtrl->setColumnOrderArray(physical);
}

// ---- columns ---------------------------------------------------------------------------------

int CListBase::InsertColumn(int column, const LvColumn& col)
{
    if (!m_pListCtrl || column < 0 || column > GetColumnCount()) return -1;
    LvColumn copy = CopyListColumn(col);
    copy.mask &= ~LVCF_SUBITEM;
    // An order past the columns would leave two columns on one place: it is the last one.
    const int order = (col.mask & LVCF_ORDER) ? std::clamp(col.iOrder, 0, GetColumnCount()) : column;
    const int physical = PhysicalIndex(column);
    const int width = (copy.mask & LVCF_WIDTH) ? copy.cx : -1;
    const int result = m_pListCtrl->insertColumn(physical, copy.text, copy.fmt & LVCFMT_JUSTIFYMASK, width);
    if (result < 0) return -1;
    m_header.InsertItemFormat(physical);
    if (column == 0) m_nFormatOfSubItem0 = copy.fmt & LVCFMT_JUSTIFYMASK;
    auto data = std::make_unique<COLUMN_DATA>();
    // The control or the saved width holds the real width.
    copy.mask |= LVCF_WIDTH;
    copy.cx = 0;
    data->m_column = copy;
    data->m_nOrder = order;
    for (auto& c : m_aColumnData)
        if (c->m_nOrder >= order) ++c->m_nOrder;
    m_aColumnData.insert(m_aColumnData.begin() + column, std::move(data));
    if (column < std::abs(m_nSortColumn)) m_nSortColumn = AwayFromZero(m_nSortColumn);
    for (auto& [key, item] : m_items)
        if (column <= int(item->m_cells.size())) item->m_cells.insert(item->m_cells.begin() + column, nullptr);
    ApplyPhysicalOrder();
    return result;
}

bool CListBase::DeleteColumn(int column)
{
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount()) return false;
    COLUMN_DATA& data = *m_aColumnData[column];
    if (data.m_bVisible) {
        const int physical = PhysicalIndex(column);
        if (!m_pListCtrl->deleteColumn(physical)) return false;
        m_header.DeleteItemFormat(physical);
    }
    const int order = data.m_nOrder;
    for (auto& c : m_aColumnData)
        if (c->m_nOrder > order) --c->m_nOrder;
    if (data.m_bHideable) --m_nColumnHidingAllowed;
    m_aColumnData.erase(m_aColumnData.begin() + column);
    if (std::abs(m_nSortColumn) == column + 1)
        m_nSortColumn = 0;
    else if (column < std::abs(m_nSortColumn) - 1)
        m_nSortColumn = TowardZero(m_nSortColumn);
    for (auto& [key, item] : m_items)
        if (column < int(item->m_cells.size())) item->m_cells.erase(item->m_cells.begin() + column);
    return true;
}

bool CListBase::GetColumn(int column, LvColumn* col) const
{
    if (!col || !m_pListCtrl || column < 0 || column >= GetColumnCount()) return false;
    const COLUMN_DATA& data = *m_aColumnData[column];
    const LvColumn& copy = data.m_column;
    if (data.m_bVisible) {
        const int physical = PhysicalIndex(column);
        if (col->mask & LVCF_FMT) col->fmt = (copy.fmt & ~LVCFMT_JUSTIFYMASK) | m_pListCtrl->getColumnFormat(physical);
        if (col->mask & LVCF_WIDTH) col->cx = m_pListCtrl->getColumnWidth(physical);
        if (col->mask & LVCF_TEXT) col->text = CutListText(m_pListCtrl->getColumnText(physical), col->cchTextMax);
        if (col->mask & LVCF_IMAGE) col->iImage = (copy.mask & LVCF_IMAGE) ? copy.iImage : -1;
    } else {
        if (col->mask & LVCF_FMT) col->fmt = (copy.mask & LVCF_FMT) ? copy.fmt : 0;
        if (col->mask & LVCF_IMAGE) col->iImage = (copy.mask & LVCF_IMAGE) ? copy.iImage : -1;
        if (col->mask & LVCF_TEXT) col->text = (copy.mask & LVCF_TEXT) ? CutListText(copy.text, col->cchTextMax) : std::string();
        if (col->mask & LVCF_WIDTH) col->cx = data.m_nWidth;
    }
    if (col->mask & LVCF_ORDER) col->iOrder = data.m_nOrder;
    if (col->mask & LVCF_SUBITEM) col->iSubItem = column;
    return true;
}

bool CListBase::SetColumn(int column, const LvColumn& col)
{
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount()) return false;
    COLUMN_DATA& data = *m_aColumnData[column];
    LvColumn copy = CopyListColumn(col);
    copy.mask &= ~LVCF_SUBITEM;
    if (data.m_bVisible) {
        const int physical = PhysicalIndex(column);
        if ((copy.mask & LVCF_TEXT) && !m_pListCtrl->setColumnText(physical, copy.text)) return false;
        if ((copy.mask & LVCF_WIDTH) && !m_pListCtrl->setColumnWidth(physical, copy.cx)) return false;
    }
    if (copy.mask & LVCF_FMT) data.m_column.fmt = copy.fmt;
    if (copy.mask & LVCF_IMAGE) data.m_column.iImage = copy.iImage;
    if (copy.mask & LVCF_TEXT) data.m_column.text = copy.text;
    if (copy.mask & LVCF_ORDER) {
        MoveColumnToOrder(column, std::clamp(col.iOrder, 0, GetColumnCount() - 1));
        ApplyPhysicalOrder();
    }
    data.m_column.mask |= copy.mask & ~LVCF_ORDER;
    return true;
}

int CListBase::GetColumnWidth(int column) const
{
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount() || !m_aColumnData[column]->m_bVisible) return 0;
    return m_pListCtrl->getColumnWidth(PhysicalIndex(column));
}

bool CListBase::SetColumnWidth(int column, int width)
{
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount()) return false;
    if (m_aColumnData[column]->m_bVisible) return m_pListCtrl->setColumnWidth(PhysicalIndex(column), width);
    m_aColumnData[column]->m_nWidth = width;
    return true;
}

int CListBase::GetColumnOrderArray(int count, int* orders) const
{
    if (count <= 0 || !orders) return 0;
    const int n = std::min(count, GetColumnCount());
    for (int i = 0; i < n; ++i) {
        orders[i] = -1;
        for (int c = 0; c < GetColumnCount(); ++c)
            if (m_aColumnData[c]->m_nOrder == i) orders[i] = c;
    }
    return n;
}

bool CListBase::SetColumnOrderArray(int count, const int* orders)
{
    if (!m_pListCtrl || !orders || count <= 0) return false;
    const int n = std::min(count, GetColumnCount());
    std::vector<bool> seen(GetColumnCount(), false);
    for (int i = 0; i < n; ++i) {
        // A repeated entry would put two columns on one place.
        if (orders[i] < 0 || orders[i] >= GetColumnCount() || seen[orders[i]]) return false;
        seen[orders[i]] = true;
    }
    std::vector<int> physical;
    for (int i = 0; i < n; ++i)
        if (m_aColumnData[orders[i]]->m_bVisible) physical.push_back(PhysicalIndex(orders[i]));
    if (!m_pListCtrl->setColumnOrderArray(physical)) return false;
    for (int j = 0; j < n; ++j) MoveColumnToOrder(orders[j], j);
    return true;
}

bool CListBase::IsColumnVisible(int column) const
{
    return column >= 0 && column < GetColumnCount() && m_aColumnData[column]->m_bVisible;
}

// ---- items -----------------------------------------------------------------------------------

int CListBase::InsertItem(const LvItemEx& item)
{
    if (!m_pListCtrl || item.iItem < 0) return -1;
    std::unique_ptr<LvItemEx> cell = CopyListItem(item);
    auto data = std::make_unique<ITEM_DATA>();
    data->m_lParam = (item.mask & plat::LVIF_PARAM) ? item.lParam : 0;
    plat::LvItem ctl;
    ctl.mask = (item.mask & ~plat::LVIF_PARAM) | plat::LVIF_PARAM;
    ctl.iItem = item.iItem;
    ctl.state = cell->state;
    ctl.stateMask = cell->stateMask;
    ctl.iImage = cell->iImage;
    ctl.iIndent = cell->iIndent;
    // The control holds the text it shows; a callback text is asked for when drawn.
    ctl.text = cell->text;
    ctl.lParam = reinterpret_cast<std::uintptr_t>(data.get());
    ITEM_DATA* key = data.get();
    m_items.emplace(key, std::move(data));
    const int index = m_pListCtrl->insertItem(ctl);
    if (index < 0) {
        m_items.erase(key);
        return -1;
    }
    cell->iItem = index;
    key->m_cells.resize(std::max<std::size_t>(1, key->m_cells.size()));
    key->m_cells[0] = std::move(cell);
    return index;
}

bool CListBase::SetItem(const LvItemEx& item)
{
    const int column = item.iSubItem;
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount() || item.iItem < 0) return false;
    const bool visible = m_aColumnData[column]->m_bVisible != 0;
    const bool involved = (visible && (item.mask & ~plat::LVIF_PARAM)) || (column == 0 && (item.mask & plat::LVIF_STATE));
    if (involved) {
        plat::LvItem ctl;
        ctl.mask = item.mask & ~plat::LVIF_PARAM;
        if (!visible) ctl.mask &= plat::LVIF_STATE;
        ctl.iItem = item.iItem;
        ctl.iSubItem = visible ? PhysicalIndex(column) : 0;
        ctl.state = item.state;
        ctl.stateMask = item.stateMask;
        ctl.iImage = item.iImage;
        ctl.iIndent = item.iIndent;
        ctl.text = item.textCallback ? std::string() : item.text;
        if (ctl.mask && !m_pListCtrl->setItem(ctl)) return false;
    }
    ITEM_DATA* data = ItemDataOf(item.iItem);
    if (!data) return false;
    if (item.mask & plat::LVIF_PARAM) data->m_lParam = item.lParam;
    if (int(data->m_cells.size()) <= column) data->m_cells.resize(column + 1);
    std::unique_ptr<LvItemEx>& cell = data->m_cells[column];
    if (!cell) {
        cell = CopyListItem(item);
        cell->iItem = item.iItem;
        return true;
    }
    if (item.mask & plat::LVIF_IMAGE) cell->iImage = item.iImage;
    if (item.mask & plat::LVIF_INDENT) cell->iIndent = item.iIndent;
    if (item.mask & plat::LVIF_TEXT) {
        cell->textCallback = item.textCallback;
        cell->text = item.textCallback ? std::string() : item.text;
    }
    cell->mask |= item.mask & ~plat::LVIF_PARAM;
    return true;
}

std::string CListBase::CellText(int item, int column) const
{
    const ITEM_DATA* data = ItemDataOf(item);
    const LvItemEx* cell = data && column < int(data->m_cells.size()) ? data->m_cells[column].get() : nullptr;
    if (!cell || !(cell->mask & plat::LVIF_TEXT)) return {};
    if (!cell->textCallback) return cell->text;
    // The owner supplies this text: it is asked as the control would ask.
    plat::NmLvDispInfo info;
    info.hdr.code = plat::LVN_GETDISPINFO;
    info.item.mask = plat::LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = column;
    info.item.lParam = data->m_lParam;
    if (plat::Window* parent = m_pListCtrl ? m_pListCtrl->parent() : nullptr) {
        info.hdr.from = m_pListCtrl->id();
        info.hdr.idFrom = m_pListCtrl->controlId();
        parent->send(plat::WM_NOTIFY, m_pListCtrl->controlId(), reinterpret_cast<plat::LParam>(&info));
    }
    return info.item.text;
}

bool CListBase::GetItem(LvItemEx* item) const
{
    if (!item || !m_pListCtrl) return false;
    const int column = item->iSubItem;
    if (column < 0 || column >= GetColumnCount() || item->iItem < 0) return false;
    const bool visible = m_aColumnData[column]->m_bVisible != 0;
    plat::LvItem ctl;
    ctl.iItem = item->iItem;
    ctl.mask = item->mask;
    ctl.stateMask = item->stateMask;
    ctl.iSubItem = visible ? PhysicalIndex(column) : 0;
    if (!visible) {
        ctl.mask &= plat::LVIF_PARAM | plat::LVIF_STATE;
        if (item->mask & ~plat::LVIF_STATE) ctl.mask |= plat::LVIF_PARAM;
    }
    if (!m_pListCtrl->getItem(ctl)) return false;
    const ITEM_DATA* data = ItemDataOf(item->iItem);
    if (item->mask & plat::LVIF_STATE) item->state = ctl.state;
    if (item->mask & plat::LVIF_PARAM) item->lParam = data ? data->m_lParam : 0;
    const LvItemEx* cell = data && column < int(data->m_cells.size()) ? data->m_cells[column].get() : nullptr;
    if (visible) {
        if (item->mask & plat::LVIF_IMAGE) item->iImage = ctl.iImage;
        if (item->mask & plat::LVIF_INDENT) item->iIndent = ctl.iIndent;
        if (item->mask & plat::LVIF_TEXT)
            item->text = CutListText(cell && cell->textCallback ? CellText(item->iItem, column) : ctl.text, item->cchTextMax);
        return true;
    }
    if (item->mask & plat::LVIF_IMAGE) item->iImage = cell && (cell->mask & plat::LVIF_IMAGE) ? cell->iImage : 0;
    if (item->mask & plat::LVIF_INDENT) item->iIndent = cell && (cell->mask & plat::LVIF_INDENT) ? cell->iIndent : 0;
    if (item->mask & plat::LVIF_TEXT) item->text = CutListText(CellText(item->iItem, column), item->cchTextMax);
    return true;
}

int CListBase::GetItemText(int item, LvItemEx* sub) const
{
    if (!sub || !m_pListCtrl || sub->iSubItem < 0 || sub->iSubItem >= GetColumnCount() || item < 0) return 0;
    LvItemEx query = *sub;
    query.mask = plat::LVIF_TEXT;
    query.iItem = item;
    if (!GetItem(&query)) {
        sub->text.clear();
        return 0;
    }
    sub->text = query.text;
    return static_cast<int>(sub->text.size());
}

bool CListBase::SetItemText(int item, int column, const std::string& text)
{
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount() || item < 0) return false;
    LvItemEx set;
    set.mask = plat::LVIF_TEXT;
    set.iItem = item;
    set.iSubItem = column;
    set.text = text;
    return SetItem(set);
}

bool CListBase::DeleteItem(int item)
{
    if (!m_pListCtrl || item < 0) return false;
    ITEM_DATA* data = ItemDataOf(item);
    if (!data || !m_pListCtrl->deleteItem(item)) return false;
    m_items.erase(data);
    return true;
}

bool CListBase::DeleteAllItems()
{
    if (!m_pListCtrl) return false;
    bool all = true;
    for (int i = m_pListCtrl->getItemCount() - 1; i >= 0; --i) all = DeleteItem(i) && all;
    return all;
}

int CListBase::FindItem(const LvFindInfo& find, int start) const
{
    if (!m_pListCtrl) return -1;
    const int n = m_pListCtrl->getItemCount();
    auto matches = [&](int i) {
        if (find.flags & LVFI_PARAM) return GetItemOwnerData(i) == find.lParam;
        const std::string text = m_pListCtrl->getItemText(i, 0);
        if (find.flags & LVFI_PARTIAL) return plat::compareNoCase(text.substr(0, find.text.size()), find.text) == 0;
        return plat::equalsNoCase(text, find.text);
    };
    for (int i = std::max(0, start + 1); i < n; ++i)
        if (matches(i)) return i;
    if ((find.flags & LVFI_WRAP) && start >= 0)
        for (int i = 0; i <= start && i < n; ++i)
            if (matches(i)) return i;
    return -1;
}

bool CListBase::SortItems(CompareFunc compare, std::uintptr_t data)
{
    if (!m_pListCtrl || !compare) return false;
    m_pfnCompare = std::move(compare);
    m_lParamSort = data;
    return m_pListCtrl->sortItems(
        [this](std::uintptr_t a, std::uintptr_t b, std::uintptr_t sortData) {
            auto owner = [this](std::uintptr_t d) {
                auto* item = reinterpret_cast<ITEM_DATA*>(d);
                return m_items.count(item) ? item->m_lParam : 0;
            };
            return m_pfnCompare(owner(a), owner(b), sortData);
        },
        data);
}

// ---- styles ----------------------------------------------------------------------------------

std::uint32_t CListBase::SetExtendedStyle(std::uint32_t mask, std::uint32_t style)
{
    if (!mask) mask = 0xFFFFFFFFu;
    const std::uint32_t old = m_dwExtendedStyle;
    m_dwExtendedStyle = (old & ~mask) | (style & mask);
    if (!m_pListCtrl) return old;
    constexpr std::uint32_t kHover = plat::LVS_EX_ONECLICKACTIVATE | plat::LVS_EX_TWOCLICKACTIVATE | plat::LVS_EX_UNDERLINEHOT;
    const std::uint32_t control = m_pListCtrl->getExtendedStyle();
    if (IsOwnerDrawn() && (mask & kHover)) {
        // Owner-drawn rows do their own hover feedback.
        m_pListCtrl->setExtendedStyle(m_dwExtendedStyle & ~kHover);
        if (m_dwExtendedStyle & kHover) {
            if (!m_hcursorArrow) m_hcursorArrow = plat::Cursor::standard(plat::IDC_ARROW);
            if (!m_hcursorHand) m_hcursorHand = plat::Cursor::standard(plat::IDC_HAND);
        }
        return old;
    }
    if (IsOwnerDrawn()) m_pCurrentCursor = nullptr;
    m_pListCtrl->setExtendedStyle((control & ~mask) | (style & mask));
    return old;
}

void CListBase::SetImageList(const plat::ImageList* images, int which)
{
    if (!m_pListCtrl) return;
    m_pListCtrl->setImageList(images, which);
    if (which == plat::LVSIL_SMALL && images) {
        if (!m_pHeaderImages) CreateSortImages();
        m_header.SetFormatImageList(m_pHeaderImages.get());
    }
}

bool CListBase::SetBkColor(plat::Color color)
{
    if (!m_pListCtrl) return false;
    m_pListCtrl->setBkColor(color);
    if (m_bColorSortColumn) ComputeSortColumnColor();
    return true;
}

// ---- notifications ---------------------------------------------------------------------------

bool CListBase::OnGetDispInfo(plat::NmLvDispInfo& info)
{
    if (m_bOnGetDispinfo || !m_pListCtrl) return false;
    m_bOnGetDispinfo = true;
    const int physical = info.item.iSubItem;
    const int column = LogicalIndex(physical);
    info.item.iSubItem = column;
    if (!m_pListCtrl->isOwnerData() && (info.item.mask & plat::LVIF_TEXT) && column >= 0) {
        const ITEM_DATA* data = ItemDataOf(info.item.iItem);
        const LvItemEx* cell = data && column < int(data->m_cells.size()) ? data->m_cells[column].get() : nullptr;
        if (cell && (cell->mask & plat::LVIF_TEXT) && !cell->textCallback)
            info.item.text = cell->text;
        else if (plat::Window* parent = m_pListCtrl->parent()) {
            info.hdr.from = m_pListCtrl->id();
            info.hdr.idFrom = m_pListCtrl->controlId();
            parent->send(plat::WM_NOTIFY, m_pListCtrl->controlId(), reinterpret_cast<plat::LParam>(&info));
        }
    }
    info.item.iSubItem = physical;
    m_bOnGetDispinfo = false;
    return true;
}

bool CListBase::OnColumnClick(plat::NmListView& nm)
{
    const int column = LogicalIndex(nm.iSubItem);
    nm.iSubItem = column;
    if (column < 0) return false;
    if (std::abs(m_nSortColumn) == column + 1)
        m_nSortColumn = -m_nSortColumn;
    else
        m_nSortColumn = column + 1;
    UpdateHeaderSortImages();
    return false;  // the parent hears it, with the logical column, and sorts
}

bool CListBase::OnHeaderNotify(plat::NmHeader& nm)
{
    if (nm.hdr.code == plat::HDN_ITEMCHANGED || nm.hdr.code == plat::HDN_ENDTRACK) {
        if (m_bColorSortColumn) InvalidateNonItemArea();
        return false;
    }
    if (nm.hdr.code == plat::HDN_ENDDRAG && nm.order >= 0) {
        const int column = LogicalIndex(nm.iItem);
        const int order = LogicalOrder(nm.order);
        if (column >= 0 && order >= 0) MoveColumnToOrder(column, order);
        return false;
    }
    return nm.hdr.code == plat::HDN_ITEMCLICK;
}

void CListBase::OnHeaderContextMenu(plat::Point)
{
    if (!m_pListCtrl || m_nColumnHidingAllowed <= 0) return;
    COstMenu menu;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const COLUMN_DATA& c = *m_aColumnData[i];
        std::uint32_t flags = plat::MF_STRING;
        if (c.m_bVisible) flags |= plat::MF_CHECKED;
        if (!c.m_bHideable) flags |= plat::MF_GRAYED;
        menu.AppendMenu(flags, i, c.m_column.text);
    }
    const plat::Point at = plat::getCursorPos();
    menu.TrackPopupMenu(plat::TPM_LEFTBUTTON, at.x, at.y, m_pListCtrl);
}

bool CListBase::OnCommand(std::uint32_t id)
{
    if (id < std::uint32_t(GetColumnCount())) ShowColumn(int(id), !m_aColumnData[id]->m_bVisible);
    return true;
}

void CListBase::OnDestroy() { DeleteAllItems(); }

void CListBase::OnSetFocus()
{
    if (!m_pListCtrl) return;
    const int first = m_pListCtrl->getNextItem(-1, plat::LVNI_SELECTED);
    if (first >= 0) m_pListCtrl->setItemState(first, plat::LVIS_FOCUSED, plat::LVIS_FOCUSED);
}

void CListBase::OnKillFocus()
{
    if (!m_pListCtrl) return;
    const int first = m_pListCtrl->getNextItem(-1, plat::LVNI_SELECTED);
    if (first >= 0) m_pListCtrl->setItemState(first, 0, plat::LVIS_FOCUSED);
}

void CListBase::OnHScroll() { InvalidateNonItemArea(); }

// ---- owner operations ------------------------------------------------------------------------

void CListBase::ShowColumn(int column, bool show)
{
    if (!m_pListCtrl || column < 0 || column >= GetColumnCount()) return;
    COLUMN_DATA& data = *m_aColumnData[column];
    if (!data.m_bHideable || bool(data.m_bVisible) == show) return;
    if (!show) {
        const int physical = PhysicalIndex(column);
        data.m_nWidth = m_pListCtrl->getColumnWidth(physical);
        m_pListCtrl->deleteColumn(physical);
        m_header.DeleteItemFormat(physical);
        data.m_bVisible = 0;
        if (std::abs(m_nSortColumn) == column + 1) UpdateHeaderSortImages();
        return;
    }
    const bool anyVisible = std::any_of(m_aColumnData.begin(), m_aColumnData.end(), [](const auto& c) { return c->m_bVisible; });
    data.m_bVisible = 1;
    const int physical = PhysicalIndex(column);
    const LvColumn& copy = data.m_column;
    if (m_pListCtrl->insertColumn(physical, copy.text, copy.fmt & LVCFMT_JUSTIFYMASK, 0) < 0) return;
    m_header.InsertItemFormat(physical);
    ApplyPhysicalOrder();
    if (physical == 0) m_nFormatOfSubItem0 = copy.fmt & LVCFMT_JUSTIFYMASK;
    if (std::abs(m_nSortColumn) == column + 1) UpdateHeaderSortImages();
    auto resend = [this](int logical) {
        for (int i = m_pListCtrl->getItemCount() - 1; i >= 0; --i) {
            ITEM_DATA* item = ItemDataOf(i);
            if (!item || logical >= int(item->m_cells.size()) || !item->m_cells[logical]) continue;
            LvItemEx cell = *item->m_cells[logical];
            cell.iItem = i;
            cell.iSubItem = logical;
            SetItem(cell);
        }
    };
    if (!m_pListCtrl->isOwnerData()) {
        resend(column);
        // The column that was first is now physical column 1: its texts move to that level.
        if (physical == 0 && anyVisible) resend(LogicalIndex(1));
    }
    SetColumnWidth(column, data.m_nWidth);
}

void CListBase::EnableColumnHiding(int column, bool enable)
{
    if (column < 0 || column >= GetColumnCount()) return;
    COLUMN_DATA& data = *m_aColumnData[column];
    if (bool(data.m_bHideable) == enable) return;
    if (enable) {
        data.m_bHideable = 1;
        ++m_nColumnHidingAllowed;
        return;
    }
    ShowColumn(column, true);
    data.m_bHideable = 0;
    --m_nColumnHidingAllowed;
}

void CListBase::SetSortColumn(int sortColumn)
{
    if (sortColumn == m_nSortColumn) return;
    const bool columnChanged = std::abs(sortColumn) != std::abs(m_nSortColumn);
    m_nSortColumn = sortColumn;
    UpdateHeaderSortImages();
    if (columnChanged && m_pListCtrl && m_pListCtrl->exists()) m_pListCtrl->invalidate();
}

// ---- the layout in the profile ---------------------------------------------------------------

bool CListBase::SaveState(const std::string& section, const std::string& prefix)
{
    AppServices* app = GetAppServices();
    if (!app || !m_pListCtrl || !m_pListCtrl->exists() || m_aColumnData.empty()) return false;
    std::vector<std::uint8_t> blob;
    PutListU32(blob, static_cast<std::uint32_t>(GetColumnCount()));
    PutListU32(blob, static_cast<std::uint32_t>(m_nSortColumn));
    for (int i = 0; i < GetColumnCount(); ++i) {
        const COLUMN_DATA& c = *m_aColumnData[i];
        blob.push_back(c.m_bHideable ? c.m_bVisible : 1);
        PutListU32(blob, static_cast<std::uint32_t>(c.m_bVisible ? GetColumnWidth(i) : c.m_nWidth));
        PutListU32(blob, static_cast<std::uint32_t>(c.m_nOrder));
    }
    const std::string number = std::to_string(m_nVariant);
    const bool written = app->WriteProfileBinary(section, prefix + number, blob.data(), blob.size());
    app->WriteProfileInt(section, prefix + "-Style" + number, static_cast<int>(m_pListCtrl->style()));
    return written;
}

bool CListBase::RestoreState(const std::string& section, const std::string& prefix)
{
    AppServices* app = GetAppServices();
    if (!app || !m_pListCtrl || !m_pListCtrl->exists()) return false;
    const std::string number = std::to_string(m_nVariant);
    bool result = false;
    if (!m_aColumnData.empty()) {
        const std::vector<std::uint8_t> blob = app->GetProfileBinary(section, prefix + number);
        if (!blob.empty()) result = ApplyState(blob);
    }
    const int style = app->GetProfileInt(section, prefix + "-Style" + number, static_cast<int>(m_pListCtrl->style()));
    // A window stays a child (or not) whatever the profile says.
    const std::uint32_t now = m_pListCtrl->style();
    const std::uint32_t wanted = (static_cast<std::uint32_t>(style) & ~plat::WS_CHILD) | (now & plat::WS_CHILD);
    m_pListCtrl->modifyStyle(now & ~wanted, wanted & ~now);
    return result;
}

bool CListBase::ApplyState(const std::vector<std::uint8_t>& blob)
{
    const int count = GetColumnCount();
    if (count == 0 || blob.size() < kListStateHeader) return true;
    const std::int32_t stored = GetListI32(blob, 0);
    if (stored != count || blob.size() != kListStateHeader + kListStateColumn * std::size_t(count)) return true;
    const std::int32_t sort = GetListI32(blob, 4);
    if (sort > count || sort < -count) return false;
    // The whole blob is checked before anything is applied: the orders must be 0 ... count - 1
    // once each, or the index mappings would break.
    std::vector<bool> seen(count, false);
    for (int i = 0; i < count; ++i) {
        const std::int32_t order = GetListI32(blob, kListStateHeader + kListStateColumn * i + 5);
        if (order < 0 || order >= count || seen[order]) return false;
        seen[order] = true;
    }
    SetSortColumn(sort);
    std::vector<int> orders(count, 0);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = kListStateHeader + kListStateColumn * i;
        COLUMN_DATA& c = *m_aColumnData[i];
        if (c.m_bHideable) ShowColumn(i, blob[at] != 0);
        int width = GetListI32(blob, at + 1);
        if (width < 1) width = GetColumnWidth(i);
        SetColumnWidth(i, width);
        const int order = GetListI32(blob, at + 5);
        c.m_nOrder = order;
        orders[order] = i;
    }
    SetColumnOrderArray(count, orders.data());
    return true;
}
