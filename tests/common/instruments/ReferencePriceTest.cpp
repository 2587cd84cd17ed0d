// The markets whose change runs from a reference price.
#include "common/instruments/ReferencePrice.h"

#include "common/instruments/CodeInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ReferencePrice, OnlyFuturesMarketsUseIt)
{
    struct Case {
        uint16_t market;
        bool uses;
    };
    for (const Case& c : {Case{0x4101, true}, Case{0x4F00, true}, Case{0x1101, false}, Case{0x2000, false},
                          Case{0x8100, false}, Case{0x5000, false}}) {
        const CodeInfo code(c.market, "000001");
        EXPECT_EQ(UsesReferencePrice(&code), c.uses) << std::hex << c.market;
    }
    EXPECT_FALSE(UsesReferencePrice(nullptr));
}

} // namespace
