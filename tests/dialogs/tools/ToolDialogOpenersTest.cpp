// The tool dialogs open by the names the commands use, and the go-to-time command gets the
// moment the dialog chose.
#include "dialogs/tools/ToolDialogOpeners.h"

#include "app/AppTestSupport.h"
#include "host/DialogOpeners.h"
#include "frame/commands/MenuCommandServices.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace ToolDialogOpenersTest_local {

class ToolDialogOpenersTest : public apptest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        for (const char* name : kNames) RegisterDialogOpener(name, nullptr);
        ProgramDirTest::TearDown();
    }
    static constexpr const char* kNames[] = {"CTableParamSetting", "CPhaseSortItem", "CDlgGoToScheduleTime",
                                             "CDlgSelDatetime",    "CFutureDlg",     "CMoveCostDlg",
                                             "CCatchScreenDlg",    "CDlgChangeIcon"};
};

TEST_F(ToolDialogOpenersTest, EveryNameHasItsDialogAndGoToTimeHandsBackTheMoment)
{
    RegisterToolDialogOpeners();
    for (const char* name : kNames) EXPECT_TRUE(HasDialogOpener(name)) << name;

    plat::test::TestClockScope clock(1718159400);  // 2024-06-12 10:30 market time
    std::vector<std::string> opened;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        opened.push_back(r.className);
        return int(plat::IDOK);
    });
    MenuCommandServices services;
    int date = -1;
    EXPECT_EQ(services.RunGoToTimeDialog(nullptr, &date), int(plat::IDOK));
    EXPECT_EQ(opened, std::vector<std::string>{"CDlgGoToScheduleTime"});
    EXPECT_EQ(std::uint32_t(date), 3406121030u);

    // The report period dialog needs its report: without one it is not shown.
    EXPECT_EQ(OpenDialog("CDlgSelDatetime", nullptr, true), int(plat::IDCANCEL));
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace ToolDialogOpenersTest_local
