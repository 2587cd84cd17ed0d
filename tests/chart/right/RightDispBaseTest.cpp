// The display object of a bottom-pane tab: the event list's request and its filter.
#include "chart/right/RightDispBase.h"

#include <gtest/gtest.h>

#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/KtRequest.h"

namespace RightDispBaseTest_local {

using charttest::U16At;
using charttest::U32At;

TEST(RightDisplayObject, OnlyTheEventListAsks)
{
    CRightDispBase other(40037);
    int length = 5;
    EXPECT_EQ(other.GetRequestData(nullptr, 3, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(RightDisplayObject, EventListRequestOnceThenOnAChangedFilter)
{
    charttest::RecordingSender sender;
    CRightDispBase list(40038);
    int length = 0;
    std::uint8_t* p = list.GetRequestData(nullptr, 7, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 36);
    std::vector<std::uint8_t> b(p, p + length);
    EXPECT_EQ(b[0], 0x0C);
    EXPECT_EQ(b[1], 0x0A);
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(b[3], 0x04);
    EXPECT_EQ(U32At(b, 4), list.GetHandle());
    EXPECT_EQ(U16At(b, 16), 2);
    EXPECT_EQ(U32At(b, 20), 0u);
    EXPECT_EQ(U32At(b, 24), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(b, 28), 0u);
    EXPECT_EQ(U32At(b, 32), 100u);
    // Asked once.
    EXPECT_EQ(list.GetRequestData(nullptr, 8, &length, 0, 0, nullptr, nullptr), nullptr);
    list.SetFilterMask(5);
    ASSERT_EQ(sender.sent.size(), 1u);
    ASSERT_EQ(sender.sent[0].bytes.size(), 36u);
    EXPECT_EQ(U32At(sender.sent[0].bytes, 24), 5u);
    EXPECT_EQ(sender.sent[0].kind, 1);
    EXPECT_FALSE(list.IsRequestPending());
}

} // namespace RightDispBaseTest_local
