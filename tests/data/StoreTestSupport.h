// Shared fixtures of the local store tests: a sandbox with fresh data roots, and small tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstrumentTestSupport.h"
#include "data/store/DataFolders.h"

namespace storetest {

// A fresh program folder, empty market tables and data roots not yet read.
class StoreSandbox : public instrtest::Sandbox {
public:
    StoreSandbox() { ResetDataFoldersForTests(); }
    ~StoreSandbox() { ResetDataFoldersForTests(); }
};

// A registered market table of class word with one type and the given codes.
inline CKtBourseInfo* MakeTable(uint16_t classWord, const std::vector<std::string>& codes,
                                int32_t date = 20240315)
{
    std::vector<instrtest::WireStock> stocks;
    for (const std::string& code : codes)
        stocks.push_back({"", static_cast<uint16_t>(classWord), code, 1000, 0});
    instrtest::WireType type{"A股", static_cast<uint16_t>(classWord), static_cast<int16_t>(codes.size()),
                             0};
    return instrtest::Load(instrtest::WireMarket("测试", classWord, date, 0, {type}, stocks));
}

inline std::vector<StockUserInfo*> StocksOf(CKtBourseInfo* table)
{
    std::vector<StockUserInfo*> out;
    for (int i = 0; i < table->GetStockCount(); ++i)
        out.push_back(table->GetStockAt(i));
    return out;
}

} // namespace storetest
