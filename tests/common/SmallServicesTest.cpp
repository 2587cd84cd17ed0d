// Small services other subsystems lend: packed stamps as dates and splitting at delimiters.
#include "common/SplitString.h"
#include "common/PackedTimeToDate.h"

#include <gtest/gtest.h>

namespace {

TEST(SmallServices, PackedTimeToDate)
{
    EXPECT_EQ(PackedTimeToDate(1506100930u), 20050610);
    EXPECT_EQ(PackedTimeToDate(999999999u), 19099999);
    EXPECT_EQ(PackedTimeToDate(0), 19000000);
}

TEST(SmallServices, SplitStringSkipsEmptyPieces)
{
    std::vector<std::string> out{"old"};
    EXPECT_EQ(SplitString(",a,,b;c,", ",;", out), 3);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitString("", ",", out), 0);
    EXPECT_TRUE(out.empty());
}

} // namespace
