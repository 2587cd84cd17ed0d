// An owner-drawn combo box whose items are rows of columns: the list text first, further
// column texts from a record per item, set column widths and light grey dividers.
#pragma once

#include "platform/controls/ComboBox.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// What an item carries beside its list text.
struct ComboItemRecord {
    plat::Color crTextColor = 0;
    std::map<int, std::string> mapStrings; // by column
    std::uint32_t dwItemData = 0;          // the caller's value
};

class CComboBoxSuper : public plat::ComboBox {
public:
    CComboBoxSuper();
    ~CComboBoxSuper() override;

    // Null outside the items; otherwise the item's record, made on first use.
    ComboItemRecord* GetItemRecord(int item);
    void SetItemText(int item, int column, const std::string& text);
    std::string GetItemText(int item, int column);
    void SetItemValue(int item, std::uint32_t value);
    std::uint32_t GetItemValue(int item);
    void SetColumnWidth(int column, int pixels);
    void SetColumnCount(int count);
    int GetColumnCount() const { return int(m_vecColumnWidth.size()); }

    // Deleting items frees their records (records of items removed otherwise go with the box).
    int DeleteString(int item);
    void ResetContent();

    virtual void DrawItem(const plat::DrawItemStruct& dis);
    virtual void OnDeleteItem(int item, std::uintptr_t data);

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    ComboItemRecord* RecordOf(std::uintptr_t data) const;
    void FreeRecord(std::uintptr_t data);

    std::vector<int> m_vecColumnWidth;
    std::unordered_map<const ComboItemRecord*, std::unique_ptr<ComboItemRecord>> m_records;
};
