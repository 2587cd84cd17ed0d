// The quote form of an index: last, change, volume, amount, the market's commission ratio and
// bid and ask volumes, the rising, flat and falling counts, in two halves of 11 lines.
#pragma once

#include <cstdint>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRIndexForm : public CDrawRTable {
public:
    static constexpr int kLines = 11;

    explicit CDrawRIndexForm(const plat::Rect& rect = {});
    ~CDrawRIndexForm() override;

    const char* GetRuntimeClass() const override { return "CDrawRIndexForm"; }
    void Serialize(plat::Archive& ar) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    void BuildCells(PaneHost* view);
    // reference 0 or less: the instrument's previous close.
    void ApplyIndex(const IndexRealTimeRecord& record, plat::Dc* dc, std::int32_t reference);

private:
    void Repaint(PaneCanvas* view);
};
