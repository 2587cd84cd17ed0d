// The host callbacks hand the program's strings to the libraries, which keep no string table.
#include "data/comm/HostCallbacks.h"

#include "common/resources/CommonResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostCallbacksTest, ResourceStringsAreCopiedForTheCallerToFree)
{
    RegisterCommonResources();
    auto* title = static_cast<std::string*>(HostAllocate(kStrProgramTitle, kHostResourceString));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(*title, "Orvex行情分析终端");
    auto* again = static_cast<std::string*>(HostAllocate(kStrProgramTitle, kHostResourceString));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, title);  // a copy of its own each time
    EXPECT_EQ(*again, *title);
    auto* field = static_cast<std::string*>(HostAllocate(10124, kHostResourceString));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(*field, "市盈率");
    HostFree(title, kHostResourceString);
    HostFree(again, kHostResourceString);
    HostFree(field, kHostResourceString);

    EXPECT_EQ(HostAllocate(29999, kHostResourceString), nullptr);
    EXPECT_EQ(HostAllocate(0, kHostResourceString), nullptr);
    HostFree(nullptr, kHostResourceString);
}

} // namespace
