// The stock-list provider every child frame carries: what views ask of their frame for lists
// of instruments and for the stock after or before a code (the least the views use so far).
#pragma once

#include "data/instruments/StockLookup.h"
#include "data/instruments/StockManager.h"

#include <string>
#include <vector>

namespace formula {
struct FormulaParamInfo;
}
struct StockUserInfo;

class CKtBaseMainFrame : public CStockManager {
public:
    CKtBaseMainFrame() = default;
    ~CKtBaseMainFrame() override = default;

    // Fills `out` with the instruments the request names; the number found (0 until the
    // provider's enumeration lands).
    virtual int EnumerateCodes(formula::FormulaParamInfo* request, int* count,
        std::vector<StockUserInfo*>* out, int* position)
    {
        if (count) *count = 0;
        return 0;
    }
    // The stock after (before) the code within its market type, wrapping round.
    virtual StockUserInfo* GetNextStock(const char* code, int market, int flags)
    {
        return code ? NextStockInType(code, market, flags) : nullptr;
    }
    virtual StockUserInfo* GetPrevStock(const char* code, int market, int flags)
    {
        return code ? PrevStockInType(code, market, flags) : nullptr;
    }
};
