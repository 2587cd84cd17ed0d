// The sort-key record: the values a derived grid sorted its instrument list by.
#include "controls/grid/GridSortKeys.h"

#include "common/RecordSort.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::uint16_t kNameColumnId = 10047;
constexpr int kTextKeyBytes = 64;
constexpr double kInvalidKeyValue = -2147483648.0;

bool IsFinanceColumn(int id) { return (id >= 11151 && id <= 11159) || (id >= 11172 && id <= 11199); }

// One record of the text sort: the entry, then its 64-byte key (GBK, zero-padded).
struct TextKeyRecord {
    StockUserInfo* entry = nullptr;
    char key[kTextKeyBytes] = {};
};

void SortTable(void* data, int count, int size, int offset, int kind, bool ascending)
{
    RecordSortSpec spec;
    spec.pData = data;
    spec.nRecordSize = static_cast<int16_t>(size);
    spec.nKeyOffset = static_cast<int16_t>(offset);
    spec.nKeyType = static_cast<int16_t>(kind);
    spec.nFirst = 0;
    spec.nLast = count - 1;
    if (ascending)
        SortRecordsAscending(&spec);
    else
        SortRecordsDescending(&spec);
}

} // namespace

SortKeyValue* GridSortKeys::Sort(std::vector<StockUserInfo*>* list, int columnId, bool ascending)
{
    if (!list) return nullptr;
    GridSortKeys& k = *this;
    const bool rebuild = columnId != k.columnId || static_cast<int>(list->size()) != k.count + k.leadingCount;
    const bool sort = rebuild || (ascending ? 1 : 0) != k.ascending;
    std::vector<TextKeyRecord> texts;
    if (rebuild) {
        k.list = list;
        k.columnId = columnId;
        if (IsFinanceColumn(columnId)) {
            if (!Prepare()) return nullptr;
        } else if (columnId == kNameColumnId || columnId == kCodeColumnId) {
            k.leadingCount = k.grid ? k.grid->GetFixedRowCount() : 0;
            const int drop = std::min<int>(k.leadingCount, static_cast<int>(list->size()));
            list->erase(list->begin(), list->begin() + drop);
            k.count = static_cast<int>(list->size());
            if (k.count == 0) return nullptr;
            texts.resize(list->size());
            for (std::size_t i = 0; i < list->size(); ++i) {
                StockUserInfo* entry = (*list)[i];
                texts[i].entry = entry;
                if (!entry) continue;
                const std::string key = plat::toGbk(columnId == kNameColumnId ? entry->GetName() : entry->key.codeText());
                std::memcpy(texts[i].key, key.data(), std::min<std::size_t>(key.size(), kTextKeyBytes));
            }
        } else {
            // No keys for this column: the values of an earlier list must not refill this one.
            Clear();
        }
    }
    k.ascending = ascending ? 1 : 0;
    if (sort) {
        if (!texts.empty()) {
            SortTable(texts.data(), static_cast<int>(texts.size()), sizeof(TextKeyRecord),
                      offsetof(TextKeyRecord, key), kTextKeyBytes, ascending);
            list->assign(k.leadingCount, nullptr);
            for (const TextKeyRecord& r : texts) list->push_back(r.entry);
            k.count = 0;
        } else if (!k.buffer.empty()) {
            SortTable(k.buffer.data(), static_cast<int>(k.buffer.size()), sizeof(SortKeyValue),
                      offsetof(SortKeyValue, value), kSortKeyDouble, ascending);
            list->assign(k.leadingCount, nullptr);
            for (const SortKeyValue& v : k.buffer)
                if (v.entry) list->push_back(v.entry);
        }
    }
    return k.buffer.empty() || !texts.empty() ? nullptr : k.buffer.data();
}

bool GridSortKeys::Prepare()
{
    GridSortKeys& k = *this;
    if (!k.list || k.columnId == -1) return false;
    k.buffer.clear();
    k.leadingCount = k.grid ? k.grid->GetFixedRowCount() : 0;
    const int drop = std::min<int>(k.leadingCount, static_cast<int>(k.list->size()));
    k.list->erase(k.list->begin(), k.list->begin() + drop);
    k.count = static_cast<int>(k.list->size());
    if (k.count == 0) return false;
    k.buffer.resize(k.list->size());
    for (std::size_t i = 0; i < k.list->size(); ++i) {
        StockUserInfo* entry = (*k.list)[i];
        k.buffer[i].entry = entry;
        if (!entry) {
            k.buffer[i].value = kInvalidKeyValue;
            continue;
        }
        double value = 0.0;
        if (const HisFinanceData* found = FindFinanceData(&entry->key)) {
            const HisFinanceData copy = *found;
            value = GetFinanceFieldValue(&copy, k.columnId);
            if (value == kInvalidKeyValue) value = 0.0;
        }
        k.buffer[i].value = value;
    }
    return true;
}

double GridSortKeys::ValueAt(int index, const StockUserInfo* entry) const
{
    const GridSortKeys& k = *this;
    if (index < 0 || index >= static_cast<int>(k.buffer.size())) return 0.0;
    if (entry && k.buffer[index].entry != entry) return 0.0;
    return k.buffer[index].value;
}

void GridSortKeys::Clear()
{
    buffer.clear();
    count = 0;
}
