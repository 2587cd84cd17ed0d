// The quote grid's column records: adding, inserting, replacing and freeing them, the id
// index, measured widths, bar ranges and the named column layouts.
#include "quote/KtGridTable.h"

#include "controls/StyleTemplateFiles.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "controls/ControlHost.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kDefaultLayoutName = "缺省";
constexpr int kLayoutTemplateKind = 4;
constexpr std::int32_t kStyleAbsoluteSort = 0x800000;
constexpr std::int32_t kStyleBarBits = 0x2000000 | 0x4000000 | 0x8000000;
constexpr int kSummaryRows = 3;

bool IsFixedColumnId(std::uint16_t id)
{
    switch (id) {
    case quotecol::kName:
    case quotecol::kSequence:
    case quotecol::kInfoMark:
    case quotecol::kArrow:
    case 11000:
    case 11020:
    case 11040:
    case 11066:
    case 11082:
        return true;
    default:
        return false;
    }
}

} // namespace

// Widths in characters count a Chinese character twice, as its GBK bytes do.
int ColumnTextLength(const std::string& text) { return static_cast<int>(plat::toGbk(text).size()); }

// ---- lookups ---------------------------------------------------------------------------

qzTableColume* CKtGridTable::GetColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(columns.size())) return nullptr;
    return columns[static_cast<std::size_t>(index)];
}

qzTableColume* CKtGridTable::FindColumnById(std::uint16_t id, int* index)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] && columns[i]->columnId == id) {
            if (index) *index = static_cast<int>(i);
            return columns[i];
        }
    }
    if (index) *index = -1;
    return nullptr;
}

qzTableColume* CKtGridTable::GetColumnById(std::uint16_t id) { return FindColumnById(id, nullptr); }

int CKtGridTable::GetColumnIndexById(std::uint16_t id)
{
    int index = -1;
    FindColumnById(id, &index);
    return index;
}

int CKtGridTable::LookupColumnIndex(std::uint16_t id)
{
    auto it = columnIndexById.find(id);
    return it == columnIndexById.end() ? -1 : it->second;
}

void CKtGridTable::RebuildColumnIdMap()
{
    columnIndexById.clear();
    if (columns.empty()) return;
    columnIndexById.reserve(columns.size() * 6 / 5);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i]) columnIndexById.emplace(columns[i]->columnId, static_cast<int>(i));
}

int CKtGridTable::CollectColumnIndexes(std::uint16_t id, std::vector<int>& out)
{
    const int known = LookupColumnIndex(id);
    if (known >= 0) {
        out.push_back(known);
    } else {
        for (int col = 0; col < m_nColCount; ++col) {
            auto* record = reinterpret_cast<qzTableColume*>(GetItemData(0, col));
            if (record && record->columnId == id) out.push_back(col);
        }
    }
    return static_cast<int>(out.size());
}

int CKtGridTable::FindColumnByData(std::uintptr_t data)
{
    if (!data) return -1;
    for (int col = 0; col < m_nColCount; ++col)
        if (GetItemData(0, col) == data) return col;
    return -1;
}

// ---- building the array ----------------------------------------------------------------

void CKtGridTable::LoadColumns(const std::string&) { RebuildColumnIdMap(); }

void CKtGridTable::FreeColumns(int first, int end)
{
    const int size = static_cast<int>(columns.size());
    if (first == -1) first = 0;
    if (end == -1) end = size;
    first = std::clamp(first, 0, size);
    end = std::clamp(end, first, size);
    // Every record removed is deleted, a partial range too.
    for (int i = first; i < end; ++i) delete columns[static_cast<std::size_t>(i)];
    columns.erase(columns.begin() + first, columns.begin() + end);
    m_nFixedColCount = 0;
    RebuildColumnIdMap();
}

