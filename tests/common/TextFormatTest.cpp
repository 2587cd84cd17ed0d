#include "common/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormat, FillsTheFixedTexts)
{
    EXPECT_EQ(FormatText("文件类型:%d 版本:%d", 1, 3), "文件类型:1 版本:3");
    EXPECT_EQ(FormatText("%s", std::string(300, 'x').c_str()).size(), 300u);
    EXPECT_EQ(FormatText("plain"), "plain");
}

}  // namespace
