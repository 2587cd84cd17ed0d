// The dialog openers' table: a request reaches the opener of its first word with the rest as its
// arguments; a request without arguments carries the page of the owner's frame and its
// instrument, as the workspace gives them; a name without opener opens nothing.
#include "host/DialogOpeners.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TempProgramDir.h"
#include "common/instruments/StockUserInfo.h"
#include "host/FakeWorkspace.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class DialogOpenersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseRunLog();
        std::filesystem::create_directories(GetUserDataPath(kFolderSetting));
        SetWorkspace(&workspace);
        for (const char* name : kNames) {
            RegisterDialogOpener(name, [this](DialogRequest& r) {
                seen.push_back(r);
                r.answer = "from " + r.name;
                return plat::IDOK;
            });
        }
    }
    void TearDown() override
    {
        for (const char* name : kNames) RegisterDialogOpener(name, nullptr);
        RegisterDialogOpener("TestNested", nullptr);
        SetWorkspace(nullptr);
        CloseRunLog();
    }
    // How often the run log holds the line.
    static int Logged(const std::string& line)
    {
        std::ifstream in(plat::resolvePath(GetUserDataPath(kFolderSetting) + "runlog.dat"), std::ios::binary);
        const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        int count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }
    TempProgramDir dir;  // the run log goes here
    static constexpr const char* kNames[] = {"TestPicker", "TestSettings"};
    FakeWorkspace workspace;
    std::vector<DialogRequest> seen;
};

} // namespace

TEST_F(DialogOpenersTest, TheFirstWordNamesTheOpenerAndTheRestAreItsArguments)
{
    struct Case {
        const char* request;
        const char* name;
        const char* arguments;
    };
    const Case cases[] = {
        {"TestPicker", "TestPicker", ""},
        {"TestSettings 130", "TestSettings", "130"},
        {"TestSettings 1 2  3", "TestSettings", "1 2  3"},
        {"TestPicker ", "TestPicker", ""},
    };
    plat::Window owner;
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(OpenDialog(c.request, &owner, false), plat::IDOK) << c.request;
        ASSERT_EQ(seen.size(), 1u) << c.request;
        EXPECT_EQ(seen[0].name, c.name);
        EXPECT_EQ(seen[0].arguments, c.arguments);
        EXPECT_EQ(seen[0].owner, &owner);
        EXPECT_FALSE(seen[0].modal);
    }
}

// Only a request without arguments is handed a page: one with arguments says what it works on.
TEST_F(DialogOpenersTest, ARequestWithoutArgumentsGetsThePageOfItsOwnersFrame)
{
    FakeAccessPage current;
    plat::Window other;
    FakeAccessPage otherPage;
    StockUserInfo stock;
    workspace.page = &current;
    workspace.instrument = &stock;
    workspace.otherFrame = &other;
    workspace.otherPage = &otherPage;
    OpenDialog("TestPicker", nullptr, true);
    OpenDialog("TestPicker", &other, true);
    OpenDialog("TestSettings 130", nullptr, true);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].page, static_cast<plat::Window*>(&current));
    EXPECT_EQ(seen[0].instrument, &stock);
    EXPECT_EQ(seen[0].PageAs<plat::Window>(), static_cast<plat::Window*>(&current));
    EXPECT_EQ(seen[1].page, static_cast<plat::Window*>(&otherPage));
    EXPECT_EQ(seen[1].instrument, nullptr) << "the other page shows no instrument";
    EXPECT_EQ(seen[2].page, nullptr);
    EXPECT_EQ(seen[2].instrument, nullptr);
    // Without a workspace there is no page either, and the opener still runs.
    SetWorkspace(nullptr);
    EXPECT_EQ(OpenDialog("TestPicker", &other, true), plat::IDOK);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].page, nullptr);
    EXPECT_EQ(seen[3].PageAs<plat::Window>(), nullptr);
}

// A name without opener answers as a cancel, hands back nothing and is logged the first time only.
TEST_F(DialogOpenersTest, ANameWithoutOpenerOpensNothingAndIsLoggedOnce)
{
    std::string answer = "stale";
    EXPECT_EQ(OpenDialog("TestSettings 7", nullptr, true, &answer), plat::IDOK);
    EXPECT_EQ(answer, "from TestSettings");
    EXPECT_EQ(OpenDialog("TestNoSuchDialog", nullptr, true, &answer), plat::IDCANCEL);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(OpenDialog("TestNoSuchDialog 1", nullptr, true, &answer), plat::IDCANCEL);
    EXPECT_EQ(OpenDialog("TestNoSuchWindow", nullptr, false), plat::IDCANCEL);
    EXPECT_EQ(OpenDialog("", nullptr, true, &answer), plat::IDCANCEL);
    EXPECT_EQ(seen.size(), 1u);
    CloseRunLog();
    EXPECT_EQ(Logged("dialog not available yet: TestNoSuchDialog\r\n"), 1);
    EXPECT_EQ(Logged("window not available yet: TestNoSuchWindow\r\n"), 1);
}

