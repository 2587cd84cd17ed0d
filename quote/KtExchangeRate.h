// The process-wide currency list of the exchange-rate tables.
#pragma once

#include <string>
#include <vector>

class CKtExchangeRate {
public:
    struct Currency {
        std::string symbol;
        std::string name;
    };

    // The lists of UserSeting/Symbol.ini and UserSeting/WHHL.ini are read with the rate
    // tables; until then the list is empty.
    CKtExchangeRate() = default;
    const std::vector<Currency>& GetCurrencies() const { return m_currencies; }

private:
    std::vector<Currency> m_currencies;
};

// The one list, null until it is made.
CKtExchangeRate* GetExchangeRate();
// Makes the list when it does not exist yet; returns it.
CKtExchangeRate* EnsureExchangeRate();
