// The information service's procedure tables: the request texts and packets they build, and the
// answers they decode (column order, missing columns, failures, short and empty answers).
#include "info/service/BaseOracleTable.h"

#include "common/TableRequest.h"
#include "info/service/SpTables.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

std::string Fields(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& f : fields)
        text += f + '\x01';
    return text;
}

// A reply frame as the server sends it: the 16-byte header with its check word, the block
// (answer flag, function number, status) and the text.
std::vector<std::uint8_t> Frame(std::int16_t funcNo, std::int32_t status, const std::string& text,
                                bool goodCheck = true)
{
    std::vector<std::uint8_t> f(16 + 19 + text.size(), 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
    const std::uint32_t w1 = __builtin_bswap32(std::uint32_t(19 + text.size())), w2 = 77;
    put32(4, w1);
    put32(8, w2);
    put32(12, (std::rotl(w1, 19) ^ std::rotl(w2, 25)) + (goodCheck ? 0 : 1));
    f[16] = 1;
    f[17] = 1;
    f[18] = 1;
    std::memcpy(f.data() + 20, &funcNo, 2);
    put32(27, std::uint32_t(text.size()));
    put32(31, std::uint32_t(status));
    std::memcpy(f.data() + 35, text.data(), text.size());
    return f;
}

int Parse(CBaseOracleTable& table, const std::vector<std::uint8_t>& frame)
{
    TableReplyFrame reply;
    std::string error;
    if (ReadTableReplyFrame(frame.data(), frame.size(), reply, error) != 0)
        return -1;
    return table.ParseReply(&reply);
}

TEST(BaseOracleTableTest, AReservationListRequestIsTwentyThreeTextBytesAndFortyTwoPacked)
{
    const std::string text = CSpReservationListQuery::BuildRequest(7);
    EXPECT_EQ(text, std::string("1\x01"
                                "1\x01"
                                "l_reservation_no\x01"
                                "7\x01"));
    EXPECT_EQ(text.size(), 23u);
    std::vector<std::uint8_t> packed;
    ASSERT_EQ(PackProcedureRequest(text, CSpReservationListQuery::kFuncNo, 0x11223344, packed), 42);
    ASSERT_EQ(packed.size(), 42u);
    const std::uint8_t head[19] = {1, 0,  1, 0, 0x89, 0x4E, 0x44, 0x33, 0x22, 0x11,
                                   0, 23, 0, 0, 0,    0,    0,    0,    0};
    EXPECT_EQ(std::memcmp(packed.data(), head, 19), 0);
    EXPECT_EQ(std::string(packed.begin() + 19, packed.end()), text);
    std::vector<std::uint8_t> carrier;
    ASSERT_EQ(BuildTableRequest(packed, carrier, 0x11223344), 66);
    EXPECT_EQ(carrier[0] | carrier[1] << 8, 0x0C0A);
    EXPECT_EQ(carrier[4], 0x44);
    EXPECT_EQ(carrier[16], 66);
    EXPECT_EQ(carrier[20], 42);
    std::vector<std::uint8_t> none;
    EXPECT_EQ(PackProcedureRequest("", 20105, 1, none), 0);
    EXPECT_TRUE(none.empty());
}

// Only the template's commas separate fields: a value keeps its comma, and a value holding a
// separator byte sends nothing.
TEST(BaseOracleTableTest, AValuesCommaStaysInItsFieldAndASeparatorByteRefusesTheRequest)
{
    const std::string text =
        CSpReservationSet::BuildRequest(10000, "u1", 7, "123", "a@b", "a,b", 1);
    std::vector<std::string> fields;
    SplitString(text, fields, "\x01");
    ASSERT_EQ(fields.size(), 16u);
    EXPECT_EQ(fields[0], "7");
    EXPECT_EQ(fields[14], "a,b");
    EXPECT_EQ(fields[15], "1");
    for (const char* bad : {"1\x01"
                            "2",
                            "1\x02", "\x03"})
        EXPECT_EQ(CSpReservationSet::BuildRequest(10000, "u1", 7, bad, "", "", 1), "")
            << int(bad[1]);
    EXPECT_EQ(CSpApplyCheckQuery::BuildRequest(10000, "u1", 2.5f), std::string("3\x01"
                                                                               "1\x01"
                                                                               "l_depart_no\x01"
                                                                               "vc_user_no\x01"
                                                                               "en_index\x01"
                                                                               "10000\x01"
                                                                               "u1\x01"
                                                                               "2.500000\x01"));
    EXPECT_EQ(CSpRankInfoQuery().BuildDefaultRequest(),
              Fields({"6", "1", "l_depart_no", "l_rank_no", "c_index_type", "l_rank_type",
                      "vc_audit_no", "vc_audit_depart", "10000", "0", "0", "3", "", "0"}));
}

TEST(BaseOracleTableTest, ColumnsInAnotherOrderReadThroughTheColumnMap)
{
    CSpReservationListQuery table;
    const std::string text =
        Fields({"4", "2", "VC_COMMENTS", "extra", "l_reservation_no", "vc_reservation_name", "c1",
                "x", "7", plat::toGbk("电话"), "c2", "y", "8", "sms"});
    ASSERT_EQ(Parse(table, Frame(20105, 0, text)), 1);
    EXPECT_EQ(table.IsValid(), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColCount(), 4);
    EXPECT_EQ(table.CellOf(0, CSpReservationListQuery::kReservationNo), "7");
    EXPECT_EQ(table.CellOf(0, CSpReservationListQuery::kReservationName), "电话");
    EXPECT_EQ(table.CellOf(1, CSpReservationListQuery::kComments), "c2");
    CQRMStringArray column{"keep"};
    EXPECT_EQ(table.GetColumn(4, column), -1);
    EXPECT_EQ(column, CQRMStringArray{"keep"});
    EXPECT_EQ(table.GetColumn(table.ColumnIndex(0), column), 2);
    EXPECT_EQ(column, (CQRMStringArray{"7", "8"}));
    std::string cell = "x";
    table.GetCell(cell, 2, 0);
    EXPECT_EQ(cell, "");
}

TEST(BaseOracleTableTest, FailedAndShortAnswersGiveTheirErrors)
{
    struct Case {
        const char* name;
        std::int16_t funcNo;
        std::int32_t status;
        std::string text;
        int code;
        std::string error;
    };
    const Case cases[] = {
        {"missing column", 20105, 0,
         Fields({"2", "1", "l_reservation_no", "vc_comments", "7", "c"}), 0,
         "返回表结构,和内部存储表格不匹配"},
        {"doubled column", 20105, 0,
         Fields({"3", "1", "l_reservation_no", "l_reservation_no", "vc_comments", "7", "7", "c"}),
         0, "返回表结构,和内部存储表格不匹配"},
        {"error row", 20105, 5, Fields({"2", "1", "error_no", "error_info", "17", "busy"}), 17,
         "busy"},
        {"short failure", 20105, 5, Fields({"2", "1", "error_no", "error_info"}), 5,
         "返回数据不完整"},
        {"one field", 20105, 0, "plain message", 0, "plain message"},
        {"negative status text", 20105, -3, plat::toGbk("忙"), -3, "忙"},
        {"empty text", 20105, 0, "", 0, "20105 待解析的数据不完整!!"},
        {"shape", 20105, 0, Fields({"3", "2", "a", "b", "c", "1"}), 0,
         "数据分解完成,传回数据个数和行列不匹配"},
        {"negative shape", 20105, 0, Fields({"-1", "-1"}), 0,
         "数据分解完成,传回数据个数和行列不匹配"},
        {"other procedure", 20100, 0, Fields({"1", "0", "x"}), 0, "无效,或者功能号错误!!"},
    };
    for (const Case& c : cases) {
        CSpReservationListQuery table;
        EXPECT_EQ(Parse(table, Frame(c.funcNo, c.status, c.text)), 0) << c.name;
        EXPECT_EQ(table.GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(table.GetErrorText(), c.error) << c.name;
        EXPECT_EQ(table.IsValid(), 0) << c.name;
        EXPECT_EQ(table.GetRowCount(), -1) << c.name;
    }
    CSpReservationListQuery table;
    EXPECT_EQ(table.ParseReply(nullptr), 0);
    EXPECT_EQ(table.GetErrorText(), "无效,或者功能号错误!!");
    // No rows: decoded, but nothing to read.
    EXPECT_EQ(Parse(table, Frame(20105, 0,
                                 Fields({"3", "0", "l_reservation_no", "vc_reservation_name",
                                         "vc_comments"}))),
              1);
    EXPECT_EQ(table.IsValid(), 0);
    EXPECT_EQ(table.GetColCount(), -1);
}

TEST(BaseOracleTableTest, AWrongCheckWordDropsTheFrame)
{
    CSpReservationListQuery table;
    EXPECT_EQ(Parse(table, Frame(20105, 0, Fields({"1", "0", "x"}), false)), -1);
}

TEST(BaseOracleTableTest, SplittingKeepsInnerEmptyPiecesButNoneAfterTheLastSeparator)
{
    std::vector<std::string> out{"old"};
    EXPECT_EQ(SplitString("a|b||c|", out, "|"), 4);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "", "c"}));
    out = {"old"};
    EXPECT_EQ(SplitString("", out, "|"), 0);
    EXPECT_EQ(SplitString("abc", out, ""), 0);
    EXPECT_EQ(out, std::vector<std::string>{"old"});
    EXPECT_EQ(SplitString("\r\nx\r\n", out, "\r\n"), 2);
    EXPECT_EQ(out, (std::vector<std::string>{"", "x"}));
    std::string head = "h", rest = "r";
    EXPECT_EQ(SplitFirst("", "=", head, rest), 0);
    EXPECT_EQ(head + rest, "hr");
    EXPECT_EQ(SplitFirst("key", "=", head, rest), 1);
    EXPECT_EQ(head, "key");
    EXPECT_EQ(rest, "");
    EXPECT_EQ(SplitFirst("a=b=c", "=", head, rest), 1);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(rest, "b=c");
}

