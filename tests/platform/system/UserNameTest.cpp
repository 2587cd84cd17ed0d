// The login name of the process's user.
#include "platform/system/UserName.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(UserName, IsTheAccountOfTheProcess)
{
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(plat::loginName(), pw->pw_name);
    EXPECT_FALSE(plat::loginName().empty());
}
