// What a view shares with the views linked to it: the records of the panes it made for code
// records (the back action walks them) and its data block. A view linked to another searches
// the other's records after its own and reads the other's block while it has none.
#pragma once

#include "formula/data/FormulaParamInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

struct StockUserInfo;
class CKtDrawObj;

// A pane the view created for a code record, with that record and its instrument.
struct CreatedDrawObjInfo {
    CKtDrawObj* pane = nullptr;
    formula::FormulaParamInfo record;
    StockUserInfo* stock = nullptr;    // a record of the stock table, not owned
    std::unique_ptr<CKtDrawObj> owned; // set when the record owns its pane

    CreatedDrawObjInfo();
    ~CreatedDrawObjInfo();
    bool IsOwned() const { return owned != nullptr; }
    // The record, its code refreshed from the stock record first unless it is an index.
    formula::FormulaParamInfo* GetCodeRecord();
};
using CreatedObjectArray = std::vector<std::unique_ptr<CreatedDrawObjInfo>>;

class LinkedViewData {
public:
    LinkedViewData();
    ~LinkedViewData();
    LinkedViewData(const LinkedViewData&) = delete;
    LinkedViewData& operator=(const LinkedViewData&) = delete;

    // --- created-object records ---
    CreatedObjectArray* Records() { return &m_records; }
    // The other view's records, null while the view is linked to none.
    CreatedObjectArray* LinkedRecords() const { return m_linkedRecords; }
    // The record of the pane, else the one equal to the code record: in the array, then in
    // the linked view's records.
    CreatedDrawObjInfo* Find(
        CreatedObjectArray* array, const CKtDrawObj* pane, const formula::FormulaParamInfo* record);
    // how 2: removes the pane's record and gives it; 0: removes it unless it is the last and
    // gives the one after; 1: unless it is the first, gives the one before. The removed record
    // goes to `out` (owning); null when nothing was removed.
    CreatedDrawObjInfo* Remove(CreatedObjectArray* array, const CKtDrawObj* pane,
        std::unique_ptr<CreatedDrawObjInfo>* out, int how);
    // Adds a record (owning the pane when `owned` is given).
    CreatedDrawObjInfo* Add(CKtDrawObj* pane, const formula::FormulaParamInfo& record,
        StockUserInfo* stock, std::unique_ptr<CKtDrawObj> owned);
    // The code record the view built its objects for last.
    const formula::FormulaParamInfo& LastCreated() const { return m_lastCreated; }
    void SetLastCreated(const formula::FormulaParamInfo& record) { m_lastCreated = record; }

    // --- the data block: the own one, else the linked one ---
    std::vector<std::uint8_t>* DataBlock()
    {
        return m_dataBlock ? m_dataBlock.get() : m_linkedDataBlock;
    }
    std::vector<std::uint8_t>* AllocDataBlock(std::size_t size);
    void FreeDataBlock() { m_dataBlock.reset(); }

    // Takes the other view's records and data block as the linked ones.
    void LinkTo(LinkedViewData& other);

private:
    CreatedObjectArray m_records;
    CreatedObjectArray* m_linkedRecords = nullptr;
    formula::FormulaParamInfo m_lastCreated;
    std::unique_ptr<std::vector<std::uint8_t>> m_dataBlock;
    std::vector<std::uint8_t>* m_linkedDataBlock = nullptr;
};
