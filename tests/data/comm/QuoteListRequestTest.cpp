// The quote-list request of a list of instruments: the header the server reads and the codes in
// list order, and the little-endian fields the answers are read with.
#include "data/comm/QuoteListRequest.h"

#include "common/instruments/StockUserInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

CodeInfo CodeAt(const std::uint8_t* p) { return CodeInfo::fromBytes(p); }

} // namespace

// Codes keep their places (a null entry stays zero and is not listed), one instrument also goes
// into the header's code field, and the owner word is echoed at byte 4.
TEST(QuoteListRequest, TheHeaderAndTheCodesInListOrder)
{
    StockUserInfo a;
    a.key = CodeInfo(0x1101, "600000");
    StockUserInfo b;
    b.key = CodeInfo(0x1201, "000001");
    std::uint16_t length = 0;
    std::vector<StockUserInfo*> listed;
    auto request = BuildQuoteListRequest({&a, nullptr, &b}, 0x7E, &length, 0xA1B2C3D4u, &listed);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(length, 20 + 8 * 3);
    const std::uint8_t* r = request.get();
    EXPECT_EQ(GetAnswerU16(r), kRequestListQuotes);
    EXPECT_EQ(r[2], 0x7E);
    EXPECT_EQ(std::uint32_t(GetAnswerI32(r + 4)), 0xA1B2C3D4u);
    EXPECT_EQ(GetAnswerU16(r + 16), 3);
    EXPECT_EQ(CodeAt(r + 20).codeText(), "600000");
    EXPECT_EQ(CodeAt(r + 20).market, 0x1101);
    EXPECT_EQ(std::vector<std::uint8_t>(r + 28, r + 36), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(CodeAt(r + 36).codeText(), "000001");
    EXPECT_EQ(std::vector<std::uint8_t>(r + 8, r + 16), std::vector<std::uint8_t>(8, 0))
        << "several codes leave the header's code field empty";
    EXPECT_EQ(listed, (std::vector<StockUserInfo*>{&a, &b}));

    auto one = BuildQuoteListRequest({&b}, 1, &length, 0, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(length, 28);
    EXPECT_EQ(CodeAt(one.get() + 8).codeText(), "000001");
}

// No request for nothing, nor for more codes than the 16-bit length can carry.
TEST(QuoteListRequest, AnEmptyOrOverlongListGivesNoRequest)
{
    std::uint16_t length = 99;
    EXPECT_EQ(BuildQuoteListRequest({}, 1, &length, 0, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    StockUserInfo s;
    s.key = CodeInfo(0x1101, "600000");
    const std::size_t most = (0xFFFF - 20) / 8;
    length = 99;
    EXPECT_NE(BuildQuoteListRequest(std::vector<StockUserInfo*>(most, &s), 1, &length, 0, nullptr), nullptr);
    EXPECT_EQ(length, 20 + 8 * most);
    EXPECT_EQ(BuildQuoteListRequest(std::vector<StockUserInfo*>(most + 1, &s), 1, &length, 0, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(QuoteListRequest, FieldsAreLittleEndian)
{
    std::uint8_t b[4] = {};
    PutRequestU16(b, 0x0201);
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x02);
    PutRequestU32(b, 0xFFFFFFFEu);
    EXPECT_EQ(GetAnswerI32(b), -2);
    EXPECT_EQ(GetAnswerU16(b), 0xFFFE);
}
