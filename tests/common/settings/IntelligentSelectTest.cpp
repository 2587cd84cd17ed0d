// The intelligent screening's stock keys and the writer of its selections file.
#include "common/settings/IntelligentSelect.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

TEST(IntelligentSelectTest, AStocksKeyNamesItsExchangeAndReadsBackInItsMarketClass)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* key;
        std::uint16_t readMarket;
    };
    for (const Case& c : {Case{0x1101, "600000", "H600000", 0x1100}, Case{0x1100, "000001", "H000001", 0x1100},
                          Case{0x1201, "000001", "Z000001", 0x1200}, Case{0x8101, "EURUSD", "*EURUSD", 0},
                          Case{0x2101, "00001", "*00001", 0}, Case{0x1101, "600", "*600", 0}}) {
        const std::string key = IntelligentStockKey(CodeInfo(c.market, c.code));
        EXPECT_EQ(key, c.key) << c.market;
        const CodeInfo read = CodeOfIntelligentKey(key);
        EXPECT_EQ(read.codeText(), c.code) << key;
        EXPECT_EQ(read.market, c.readMarket) << key;
    }
    // Six characters or fewer: the code from the key's start; longer than seven: its last six;
    // any market.
    struct Short {
        const char* key;
        const char* code;
    };
    for (const Short& c : {Short{"600000", "600000"}, Short{"H60", "H60"}, Short{"XX600000", "600000"},
                           Short{"H0000001", "000001"}, Short{"*", "*"}}) {
        const CodeInfo read = CodeOfIntelligentKey(c.key);
        EXPECT_EQ(read.codeText(), c.code) << c.key;
        EXPECT_EQ(read.market, 0) << c.key;
    }
}

class IntelligentSelectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvex-intelligent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "IntelligentSelect.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::pair<std::string, std::vector<std::string>>> Sections() const
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const std::string& section : plat::profile::sectionNames(file))
            out.emplace_back(section, plat::profile::keyNames(section, file));
        return out;
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(IntelligentSelectFileTest, TheScreeningsThatRanReplaceTheirSectionsAndTheOthersStay)
{
    ASSERT_TRUE(plat::writeFileAtomic(file, "[MINE]\r\nH600009=note\r\n[b]\r\nH600001=\r\n[OLD]\r\n"));
    const std::vector<IntelligentSelection> ran = {
        {"A", {CodeInfo(0x1101, "600000"), CodeInfo(0x1201, "000002")}},
        {"B", {CodeInfo(0x1201, "000001")}},
        {"EMPTY", {}},
        {" a ", {CodeInfo(0x1101, "600003")}},  // given twice: once, with its last stocks
    };
    ASSERT_TRUE(WriteIntelligentSelections(ran, file));
    using Sectioned = std::vector<std::pair<std::string, std::vector<std::string>>>;
    EXPECT_EQ(Sections(), (Sectioned{{"MINE", {"H600009"}},
                                     {"OLD", {}},
                                     {"B", {"Z000001"}},
                                     {"EMPTY", {}},
                                     {"a", {"H600003"}}}));
    EXPECT_EQ(plat::profile::readString("MINE", "H600009", "", file), "note");
}

std::string Bytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The writer's result, run without the super-user's right to read any file when the tests run as root.
bool WriteAsAUser(const std::vector<IntelligentSelection>& ran, const std::string& file)
{
    if (::access(file.c_str(), R_OK) != 0 || ::geteuid() != 0) return WriteIntelligentSelections(ran, file);
    const pid_t pid = ::fork();
    if (pid == 0) _exit(::setuid(65534) == 0 && WriteIntelligentSelections(ran, file) ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(IntelligentSelectFileTest, AFileItCannotReadOrANameNoSectionCanHaveWritesNothing)
{
    constexpr const char* kOld = "[KEEP]\r\nH600009=\r\n";
    struct Case {
        const char* label;
        std::optional<std::string> before;  // no file when empty
        ::mode_t mode;
        const char* name;
        bool written;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, 0644, "A", true},
        {"readable file", kOld, 0644, "A", true},
        {"unreadable file", kOld, 0000, "A", false},
        {"empty name", kOld, 0644, "", false},
        {"bracket in the name", kOld, 0644, "x]y", false},
        {"line break in the name", kOld, 0644, "a\nb", false},
    };
    ::chmod(dir.c_str(), 0777);  // the user the root run becomes may replace the file
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.before) {
            ASSERT_TRUE(plat::writeFileAtomic(file, *c.before)) << c.label;
            ::chmod(file.c_str(), c.mode);
        }
        const std::vector<IntelligentSelection> ran = {{"B", {}}, {c.name, {CodeInfo(0x1101, "600000")}}};
        EXPECT_EQ(WriteAsAUser(ran, file), c.written) << c.label;
        ::chmod(file.c_str(), 0644);
        if (c.written) {
            EXPECT_EQ(plat::profile::keyNames(c.name, file), std::vector<std::string>{"H600000"}) << c.label;
            EXPECT_EQ(plat::profile::hasSection("KEEP", file), c.before.has_value()) << c.label;
        } else {
            EXPECT_EQ(Bytes(file), *c.before) << c.label;
        }
    }
}

} // namespace
