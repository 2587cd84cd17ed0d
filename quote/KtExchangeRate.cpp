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
