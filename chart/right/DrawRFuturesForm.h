// The quote form of futures and the markets that trade like them: last, change, volumes, open
// interest, prices and, where a depth book is published, five or three levels on each side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRFuturesForm : public CDrawRTable {
public:
    static constexpr std::uint16_t kDepthRequestType = 0x0209;

    explicit CDrawRFuturesForm(const plat::Rect& rect = {});
    ~CDrawRFuturesForm() override;

    const char* GetRuntimeClass() const override { return "CDrawRFuturesForm"; }
    void Serialize(plat::Archive& ar) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    // The rows for the instrument's market (the layout is fixed for it).
    void BuildCells(PaneHost* view, const StockUserInfo* stock);
    // reference 0: the instrument's previous close or, for settlement markets, the record's
    // previous settlement.
    void ApplyQuote(FuturesRealTimeRecord& record, const QuoteOtherData& other, plat::Dc* dc,
                    std::int32_t reference = 0);
    void ApplyDepth(const DepthBookRecord& book, plat::Dc* dc);

    // The market predicates of the futures tables.
    static bool IsDepthMarket(std::uint16_t market);
    static bool IsThreeLevelMarket(std::uint16_t market);
    static bool IsReducedMarket(std::uint16_t market);
    static bool IsSettlementPriced(std::uint16_t market);
    // The row of a title, -1 when the layout has none.
    int RowOf(const std::string& title) const;

private:
    void Repaint(PaneCanvas* view);

    std::uint16_t m_wBuiltMarket = 0;
    // The row of each value the layout holds, -1 where it has none.
    std::vector<int> m_fieldRows;
    // The request of the depth book, kept until the caller copied it.
    std::vector<std::uint8_t> m_depthRequest;
};

// The futures quote of an answer for the table's instrument: the push 0x0A01, the quote list
// 0x0201 (a 96-byte first record), the intraday answers 0x0301, 0x0E06 and 0x0305, and in history
// style only the history answers 0x0304 and 0x0309 of the day the intraday page beside shows
// (their previous close goes to the shared history value and *historyPreClose). False, with
// nothing to apply, for anything else.
bool ReadFuturesQuoteAnswer(CDrawRTable& table, const std::uint8_t* packet, int length, PaneHost* view,
                            FuturesRealTimeRecord& record, QuoteOtherData& other, std::int32_t* historyPreClose);
