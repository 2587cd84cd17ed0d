// The quick alert list over a test store: its columns by type and period, deleting one or all
// under the store's lock, and the process's own store, which holds none.
#include "dialogs/trading/ShortIndicateDlg.h"

#include "dialogs/trading/QuickAlertStore.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

#include <functional>

namespace shortindicatedlgtest_local {

// A store that records whether its lock was held when it was changed.
class TestStore : public CQuickAlertStore {
public:
    void Lock() override
    {
        ++depth;
        CQuickAlertStore::Lock();
    }
    void Unlock() override
    {
        CQuickAlertStore::Unlock();
        --depth;
    }
    void Remove(const QuickAlert* alert) override
    {
        changesLocked.push_back(depth > 0);
        CQuickAlertStore::Remove(alert);
    }
    void RemoveAll() override
    {
        changesLocked.push_back(depth > 0);
        CQuickAlertStore::RemoveAll();
    }
    int depth = 0;
    std::vector<bool> changesLocked;
};

QuickAlert Alert(const std::string& name, int type, int periodType, int count, int unit,
                 std::vector<std::string> instruments)
{
    QuickAlert a;
    a.strName = name;
    a.nType = type;
    a.nPeriodType = periodType;
    a.nPeriodCount = count;
    a.nPeriodUnit = unit;
    a.instruments = std::move(instruments);
    return a;
}

class QuickAlertList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override { SetQuickAlertStoreForTests(&store); }
    void TearDown() override
    {
        SetQuickAlertStoreForTests(nullptr);
        plat::clearModalAnswers();
    }
    // Runs the dialog; the action sees it before it is closed.
    void Run(const std::function<void(CShortIndicateDlg&)>& action)
    {
        CShortIndicateDlg dialog;
        plat::pushModalAnswer([&](const plat::ModalRequest&) {
            action(dialog);
            return plat::IDCANCEL;
        });
        dialog.DoModal();
    }
    TestStore store;
};

TEST_F(QuickAlertList, TheColumnsShowTypeInstrumentAndPeriod)
{
    store.Add(Alert("MACD金叉", 1, 9, 5, 192, {"浦发银行", "招商银行"}));
    store.Add(Alert("三号", 3, 9, 2, 16, {"浦发银行"}));
    store.Add(Alert("无品种", 8, 9, 5, 224, {}));
    store.Add(Alert("秒线", 18, 9, 30, 224, {"招商银行"}));
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> headings;
    Run([&](CShortIndicateDlg& d) {
        plat::ListView& list = d.GetList();
        for (int c = 0; c < list.columnCount(); ++c)
            headings.push_back(list.getColumnText(c));
        for (int r = 0; r < list.getItemCount(); ++r)
            rows.push_back({list.getItemText(r, 0), list.getItemText(r, 1), list.getItemText(r, 2),
                            list.getItemText(r, 3)});
    });
    EXPECT_EQ(headings, (std::vector<std::string>{"预警条件", "预警类型", "监控品种", "周期"}));
    const std::vector<std::vector<std::string>> expected = {{"MACD金叉", "技术指标", "浦发银行", "5分钟"},
                                                            {"三号", "", "浦发银行", "2日"},
                                                            {"无品种", "五彩Ｋ线", "", ""},
                                                            {"秒线", "当日行情", "招商银行", "30秒"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(CShortIndicateDlg::GetTypeName(17), "组合条件");
    EXPECT_EQ(CShortIndicateDlg::GetTypeName(2), "条件选股");
    EXPECT_EQ(CShortIndicateDlg::GetTypeName(4), "交易系统");
}

TEST_F(QuickAlertList, DeleteTakesTheMarkedRowAndDeleteAllEmptiesTheStoreUnderItsLock)
{
    store.Add(Alert("一", 1, 9, 5, 192, {"浦发银行"}));
    store.Add(Alert("二", 1, 9, 5, 192, {"浦发银行"}));
    store.Add(Alert("三", 1, 9, 5, 192, {"浦发银行"}));
    int rowsAfterNone = -1, rowsAfterOne = -1, rowsAfterAll = -1;
    Run([&](CShortIndicateDlg& d) {
        d.send(plat::WM_COMMAND, CShortIndicateDlg::kDeleteId, 0);
        rowsAfterNone = d.GetList().getItemCount();
        d.GetList().setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
        d.GetList().setSelectionMark(1);
        d.send(plat::WM_COMMAND, CShortIndicateDlg::kDeleteId, 0);
        rowsAfterOne = d.GetList().getItemCount();
        ASSERT_EQ(store.GetAlerts().size(), 2u);
        EXPECT_EQ(store.GetAlerts()[1]->strName, "三");
        d.send(plat::WM_COMMAND, CShortIndicateDlg::kDeleteAllId, 0);
        rowsAfterAll = d.GetList().getItemCount();
    });
    EXPECT_EQ(rowsAfterNone, 3) << "no selection removes nothing";
    EXPECT_EQ(rowsAfterOne, 2);
    EXPECT_EQ(rowsAfterAll, 0);
    EXPECT_TRUE(store.GetAlerts().empty());
    EXPECT_EQ(store.changesLocked, (std::vector<bool>{true, true}));
    EXPECT_EQ(store.depth, 0);
}

TEST(QuickAlertStoreOfTheProcess, HoldsNoAlertsSoTheListIsEmpty)
{
    ctltest::EnsureApp();
    int rows = -1;
    CShortIndicateDlg dialog;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        rows = dialog.GetList().getItemCount();
        return plat::IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(GetQuickAlertStore().GetAlerts().empty());
}

} // namespace shortindicatedlgtest_local