TEST(BaseOracleTableTest, SiteCodesFindTheirLevelAndTheirChildren)
{
    CSpUserZXOpQuery table;
    std::vector<int> rows{9};
    EXPECT_EQ(table.FindRowsBySiteLength(1, rows), -1);
    EXPECT_TRUE(rows.empty());
    const std::string text = Fields({"8",
                                     "4",
                                     "l_service_no",
                                     "vc_service_site",
                                     "vc_service_name",
                                     "vc_service_type",
                                     "vc_service_content",
                                     "l_color",
                                     "l_crc_zx",
                                     "l_title",
                                     "1",
                                     "A",
                                     "a",
                                     "",
                                     "",
                                     "0",
                                     "0",
                                     "0",
                                     "2",
                                     "A1",
                                     "a1",
                                     "",
                                     "",
                                     "0",
                                     "0",
                                     "0",
                                     "3",
                                     "a2",
                                     "x",
                                     "",
                                     "",
                                     "0",
                                     "0",
                                     "0",
                                     "4",
                                     "A12",
                                     "a12",
                                     "",
                                     "",
                                     "0",
                                     "0",
                                     "0"});
    ASSERT_EQ(Parse(table, Frame(20054, 0, text)), 1);
    EXPECT_EQ(table.FindRowsBySiteLength(1, rows), 1);
    EXPECT_EQ(rows, std::vector<int>{0});
    EXPECT_EQ(table.FindRowsBySiteLength(2, rows), 2);
    EXPECT_EQ(table.FindChildRowsBySite("A", rows), 1);
    EXPECT_EQ(rows, std::vector<int>{1});
    EXPECT_EQ(table.FindChildRowsBySite("", rows), -1);
}

}  // namespace
