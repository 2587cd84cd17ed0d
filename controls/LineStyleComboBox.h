// An owner-drawn combo box whose rows show a line width, a colour or a pen style beside an
// optional caption.
#pragma once

#include "platform/controls/ComboBox.h"
#include "platform/controls/OwnerDraw.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One row: the value drawn, its caption and a value of the owner.
struct LineStyleRecord {
    static constexpr int kCaptionBytes = 32;
    int32_t nValue = 0;            // width, colour or pen style; -1 the automatic choice ("自动")
    char szCaption[kCaptionBytes] = {};  // zero-terminated, may be empty
    uint32_t dwTag = 0;            // the owner's (the column dialog keeps its colour entry here)
};

class CLineStyleComboBox : public plat::ComboBox {
public:
    static constexpr int kSampleWidth = 0;
    static constexpr int kSampleColour = 1;
    static constexpr int kSamplePenStyle = 2;

    ~CLineStyleComboBox() override { destroy(); }

    void SetSampleKind(int kind) { m_nSampleKind = kind; }
    int GetSampleKind() const { return m_nSampleKind; }

    // Adds a copy of the record as a row (at its sorted place in a sorted combo); the index.
    int AddRecord(const LineStyleRecord& record);
    // Selects the first row with the value (or tag); -1 and no selection when none has it.
    int SelectByValue(int32_t value);
    int SelectByTag(uint32_t tag);
    const LineStyleRecord* GetRecord(int index) const;
    // Row deletion frees the row's record.
    int DeleteString(int index);
    void ResetContent();
    // Orders rows by value, smaller first.
    static int CompareRecords(const LineStyleRecord& a, const LineStyleRecord& b);

    // Draws one row as the combo's list does.
    void DrawRow(const plat::DrawItemStruct& dis);

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    void FreeRecord(const LineStyleRecord* record);
    int SelectFirst(const std::function<bool(const LineStyleRecord&)>& matches);

    int m_nSampleKind = kSampleWidth;
    std::vector<std::unique_ptr<LineStyleRecord>> m_records;
};
