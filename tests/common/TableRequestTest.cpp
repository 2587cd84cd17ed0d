#include "common/TableRequest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A reply: header with a good checksum (unless broken), block, table text.
std::vector<std::uint8_t> makeReply(const std::string& text, std::int32_t returnCode = 0,
                                    std::int16_t queryCode = 7, bool badChecksum = false,
                                    std::uint32_t dataLength = 0)
{
    std::vector<std::uint8_t> out;
    const std::uint32_t w1 = __builtin_bswap32(dataLength ? dataLength
                                                      : std::uint32_t(19 + text.size()));
    const std::uint32_t w2 = 0x12345678;
    putU32(out, 0xdeadbeef);
    putU32(out, w1);
    putU32(out, w2);
    putU32(out, TableHeaderChecksum(w1, w2) ^ (badChecksum ? 1u : 0u));
    std::vector<std::uint8_t> block;
    BuildTableQueryBlock(queryCode, text, block);
    std::memcpy(block.data() + 15, &returnCode, 4);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<std::uint8_t> wrap(const std::vector<std::uint8_t>& reply, int lengthDelta = 0)
{
    std::vector<std::uint8_t> out{'2', '0', '0', '3'};
    putU32(out, static_cast<std::uint32_t>(reply.size() + lengthDelta));
    out.insert(out.end(), reply.begin(), reply.end());
    return out;
}

const std::string kTable = std::string("2\x01" "1\x01" "a\x01" "b\x01" "x\x01" "y");

TEST(TableRequest, HeaderChecksum)
{
    EXPECT_EQ(TableHeaderChecksum(1, 1), 0x02080000u);
    EXPECT_EQ(TableHeaderChecksum(0, 0), 0u);
}

TEST(TableRequest, DecodesColumnsInRowOrder)
{
    const auto reply = makeReply(kTable);
    TableColumns columns;
    std::string error;
    EXPECT_EQ(ParseTableResponse(columns, reply.data(), reply.size(), error), 0);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns["a"], std::vector<std::string>{"x"});
    EXPECT_EQ(columns["b"], std::vector<std::string>{"y"});
    EXPECT_TRUE(error.empty());

    const auto wrapped = wrap(reply);
    TableColumns again;
    EXPECT_EQ(ParseTableResponse(again, wrapped.data(), wrapped.size(), error), 0);
    EXPECT_EQ(again, columns);
}

TEST(TableRequest, SurplusFieldsAndEmptyValues)
{
    const std::string text = std::string("2\x01" "2\x01" "a\x01" "b\x01" "\x01" "y\x01" "p\x01"
                                         "q\x01" "extra\x01");
    const auto reply = makeReply(text);
    TableColumns columns;
    std::string error;
    EXPECT_EQ(ParseTableResponse(columns, reply.data(), reply.size(), error), 0);
    EXPECT_EQ(columns["a"], (std::vector<std::string>{"", "p"}));
    EXPECT_EQ(columns["b"], (std::vector<std::string>{"y", "q"}));
}

TEST(TableRequest, ReturnCodeCarriesTheServersErrorText)
{
    const std::string text = std::string("1\x01" "1\x01" "error_info\x01" "no such user");
    const auto reply = makeReply(text, 17);
    TableColumns columns;
    std::string error;
    EXPECT_EQ(ParseTableResponse(columns, reply.data(), reply.size(), error), 17);
    EXPECT_EQ(error, "no such user");
}

struct FaultCase {
    const char* name;
    std::vector<std::uint8_t> reply;
    int code;
    const char* error;
};

TEST(TableRequest, FramingFaults)
{
    const auto good = makeReply(kTable);
    auto shortText = good;
    shortText.pop_back();  // text length now one beyond the reply
    std::vector<std::uint8_t> verify = makeReply("", 0, kTableVerifyQueryCode);
    verify.resize(16 + 547, 0);
    std::vector<std::uint8_t> verifyOk = verify;
    verifyOk.insert(verifyOk.end(), kTable.begin(), kTable.end());
    const FaultCase cases[] = {
        {"wrapper under 8 bytes", {'2', '0', '0', '3', 0}, -1, ""},
        {"wrapper one byte short", wrap(good, -1), -2, "Worning!!!!"},
        {"header under 16 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 15), -3,
         "数据Tcp头长度错误"},
        {"checksum", makeReply(kTable, 0, 7, true), -4, "数据头校验错误"},
        {"data length under 19", makeReply(kTable, 0, 7, false, 18), -5, "数据包Packet数据长度错误"},
        {"block cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), -5,
         "数据包Packet数据长度错误"},
        {"text length past the reply", shortText, -5, "数据包Packet数据长度错误"},
        {"verification too short", verify, -10, "验证(-30000)长度错误"},
        {"one field", makeReply("oops"), -99, "oops"},
        {"no field", makeReply(""), -99, ""},
        {"no columns", makeReply(std::string("0\x01" "0")), -1, "行列返回错误！"},
        {"rows do not fit", makeReply(std::string("2\x01" "2\x01" "a\x01" "b\x01" "x")), -99,
         "行列返回错误！"},
        {"negative rows", makeReply(std::string("3\x01" "-1\x01" "a")), -99, "行列返回错误！"},
    };
    for (const auto& c : cases) {
        TableColumns columns{{"keep", {"me"}}};
        std::string error;
        EXPECT_EQ(ParseTableResponse(columns, c.reply.data(), c.reply.size(), error), c.code)
            << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(columns.size(), 1u) << c.name << ": the map is untouched";
    }
    TableColumns columns;
    std::string error;
    EXPECT_EQ(ParseTableResponse(columns, verifyOk.data(), verifyOk.size(), error), 0);
    EXPECT_EQ(columns["a"], std::vector<std::string>{"x"});
}