TEST_F(DialogOpenersTest, RegisteringReplacesAndANullOpenerTakesTheNameOut)
{
    const std::vector<std::string> names = DialogOpenerNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(HasDialogOpener("TestPicker"));
    RegisterDialogOpener("TestPicker", [](DialogRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(OpenDialog("TestPicker", nullptr, true), plat::IDCANCEL);
    EXPECT_TRUE(seen.empty());
    RegisterDialogOpener("TestPicker", nullptr);
    EXPECT_FALSE(HasDialogOpener("TestPicker"));
    EXPECT_EQ(OpenDialog("TestPicker", nullptr, true), plat::IDCANCEL);
    EXPECT_EQ(DialogOpenerNames().size(), names.size() - 1);
}

// An opener runs outside the table's lock: its dialog may open another one, or register one.
TEST_F(DialogOpenersTest, AnOpenerMayOpenAnotherDialog)
{
    RegisterDialogOpener("TestNested", [](DialogRequest& r) {
        RegisterDialogOpener("TestLater", [](DialogRequest&) { return plat::IDOK; });
        const int inner = OpenDialog("TestSettings " + r.arguments, r.owner, r.modal, &r.answer);
        RegisterDialogOpener("TestLater", nullptr);
        return inner;
    });
    std::string answer;
    EXPECT_EQ(OpenDialog("TestNested 5", nullptr, true, &answer), plat::IDOK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].arguments, "5");
    EXPECT_EQ(answer, "from TestSettings");
    EXPECT_FALSE(HasDialogOpener("TestLater"));
}

// The column format request reaches its opener by name, and its arguments give back the group,
// the title (spaces and all) and the columns in order.
TEST_F(DialogOpenersTest, AColumnFormatRequestCarriesItsColumnsToTheOpener)
{
    std::string arguments;
    RegisterDialogOpener(kColumnFormatDialog, [&](DialogRequest& r) {
        arguments = r.arguments;
        return plat::IDOK;
    });
    ColumnFormatRequest sent;
    sent.group = "股票行情字段";
    sent.title = "涨幅 (%)";
    sent.columns = {{10012, "涨幅 (%)"}, {10013, "现价"}, {65535, ""}};
    EXPECT_EQ(OpenDialog(ColumnFormatRequestText(sent), nullptr, true), plat::IDOK);
    RegisterDialogOpener(kColumnFormatDialog, nullptr);
    ColumnFormatRequest read;
    ASSERT_TRUE(ParseColumnFormatRequest(arguments, read));
    EXPECT_EQ(read.group, sent.group);
    EXPECT_EQ(read.title, sent.title);
    EXPECT_EQ(read.columns, sent.columns);
}

// Arguments made by hand: no group is no request; a column whose id doesn't read is left out.
TEST(ColumnFormatRequestText, BadArgumentsGiveNoRequestOrLeaveTheColumnOut)
{
    const std::string s(1, '\x1f');
    const struct {
        std::string arguments;
        bool read;
        std::size_t columns;
    } cases[] = {
        {"", false, 0},
        {"组", false, 0},                                          // no title field
        {s + "涨幅", false, 0},                                    // empty group
        {"组" + s + "涨幅", true, 0},                              // the group's own columns
        {"组" + s + "涨幅" + s + "12" + s + "涨幅", true, 1},
        {"组" + s + "涨幅" + s + "x1" + s + "涨幅" + s + "13" + s + "现价", true, 1},
        {"组" + s + "涨幅" + s + "70000" + s + "涨幅", true, 0},   // beyond a column id
        {"组" + s + "涨幅" + s + "-1" + s + "涨幅", true, 0},
        {"组" + s + "涨幅" + s + "12", true, 0},                   // an id without its title
    };
    for (const auto& c : cases) {
        ColumnFormatRequest read;
        read.columns = {{1, "stale"}};
        EXPECT_EQ(ParseColumnFormatRequest(c.arguments, read), c.read) << c.arguments;
        EXPECT_EQ(read.columns.size(), c.columns) << c.arguments;
    }
}
