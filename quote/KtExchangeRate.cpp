#include "quote/KtExchangeRate.h"

#include <memory>

namespace {

std::unique_ptr<CKtExchangeRate>& exchangeRate()
{
    static std::unique_ptr<CKtExchangeRate> list;
    return list;
}

} // namespace

CKtExchangeRate* GetExchangeRate() { return exchangeRate().get(); }

CKtExchangeRate* EnsureExchangeRate()
{
    if (!exchangeRate()) exchangeRate() = std::make_unique<CKtExchangeRate>();
    return exchangeRate().get();
}

void ReleaseExchangeRate() { exchangeRate().reset(); }

const CKtExchangeRate::WhhlInfo* CKtExchangeRate::GetDisplayCurrency() const
{
    if (displayPosition < 0 || displayPosition >= static_cast<int>(currencyList.size())) return nullptr;
    return &currencyList[static_cast<std::size_t>(displayPosition)];
}

double CKtExchangeRate::GetDisplayRate(std::string* symbol) const
{
    if (symbol) symbol->clear();
    const WhhlInfo* currency = GetDisplayCurrency();
    if (!currency) return 0.0;
    for (const WHHLStockItem& item : rateItems) {
        if (item.code.codeText().substr(0, CodeInfo::kCodeLength) != currency->code.substr(0, CodeInfo::kCodeLength))
            continue;
        if (symbol) *symbol = currency->symbol;
        return item.current;
    }
    return 0.0;
}

// --- pushed quotes from the frame's answer handler ---

void CKtExchangeRate::OnPushedQuote(const std::uint8_t* record, CKtChildFrame* /*frame*/)
{
    if (record) ++m_nPushedQuotes;
}
