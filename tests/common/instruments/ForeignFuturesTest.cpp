// The foreign futures and gold markets of the quote fill.
#include "common/instruments/ForeignFutures.h"

#include "common/instruments/CodeInfo.h"

#include <gtest/gtest.h>

namespace foreign_futures_test_local {

TEST(ForeignFutures, TheExchangeKeysAreTheMarketWordsUpperBits)
{
    struct Case {
        std::uint16_t market;
        bool foreign;
    };
    for (const Case c : {Case{0x5300, true}, Case{0x530F, true}, Case{0x5D85, true}, Case{0x5900, true},
                         Case{0x5E20, true}, Case{0x5100, false}, Case{0x4101, false}, Case{0x5E30, false}}) {
        const CodeInfo code(c.market, "GC");
        EXPECT_EQ(IsForeignFuturesMarket(&code), c.foreign) << std::hex << c.market;
    }
    EXPECT_FALSE(IsForeignFuturesMarket(nullptr));
}

} // namespace foreign_futures_test_local
