// The Hong Kong static data page (ten rows in two blocks) and the value table (21 rows that
// scroll): figures of the 0x0609 static answer mixed with values of the real-time record.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRHKTableStatic : public CDrawRTable {
public:
    static constexpr const char* kHelpText = "[港股-静态数据页]";
    static constexpr std::uint16_t kRequestType = 0x0609;

    CDrawRHKTableStatic(const plat::Rect& rect, std::uint32_t kind);
    const char* GetRuntimeClass() const override { return "CDrawRHKTableStatic"; }

    void BuildCells(PaneHost* view);
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override { return false; }
    void ApplyQuote(const KtHKStockRealTime& record, const QuoteOtherData& head, plat::Dc* dc);
    void ApplyStaticData(const std::uint8_t* answer, int length, plat::Dc* dc);
};

class CDrawRHKValue : public CDrawRTable {
public:
    static constexpr int kRows = 21;

    explicit CDrawRHKValue(const plat::Rect& rect);
    const char* GetRuntimeClass() const override { return "CDrawRHKValue"; }

    // kind 1 the stock rows, 0 the warrant rows.
    void BuildCells(PaneHost* view, std::uint32_t kind);
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override { return false; }
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    void ApplyQuote(const KtHKStockRealTime& record, const QuoteOtherData& head, plat::Dc* dc);
    void ApplyStaticData(const std::uint8_t* answer, int length, plat::Dc* dc);

    std::uint32_t GetKind() const { return m_nKind; }

private:
    std::uint32_t m_nKind = 1;
};
