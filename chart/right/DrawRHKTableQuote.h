// The Hong Kong tables' answer intake, and the text quote table: eighteen labelled values of a
// Hong Kong instrument in one column.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

struct CommEventRecord;

// What an intake hands its table: the record and the other data in front of it.
using HKQuoteApply = std::function<void(const KtHKStockRealTime&, const QuoteOtherData&)>;
// The 0x0609 answer's bytes, for the tables that take it.
using HKStaticApply = std::function<void(const std::uint8_t*, int)>;

// Takes an answer for a Hong Kong table: a push (not in history style) with the table's item, a
// 0x0201 whose first record is a whole 108-byte one, 0x0301, 0x0E06 and 0x0305 (not in history
// style), and 0x0609 when onStatic is given. True when the table is to be repainted: after
// every answer for its instrument but those its history style or an empty list drop.
bool TakeHKAnswer(CDrawRTable& table, const CommEventRecord* record, const HKQuoteApply& apply,
                  const HKStaticApply& onStatic = {});

// The Hong Kong value texts: a share count in K and M behind '+', and the price unit and
// decimals of the table's instrument (false without a stock manager).
std::string HKSizeText(std::uint32_t v);
bool HKPriceScale(CDrawRTable& table, int* unit, int* decimals);
// Stores the record's lot size (1 for 0) as the instrument's.
void StoreHKLotSize(const CodeInfo& code, std::int32_t lot);

class CDrawRHKTableQuote : public CDrawRTable {
public:
    static constexpr const char* kHelpText = "[港股-文本报价]";
    // Kinds: stock rows or warrant rows.
    static constexpr std::uint32_t kKindWarrant = 0;
    static constexpr std::uint32_t kKindStock = 1;
    static constexpr int kRows = 18;
    static constexpr int kLotRow = 10;

    CDrawRHKTableQuote(const plat::Rect& rect, std::uint32_t kind);
    const char* GetRuntimeClass() const override { return "CDrawRHKTableQuote"; }

    void BuildCells(PaneHost* view);
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override { return false; }
    void ApplyQuote(const KtHKStockRealTime& record, const QuoteOtherData& other, plat::Dc* dc);

    std::uint32_t GetKind() const { return m_nKind; }

private:
    std::uint32_t m_nKind = kKindStock;
};
