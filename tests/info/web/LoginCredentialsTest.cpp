// The user name and password of the current login.
#include "info/web/LoginCredentials.h"

#include <gtest/gtest.h>

TEST(LoginCredentials, KeptInMemoryUpToTheirLimit)
{
    EXPECT_TRUE(g_szUserName.empty());
    EXPECT_TRUE(g_szUserPassword.empty());
    SetLoginCredentials("张三", std::string(70, 'p'));
    EXPECT_EQ(g_szUserName, "张三");
    EXPECT_EQ(g_szUserPassword, std::string(64, 'p'));
    std::string longName;
    for (int i = 0; i < 65; ++i) longName += "名";
    SetLoginCredentials(longName, "x");
    EXPECT_EQ(g_szUserName.size(), 64u * 3);
    ClearLoginCredentials();
    EXPECT_TRUE(g_szUserName.empty());
    EXPECT_TRUE(g_szUserPassword.empty());
}