void CKtGridTable::AddColumn(std::uint16_t id)
{
    if (!HasColumnEntry(id)) return;
    const bool fixed = IsFixedColumnId(id);
    if (fixed) ++m_nFixedColCount;
    if (FindColumnById(id, nullptr)) return;
    auto record = std::make_unique<qzTableColume>(id);
    // The style word lives in the dictionary entry, shared by every grid and saved at close.
    if (id != quotecol::kChange && id != quotecol::kChangePercent && record->mask) *record->mask |= kStyleAbsoluteSort;
    if (!fixed) {
        columns.push_back(record.release());
        return;
    }
    auto at = [this](std::uint16_t other) { return GetColumnIndexById(other); };
    int position = 0;
    switch (id) {
    case quotecol::kName:
        if (at(quotecol::kCode) >= 0)
            position = at(quotecol::kCode) + 1;
        else if (at(quotecol::kInfoMark) >= 0)
            position = at(quotecol::kInfoMark) + 1;
        else if (at(quotecol::kSequence) >= 0)
            position = at(quotecol::kSequence) + 1;
        break;
    case quotecol::kInfoMark:
        if (at(quotecol::kSequence) >= 0)
            position = at(quotecol::kSequence) + 1;
        else if (at(quotecol::kName) >= 0)
            position = at(quotecol::kName);
        else if (at(quotecol::kCode) >= 0)
            position = at(quotecol::kCode);
        break;
    case quotecol::kArrow:
        if (at(quotecol::kName) >= 0)
            position = at(quotecol::kName) + 1;
        else if (at(quotecol::kCode) >= 0)
            position = at(quotecol::kCode);
        else if (at(quotecol::kSequence) >= 0)
            position = at(quotecol::kSequence);
        break;
    default:
        position = 0;
        break;
    }
    columns.insert(columns.begin() + position, record.release());
}

void CKtGridTable::ReplaceColumn(int position, std::uint16_t id)
{
    if (!HasColumnEntry(id)) return;
    int existing = -1;
    if (qzTableColume* old = FindColumnById(id, &existing)) {
        columns.erase(columns.begin() + existing);
        delete old;
    }
    position = std::clamp(position, 0, static_cast<int>(columns.size()));
    columns.insert(columns.begin() + position, new qzTableColume(id));
    RebuildColumnIdMap();
}

std::vector<std::uint16_t> CKtGridTable::LayoutColumnIds()
{
    std::vector<std::uint16_t> ids;
    for (const qzTableColume* column : columns)
        if (column) ids.push_back(column->GetColumnId());
    return ids;
}

int CKtGridTable::InsertColumnById(std::uint16_t id, int index)
{
    if (index < 0) return 1;
    index = std::min(index, static_cast<int>(columns.size()));
    auto record = std::make_unique<qzTableColume>(id);
    record->col = index;
    columns.insert(columns.begin() + index, record.release());
    RebuildColumnIdMap();
    return index;
}

int CKtGridTable::DuplicateColumn(int from, int to)
{
    if (to < 0) return 1;
    qzTableColume* source = GetColumn(from);
    if (!source) return to;
    auto record = std::make_unique<qzTableColume>(source->columnId);
    record->row = source->row;
    record->state = source->state;
    record->col = to;
    to = std::min(to, static_cast<int>(columns.size()));
    columns.insert(columns.begin() + to, record.release());
    RebuildColumnIdMap();
    return to;
}

int CKtGridTable::RemoveColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(columns.size())) return 0;
    std::unique_ptr<qzTableColume> record(columns[static_cast<std::size_t>(index)]);
    columns.erase(columns.begin() + index);
    RebuildColumnIdMap();
    return 1;
}

int CKtGridTable::InsertColumn(qzTableColume* record, int position, bool deleteNext, int, const GridItemInfo* cellItem)
{
    if (position >= 0 && position >= m_nColCount) return -1;
    selection.Clear();
    if (m_nRowCount == 0 && !SetRowCountChecked(1)) return -1;
    const int existing = FindColumnByData(reinterpret_cast<std::uintptr_t>(record));
    GridItemInfo defaults;
    defaults.mask = GridDefaultMaskRef();
    defaults.format = GridDefaultFormatRef();
    defaults.bkColor = GridDefaultColorRef();
    defaults.textColor = GridDefaultColorRef();
    for (int row = 0; row < m_nRowCount; ++row) {
        GRID_ROW* cells = GetRow(row);
        if (!cells) return -1;
        GridItemInfo copied;
        const GridItemInfo* item = cellItem;
        if (!item && existing != -1) {
            copied.row = row;
            copied.col = existing;
            copied.mask = GridDefaultMaskRef();
            if (GetItemInfo(&copied)) item = &copied;
        }
        if (!item) item = row == 0 && record ? static_cast<const GridItemInfo*>(record) : &defaults;
        std::unique_ptr<CGridCell> cell = CreateCellForColumn(row, position < 0 ? cells->GetSize() : position, item);
        if (position < 0) {
            cells->Add(std::move(cell));
        } else {
            cells->InsertAt(position, std::move(cell));
        }
    }
    if (position < 0) {
        sizes.colWidths.push_back(0);
        position = m_nColCount;
    } else {
        sizes.colWidths.insert(sizes.colWidths.begin() + position, 0u);
    }
    ++m_nColCount;
    if (CGridCell* header = GetCell(0, position); header && record) {
        header->data = reinterpret_cast<std::uintptr_t>(record);
        header->text = GetColumnDisplayTitle(record);
        header->displayText = header->text;
        if (CanDraw()) RedrawCell(0, position);
    }
    const int focusColumn = m_cellFocus.col;
    SetFocusCell(0, position);
    sizes.SetColWidth(position, sizes.stdColWidth);
    if (focusColumn > position) m_cellFocus.col = focusColumn + 1;
    if (deleteNext)
        DeleteColumn(position + 1);
    else if (CanDraw())
        ResetScrollBars();
    if (existing != -1) OnRefreshDisplay(0, 0);
    return position;
}

