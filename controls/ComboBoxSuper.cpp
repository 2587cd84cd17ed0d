#include "controls/ComboBoxSuper.h"

#include "platform/controls/ControlMessages.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

namespace {

constexpr int kDefaultColumns = 100;
constexpr int kDefaultColumnWidth = 50;
constexpr plat::Color kDividerColor = plat::rgb(192, 192, 192);
constexpr unsigned kCellFormat = plat::DT_SINGLELINE | plat::DT_VCENTER;

} // namespace

CComboBoxSuper::CComboBoxSuper() : m_vecColumnWidth(kDefaultColumns, kDefaultColumnWidth) {}

CComboBoxSuper::~CComboBoxSuper() = default;

ComboItemRecord* CComboBoxSuper::RecordOf(std::uintptr_t data) const
{
    // Only records of this box count: an item's data may hold anything a caller put there.
    auto it = m_records.find(reinterpret_cast<const ComboItemRecord*>(data));
    return it == m_records.end() ? nullptr : it->second.get();
}

void CComboBoxSuper::FreeRecord(std::uintptr_t data)
{
    m_records.erase(reinterpret_cast<const ComboItemRecord*>(data));
}

ComboItemRecord* CComboBoxSuper::GetItemRecord(int item)
{
    if (item < 0 || item >= getCount())
        return nullptr;
    if (ComboItemRecord* record = RecordOf(getItemData(item)))
        return record;
    auto record = std::make_unique<ComboItemRecord>();
    ComboItemRecord* raw = record.get();
    m_records.emplace(raw, std::move(record));
    setItemData(item, reinterpret_cast<std::uintptr_t>(raw));
    return raw;
}

void CComboBoxSuper::SetItemText(int item, int column, const std::string& text)
{
    if (ComboItemRecord* record = GetItemRecord(item))
        record->mapStrings[column] = text;
}

std::string CComboBoxSuper::GetItemText(int item, int column)
{
    if (item < 0 || item >= getCount())
        return {};
    if (column == 0)
        return getLBText(item);
    return GetItemRecord(item)->mapStrings[column];
}

void CComboBoxSuper::SetItemValue(int item, std::uint32_t value)
{
    if (ComboItemRecord* record = GetItemRecord(item))
        record->dwItemData = value;
}

std::uint32_t CComboBoxSuper::GetItemValue(int item)
{
    ComboItemRecord* record = GetItemRecord(item);
    return record ? record->dwItemData : 0;
}

void CComboBoxSuper::SetColumnWidth(int column, int pixels)
{
    if (column < 0 || column >= int(m_vecColumnWidth.size()))
        return;
    m_vecColumnWidth[std::size_t(column)] = pixels;
    if (exists())
        invalidate();
}

void CComboBoxSuper::SetColumnCount(int count)
{
    m_vecColumnWidth.resize(std::size_t(std::max(0, count)), kDefaultColumnWidth);
    if (exists())
        invalidate();
}

int CComboBoxSuper::DeleteString(int item)
{
    if (item < 0 || item >= getCount())
        return plat::CB_ERR;
    OnDeleteItem(item, getItemData(item));
    return deleteString(item);
}

void CComboBoxSuper::ResetContent()
{
    for (int i = getCount() - 1; i >= 0; --i)
        OnDeleteItem(i, getItemData(i));
    resetContent();
}

void CComboBoxSuper::OnDeleteItem(int item, std::uintptr_t data)
{
    if (!RecordOf(data))
        return;
    FreeRecord(data);
    if (item >= 0 && item < getCount())
        setItemData(item, 0);
}

bool CComboBoxSuper::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_DRAWITEM && l) {
        DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
        *result = 1;
        return true;
    }
    return plat::ComboBox::onReflect(msg, w, l, result);
}

void CComboBoxSuper::DrawItem(const plat::DrawItemStruct& dis)
{
    const int count = getCount();
    // An index at or past the count (-1 for an empty selection field) has no item to draw.
    if (count == 0 || !dis.dc || dis.itemId >= std::uint32_t(count))
        return;
    plat::Dc& dc = *dis.dc;
    const int item = int(dis.itemId);
    const ComboItemRecord* record = RecordOf(getItemData(item));
    const std::string first = getLBText(item);
    const plat::Color oldText = dc.textColor();
    const plat::Color oldBk = dc.bkColor();

    const bool selected = (dis.itemState & plat::ODS_SELECTED) != 0;
    if (selected) {
        dc.setTextColor(plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT));
        dc.setBkColor(plat::getSysColor(plat::COLOR_HIGHLIGHT));
        dc.fillSolidRect(dis.rcItem, plat::getSysColor(plat::COLOR_HIGHLIGHT));
    } else {
        dc.fillSolidRect(dis.rcItem, oldBk);
    }
    plat::Rect text = dis.rcItem;
    text.left += 1;
    text.right -= 1;
    if (record && (!selected || record->crTextColor != 0))
        dc.setTextColor(record->crTextColor);

    if (m_vecColumnWidth.size() < 2) {
        dc.drawText(first, text, kCellFormat);
    } else {
        const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 0, kDividerColor));
        int x = text.left;
        const std::size_t columns = m_vecColumnWidth.size();
        for (std::size_t i = 0; i < columns; ++i) {
            const int width = m_vecColumnWidth[i];
            const bool last = i + 1 == columns;
            if (!last) {
                dc.moveTo(x + width, text.top);
                dc.lineTo(x + width, text.bottom);
            }
            plat::Rect cell{x + 1, text.top, last ? text.right : x + width, text.bottom};
            if (i == 0) {
                dc.drawText(first, cell, kCellFormat);
            } else if (record) {
                auto it = record->mapStrings.find(int(i));
                if (it != record->mapStrings.end())
                    dc.drawText(it->second, cell, kCellFormat);
            }
            x += width;
        }
        dc.selectPen(oldPen);
    }
    dc.setTextColor(oldText);
    dc.setBkColor(oldBk);
}
