// The base of the right-side quote tables: a drawable object with its own instrument array.
#pragma once

#include <cstdint>
#include <memory>

#include "chart/objects/KtDrawObj.h"

// Table features a derived table may switch off.
inline constexpr std::uint32_t kRTableStyleFeatures = 0x100 | 0x200 | 0x400 | 0x800;

class CDrawRTable : public CKtDrawObj {
public:
    explicit CDrawRTable(const plat::Rect& rect);
    ~CDrawRTable() override;

    const char* GetRuntimeClass() const override { return "CDrawRTable"; }
    StockUserInfo* GetStock() override;

    // Refills the table for count instrument records (an array); null changes nothing.
    virtual void UpdateData(const StockUserInfo* records, int count, CKtView* view);

    int GetStockCount() const { return m_nStockCount; }
    StockUserInfo* GetStockAt(int index) const;

protected:
    // Copies the records in, making a new array when there is none or the count differs.
    void StoreStocks(const StockUserInfo* records, int count);

    std::unique_ptr<StockUserInfo[]> m_pStocks;
    int m_nStockCount = 0;
};
