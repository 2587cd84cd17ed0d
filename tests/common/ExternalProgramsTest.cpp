// The outside programs of the menu: profile values read and normalised, hidden and short
// entries left out, and the running client published for other programs.
#include "common/ExternalPrograms.h"

#include "tests/common/TestAppServices.h"
#include "common/RequestMainWindow.h"
#include "common/TempProgramDir.h"
#include "common/bindings/ClientRegistration.h"
#include "common/resources/CommonResources.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"

#include <gtest/gtest.h>

namespace externalprograms_test {

class ExternalPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCommonResources();
        WriteTestFile(dir / "Setting/Brannock.ini",
                      "[Orvex行情分析终端]\r\n"
                      "28902=Calc\r\n"
                      "28903=Calc;c:/tools/calc.exe\r\n"
                      "28904=Calc;calc.exe\r\n"
                      "28905=Hidden;c:\\x\\h.exe;;;;50\r\n"
                      "28906=Term;/usr/bin/xterm;-e top;/tmp;;48\r\n"
                      "28907=;;\r\n"
                      "28912=Twelve;d:\\t.exe\r\n");
    }
    TempProgramDir dir;
};

TEST_F(ExternalPrograms, ValuesAreReadAndNormalised)
{
    commontest::TestAppServices app;
    struct Case {
        std::uint32_t id;
        std::string title, path, params, start, work;
        std::int32_t flags;
    } cases[] = {
        {28902, "", "无", "无", "无", "", 48},
        {28903, "Calc", "c:\\tools\\calc.exe", "无", "无", "c:\\tools\\", 48},
        {28904, "Calc", "calc.exe", "无", "无", "无", 48},
        {28905, "Hidden", "c:\\x\\h.exe", "无", "无", "c:\\x\\", 50},
        {28906, "Term", "/usr/bin/xterm", "-e top", "/tmp", "/usr/bin/", 48},
        {28907, "", "无", "无", "无", "", 48},
        {28912, "Twelve", "d:\\t.exe", "无", "无", "d:\\", 48},
        {28901, "", "无", "无", "无", "", 48},
        {28913, "", "无", "无", "无", "", 48},
    };
    for (const Case& c : cases) {
        ExternalProgramItem item;
        EXPECT_EQ(ReadExternalProgram(c.id, item), c.title) << c.id;
        EXPECT_EQ(item.programPath, c.path) << c.id;
        EXPECT_EQ(item.parameters, c.params) << c.id;
        EXPECT_EQ(item.startFolder, c.start) << c.id;
        if (!c.work.empty()) { EXPECT_EQ(item.workingFolder, c.work) << c.id; }
        EXPECT_EQ(item.flags, c.flags) << c.id;
    }
    ExternalProgramItem fresh;
    EXPECT_EQ(fresh.title, "[无标题]");
    EXPECT_FALSE(fresh.IsValid());
    ExternalProgramItem calc;
    ReadExternalProgram(28903, calc);
    EXPECT_TRUE(calc.IsValid());
}

TEST_F(ExternalPrograms, TheMenuGetsTheShownEntriesAfterItsOwnItems)
{
    commontest::TestAppServices app;
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 100, "已有");
    EXPECT_EQ(BuildExternalProgramMenu(&menu), 3);  // 28903, 28904, 28906; not 28912
    ASSERT_EQ(menu.getMenuItemCount(), 4);
    EXPECT_EQ(menu.getMenuItemId(0), 100);
    EXPECT_EQ(menu.getMenuItemId(1), 28903);
    EXPECT_EQ(menu.getMenuItemId(3), 28906);
    EXPECT_EQ(menu.getMenuString(3, plat::MF_BYPOSITION), "Term");
    EXPECT_EQ(BuildExternalProgramMenu(nullptr), 0);
}

TEST_F(ExternalPrograms, TheClientIsPublishedUnderHaldenClientWhenItExistsElseHqClient)
{
    const std::string settings = dir.path() + "user/UserSettings.ini";
    SetFontZoomStorePathForTests(settings);
    SetRequestMainWindow(4242);
    EXPECT_EQ(RegisterClientWindow("行情"), 1);
    const std::string fallback = "software\\KtInfo\\HqClient";
    EXPECT_EQ(plat::profile::readString(fallback, "Handle", "", settings), "4242");
    EXPECT_EQ(plat::profile::readString(fallback, "Title", "", settings), "行情");
    EXPECT_FALSE(plat::profile::readString(fallback, "Name", "", settings).empty());

    const std::string primary = "software\\KtInfo\\HaldenClient";
    ASSERT_TRUE(plat::profile::writeString(primary, std::string_view("Title"), "old", settings));
    EXPECT_EQ(RegisterClientWindow(""), 0);
    EXPECT_EQ(plat::profile::readString(primary, "Handle", "", settings), "4242");
    EXPECT_EQ(plat::profile::readString(primary, "Title", "", settings), "old");  // not written
    EXPECT_EQ(RegisterClientWindow(std::string(300, 'x')), 1);
    EXPECT_EQ(plat::profile::readString(primary, "Title", "", settings).size(), 260u);

    SetRequestMainWindow(0);
    SetFontZoomStorePathForTests("");
}

}  // namespace externalprograms_test
