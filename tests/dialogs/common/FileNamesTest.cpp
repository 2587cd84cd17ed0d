// Safe and unused file names, and the listing of an ini file's sections and keys.
#include "dialogs/common/FileNames.h"
#include "dialogs/common/IniEnumeration.h"

#include "tests/common/TempProgramDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(FileNamesTest, AProposedNameSplitsOrFallsBackToATemporaryName)
{
    const struct {
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"report.txt", "report", "txt"}, {"a/b.txt", "临时", "tmp"}, {"README", "README", ""},
        {"报表.2024.csv", "报表.2024", "csv"}, {"", "临时", "tmp"}, {"..", "临时", "tmp"},
        {"a?.txt", "临时", "tmp"}, {"a\tb", "临时", "tmp"}, {"c:x", "临时", "tmp"},
    };
    for (const auto& c : cases) {
        std::string extension = "old";
        EXPECT_EQ(MakeSafeFileName(c.name, extension), c.base) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
    }
}

TEST(FileNamesTest, ATakenNameGetsTheFirstFreeNumber)
{
    TempProgramDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(MakeUniqueFileName("报表.txt"), "报表.txt");
    std::ofstream(dir / "报表.txt") << "x";
    std::ofstream(dir / "报表1.txt") << "x";
    EXPECT_EQ(MakeUniqueFileName("报表.txt"), "报表2.txt");
    EXPECT_EQ(MakeUniqueFileName("../up.txt"), "临时.tmp");
    std::filesystem::current_path(previous);
}

TEST(FileNamesTest, AFolderGivenIsWhereTheNameIsChecked)
{
    TempProgramDir dir;
    std::filesystem::create_directories(dir / "SelfTemp");
    std::ofstream(dir / "SelfTemp/临时.tmp") << "x";
    std::ofstream(dir / "page.htm") << "x";  // beside the folder, not in it
    EXPECT_EQ(MakeUniqueFileName("a|b", dir / "SelfTemp"), "临时1.tmp");
    EXPECT_EQ(MakeUniqueFileName("page.htm", dir / "SelfTemp"), "page.htm");
}

TEST(IniEnumerationTest, SectionsAndKeysAreAppendedInFileOrder)
{
    TempProgramDir dir;
    const std::string file = dir / "list.ini";
    std::vector<std::string> sections{"earlier"};
    EXPECT_EQ(EnumIniSections(file, sections), 0);  // missing
    std::ofstream(file) << "";
    EXPECT_EQ(EnumIniSections(file, sections), 0);  // empty
    EXPECT_EQ(sections.size(), 1u);

    std::ofstream(file) << "[a]\nk1=v1\nk2=" << std::string(2000, 'x') << "\n[b]\n";
    EXPECT_EQ(EnumIniSections(file, sections), 3);
    EXPECT_EQ(sections, (std::vector<std::string>{"earlier", "a", "b"}));

    std::vector<std::string> keys;
    EXPECT_EQ(EnumIniKeys(file, "a", keys, nullptr), 2);
    std::vector<std::string> values;
    EXPECT_EQ(EnumIniKeys(file, "a", keys, &values), 4);
    EXPECT_EQ(keys, (std::vector<std::string>{"k1", "k2", "k1", "k2"}));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], "v1");
    EXPECT_EQ(values[1].size(), 1022u);
}

} // namespace
