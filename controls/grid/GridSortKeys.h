// The column id and the values a derived grid sorted its instrument list by: a finance column
// sorts by the instruments' finance values (kept for the cells that show them), the name and
// code columns by their texts.
#pragma once

#include <vector>

class CKtGridCtrl;
struct StockUserInfo;

// One value of a value sort: the instrument and its key value.
struct SortKeyValue {
    StockUserInfo* entry = nullptr;
    double value = 0.0;
};

struct GridSortKeys {
    // Sorts the list by the column (its leading fixed-row entries stay as null places); the
    // values of a value sort, null for a text sort or a column without keys. The same column
    // and list length sort again only when the direction changed.
    SortKeyValue* Sort(std::vector<StockUserInfo*>* list, int columnId, bool ascending);
    // The finance values of the list's entries for the column; false without entries.
    bool Prepare();
    // The value at an index of the last value sort (of that entry when one is given), else 0.
    double ValueAt(int index, const StockUserInfo* entry = nullptr) const;
    void Clear();

    int columnId = -1;
    std::vector<StockUserInfo*>* list = nullptr;
    std::vector<SortKeyValue> buffer;  // the values of the last value sort
    int count = 0;
    CKtGridCtrl* grid = nullptr;
    int leadingCount = 0;
    int ascending = -1;
};
