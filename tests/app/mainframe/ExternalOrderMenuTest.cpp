// The order-entry programs of the profile: one starts at once, several are offered in a menu;
// the child frame starts programs only from inside the program folder.
#include "tests/app/mainframe/ChildFrameFixture.h"

#include "app/KtControlApp.h"
#include "common/RunLog.h"
#include "app/mainframe/ExternalOrderMenu.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "frame/ChildFrameProbe.h"

#include <filesystem>

namespace externalordermenutest_local {

using namespace gridtest;

class OrderMenu : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        CloseRunLog();  // the log opens again in this test's program folder
        plat::setMenuTrackHook([this](const plat::Menu& menu) {
            ++menusShown;
            shownTexts.clear();
            for (int i = 0; i < menu.getMenuItemCount(); ++i)
                shownTexts.push_back(menu.getMenuString(static_cast<std::uint32_t>(i), plat::MF_BYPOSITION));
            return choice;
        });
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        CloseRunLog();
        ChildFrameFixture::TearDown();
    }
    void Entry(const std::string& name, const std::string& value)
    {
        plat::profile::writeString(kExternalOrderSection, std::string_view(name), std::string_view(value),
                                   app.GetProfileFile());
    }
    const std::vector<std::string>& Ran() { return ChildFrameProbe::GetRecordedCommands(*child); }
    std::string RunLog()
    {
        std::string log;
        plat::readFile(box.dir() + "Setting/runlog.dat", log);
        return log;
    }

    CKtControlApp app;
    int menusShown = 0;
    std::uint32_t choice = 0;
    std::vector<std::string> shownTexts;
};

TEST_F(OrderMenu, OneEntryRunsAtOnceWithoutAMenu)
{
    Entry("华泰", "http://example.invalid;1001");
    ShowExternalOrderMenu(&main, 300, 200);
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(Ran(), (std::vector<std::string>{"http://example.invalid;1001"}));
}

TEST_F(OrderMenu, AnEmptyEntryIsLeftOutSoTheOtherRunsAtOnce)
{
    Entry("空", "");
    Entry("国信", "gx;1002");
    ShowExternalOrderMenu(&main, 0, 0);
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(Ran(), (std::vector<std::string>{"gx;1002"}));
}

TEST_F(OrderMenu, WithSeveralEntriesTheChosenOneRuns)
{
    Entry("甲", "a;1");
    Entry("乙", "b;2");
    Entry("丙", "c;3");
    choice = 3;
    ShowExternalOrderMenu(&main, 50, 60);
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(Ran(), (std::vector<std::string>{"c;3"}));
    choice = 0;  // dismissed
    ShowExternalOrderMenu(&main, 50, 60);
    EXPECT_EQ(menusShown, 2);
    EXPECT_EQ(Ran().size(), 1u);
}

TEST_F(OrderMenu, NoEntriesShowNothingAndRunNothing)
{
    ShowExternalOrderMenu(&main, 50, 60);
    EXPECT_TRUE(Ran().empty());
    EXPECT_TRUE(ChildFrameProbe::GetStartedPrograms(*child).empty());
}

TEST_F(OrderMenu, WithoutAChildFrameNothingHappens)
{
    Entry("甲", "a;1");
    main.mdiActivate(nullptr);
    child->destroy();
    child = nullptr;
    EXPECT_EQ(ShowExternalOrderMenu(&main, 0, 0), 0);
}

TEST_F(OrderMenu, ProgramsStartFromInsideTheProgramFolderOnly)
{
#ifdef ORVEX_ARGS_HELPER
    // The helper finds its libraries in ../bin beside it.
    std::filesystem::create_directories(box.dir() + "tools");
    std::filesystem::copy_file(ORVEX_ARGS_HELPER, box.dir() + "tools/helper");
    std::filesystem::create_directory_symlink(std::filesystem::path(ORVEX_ARGS_HELPER).parent_path() / "../bin",
                                              box.dir() + "bin");
    const std::string out = box.dir() + "args.out";
    Entry("本地", "tools\\helper;EXE;args " + out + " 买入 600000");
    ShowExternalOrderMenu(&main, 0, 0);
    ASSERT_EQ(ChildFrameProbe::GetStartedPrograms(*child).size(), 1u);
    ASSERT_TRUE(uitest::waitFor([&] { return plat::fileExists(out); }, 5000));
    std::string args;
    plat::readFile(out, args);
    EXPECT_EQ(args, std::string("买入\0" "600000\0", 14));
#endif
    struct Case {
        const char* value;
        const char* logged;
    };
    for (const Case& c : {Case{"trade.dll;EXE", "trade.dll"}, Case{"../outside;Extern", "../outside"},
                          Case{"/bin/true;EXE", "/bin/true"}, Case{"tools/none;EXE", "tools/none"}}) {
        EXPECT_EQ(child->Commands().RunCommandString(c.value, kExternalOrderSection, ""), 0) << c.value;
        EXPECT_NE(RunLog().find(c.logged), std::string::npos) << c.value;
    }
    EXPECT_LE(ChildFrameProbe::GetStartedPrograms(*child).size(), 1u);
}

} // namespace externalordermenutest_local
