// The open-interest table of a futures instrument: volume, open interest, settlement, opening and
// closing counts, outside and inside volume and the change of open interest since the last answer.
#pragma once

#include <cstdint>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRFuturesTotalTable : public CDrawRTable {
public:
    static constexpr int kLines = 7;

    explicit CDrawRFuturesTotalTable(const plat::Rect& rect = {});
    ~CDrawRFuturesTotalTable() override;

    const char* GetRuntimeClass() const override { return "CDrawRFuturesTotalTable"; }
    void Serialize(plat::Archive& ar) override;
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;

    void BuildCells(PaneHost* view);
    void ApplyQuote(const FuturesRealTimeRecord& record, const QuoteOtherData& other, plat::Dc* dc);
    std::int32_t GetLastOpenInterest() const { return m_nLastOpenInterest; }

private:
    std::int32_t m_nLastOpenInterest = 0;
};
