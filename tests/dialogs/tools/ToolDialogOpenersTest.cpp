// The tool dialogs open by the names the commands use, and the go-to-time command gets the
// moment the dialog chose.
#include "dialogs/tools/ToolDialogOpeners.h"

#include "dialogs/tools/PhaseSortItem.h"
#include "dialogs/tools/StockRangeList.h"
#include "formula/data/ExchangeRecords.h"
#include "host/RangeReport.h"
#include "tests/host/FakeWorkspace.h"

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

// A report run over ranges.
class Ranges : public RangeReport {
public:
    const std::vector<formula::StockArea*>& ReportRanges() override { return ranges; }
    std::vector<formula::StockArea*> ranges;
};

// The interval report (a period given) starts from the ranges of the report the current page
// shows; the report is asked only when a period is given, and without one the dialog starts
// with none.
TEST_F(ToolDialogOpenersTest, TheIntervalReportTakesTheShownReportsRanges)
{
    RegisterToolDialogOpeners();
    // What the dialog starts with, read while it is shown (it frees the range when it goes).
    std::vector<std::pair<std::string, int>> got;
    bool copies = true;
    formula::StockArea* reportsFirst = nullptr;
    plat::setModalHook([&](const plat::ModalRequest&) {
        if (PhaseSortRange())
            for (const formula::StockArea* area : *PhaseSortRange()->View()) {
                got.emplace_back(area->name, area->id);
                copies = copies && area != reportsFirst;
            }
        return int(plat::IDCANCEL);
    });
    FakeWorkspaceScope workspace;
    formula::StockArea shanghai{"上海证券交易所", 0x1101};
    formula::StockArea shenzhen{"深圳证券交易所", 0x1201};
    Ranges report;
    report.ranges = {&shanghai, &shenzhen};
    reportsFirst = &shanghai;
    const struct {
        const char* what;
        const char* request;
        RangeReport* shown;
        std::vector<std::pair<std::string, int>> ranges;  // empty: none handed over
    } cases[] = {
        {"a period over the shown report", "CPhaseSortItem 20240510 20240611", &report,
         {{"上海证券交易所", 0x1101}, {"深圳证券交易所", 0x1201}}},
        {"a period without a report of ranges", "CPhaseSortItem 20240510 20240611", nullptr, {}},
        {"no period", "CPhaseSortItem", &report, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhaseSortRange().reset();
        workspace.fake.rangeReport = c.shown;
        got.clear();
        OpenDialog(c.request, nullptr, true);
        EXPECT_EQ(got, c.ranges);
        EXPECT_TRUE(copies) << "copies, not the report's own";
    }
    PhaseSortRange().reset();
}

} // namespace ToolDialogOpenersTest_local
