// Info-index answers read into the day groups of an instrument's info-mine list.
#include "common/InfoIndexReply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/InfoIndexFile.h"
#include "common/InfoIndexSubList.h"
#include "platform/base/Text.h"

namespace infoindexreplytest_local {

// A list answer of the source's key format holding items (date, time hhmmss).
std::vector<std::uint8_t> Answer(const std::string& keyFormat, const std::vector<std::pair<int, int>>& items)
{
    std::string data;
    for (const auto& [date, time] : items) {
        InfoIndex item;
        item.setDate(date);
        item.setSecondKey(time);
        item.setTitle("title");
        data.append(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size());
    }
    std::vector<std::uint8_t> answer(420 + data.size(), 0);
    const std::uint16_t type = kInfoIndexReplyB;
    std::memcpy(answer.data(), &type, 2);
    const std::string source = plat::toGbk(keyFormat + ";A;k;infopath.ini");
    std::memcpy(answer.data() + 32, source.data(), source.size());
    const std::int32_t length = std::int32_t(data.size());
    std::memcpy(answer.data() + 416, &length, 4);
    std::memcpy(answer.data() + 420, data.data(), data.size());
    return answer;
}

TEST(InfoIndexReply, AnAnswerOfThePathKindFillsOneDayEntryPerDateWithTheItemsTimes)
{
    const auto answer = Answer("%s盘后资讯路径", {{20240101, 93000}, {20240101, 100000}, {20240102, 140000}, {0, 1}});
    InfoIndexSubList list;
    ASSERT_TRUE(ParseInfoIndexReply(answer.data(), int(answer.size()), 105, &list));
    ASSERT_EQ(list.days.size(), 2u) << "an undated item goes nowhere";
    EXPECT_EQ(list.days[0].date, 20240101);
    ASSERT_EQ(list.days[0].items.size(), 2u);
    EXPECT_EQ(list.days[0].items[1].time(), 100000);
    EXPECT_EQ(list.days[0].items[1].bytes.size(), 256u);
    EXPECT_EQ(list.days[1].date, 20240102);
}

TEST(InfoIndexReply, AnotherKindACutAnswerOrNothingIsRefused)
{
    const auto answer = Answer("%s分时资讯路径", {{20240101, 93000}});
    InfoIndexSubList list;
    EXPECT_FALSE(ParseInfoIndexReply(answer.data(), int(answer.size()), 105, &list));
    EXPECT_TRUE(ParseInfoIndexReply(answer.data(), int(answer.size()), 96, &list));
    EXPECT_FALSE(ParseInfoIndexReply(answer.data(), int(answer.size()) - 1, 96, &list)) << "the items run past it";
    EXPECT_FALSE(ParseInfoIndexReply(nullptr, 0, 96, &list));
    EXPECT_FALSE(ParseInfoIndexReply(answer.data(), int(answer.size()), 96, nullptr));
}

} // namespace infoindexreplytest_local
