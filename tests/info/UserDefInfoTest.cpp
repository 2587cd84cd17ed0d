// The user's own info entries: counted across the sections in file order, keys without a value
// skipped, found by count or by key name.
#include "info/UserDefInfo.h"

#include "frame/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace userdefinfotest_local {

class UserDefInfoTest : public frametest::FrameTest {
protected:
    void Write(const std::string& text) { std::ofstream(dir / "Setting" / kUserDefInfoFile) << text; }
};

} // namespace userdefinfotest_local

using namespace userdefinfotest_local;

TEST_F(UserDefInfoTest, EntriesCountAcrossSectionsSkippingKeysWithoutAValue)
{
    Write("[甲]\n空=\n一=a\n二=b\n[乙]\n三=c\n");
    const struct {
        int entry;
        const char* value;
        const char* key;
        const char* section;
    } cases[] = {{0, "a", "一", "甲"}, {1, "b", "二", "甲"}, {2, "c", "三", "乙"}, {3, "", "", ""}, {-1, "", "", ""}};
    for (const auto& c : cases) {
        std::string key;
        std::string section;
        EXPECT_EQ(ReadUserDefInfoEntry(kUserDefInfoFile, c.entry, &key, &section), c.value) << c.entry;
        EXPECT_EQ(key, c.key) << c.entry;
        EXPECT_EQ(section, c.section) << c.entry;
    }
    // The outputs may be left out.
    EXPECT_EQ(ReadUserDefInfoEntry(kUserDefInfoFile, 2, nullptr, nullptr), "c");
}

TEST_F(UserDefInfoTest, AWantedKeyIsFoundByNameAndAMissingFileGivesNothing)
{
    Write("[甲]\n空=\n一=a\n[乙]\n二=b\n");
    const std::string second = "二";
    const std::string empty = "空";
    std::string section;
    EXPECT_EQ(ReadUserDefInfoEntry(kUserDefInfoFile, 0, nullptr, &section, &second), "b");
    EXPECT_EQ(section, "乙");
    EXPECT_EQ(ReadUserDefInfoEntry(kUserDefInfoFile, 0, nullptr, nullptr, &empty), "");
    EXPECT_EQ(ReadUserDefInfoEntry("none.ini", 0, nullptr, nullptr), "");
}
