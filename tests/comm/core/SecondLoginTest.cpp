// The second login protocol's packet and answer items, and the text login packet.
#include "comm/core/SecondLogin.h"

#include <gtest/gtest.h>

namespace {

TEST(SecondLogin, PacketLayout)
{
    const CommBytes extra = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const CommBytes p = BuildSecondLoginPacket("10001", extra);
    ASSERT_EQ(p.size(), 68u);
    EXPECT_EQ(CommGetU16(p.data()), 0x1DBB);
    EXPECT_EQ(CommGetI32(p.data() + 2), 62);
    EXPECT_EQ(CommGetU16(p.data() + 6), 0xFA01);
    for (std::size_t i = 8; i < 30; ++i)
        EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(std::string(p.begin() + 30, p.begin() + 44), "account=10001\n");
    EXPECT_EQ(std::string(p.begin() + 44, p.begin() + 53), "[cookie]{");
    EXPECT_EQ(CommGetI32(p.data() + 53), 10);
    EXPECT_EQ(p[57], '}');
    EXPECT_EQ(CommBytes(p.begin() + 58, p.end()), extra);
}

CommBytes Text(const std::string& s) { return CommBytes(s.begin(), s.end()); }

TEST(SecondLogin, AnswerItems)
{
    auto items = ParseSecondLoginItems(Text("errno=0\nmsg=hello\n=skipped\nmsg=again\n"));
    EXPECT_TRUE(SecondLoginAccepted(items));
    EXPECT_EQ(items["msg"], (std::vector<std::string>{"hello", "again"}));
    EXPECT_EQ(items.count(""), 0u);

    EXPECT_FALSE(SecondLoginAccepted(ParseSecondLoginItems(Text("errno=5\n"))));
    EXPECT_FALSE(SecondLoginAccepted(ParseSecondLoginItems(Text("other=0\n"))));

    CommBytes block = Text("[errno]{");
    block.insert(block.end(), {1, 0, 0, 0, '}', '0'});
    EXPECT_TRUE(SecondLoginAccepted(ParseSecondLoginItems(block)));
    // A block announcing more than there is ends the parse without reading past the text.
    CommBytes cut = Text("a=1\n[errno]{");
    cut.insert(cut.end(), {100, 0, 0, 0, '}', '0'});
    auto partial = ParseSecondLoginItems(cut);
    EXPECT_EQ(partial["a"], std::vector<std::string>{"1"});
    EXPECT_FALSE(SecondLoginAccepted(partial));
}

TEST(SecondLogin, AnswerTextIsBoundedByThePacket)
{
    const std::string text = "errno=0\n";
    CommBytes answer(30, 0);
    CommPutU16(answer.data(), 0x1DBB);
    CommPutI32(answer.data() + 2, std::int32_t(24 + text.size()));
    answer.insert(answer.end(), text.begin(), text.end());
    auto got = SecondLoginAnswerText(answer);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->begin(), got->end()), text);
    CommPutI32(answer.data() + 2, 500);
    EXPECT_FALSE(SecondLoginAnswerText(answer));
    CommPutI32(answer.data() + 2, 3);
    EXPECT_FALSE(SecondLoginAnswerText(answer));
}

TEST(SecondLogin, TextLogin)
{
    const std::string q = TextLoginQuery(kTextLoginDefaultSn, kTextLoginDefaultPw);
    EXPECT_EQ(q.size(), 111u);
    EXPECT_EQ(q.rfind("ball=5&w=0&ww=0&srv=1001&lg=TRUE&SN=", 0), 0u);
    const CommBytes p = BuildTextLoginPacket(kTextLoginDefaultSn, kTextLoginDefaultPw);
    EXPECT_EQ(CommGetU16(p.data()), 0x07B6);
    EXPECT_EQ(CommGetI32(p.data() + 2), 111);
    EXPECT_EQ(std::string(p.begin() + 6, p.end()), q);
}

}  // namespace
