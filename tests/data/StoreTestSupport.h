// Shared fixtures of the local store tests: a sandbox with fresh data roots, and small tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "data/store/DataFolders.h"
#include "platform/base/BinaryRecord.h"
#include "platform/ui/App.h"

#include <cstdlib>

namespace storetest {

// The application object the windows of the store tests need; kept to the end of the process.
inline void EnsureTestApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_data";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
}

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

// n bytes counting up from seed, so every offset of a written block is told apart.
inline std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i);
    return v;
}

// The little-endian int32 at a byte offset of a file's content.
inline int32_t I32At(const std::string& bytes, std::size_t at)
{
    plat::RecordReader in(bytes);
    int32_t v = 0;
    in.seek(at);
    in.i32(v);
    return v;
}

} // namespace storetest
