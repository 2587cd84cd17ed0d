// The ten-level order book of a stock: ten ask levels above ten bid levels, levels one to five
// from the quote, six to ten from a ten-level answer the book asks for itself.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRStockBSTen : public CDrawRTable {
public:
    static constexpr std::uint16_t kTenLevelAnswer = 0x020A;
    static constexpr std::uint16_t kTenLevelPush = 0x0A0B;
    static constexpr int kItemSize = 116;
    static constexpr int kLines = 20;

    // The kind is kept for the creator and not read.
    explicit CDrawRStockBSTen(const plat::Rect& rect = {}, int kind = 0);
    ~CDrawRStockBSTen() override;

    const char* GetRuntimeClass() const override { return "CDrawRStockBSTen"; }
    void Serialize(plat::Archive& ar) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    virtual void BuildCells(PaneHost* view);
    // Levels six to ten of the instrument's items of a ten-level answer; whole items only.
    virtual void HandleMainStock(const std::uint8_t* packet, int length, plat::Dc* dc);
    // Levels one to five; reference 0 or less: the previous close.
    virtual void HandleMainStockBase(const StockRealTimeRecord& record, const QuoteOtherData& other, plat::Dc* dc,
                                     std::int32_t reference);

private:
    void Repaint(PaneCanvas* view);

    int m_nKind = 0;
    // The ten-level request that goes on the caller's list, kept until it is copied.
    std::vector<std::uint8_t> m_levelRequest;
};

// The stock quote of an answer for the table's instrument: the push 0x0A01 and the quote list
// 0x0201, 0x0301, 0x0E06 and 0x0305 while live, the history answers 0x0304 and 0x0309 of the day
// the intraday page beside shows only in history style (*reference then holds that day's previous
// close, also kept as the shared history value; else 0). False, with nothing to apply, otherwise.
bool ReadStockQuoteAnswer(CDrawRTable& table, const std::uint8_t* packet, int length, PaneHost* view,
                          StockRealTimeRecord& record, QuoteOtherData& other, std::int32_t* reference);
