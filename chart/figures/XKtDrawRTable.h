// The small view's panel: one instrument in large type with its prices, change and day range.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chart/right/DrawRTable.h"
#include "platform/paint/Font.h"

class CXKtDrawRTable : public CDrawRTable {
public:
    static constexpr int kQuoteSize = 145;
    static constexpr int kQuotePartAt = 32;
    static constexpr int kQuotePartMax = kQuoteSize - kQuotePartAt - 1; // 112, the largest part
    static constexpr std::uint32_t kNoCrossStyle = 0x10000000;
    static constexpr int kAnswerEvent = 4;
    // Quote offsets within the quote part.
    static constexpr int kOpenAt = 0;
    static constexpr int kHighAt = 4;
    static constexpr int kLowAt = 8;
    static constexpr int kLatestAt = 12;
    static constexpr int kFirstPriceAt = 16;
    static constexpr int kSecondPriceAt = 20;

    explicit CXKtDrawRTable(const plat::Rect& rect);
    ~CXKtDrawRTable() override;

    const char* GetRuntimeClass() const override { return "CXKtDrawRTable"; }
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    const std::uint8_t* GetQuote() const { return m_pQuote.get(); }
    std::int32_t QuoteValue(int offset) const;

private:
    // Copies the quote part of a whole record at p into the buffer.
    void TakeQuotePart(const std::uint8_t* record, int recordSize);
    void Repaint(PaneHost* view);
    void DrawLabelPairRow(plat::Dc& dc, const plat::Rect& r, int cw, const char* label1, const std::string& value1,
                          const char* label2, const std::string& value2);
    std::string FormatPrice(std::int32_t value, std::int32_t reference, int unit, int decimals) const;

    std::unique_ptr<plat::Font> m_pTitleFont;
    std::unique_ptr<plat::Font> m_pPriceFont;
    std::unique_ptr<plat::Font> m_pLargePriceFont;
    std::unique_ptr<plat::Font> m_pChangeFont;
    std::unique_ptr<plat::Font> m_pLabelFont;
    std::unique_ptr<plat::Font> m_pValueFont;
    std::unique_ptr<std::uint8_t[]> m_pQuote;
};
