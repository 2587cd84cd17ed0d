// The number shortcuts a fresh install gives the keyboard lookup: each line opens what the
// page's quick-number table gives for its number, and a user's own section is never replaced.
#include "host/QuickNumbers.h"
#include "app/LookupShortcuts.h"

#include "frame/KtChildFrame.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class LookupShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = (fs::temp_directory_path() / ("orvex-shortcuts-" + std::to_string(plat::currentProcessId()))).string() + "/";
        fs::remove_all(dir);
        fs::create_directories(dir + "Setting");
        plat::setProgramDirForTests(dir);
    }
    void TearDown() override
    {
        plat::setProgramDirForTests("");
        fs::remove_all(dir);
    }
    std::string Setting(const char* file) const { return dir + "Setting/" + file; }
    std::string dir;
};

std::vector<std::string> Fields(const std::string& value)
{
    std::vector<std::string> out;
    std::stringstream in(value);
    for (std::string field; std::getline(in, field, ';');) out.push_back(field);
    return out;
}

} // namespace

TEST_F(LookupShortcutsTest, EveryLineOpensWhatTheQuickNumberTableGivesForItsNumber)
{
    const auto& lines = DefaultLookupShortcuts();
    ASSERT_FALSE(lines.empty());
    for (const auto& [number, value] : lines) {
        const std::vector<std::string> f = Fields(value);
        ASSERT_EQ(f.size(), 4u) << number << "=" << value;
        EXPECT_FALSE(f[0].empty()) << number;
        // "06" is no quick number: it opens the self-selected block's quote table.
        if (number == "06") {
            EXPECT_EQ(value, "自选股;130;768;24576");
            continue;
        }
        // 80-90 open the market's composite ranking (nine ranking lists), and say so.
        const int n = std::atoi(number.c_str());
        if (n >= 80 && n <= 90) {
            EXPECT_EQ(f[0].substr(f[0].size() - std::string("综合排名").size()), "综合排名") << number;
        }
        formula::FormulaParamInfo expected;
        ASSERT_TRUE(MapQuickNumber(&expected, std::atoi(number.c_str()))) << number;
        EXPECT_EQ(std::atoi(f[1].c_str()), expected.first) << number;
        EXPECT_EQ(std::atoi(f[2].c_str()), expected.second) << number;
        EXPECT_EQ(std::atoi(f[3].c_str()), expected.market) << number;
    }
    // The numbers users type most: the A-share tables of both exchanges and the one-digit ones.
    for (const char* number : {"1", "3", "6", "06", "61", "63", "81"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == number; })) << number;
}

TEST_F(LookupShortcutsTest, TheSectionOfTheCurrentStyleIsWrittenOnceAndTheUsersKept)
{
    const std::string shortcuts = Setting("KeyShortCut.ini");
    // No style yet: nowhere to put them.
    EXPECT_FALSE(InstallLookupShortcuts());
    EXPECT_FALSE(plat::fileExists(shortcuts));

    plat::profile::writeString("页面风格", "当前风格", "经典风格", Setting("windowstyle.ini"));
    EXPECT_TRUE(InstallLookupShortcuts());
    EXPECT_EQ(plat::profile::keyNames("经典风格", shortcuts).size(), DefaultLookupShortcuts().size());
    EXPECT_EQ(plat::profile::readString("经典风格", "61", "", shortcuts), "上证A股;272;320;4353");

    // The user's own lines stay, also one taken out.
    plat::profile::writeString("经典风格", "61", "我的;272;320;4609", shortcuts);
    plat::profile::deleteKey("经典风格", "63", shortcuts);
    EXPECT_FALSE(InstallLookupShortcuts());
    EXPECT_EQ(plat::profile::readString("经典风格", "61", "", shortcuts), "我的;272;320;4609");
    EXPECT_FALSE(plat::profile::hasKey("经典风格", "63", shortcuts));

    // Another style gets its own section.
    plat::profile::writeString("页面风格", "当前风格", "另一风格", Setting("windowstyle.ini"));
    EXPECT_TRUE(InstallLookupShortcuts());
    EXPECT_EQ(plat::profile::readString("另一风格", "3", "", shortcuts), "深证A股;130;33024;4609");
}
