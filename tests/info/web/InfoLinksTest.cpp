// Link values of the info menus: fields, kinds, placeholders and their lookup in the files.
#include "info/web/InfoLinks.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace InfoLinksTest_local {

TEST(InfoLinksTest, KindWords)
{
    const struct {
        const char* word;
        int kind;
    } cases[] = {{"url", 1}, {"URLIE", 2}, {"txt", 3}, {"xiadan", 4}, {"urlnotBar", 5},
                 {"urlclose", 6}, {"abc", 0}, {"", 0}, {"EXE", 0}};
    for (const auto& c : cases) EXPECT_EQ(ClassifyLinkKind(c.word), c.kind) << c.word;
}

TEST(InfoLinksTest, FieldsKeepEmptyOnes)
{
    EXPECT_EQ(SplitLinkFields("a;;b;"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(SplitLinkFields("x"), (std::vector<std::string>{"x"}));
}

TEST(InfoLinksTest, PlaceholdersFilledOnlyWhereSafe)
{
    LinkFill fill{"zhang", "p&w d", "600000", {"info.test"}};
    const std::string link = "https://info.test/a?u=%%user&p=%%PASSWORD&c=%s&d=%d;url";
    const std::vector<std::string> f = SplitLinkFields(link);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(ClassifyLinkKind(f[1]), 1);
    const struct {
        std::string target;
        int kind;
        std::string expected;
    } cases[] = {
        {f[0], 1, "https://info.test/a?u=zhang&p=p%26w%20d&c=600000&d=%d"},
        {"http://info.test/a?p=%%PASSWORD", 1, "http://info.test/a?p="},
        {"https://other.test/a?p=%%PASSWORD", 1, "https://other.test/a?p="},
        {"https://info.test.evil/a?p=%%PASSWORD", 1, "https://info.test.evil/a?p="},
        {"https://x@info.test:8443/?p=%%password", 5, "https://x@info.test:8443/?p=p%26w%20d"},
        {"https://info.test/?p=%%PASSWORD", 2, "https://info.test/?p="},
        {"https://info.test/?u=%%USER&v=%%USER", 1, "https://info.test/?u=zhang&v=%%USER"},
        {"https://info.test/%n%s%s", 1, "https://info.test/%n600000%s"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandLinkTarget(c.target, c.kind, fill), c.expected) << c.target;
}

TEST(InfoLinksTest, WebTargetsOnly)
{
    EXPECT_TRUE(IsWebLinkTarget("HTTPS://a.test/"));
    EXPECT_TRUE(IsWebLinkTarget("http://a.test/"));
    EXPECT_FALSE(IsWebLinkTarget("javascript:alert(1)"));
    EXPECT_FALSE(IsWebLinkTarget("file:///etc/passwd"));
    EXPECT_EQ(LinkTargetHost("https://u:p@Host.Test:81/x"), "host.test");
    EXPECT_EQ(LinkTargetHost("ftp://host.test/"), "");
}

class InfoLinkFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("infolinks_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
    }
    void TearDown() override
    {
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / "Setting" / name, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(InfoLinkFilesTest, NumberingSkipsEmptyValuesOverTheWholeFile)
{
    Write("InfoTree.ini", "[甲]\nA=a;url\nB=\nC=c;url\n[乙]\nD=d;url\n");
    const struct {
        int index;
        const char* link;
        const char* title;
        const char* section;
    } cases[] = {{0, "a;url", "A", "甲"}, {1, "c;url", "C", "甲"}, {2, "d;url", "D", "乙"}, {3, "", "", ""}};
    for (const auto& c : cases) {
        std::string title, section;
        EXPECT_EQ(FindTreeItemLink("InfoTree.ini", c.index, &title, &section, nullptr), c.link) << c.index;
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(section, c.section);
    }
}

TEST_F(InfoLinkFilesTest, FixedKeyIgnoresCaseAndTakesFirstNonEmptySection)
{
    Write("InfoTree.ini", "[一]\nSH=\n[二]\nsh=two;url\n[三]\nSH=three;url\n");
    std::string title, section;
    EXPECT_EQ(FindTreeItemLink("InfoTree.ini", 0, &title, &section, "Sh"), "two;url");
    EXPECT_EQ(section, "二");
    EXPECT_EQ(FindTreeItemLink("InfoTree.ini", 0, &title, &section, "上证信息"), "");
}

TEST_F(InfoLinkFilesTest, SectionLinksOfTheProfile)
{
    Write("Brannock.ini", "[外部超连接设置]\n甲=\n乙=https://b.test/;urlie\n丙=https://c.test/;url\n");
    std::string title;
    EXPECT_EQ(FindSectionLink("Brannock.ini", 1, &title, "外部超连接设置", nullptr), "https://c.test/;url");
    EXPECT_EQ(title, "丙");
    EXPECT_EQ(FindSectionLink("Brannock.ini", 2, &title, "外部超连接设置", nullptr), "");
    EXPECT_EQ(FindSectionLink("Missing.ini", 0, &title, "外部超连接设置", nullptr), "");
}

} // namespace InfoLinksTest_local
