// The Hong Kong order queues: code and name, the best bid and ask in two boxes, five queue
// levels a side with their order counts, and a bar split by the bid and ask totals.
#pragma once

#include <string>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRHKTableOrder : public CDrawRTable {
public:
    static constexpr const char* kHelpText = "[港股-买卖盘报价]";
    static constexpr int kRowsPerBlock = 11;

    explicit CDrawRHKTableOrder(const plat::Rect& rect);
    const char* GetRuntimeClass() const override { return "CDrawRHKTableOrder"; }

    void BuildCells(PaneHost* view);
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override { return false; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void ApplyQuote(const KtHKStockRealTime& record, const QuoteOtherData& other, plat::Dc* dc);

    // The volume and count texts of a level.
    static void FormatQueueSize(std::int32_t volume, std::int32_t orders, std::string& volumeText,
                                std::string& countText);
    // The bid share of the bar: bid total over both, a half when both are 0.
    double BidShare() const;

    const KtHKStockRealTime& GetRecord() const { return m_record; }
    const std::string& GetBidText() const { return m_strBid; }
    const std::string& GetAskText() const { return m_strAsk; }

private:
    void DrawPriceBox(plat::Dc& dc, const plat::Rect& box, const char* side, const std::string& text,
                      const char* frameColour, int textInset);

    KtHKStockRealTime m_record;
    std::string m_strBid;
    std::string m_strAsk;
};
