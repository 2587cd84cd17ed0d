// The network check and its test override.
#include "platform/system/NetworkState.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkStateTest, TheOverrideDecidesUntilCleared)
{
    plat::setNetworkAvailableForTests(false);
    EXPECT_FALSE(plat::networkAvailable());
    plat::setNetworkAvailableForTests(true);
    EXPECT_TRUE(plat::networkAvailable());
    plat::setNetworkAvailableForTests(std::nullopt);
    // Without it the interfaces answer; whatever they say, the call returns.
    const bool real = plat::networkAvailable();
    EXPECT_EQ(real, plat::networkAvailable());
}

}  // namespace
