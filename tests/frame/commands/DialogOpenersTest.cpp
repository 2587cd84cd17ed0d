// The dialog openers' table: the frame's dialog requests reach the opener registered for the
// name, with the frame's active page when the request carries no arguments; a name without an
// opener is logged once and opens nothing.
#include "frame/commands/MenuCommandTestSupport.h"

#include "common/FolderBuilder.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/RunLog.h"
#include "host/DialogOpeners.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace dialogopenerstest_local {

using namespace menutest;

class DialogOpenerTest : public MenuCommandTest {
protected:
    void SetUp() override
    {
        MenuCommandTest::SetUp();
        // The program's own services, which go through the table.
        SetMenuCommandServicesForTests(nullptr);
        CloseRunLog();
        for (const char* name : {"CDlgSelStock", "OpenSystemSettings"}) {
            RegisterDialogOpener(name, [this](DialogRequest& r) {
                seen.push_back(r);
                return plat::IDOK;
            });
        }
    }
    void TearDown() override
    {
        for (const char* name : {"CDlgSelStock", "OpenSystemSettings"}) RegisterDialogOpener(name, nullptr);
        CloseRunLog();
        MenuCommandTest::TearDown();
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
    std::vector<DialogRequest> seen;
};

} // namespace dialogopenerstest_local
using namespace dialogopenerstest_local;

TEST_F(DialogOpenerTest, TheFramesRequestRunsTheRegisteredOpener)
{
    ShowPage(4);
    Command(29878);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "CDlgSelStock");
    EXPECT_EQ(seen[0].arguments, "");
    EXPECT_TRUE(seen[0].modal);
    EXPECT_EQ(seen[0].owner, frame);
    // No arguments: the opener finds the frame's active page.
    EXPECT_EQ(seen[0].page, &page);
    // The settings sheet's request carries its page: the opener reads that and gets no page.
    Command(30000);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "OpenSystemSettings");
    EXPECT_EQ(seen[1].arguments, "130");
    EXPECT_EQ(seen[1].page, nullptr);
    EXPECT_EQ(GetMenuCommandServices().RunDialog("CDlgSelStock", frame), plat::IDOK);
    // A handed-back text reaches the asker.
    RegisterDialogOpener("CDlgSelStock", [](DialogRequest& r) {
        r.answer = "chosen";
        return plat::IDOK;
    });
    std::string answer;
    EXPECT_EQ(OpenDialog("CDlgSelStock", frame, true, &answer), plat::IDOK);
    EXPECT_EQ(answer, "chosen");
}

TEST_F(DialogOpenerTest, ANameWithoutOpenerIsLoggedOnceAndOpensNothing)
{
    // The block dialogs' openers, when an earlier test registered them, would open the picker.
    RegisterDialogOpener("CDlgIncluedStock", nullptr);
    ShowPage(4);
    Command(29890);
    Command(29890);
    EXPECT_EQ(GetMenuCommandServices().RunDialog("CDlgIncluedStock", frame), plat::IDCANCEL);
    Command(30025);
    Command(30025);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(HasDialogOpener("CDlgIncluedStock"));
    EXPECT_EQ(Logged("dialog not available yet: CDlgIncluedStock\r\n"), 1);
    EXPECT_EQ(Logged("window not available yet: CDataDownload\r\n"), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogOpenerTest, TheOperatorToolsCommandsReachTheirWindowsOpeners)
{
    const char* names[] = {"CDataDownload", "CDataDownloadTempl", "CUserTechDistribute"};
    for (const char* name : names)
        RegisterDialogOpener(name, [this](DialogRequest& r) {
            seen.push_back(r);
            return plat::IDOK;
        });
    ShowPage(4);
    Command(30025);
    Command(27195);
    // The re-initialisation (29894) and the connection settings run the download through this.
    EXPECT_EQ(GetMenuCommandServices().RunDataDownload(frame, 1), plat::IDOK);
    std::vector<std::string> opened;
    for (const DialogRequest& r : seen) opened.push_back(r.name);
    EXPECT_EQ(opened, (std::vector<std::string>{"CDataDownload", "CUserTechDistribute", "CDataDownloadTempl"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].modal) << "the download window is modeless";
    EXPECT_TRUE(seen[1].modal);
    EXPECT_TRUE(seen[2].modal);
    for (const char* name : names) RegisterDialogOpener(name, nullptr);
}

// 重新初始化数据 and the new trading day's download drop the market tables before the download
// runs modally; the quote table and the shown page keep their records meanwhile (their timers
// fill rows from them during the download), so the tables are dropped, not deleted.
TEST_F(DialogOpenerTest, TheDownloadOfAReinitialisationLeavesTheShownRecordsReadable)
{
    CKtBourseInfo* table = FindOrCreateBourse(0x1100);
    ASSERT_TRUE(table->PrepareStockArray(1));
    StockUserInfo* shown = table->GetStockAt(0);
    shown->key = CodeInfo(0x1101, "600000");
    shown->name = "浦发银行";
    for (const std::uint32_t command : {29905u, 29894u}) {
        SCOPED_TRACE(command);
        bool during = false;
        RegisterDialogOpener("CDataDownloadTempl", [&](DialogRequest&) {
            during = true;
            EXPECT_EQ(FindBourse(0x1100), nullptr) << "the tables are dropped before the download";
            EXPECT_EQ(shown->key, CodeInfo(0x1101, "600000"));
            EXPECT_EQ(shown->GetName(), "浦发银行");
            return plat::IDOK;
        });
        Command(command);
        EXPECT_TRUE(during) << "the download ran";
        EXPECT_EQ(shown->GetName(), "浦发银行") << "and after it";
    }
    RegisterDialogOpener("CDataDownloadTempl", nullptr);
}
