#include "controls/grid/TableColume.h"

#include "controls/grid/ColumnDictionary.h"

namespace {
constexpr std::uint8_t kOwnsMask = 0x1;
constexpr std::uint8_t kOwnsFormat = 0x2;
} // namespace

qzTableColume::qzTableColume(std::uint16_t id) : columnId(id)
{
    entry = GetColumnProperty(id);
    // Without an entry the record keeps its own words.
    auto bind = [this](std::int32_t* inEntry, std::unique_ptr<std::int32_t>& own, std::uint8_t flag) {
        if (inEntry) return inEntry;
        own = std::make_unique<std::int32_t>(-1);
        ownFlags |= flag;
        return own.get();
    };
    mask = bind(entry ? &entry->headerMask : nullptr, m_ownMask, kOwnsMask);
    // The first record built for an id fixes the entry's style word and header format.
    if (*mask == -1) *mask = GetColumnAttributeBits(id) | kDefaultCellMask | GetColumnTypeBits(id);
    format = bind(entry ? &entry->headerFormat : nullptr, m_ownFormat, kOwnsFormat);
    if (*format == -1) *format = kDefaultHeaderFormat;
    text = GetColumnTitle(id);
    bkColor = GetColumnBkColorPtr(id);
    textColor = GetColorValuePtr(entry ? entry->colorId : -1);
    param = reinterpret_cast<std::uintptr_t>(this);
}

qzTableColume::~qzTableColume() = default;

COstTableColProperty* qzTableColume::GetProperty()
{
    if (!entry) entry = GetColumnProperty(columnId);
    return entry;
}

void qzTableColume::SetOwnStyle(std::int32_t style)
{
    if (!m_ownMask) m_ownMask = std::make_unique<std::int32_t>(style);
    *m_ownMask = style;
    ownFlags |= kOwnsMask;
    mask = m_ownMask.get();
}

std::int32_t* qzTableColume::GetCellMaskPtr()
{
    COstTableColProperty* e = GetProperty();
    return e ? &e->cellMask : GetColumnCellMaskPtr(columnId);
}

std::int32_t* qzTableColume::GetCellFormatPtr()
{
    COstTableColProperty* e = GetProperty();
    return e ? &e->cellFormat : GetColumnCellFormatPtr(columnId);
}

void qzTableColume::SetFormat(std::int32_t value, bool forCells)
{
    if (forCells) {
        *GetColumnCellFormatPtr(columnId) = value;
    } else if (format) {
        *format = value;
    }
}

int qzTableColume::GetCharCount()
{
    const COstTableColProperty* e = GetProperty();
    return e ? e->width : kDefaultColumnChars;
}

void qzTableColume::SaveWidth(int chars)
{
    COstTableColProperty* e = GetProperty();
    if (!e) return;
    e->width = ClampColumnChars(chars);
    SaveColumnWidthLine(columnId, *e, chars);
}

std::string GetColumnDisplayTitle(const qzTableColume* column)
{
    if (!column) return {};
    if (!column->text.empty()) return column->text;
    return GetColumnTitle(column->columnId);
}
