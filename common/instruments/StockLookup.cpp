#include "common/instruments/StockLookup.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/SessionState.h"

namespace {

StockUserInfo* recordAt(CKtBourseInfo* table, int position)
{
    return table && position >= 0 ? table->GetStockAt(position) : nullptr;
}

StockUserInfo* stepInType(const std::string& text, int market, int flags, int direction)
{
    CKtBourseInfo* found = nullptr;
    const int p = FindStockPosition(&found, text, market, flags);
    if (p < 0)
        return nullptr;
    CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table)
        return nullptr;
    const int start = static_cast<int16_t>(GetMarketTypeStart(market));
    const int count = static_cast<int16_t>(GetMarketTypeCount(market));
    if (count <= 0)
        return nullptr;
    int i = p;
    // Bounded: a position outside the type's range can never come back to itself.
    for (int steps = 0; steps <= count; ++steps) {
        i += direction;
        if (i >= start + count)
            i = start;
        else if (i < start)
            i = start + count - 1;
        StockUserInfo* r = table->GetStockAt(i);
        if (HasCode(r))
            return r;
        if (i == p)
            break;
    }
    return nullptr;
}

} // namespace

namespace {

// The first table not skipped that holds the text; -1 and a null table when none does.
template <class Skip>
int findInTables(CKtBourseInfo** table, const std::string& text, int flags, Skip skip)
{
    if (table)
        *table = nullptr;
    for (CKtBourseInfo* t : AllBourses()) {
        if (skip(*t))
            continue;
        const int p = t->FindPositionInTable(text, flags);
        if (p >= 0) {
            if (table)
                *table = t;
            return p;
        }
    }
    return -1;
}

} // namespace

int FindStockPosition(CKtBourseInfo** table, const std::string& text, int market, int flags)
{
    const int16_t cls = MarketClassOf(market);
    return findInTables(table, text, flags, [&](const CKtBourseInfo& t) {
        return market != 0 && MarketClassOf(t.classWord()) != cls;
    });
}

int FindStockPositionAny(CKtBourseInfo** table, const std::string& text, int flags)
{
    return findInTables(table, text, flags, [](const CKtBourseInfo& t) {
        return t.classWord() == kClassSectorIndex || t.classWord() == kClassReserved;
    });
}

StockUserInfo* FindStockByCodeText(const std::string& text, int market, int flags, bool wantDefault)
{
    CKtBourseInfo* table = nullptr;
    // Fill, then use: the table is only known once the search has returned.
    const int position = FindStockPosition(&table, text, market, flags);
    if (StockUserInfo* r = recordAt(table, position))
        return r;
    if ((flags & kFindNoDefault) || !wantDefault)
        return nullptr;
    return GetDefaultRecord();
}

StockUserInfo* FindStockByCode(const std::string& code, int market)
{
    return FindStockByCodeText(code, market, kFindByCode | kFindNoDefault, false);
}

StockUserInfo* FindStockByCodeTextAny(const std::string& text, int flags)
{
    CKtBourseInfo* table = nullptr;
    const int position = FindStockPositionAny(&table, text, flags);
    return recordAt(table, position);
}

StockUserInfo* FindBlockByText(const std::string& text, int flags)
{
    for (CKtBourseInfo* t : AllBourses())
        if (t->classWord() == kClassSectorIndex)
            return recordAt(t, t->FindPositionInTable(text, flags));
    return nullptr;
}

StockUserInfo* FindStockByCodeInfo(const CodeInfo* key, bool wantDefault)
{
    if (key)
        if (StockUserInfo* r = FindStockByCodeText(CodeInfo::GetCodeText(key), key->market,
                                                   kFindByCode, false))
            return r;
    return wantDefault ? GetDefaultRecord() : nullptr;
}

StockUserInfo* FindStockInfo(const CodeInfo* key)
{
    return FindStockByCodeInfo(key, true);
}

StockUserInfo* GetDefaultRecord()
{
    // Handed out on the UI thread; the hook copies fields, never another record's kind.
    static StockUserInfo record;
    static bool made = false;
    if (!made) {
        record.Clear();
        record.key = CodeInfo(kMarketDefaultRecord, "000001");
        made = true;
    }
    if (DefaultRecordHook hook = GetDefaultRecordHook())
        hook(record);
    return &record;
}

StockUserInfo* NextStockInType(const std::string& text, int market, int flags)
{
    return stepInType(text, market, flags, +1);
}

StockUserInfo* PrevStockInType(const std::string& text, int market, int flags)
{
    return stepInType(text, market, flags, -1);
}

StockUserInfo* GetIndexStock(int indexId)
{
    const IndexPageCode page = IndexIdToCode(indexId);
    if (page.marketClass < 0)
        return nullptr;
    return FindStockByCodeText(page.code, page.marketClass, kFindByCode, false);
}

bool HasCode(const StockUserInfo* record)
{
    return record && record->key.code[0] != '\0' && record->key.code[0] != ' ';
}
