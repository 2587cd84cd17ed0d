// The screening range: what Apply stores in the request and the profile, the start-date check,
// the options of the check boxes and the range list replaced through the range picker's codes.
#include "ScreeningFixture.h"

#include "formula/screening/DlgSetStockAndTime.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"

#include <filesystem>

using namespace formula;

namespace formulatest {
namespace {

class DlgSetStockAndTimeTest : public ScreeningTest {
protected:
    void SetUp() override
    {
        ScreeningTest::SetUp();
        Library() = LibraryState();
        ASSERT_TRUE(main.Make());
        Library().mainWindow = main.id();
        for (auto [id, name] : {std::pair{4353, "上证Ａ股"}, std::pair{4609, "深证Ａ股"}})
            areas.push_back(new StockArea{name, id});
        request.endDate = 20240301;
        request.startDate = 20240102;
        request.options = kSelHistoryPeriod;
    }
    void TearDown() override
    {
        for (StockArea* a : areas)
            delete a;
        Library() = LibraryState();
        main.destroy();
        ScreeningTest::TearDown();
    }
    int Run(std::function<int(plat::Dialog&)> script, bool withRequest = true)
    {
        scripts[kDlgSetStockAndTimeId] = std::move(script);
        CDlgSetStockAndTime dialog(host.get(), &areas, withRequest ? &request : nullptr);
        return dialog.DoModal();
    }
    std::string Setting(const char* key) const
    {
        return plat::profile::readString(kScreeningSection, key, "-", (dir / "Setting" / "Quillon.INI").string());
    }
    static void SetDay(plat::Dialog& d, int id, int y, int m, int day)
    {
        plat::DateTime t;
        t.year = y;
        t.month = m;
        t.day = day;
        d.itemAs<plat::DateTimeCtrl>(id)->setTime(t);
    }
    static void Click(plat::Dialog& d, int id, bool tick)
    {
        d.checkDlgButton(id, tick ? 1 : 0);
        d.send(plat::WM_COMMAND, plat::WParam(id), 0);
    }

    StandInParent main;
    std::vector<StockArea*> areas;
    SelStockRequest request;
};

TEST_F(DlgSetStockAndTimeTest, ApplyStoresTheDatesTheRangesAndTheOptions)
{
    Run([&](plat::Dialog& d) {
        EXPECT_EQ(d.text(), "设置");
        EXPECT_EQ(d.getDlgItemText(kIdRangeNames), "上证Ａ股,深证Ａ股");
        EXPECT_EQ(d.isDlgButtonChecked(kIdRangeHistory), 1);
        EXPECT_TRUE(d.item(kIdRangeStart)->isEnabled());
        // The box shows the run's own bit, which is clear.
        EXPECT_EQ(d.isDlgButtonChecked(kIdRangeExactExRights), 0);
        Click(d, kIdRangeMarkOnChart, true);
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return d.hasEnded() ? int(plat::IDOK) : -1;
    });
    EXPECT_EQ(request.startDate, 20240102);
    EXPECT_EQ(request.endDate, 20240301);
    EXPECT_EQ(Setting(kScreeningTimeKey), "20240102;20240301");
    EXPECT_EQ(Setting(kScreeningRangeKey), "4353,上证Ａ股;4609,深证Ａ股;");
    EXPECT_EQ(Setting(kScreeningOptionKey), std::to_string(kSelHistoryPeriod | kSelMarkOnChart));
}

TEST_F(DlgSetStockAndTimeTest, AStartAFullDayAfterTheEndIsRefusedTheSameDayIsTaken)
{
    bool ended = true;
    Run([&](plat::Dialog& d) {
        SetDay(d, kIdRangeStart, 2024, 3, 2);
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        ended = d.hasEnded();
        SetDay(d, kIdRangeStart, 2024, 3, 1);
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return d.hasEnded() ? int(plat::IDOK) : -1;
    });
    EXPECT_FALSE(ended);
    EXPECT_EQ(boxes, std::vector<std::string>{"起始时间设置错误。"});
    EXPECT_EQ(request.startDate, 20240301);
    EXPECT_EQ(request.endDate, 20240301);
    // Without the history option the start is 0.
    request.options = 0;
    Run([&](plat::Dialog& d) {
        EXPECT_FALSE(d.item(kIdRangeStart)->isEnabled());
        EXPECT_FALSE(d.item(kIdRangeEnd)->isEnabled());
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return int(plat::IDOK);
    });
    EXPECT_EQ(request.startDate, 0);
    EXPECT_EQ(Setting(kScreeningTimeKey), "0;20240301");
}

TEST_F(DlgSetStockAndTimeTest, CancelKeepsTheDatesAndWritesNothingButTheBoxesStay)
{
    Run([&](plat::Dialog& d) {
        SetDay(d, kIdRangeStart, 2023, 5, 5);
        SetDay(d, kIdRangeEnd, 2023, 6, 6);
        Click(d, kIdRangeExactExRights, true);
        Click(d, kIdRangeHistory, false);
        EXPECT_FALSE(d.item(kIdRangeEnd)->isEnabled());
        d.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(request.startDate, 20240102);
    EXPECT_EQ(request.endDate, 20240301);
    EXPECT_EQ(request.options, kSelExactExRights);
    EXPECT_FALSE(std::filesystem::exists(dir / "Setting" / "Quillon.INI"));
}

TEST_F(DlgSetStockAndTimeTest, ThePickersCodesReadAndReplaceTheRangeList)
{
    const plat::MsgId compile = plat::registerMessage(kMsgCompileData);
    std::vector<StockArea*> picked;
    picked.push_back(new StockArea{"自选板块", -1});
    Run([&](plat::Dialog& d) {
        d.send(plat::WM_COMMAND, kIdRangeChange, 0);
        // Code 2 to the main window names the dialog the picker works on.
        EXPECT_EQ(main.compileData, (std::vector<std::pair<plat::WParam, plat::LParam>>{
                                        {2, reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(&d))}}));
        EXPECT_EQ(d.send(compile, 3, 0), reinterpret_cast<plat::LParam>(&areas));
        EXPECT_EQ(d.send(compile, 1, reinterpret_cast<plat::LParam>(&picked)), 0);
        EXPECT_EQ(d.send(compile, 9, 0), 0);
        EXPECT_EQ(d.getDlgItemText(kIdRangeNames), "自选板块");
        return int(plat::IDCANCEL);
    });
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NE(areas[0], picked[0]); // a copy: freeing the picker's list leaves it
    delete picked[0];
    EXPECT_EQ(areas[0]->name, "自选板块");
    EXPECT_EQ(areas[0]->id, -1);
}

TEST_F(DlgSetStockAndTimeTest, WithoutARequestOrAListTheDialogStillApplies)
{
    scripts[kDlgSetStockAndTimeId] = [&](plat::Dialog& d) {
        EXPECT_EQ(d.getDlgItemText(kIdRangeNames), "上海Ａ股,深圳Ａ股");
        EXPECT_EQ(d.send(plat::registerMessage(kMsgCompileData), 3, 0), 0);
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return int(plat::IDOK);
    };
    CDlgSetStockAndTime dialog(host.get(), nullptr, nullptr);
    dialog.DoModal();
    EXPECT_EQ(Setting(kScreeningTimeKey), "");
    EXPECT_EQ(Setting(kScreeningRangeKey), "");
    EXPECT_EQ(Setting(kScreeningOptionKey), "-");
}

} // namespace
} // namespace formulatest