TEST(TableRequest, ProcedureTextFromTemplate)
{
    const struct {
        std::vector<std::string> values;
        const char* templ;
        std::string text;
    } cases[] = {
        {{"", "abc"}, "p(%d,%s)", std::string("p(0\x01" "abc)")},
        {{"100%s", "x"}, "q(%s,%s)", std::string("q(100%s\x01" "x)")},
        {{"42z"}, "n(%D)", "n(42)"},
        {{"", "hi"}, "c(%c,%C)", std::string("c(0\x01" "h)")},
        {{"a"}, "u(%x)\r\n", "u("},
        {{"a"}, "r(%s\r\n)%s", "r(a)"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(FormatProcedureText(c.values, c.templ, &ok), c.text) << c.templ;
        EXPECT_TRUE(ok) << c.templ;
    }
}

TEST(TableRequest, RefusedTemplates)
{
    std::vector<std::uint8_t> request;
    EXPECT_EQ(BuildProcedureRequest({}, "p(%d)", request, 1, 2), 0);
    EXPECT_EQ(BuildProcedureRequest({"1", "2"}, "p(%d)", request, 1, 2), 0);
    EXPECT_EQ(BuildProcedureRequest({std::string("a\x01" "b")}, "p(%s)", request, 1, 2), 0);
    EXPECT_TRUE(request.empty());
}

TEST(TableRequest, RequestBytes)
{
    std::vector<std::uint8_t> request;
    const int length = BuildProcedureRequest({"5"}, "sp(%d)", request, 0x11223344, -3);
    const std::string text = "sp(5)";
    ASSERT_EQ(length, static_cast<int>(24 + 19 + text.size()));
    ASSERT_EQ(request.size(), static_cast<std::size_t>(length));
    const std::vector<std::uint8_t> expectHead = {
        0x0A, 0x0C, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(length), 0, 0, 0, 19 + 5, 0, 0, 0,
        1, 0, 1, 0, 0xFD, 0xFF, 8, 8, 8, 8, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(request.begin(), request.begin() + 43), expectHead);
    EXPECT_EQ(std::string(request.begin() + 43, request.end()), text);
}

// The information service's form: only the template's commas separate, a value's CR LF and
// commas stay, and any separator byte in a value refuses the text.
TEST(TableRequest, TemplateOnlyCommas)
{
    const struct {
        std::vector<std::string> values;
        const char* templ;
        std::string text;
    } cases[] = {
        {{"a,b", "7"}, "2,1,x,y,%s,%d,", std::string("2\x01" "1\x01" "x\x01" "y\x01" "a,b\x01" "7\x01")},
        {{"l1\r\nl2"}, "%s,", std::string("l1\r\nl2\x01")},
        {{"2.5"}, "%f,", std::string("2.500000\x01")},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(FormatProcedureText(c.values, c.templ, &ok, ProcedureCommas::TemplateOnly), c.text) << c.templ;
        EXPECT_TRUE(ok) << c.templ;
    }
    for (const char* bad : {"a\x01", "a\x02", "a\x03"}) {
        bool ok = true;
        EXPECT_EQ(FormatProcedureText({bad}, "%s,", &ok, ProcedureCommas::TemplateOnly), "");
        EXPECT_FALSE(ok);
    }
    // The landed form keeps its reading of 0x02 and 0x03.
    EXPECT_EQ(FormatProcedureText({"a\x02"}, "%s,"), std::string("a\x02\x01"));
}

TEST(TableRequest, RequesterInTheQueryBlockAndTheFrameReader)
{
    std::vector<std::uint8_t> block;
    ASSERT_EQ(BuildTableQueryBlock(20105, "t", block, 0xA1B2C3D4), 20);
    EXPECT_EQ(block[6], 0xD4);
    EXPECT_EQ(block[9], 0xA1);
    TableReplyFrame frame;
    std::string error;
    EXPECT_EQ(ReadTableReplyFrame(nullptr, 0, frame, error), -3);
    EXPECT_EQ(frame.text, nullptr);
}

}  // namespace
