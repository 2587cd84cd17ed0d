#include "view/views/ViewBlockPage.h"

namespace {
constexpr int kBlockPageSelectKey = 13;
constexpr int kBlockPageRequestSource = 2;
} // namespace

void CViewBlockPage::BroadcastCode(const StockUserInfo* stock, int noRequest)
{
    for (CViewCutPage* page : m_linkedPages)
        if (page && page != this) page->ShowStock(stock, noRequest, 0, 0);
    if (noRequest == 0) OnCodeSelected(kBlockPageSelectKey, stock, kBlockPageRequestSource, 0);
}

int CViewBlockPage::OnCodeSelected(int, const StockUserInfo*, int flag, int)
{
    // The request pages' requests go together once the pages build requests of their own.
    ++m_nCodeSelections;
    const std::vector<CViewCutPage*>& list = flag == kBlockPageRequestSource ? m_requestPages : m_linkedPages;
    return static_cast<int>(list.size());
}
