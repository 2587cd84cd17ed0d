// A first start fills in its settings files: each one reaches the disk in one synced write, not
// a write per default.
#include "AppTestSupport.h"
#include "app/KtControlApp.h"
#include "common/settings/ReportTabPaths.h"
#include "data/store/DataFolders.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace start_settings_writes_local {

using apptest::ProgramDirTest;

class StartSettingsWritesTest : public ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::setWriteFileHookForTests(nullptr);
        ResetDataFoldersForTests();
        ProgramDirTest::TearDown();
    }
};

TEST_F(StartSettingsWritesTest, AFirstStartWritesEachSettingsFileOnce)
{
    std::map<std::string, int> writes;
    plat::setWriteFileHookForTests([&](std::string_view path) {
        ++writes[plat::fileName(std::string(path))];
        return 0;
    });
    ResetDataFoldersForTests();
    EnsureDefaultReportTabs();
    InitDataFolders();
    {
        CKtControlApp app;
        ASSERT_TRUE(app.InitInstance());
    }
    plat::setWriteFileHookForTests(nullptr);

    // The files each owner used to rewrite once per default it filled in.
    const char* const gathered[] = {"ReportTab.ini", "Quillon.INI",   "windowstyle.ini",
                                    "ColorTempl.cfg", "FontTempl.cfg", "Brannock.ini"};
    for (const char* name : gathered)
        EXPECT_EQ(writes[name], 1) << name;
    for (const auto& [name, count] : writes)
        EXPECT_LE(count, 1) << name << " is written again by the same start";

    // What they hold is what a later start reads.
    const std::string style = Path("Setting/windowstyle.ini");
    plat::profile::forgetReadTextsForTests();
    EXPECT_FALSE(plat::profile::readString("页面风格", "当前风格", "", style).empty());
    EXPECT_FALSE(plat::profile::readString("页面风格", "配色模板", "", style).empty());
    EXPECT_FALSE(plat::profile::sectionNames(Path("Setting/ColorTempl.cfg")).empty());
    EXPECT_FALSE(plat::profile::sectionNames(Path("Setting/ReportTab.ini")).empty());
}

// The templates' backups are copies the start makes again whenever one is missing or empty (a
// crash just after an unsynced copy), so the restore command never copies an empty file back.
TEST_F(StartSettingsWritesTest, AnEmptyTemplateBackupIsMadeAgainAtTheNextStart)
{
    const auto start = [] {
        ResetDataFoldersForTests();
        EnsureDefaultReportTabs();
        InitDataFolders();
        CKtControlApp app;
        return app.InitInstance();
    };
    const char* const templates[] = {"Setting/ColorTempl.cfg", "Setting/FontTempl.cfg"};
    const auto expectBackups = [&](const char* when) {
        for (const char* name : templates) {
            std::string kept, backup;
            ASSERT_TRUE(plat::readFile(Path(name), kept)) << name;
            ASSERT_TRUE(plat::readFile(Path(name) + ".bak", backup)) << name << " " << when;
            EXPECT_FALSE(kept.empty()) << name;
            EXPECT_EQ(backup.size(), kept.size()) << name << " " << when;
            EXPECT_TRUE(backup == kept) << name << " " << when;
        }
    };
    ASSERT_TRUE(start());
    expectBackups("after the first start");
    for (const char* name : templates)
        ASSERT_TRUE(plat::writeFileAtomic(Path(name) + ".bak", ""));
    ASSERT_TRUE(start());
    expectBackups("after a start that found them empty");
}

} // namespace start_settings_writes_local
