// The push client's frame pass: reassembly, malformed frames and skipped types.
#include "info/news/QuickInfoLibApp.h"
#include "info/news/SocketClass.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using newstest::Int32Bytes;
using newstest::NewsJson;
using newstest::PushFrame;

std::vector<std::string> Drain(CQuickInfoLibApp& lib)
{
    std::vector<std::string> ids;
    std::unique_ptr<FlashNewsItem> item;
    while (lib.NextItem(&item))
        if (item) ids.push_back(item->newsId);
    return ids;
}

TEST(PushFrames, AFrameInPiecesIsHandledOnceWhole)
{
    CQuickInfoLibApp lib;
    CSocketClass& c = *lib.PushClient();
    const std::string frame = PushFrame(514, NewsJson("a", "一"));
    EXPECT_EQ(c.FeedForTests(frame.substr(0, 7)), 0);
    EXPECT_EQ(c.FeedForTests(frame.substr(7, 20)), 0);
    EXPECT_TRUE(Drain(lib).empty());
    EXPECT_EQ(c.FeedForTests(frame.substr(27)), 0);
    EXPECT_EQ(Drain(lib), std::vector<std::string> {"a"});
    EXPECT_EQ(c.BufferedCount(), 0);
}

TEST(PushFrames, TwoFramesInOneReadAreBothHandledInOrder)
{
    CQuickInfoLibApp lib;
    EXPECT_EQ(lib.PushClient()->FeedForTests(
                  PushFrame(514, NewsJson("a", "一")) + PushFrame(514, NewsJson("b", "二"))),
        0);
    EXPECT_EQ(Drain(lib), (std::vector<std::string> {"a", "b"}));
}

TEST(PushFrames, BadLengthsAndKindsAreMalformedAtOnce)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"length 15", Int32Bytes(15) + std::string(12, '\0')},
        {"length 1048577", Int32Bytes(1048577) + std::string(12, '\0')},
        {"negative length", Int32Bytes(-40) + std::string(12, '\0')},
        {"kind 1", PushFrame(514, NewsJson("a", "一"), 1)},
        {"login reply of length 0", PushFrame(1537, "")},
        {"1538 of 535 bytes", PushFrame(1538, std::string(535, 'x'))},
    };
    for (const auto& c : cases) {
        CQuickInfoLibApp lib;
        EXPECT_EQ(lib.PushClient()->FeedForTests(c.bytes), 1) << c.name;
        EXPECT_TRUE(Drain(lib).empty()) << c.name;
    }
}

TEST(PushFrames, SkippedAndIgnoredTypesLetTheNextFrameThrough)
{
    CQuickInfoLibApp lib;
    CSocketClass& c = *lib.PushClient();
    EXPECT_EQ(c.FeedForTests(PushFrame(600, "whatever") + PushFrame(514, NewsJson("a", "一"))), 0);
    EXPECT_EQ(c.FeedForTests(PushFrame(515, "") + PushFrame(1538, std::string(536, 'x'))), 0);
    // A malformed frame followed by a good one in the same pass keeps the connection.
    EXPECT_EQ(c.FeedForTests(
                  PushFrame(1538, std::string(535, 'x')) + PushFrame(514, NewsJson("b", "二"))),
        0);
    EXPECT_EQ(Drain(lib), (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(c.FeedForTests(PushFrame(516, Int32Bytes(2) + std::string(136, '\0'))), 0);
    EXPECT_EQ(c.FeedForTests(PushFrame(516, Int32Bytes(2) + std::string(135, '\0'))), 1);
}

TEST(PushFrames, LoginRepliesRefuseAndDisable)
{
    const struct {
        std::int32_t status;
        int result;
        bool enabled;
    } cases[] = {{0, 0, true}, {1, 1, false}, {2, 2, false}, {7, 7, false}};
    for (const auto& c : cases) {
        CQuickInfoLibApp lib;
        EXPECT_EQ(lib.PushClient()->FeedForTests(PushFrame(513, Int32Bytes(c.status))), c.result)
            << c.status;
        EXPECT_EQ(lib.PushClient()->IsEnabled(), c.enabled) << c.status;
    }
}

}  // namespace
