// The quote form of a Hong Kong instrument: the stock form's frame with the five prices of each
// side derived from the price step, the queues with their order counts, IEP and IEV.
#pragma once

#include "chart/right/DrawRStockForm.h"

class CDrawRHKForm : public CDrawRStockForm {
public:
    static constexpr int kLines = 17;

    explicit CDrawRHKForm(const plat::Rect& rect);
    const char* GetRuntimeClass() const override { return "CDrawRHKForm"; }

    void BuildCells(PaneHost* view) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    // reference 0 or less: the instrument's previous close.
    void ApplyQuote(const KtHKStockRealTime& record, const QuoteOtherData& other, plat::Dc* dc, std::int32_t reference);
    // A stock record does not fit this form.
    void ApplyQuote(const StockRealTimeRecord&, const QuoteOtherData&, plat::Dc*, std::int32_t) override {}

    // "+%d(%3d)" of the volume in lots and the order count; false, text unchanged, for lot 0.
    static bool FormatQueueSize(std::int32_t volume, int orders, int lot, std::string& text);
};
