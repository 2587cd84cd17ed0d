#include "platform/base/FileDescriptor.h"

#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(FileDescriptor, WholeBlocksThroughAPipeAndAnEarlyEndFails)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string text(3000, 'x');
    ASSERT_TRUE(plat::writeFully(fds[1], text.data(), text.size()));
    ::close(fds[1]);

    std::string back(text.size(), '\0');
    EXPECT_TRUE(plat::readFully(fds[0], back.data(), back.size()));
    EXPECT_EQ(back, text);
    char more = 0;
    EXPECT_FALSE(plat::readFully(fds[0], &more, 1));
    ::close(fds[0]);

    EXPECT_FALSE(plat::writeFully(-1, "a", 1));
}
