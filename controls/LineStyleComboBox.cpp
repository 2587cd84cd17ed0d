#include "controls/LineStyleComboBox.h"

#include "controls/OwnerDrawFrame.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"

#include <algorithm>
#include <cstring>

int CLineStyleComboBox::CompareRecords(const LineStyleRecord& a, const LineStyleRecord& b)
{
    return a.nValue < b.nValue ? -1 : (a.nValue > b.nValue ? 1 : 0);
}

int CLineStyleComboBox::AddRecord(const LineStyleRecord& record)
{
    auto copy = std::make_unique<LineStyleRecord>();
    *copy = record;
    copy->szCaption[LineStyleRecord::kCaptionBytes - 1] = 0;
    int index = getCount();
    if (style() & plat::CBS_SORT) {
        index = 0;
        while (index < getCount() && GetRecord(index) && CompareRecords(*GetRecord(index), *copy) <= 0) ++index;
        index = insertString(index, "");
    } else {
        index = addString("");
    }
    if (index < 0) return index;
    setItemData(index, reinterpret_cast<std::uintptr_t>(copy.get()));
    m_records.push_back(std::move(copy));
    return index;
}

const LineStyleRecord* CLineStyleComboBox::GetRecord(int index) const
{
    return reinterpret_cast<const LineStyleRecord*>(getItemData(index));
}

int CLineStyleComboBox::SelectFirst(const std::function<bool(const LineStyleRecord&)>& matches)
{
    for (int i = 0; i < getCount(); ++i) {
        const LineStyleRecord* r = GetRecord(i);
        if (r && matches(*r)) return setCurSel(i);
    }
    setCurSel(-1);
    return -1;
}

int CLineStyleComboBox::SelectByValue(int32_t value)
{
    return SelectFirst([value](const LineStyleRecord& r) { return r.nValue == value; });
}

int CLineStyleComboBox::SelectByTag(uint32_t tag)
{
    return SelectFirst([tag](const LineStyleRecord& r) { return r.dwTag == tag; });
}

void CLineStyleComboBox::FreeRecord(const LineStyleRecord* record)
{
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [record](const auto& r) { return r.get() == record; }),
                    m_records.end());
}

int CLineStyleComboBox::DeleteString(int index)
{
    const LineStyleRecord* record = GetRecord(index);
    const int left = deleteString(index);
    if (left != plat::CB_ERR) FreeRecord(record);
    return left;
}

void CLineStyleComboBox::ResetContent()
{
    resetContent();
    m_records.clear();
}

void CLineStyleComboBox::DrawRow(const plat::DrawItemStruct& dis)
{
    if (int(dis.itemId) < 0 || !dis.dc) return;
    const auto* record = reinterpret_cast<const LineStyleRecord*>(dis.itemData);
    if (!record) return;
    plat::Dc& dc = *dis.dc;
    const plat::Rect row = dis.rcItem;
    const int h = row.height();
    const bool caption = record->szCaption[0] != 0;
    const int length = caption ? h - 2 : row.width() - 2;
    const int v = record->nValue;
    dc.setBkMode(plat::TRANSPARENT);
    if (m_nSampleKind == kSampleWidth) {
        const int t = std::max(v, 1);
        const int top = row.top + (h - t) / 2;
        const plat::Brush old = dc.selectBrush(plat::Brush(plat::rgb(0, 0, 0)));
        dc.rectangle(row.left + 1, top, row.left + length + 1, top + t);
        dc.selectBrush(old);
    } else if (m_nSampleKind == kSampleColour) {
        plat::Rect r{row.left, row.top, row.left + length, row.bottom};
        r.deflate(1, 1);
        dc.fillRect(r, plat::Brush(plat::Color(v)));
    } else if (m_nSampleKind == kSamplePenStyle) {
        const plat::Pen old = dc.selectPen(plat::Pen(v, 1, plat::rgb(0, 0, 0)));
        const int y = row.top + h / 2;
        dc.moveTo(row.left + 1, y);
        dc.lineTo(row.left + length, y);
        dc.selectPen(old);
    }
    if (caption) {
        const plat::Font oldFont = dc.selectFont(font());
        const plat::Color oldText = dc.setTextColor(plat::rgb(0, 0, 0));
        plat::Rect t = row;
        t.left += h;
        dc.drawText(record->szCaption, t, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
        dc.setTextColor(oldText);
        dc.selectFont(oldFont);
    }
    plat::Rect frame = row;
    if (caption) frame.left += h;
    DrawRowSelectionFrame(dc, dis, frame);
}

bool CLineStyleComboBox::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_DRAWITEM && l) {
        DrawRow(*reinterpret_cast<const plat::DrawItemStruct*>(l));
        *result = 1;
        return true;
    }
    if (msg == plat::WM_MEASUREITEM && l) {
        const plat::TextMetrics tm = font().metrics();
        reinterpret_cast<plat::MeasureItemStruct*>(l)->itemHeight = tm.height + tm.externalLeading;
        *result = 1;
        return true;
    }
    return false;
}
