// The push client's content handlers: news and economic-data items, the impact text and the
// quote-record length checks.
#include "info/news/QuickInfoLibApp.h"
#include "info/news/SocketClass.h"
#include "info/news/NewsText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Handled {
    int result = -1;
    std::vector<FlashNewsItem> items;
};

Handled Handle(std::uint16_t type, const std::string& payload)
{
    CQuickInfoLibApp lib;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
    Handled h;
    h.result = lib.PushClient()->HandleMessage(type, bytes, std::int64_t(payload.size()));
    std::unique_ptr<FlashNewsItem> item;
    while (lib.NextItem(&item))
        if (item) h.items.push_back(*item);
    return h;
}

TEST(PushMessages, ShortNewsFlagGivesTheKind)
{
    const struct {
        const char* member;
        int kind;
    } cases[] = {
        {"\"IsShortNews\":1,", kNewsKindShort},
        {"\"IsShortNews\":0,", kNewsKindLong},
        {"\"IsShortNews\":2,", kNewsKindLong},
        {"", kNewsKindLong},
    };
    for (const auto& c : cases) {
        const Handled h = Handle(514,
            std::string("{") + c.member
                + "\"NewsAct\":1,\"NewsID\":\"n1\",\"NewsTitle\":\"标题\",\"TimeStamp\":9,"
                  "\"Level\":3,\"NewsType\":4}");
        ASSERT_EQ(h.result, 0) << c.member;
        ASSERT_EQ(h.items.size(), 1u) << c.member;
        EXPECT_EQ(h.items[0].kind, c.kind) << c.member;
        EXPECT_EQ(h.items[0].title, "标题");
        EXPECT_EQ(h.items[0].newsId, "n1");
        EXPECT_EQ(h.items[0].time, 9);
        EXPECT_EQ(h.items[0].level, 3);
        EXPECT_EQ(h.items[0].newsType, 4);
        EXPECT_EQ(h.items[0].link, "NULL");
    }
}

TEST(PushMessages, WithdrawalNeedsNoTitleButANewItemDoes)
{
    const Handled withdraw = Handle(514, "{\"NewsAct\":3,\"NewsID\":\"gone\"}");
    EXPECT_EQ(withdraw.result, 0);
    ASSERT_EQ(withdraw.items.size(), 1u);
    EXPECT_EQ(withdraw.items[0].action, 3);
    EXPECT_EQ(withdraw.items[0].newsId, "gone");

    const Handled empty = Handle(514, "{\"NewsAct\":1,\"NewsTitle\":\"\"}");
    EXPECT_EQ(empty.result, 1);
    EXPECT_TRUE(empty.items.empty());
}

TEST(PushMessages, MalformedNewsGivesOneAndNoItem)
{
    const std::string nul("{\"NewsAct\":1,\"NewsTitle\":\"a\0b\"}", 29);
    for (const std::string& payload :
        {nul, std::string("{\"NewsAct\":"), std::string("[1,2]"), std::string()}) {
        const Handled h = Handle(514, payload);
        EXPECT_EQ(h.result, 1) << payload;
        EXPECT_TRUE(h.items.empty());
    }
    // The text is exactly the payload: bytes behind it are not read.
    const std::string json = "{\"NewsAct\":1,\"NewsTitle\":\"t\"}";
    CQuickInfoLibApp lib;
    const std::string padded = json + "garbage";
    EXPECT_EQ(lib.PushClient()->OnNewsMessage(
                  reinterpret_cast<const std::uint8_t*>(padded.data()), std::int64_t(json.size())),
        0);
    EXPECT_EQ(lib.PushClient()->OnNewsMessage(nullptr, 5), 1);
}

TEST(PushMessages, InvalidUtf8InATitleBecomesQuestionMarks)
{
    const Handled h = Handle(514, "{\"NewsAct\":1,\"NewsTitle\":\"\xE4\xB8\"}");
    // rapidjson refuses nothing here; the title keeps valid text only.
    if (h.result == 0) {
        ASSERT_EQ(h.items.size(), 1u);
        EXPECT_EQ(h.items[0].title, "??");
    }
    std::string text = "上\xFF";
    ConvertUtf8ToAnsi(text);
    EXPECT_EQ(text, "上?");
}

