// A quote grid never paints a record without prices over the one it showed: a push merges the
// price fields it carries, a record with no latest price keeps the row as it was.
#include "quote/QuoteRecordMerge.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace quoterecordmergetest_local {

using Body = std::vector<std::uint8_t>;

// A stock body: open, high, low, latest, total volume (amount 0), the rest empty.
Body StockBody(std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t last, std::int32_t volume)
{
    Body b(112, 0);
    const std::int32_t words[] = {open, high, low, last, volume};
    for (std::size_t w = 0; w < 5; ++w)
        for (int i = 0; i < 4; ++i)
            b[4 * w + std::size_t(i)] = std::uint8_t(std::uint32_t(words[w]) >> (8 * i));
    return b;
}

std::int32_t Word(const Body& b, std::size_t w)
{
    return std::int32_t(std::uint32_t(b[4 * w]) | (std::uint32_t(b[4 * w + 1]) << 8) |
                        (std::uint32_t(b[4 * w + 2]) << 16) | (std::uint32_t(b[4 * w + 3]) << 24));
}

TEST(QuoteRecordMerge, ARecordWithoutPricesNeverPaintsOverAGoodOne)
{
    struct Case {
        const char* name;
        Body next;
        bool shown;
        std::int32_t open, high, low, last, volume;  // the body shown after it
    };
    const Body good = StockBody(10100, 10300, 9900, 10200, 5000);
    const Case cases[] = {
        {"a whole record replaces the last", StockBody(10100, 10400, 9900, 10400, 5600), true, 10100, 10400, 9900,
         10400, 5600},
        {"a push of the latest price alone keeps the rest", StockBody(0, 0, 0, 10250, 0), true, 10100, 10300, 9900,
         10250, 5000},
        {"no latest price keeps the row", StockBody(0, 0, 0, 0, 0), false, 10100, 10300, 9900, 10200, 5000},
        {"the no-value marker keeps the row", StockBody(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0), false, 10100, 10300,
         9900, 10200, 5000},
        {"a record with prices but no volume keeps the volume", StockBody(10100, 10300, 9800, 9800, 0), true, 10100,
         10300, 9800, 9800, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuoteRecordMerge merge;
        const CodeInfo code(0x1101, "600000");
        Body shown;
        ASSERT_TRUE(merge.Merge(code, good.data(), int(good.size()), &shown));
        EXPECT_EQ(merge.Merge(code, c.next.data(), int(c.next.size()), &shown), c.shown);
        // What the grid keeps is what the next record is merged into.
        Body after;
        const Body bare = StockBody(0, 0, 0, 0, 0);
        EXPECT_FALSE(merge.Merge(code, bare.data(), int(bare.size()), &after));
        Body again;
        const Body priceOnly = StockBody(0, 0, 0, 1, 0);
        ASSERT_TRUE(merge.Merge(code, priceOnly.data(), int(priceOnly.size()), &again));
        EXPECT_EQ(Word(again, 0), c.open);
        EXPECT_EQ(Word(again, 1), c.high);
        EXPECT_EQ(Word(again, 2), c.low);
        EXPECT_EQ(Word(again, 3), 1);
        EXPECT_EQ(Word(again, 4), c.volume);
        if (c.shown) {
            EXPECT_EQ(Word(shown, 3), c.last);
        }
    }
}

TEST(QuoteRecordMerge, EachInstrumentKeepsItsOwnAndAFirstRecordShowsAsItCame)
{
    QuoteRecordMerge merge;
    const Body a = StockBody(10100, 10300, 9900, 10200, 5000);
    const Body empty = StockBody(0, 0, 0, 0, 0);
    Body shown;
    ASSERT_TRUE(merge.Merge(CodeInfo(0x1101, "600000"), a.data(), int(a.size()), &shown));
    // Another instrument (the same code text in another market too) has nothing kept: its first
    // record shows, even one without prices (a suspended share still shows its row).
    EXPECT_TRUE(merge.Merge(CodeInfo(0x1201, "600000"), empty.data(), int(empty.size()), &shown));
    EXPECT_TRUE(merge.Merge(CodeInfo(0x1101, "600001"), empty.data(), int(empty.size()), &shown));
    EXPECT_FALSE(merge.Merge(CodeInfo(0x1101, "600000"), empty.data(), int(empty.size()), &shown));
    merge.Clear();
    EXPECT_TRUE(merge.Merge(CodeInfo(0x1101, "600000"), empty.data(), int(empty.size()), &shown));
    // A short body is shown as it came.
    const Body shortBody(8, 0);
    EXPECT_TRUE(merge.Merge(CodeInfo(0x1101, "600002"), shortBody.data(), int(shortBody.size()), &shown));
    EXPECT_EQ(shown.size(), 8u);
}

}  // namespace quoterecordmergetest_local
