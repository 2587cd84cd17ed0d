// Lines of a settings text into a text array: comment lines dropped, a missing file given the
// default text.
#include "info/QRMStringArray.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(QRMStringArrayTest, CommentLinesGoAndAMissingFileGetsTheDefault)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex-qrm-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "Send_UpdateGrade.ini").string();

    CQRMStringArray lines{"old"};
    EXPECT_EQ(ReadTextLines(lines, file, "<DIV>默认</DIV>"), 0);
    EXPECT_TRUE(lines.empty());
    std::string bytes;
    ASSERT_TRUE(plat::readFile(file, bytes));
    EXPECT_EQ(bytes, "<DIV>默认</DIV>");

    ASSERT_TRUE(plat::writeFileAtomic(file, plat::toGbk(";注释\r\n<P>一</P>\r\n；全角注释\r\n<P>二</P>\r\n")));
    EXPECT_EQ(ReadTextLines(lines, file, "x"), 1);
    EXPECT_EQ(lines, (CQRMStringArray{"<P>一</P>", "<P>二</P>"}));

    ASSERT_TRUE(plat::writeFileAtomic(file, ";only a comment\r\n"));
    EXPECT_EQ(ReadTextLines(lines, file, "x"), 0);
    std::filesystem::remove(file);
    EXPECT_EQ(ReadTextLines(lines, file, ""), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove_all(dir);
}

} // namespace
