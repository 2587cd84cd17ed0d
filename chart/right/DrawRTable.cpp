#include "chart/right/DrawRTable.h"

#include "common/instruments/StockUserInfo.h"
#include "view/core/KtView.h"

CDrawRTable::CDrawRTable(const plat::Rect& rect) : CKtDrawObj(rect)
{
    AddStyle(kRTableStyleFeatures);
}

CDrawRTable::~CDrawRTable() = default;

StockUserInfo* CDrawRTable::GetStock()
{
    if (m_pStocks && m_nStockCount > 0)
        return &m_pStocks[0];
    return CKtDrawObj::GetStock();
}

StockUserInfo* CDrawRTable::GetStockAt(int index) const
{
    if (!m_pStocks || index < 0 || index >= m_nStockCount)
        return nullptr;
    return &m_pStocks[std::size_t(index)];
}

void CDrawRTable::StoreStocks(const StockUserInfo* records, int count)
{
    if (!records || count < 0)
        return;
    if (!m_pStocks || count != m_nStockCount) {
        m_pStocks.reset();
        m_pStocks = std::make_unique<StockUserInfo[]>(std::size_t(count));
        m_nStockCount = count;
    }
    for (int i = 0; i < count; ++i)
        m_pStocks[std::size_t(i)].CopyFrom(&records[i]);
}

void CDrawRTable::UpdateData(const StockUserInfo* records, int count, CKtView* view)
{
    if (!records)
        return;
    StoreStocks(records, count);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}