std::string Release(int level, const std::string& analysis, const std::string& action = "\"1\"")
{
    return "{\"newsId\":\"e7\",\"actionType\":" + action
        + ",\"newsTitle\":\"非农\",\"country\":\"美国\",\"period\":\"5月\",\"currentValue\":\"27."
          "2\","
          "\"previousValue\":\"17.5\",\"forecaseValue\":\"18.5\",\"newsAnalysis\":\""
        + analysis + "\",\"importantLevel\":" + std::to_string(level)
        + ",\"publishtime\":1700000100}";
}

TEST(PushMessages, EconomicReleaseTitle)
{
    const Handled h = Handle(518, Release(3, "美元走强||"));
    EXPECT_EQ(h.result, 0);
    ASSERT_EQ(h.items.size(), 1u);
    EXPECT_EQ(h.items[0].title,
        "美国 5月 非农<br/>利多: 美元走强 ★★★★★<br/>实际值: 27.2  前值: 17.5预测值: 18.5");
    EXPECT_EQ(h.items[0].kind, kNewsKindEconomic);
    EXPECT_EQ(h.items[0].action, 1);
    EXPECT_EQ(h.items[0].level, 3);
    EXPECT_EQ(h.items[0].time, 1700000100);
    EXPECT_EQ(h.items[0].newsId, "e7");

    const struct {
        int level;
        const char* impact;
    } small[] = {{1, "影响较小 ★☆☆☆☆"}, {2, " ★★★☆☆"}, {3, " ★★★★★"}};
    for (const auto& c : small) {
        const Handled s = Handle(518, Release(c.level, "||"));
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_NE(
            s.items[0].title.find(std::string("<br/>") + c.impact + "<br/>"), std::string::npos)
            << c.level;
    }
}

TEST(PushMessages, EconomicActionTypes)
{
    const struct {
        const char* action;
        std::size_t items;
        int value;
    } cases[] = {
        {"\"3\"", 1, 3},
        {"3", 1, 3},
        {"\" -2x\"", 1, -2},
        {"\"x\"", 1, 0},
        {"true", 0, 0},
        {"1.5", 0, 0},
    };
    for (const auto& c : cases) {
        const Handled h = Handle(518, Release(2, "a|b|c", c.action));
        EXPECT_EQ(h.result, 0) << c.action;
        ASSERT_EQ(h.items.size(), c.items) << c.action;
        if (!c.items) continue;
        EXPECT_EQ(h.items[0].action, c.value) << c.action;
        if (c.value == 3) {
            EXPECT_TRUE(h.items[0].title.empty());
            EXPECT_EQ(h.items[0].kind, 0);
            EXPECT_EQ(h.items[0].newsId, "e7");
        }
    }
    const Handled missing = Handle(518, "{\"newsId\":\"e\"}");
    EXPECT_EQ(missing.result, 0);
    EXPECT_TRUE(missing.items.empty());
    EXPECT_EQ(Handle(518, "{bad").result, 0);
}

TEST(PushMessages, ImpactText)
{
    const struct {
        const char* analysis;
        const char* impact;
    } cases[] = {
        {"||", "影响较小"},
        {"涨|跌|", "利多: 涨  利空: 跌"},
        {"|跌|", "  利空: 跌"},
        {"||平", "中性: 平"},
        {"涨||平|后面", "利多: 涨  中性: 平"},
        {"涨", "利多: 涨"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSocketClass::FormatImpact(c.analysis), c.impact) << c.analysis;
}

TEST(PushMessages, QuoteRecordLengthsFollowTheCount)
{
    auto records = [](std::int32_t count, std::size_t bytes) {
        std::string p(bytes, '\0');
        for (int i = 0; i < 4 && i < int(bytes); ++i) p[i] = char(std::uint32_t(count) >> (8 * i));
        return p;
    };
    const struct {
        std::uint16_t type;
        std::int32_t count;
        std::size_t bytes;
        int result;
    } cases[] = {
        {516, 2, 140, 0},
        {516, 2, 139, 1},
        {516, 0, 4, 0},
        {516, 0, 3, 1},
        {516, -1, 4, 1},
        {517, 1, 148, 0},
        {517, 1, 140, 1},
        {517, 0x7FFFFFFF, 4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Handle(c.type, records(c.count, c.bytes)).result, c.result)
            << c.type << " " << c.bytes;
}

TEST(PushMessages, ReadDecimalIntAsAtoi)
{
    const struct {
        const char* text;
        int value;
    } cases[]
        = {{"3", 3}, {"  -12ab", -12}, {"+7", 7}, {"x", 0}, {"", 0}, {"99999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(ReadDecimalInt(c.text), c.value) << c.text;
}

}  // namespace