// ---- widths ----------------------------------------------------------------------------

void CKtGridTable::ApplyDisplayMode(bool flag)
{
    CKtGridCtrl::ApplyDisplayMode(flag);
    if (flag) columnChars.SizeAll();
    InvalidateGrid();
}

// ---- bar ranges ------------------------------------------------------------------------

int CKtGridTable::UpdateColumnRange(qzTableColume* record, int position)
{
    if (!record) return 0;
    const std::int32_t* style = GetColumnStylePtr(record->columnId);
    if (!style || !(*style & kStyleBarBits)) return 0;
    record->maxValue = -2147483648.0f;
    record->minValue = 2147483647.0f;
    const int first = geometry.GetTopleftNonFixedCell().row;
    const GridCellRange range = GetVisibleNonFixedCellRange();
    for (int row = std::max(first, 0); row <= range.maxRow; ++row) {
        const float v = static_cast<float>(plat::atofC(cellPainter.GetShownText(row, position).c_str()));
        record->maxValue = std::max(record->maxValue, v);
        record->minValue = std::min(record->minValue, v);
    }
    return 0;
}

int CKtGridTable::UpdateColumnRanges()
{
    for (int col = 0; col < m_nColCount; ++col)
        if (auto* record = reinterpret_cast<qzTableColume*>(GetItemData(0, col))) UpdateColumnRange(record, col);
    return m_nColCount;
}

// ---- layouts ---------------------------------------------------------------------------

std::string CKtGridTable::GetLayoutName()
{
    std::string name;
    GetTabLayoutName(name, kDefaultLayoutName);
    return name;
}

int CKtGridTable::ApplyColumnLayout(const std::string& requested)
{
    std::string name = requested;
    if (name.empty()) GetTabLayoutName(name, kDefaultLayoutName);
    if (name != kDefaultLayoutName) {
        std::vector<std::vector<std::string>> rows;
        if (ReadTemplateSection(name, rows, kLayoutTemplateKind) <= 0) return 0;
    }
    SetFixedLayoutName(name);
    SaveTabLayoutName(name);
    FreeColumns(-1, -1);
    GridTableInfo info;
    info.rows = m_nRowCount;
    info.columns = 0;
    info.fixedRows = m_nFixedRowCount;
    info.name = name;
    SetupTable(&info);
    RebuildColumnIdMap();
    if (CanDraw()) RedrawFixedRows();
    if (pageTable.paged) {
        if (PAGEINFO* page = pageTable.Current())
            SetDataRange(page);
        else
            SetDataRowCount(m_nRowCount, 1);
    }
    RequestRowData();
    if (m_nRowCount > 0) {
        plat::Dc dc;
        const int needed = sizes.GetHeaderRowHeightNeeded(0, &dc);
        if (needed != 0) sizes.SetRowHeight(0, needed);
    }
    return 1;
}

std::string CKtGridTable::GetLayoutSummary(const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    const int count = ReadTemplateSection(name, rows, kLayoutTemplateKind);
    if (count <= 0) return {};
    std::string summary;
    int used = 0;
    for (const auto& row : rows) {
        if (used >= kSummaryRows) break;
        if (row.empty()) continue;
        ++used;
        COstTableColProperty* entry = GetColumnProperty(static_cast<std::uint16_t>(std::atoi(row[0].c_str())));
        if (!entry) continue;
        if (!summary.empty()) summary += ",";
        summary += entry->title;
    }
    if (count > kSummaryRows) summary += "...";
    return summary;
}
