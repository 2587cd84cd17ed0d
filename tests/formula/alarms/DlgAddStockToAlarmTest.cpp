// Adding the main program's instrument to an alarm: the conditions offered, a repeat refused,
// the messages after an add and the start that can follow it.
#include "formula/alarms/AlarmFixture.h"

#include "formula/alarms/DlgAddStockToAlarm.h"
#include "platform/controls/ControlConstants.h"

using namespace formula;

namespace formulatest {
namespace {

class DlgAddStockToAlarmTest : public AlarmTest {
protected:
    void SetUp() override
    {
        AlarmTest::SetUp();
        manager = std::make_unique<CDlgAlarmMan>(host.get());
        ASSERT_TRUE(manager->Create(host.get()));
        for (const char* name : {"板块", "甲"}) {
            auto condition = std::make_unique<CAdvancedAlarmData>();
            condition->m_strName = name;
            condition->m_ayStock = {pufa};
            manager->Conditions().push_back(std::move(condition));
        }
        manager->Conditions()[0]->m_strBlock = "A";
        manager->RebuildCalcList();
        main.selected = {pufa, shenzhen};
    }
    void TearDown() override
    {
        manager.reset();
        AlarmTest::TearDown();
    }
    // Runs the dialog: clicks row 0 (when asked), checks 7085 (when asked) and presses the button;
    // the message box that follows is answered and its text kept.
    int Run(int button, bool click = true, bool andStart = false)
    {
        told = std::make_shared<std::string>();
        plat::pushModalAnswer([=, this](const plat::ModalRequest& r) {
            auto* dialog = dynamic_cast<CDlgAddStockToAlarm*>(plat::Window::fromId(r.window));
            if (!dialog)
                return plat::IDCANCEL;
            rows = dialog->List().getItemCount();
            title = dialog->text();
            if (andStart)
                dialog->checkDlgButton(kIdAddAlarmAndStart, 1);
            if (click) {
                plat::NmListView nm;
                nm.hdr.idFrom = kIdAddAlarmList;
                nm.hdr.code = plat::NM_CLICK;
                nm.iItem = 0;
                dialog->send(plat::WM_NOTIFY, kIdAddAlarmList, reinterpret_cast<plat::LParam>(&nm));
            }
            return button;
        });
        auto box = told;
        plat::pushModalAnswer([box](const plat::ModalRequest& r) {
            *box = r.text;
            return plat::IDOK;
        });
        CDlgAddStockToAlarm dialog(manager.get(), host.get());
        return dialog.DoModal();
    }

    std::unique_ptr<CDlgAlarmMan> manager;
    int rows = -1;
    std::string title;
    std::shared_ptr<std::string> told;
};

TEST_F(DlgAddStockToAlarmTest, BlockConditionsAreLeftOutAndARepeatKeepsTheDialogOpen)
{
    main.selected = {pufa};
    EXPECT_EQ(Run(kIdAddAlarmAdd), plat::IDCANCEL); // refused, then nothing more was pressed
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(title, "将股票浦发银行(600000)加入预警");
    EXPECT_EQ(manager->CurrentCondition(), 1); // the clicked row's condition
    EXPECT_EQ(*told, "所选择的预警已包含股票600000,请重新选择预警!");
}

TEST_F(DlgAddStockToAlarmTest, AnAddEndsTheDialogAndSaysSoAndCanStartTheAlarms)
{
    main.selected = {shenzhen, pufa};
    EXPECT_EQ(Run(kIdAddAlarmAdd), plat::IDOK);
    EXPECT_EQ(*told, "已成功加入!");
    EXPECT_EQ(manager->Conditions()[1]->m_ayStock, (std::vector<StockUserInfo*>{pufa, shenzhen}));

    // Added and started: request 6 activates the current condition and starts.
    main.selected = {shanghai};
    main.sent.clear();
    EXPECT_EQ(Run(kIdAddAlarmAdd, true, true), plat::IDOK);
    EXPECT_EQ(*told, "成功加入，并且启动了预警系统!");
    EXPECT_EQ(AlarmRunning(), 1);
    EXPECT_EQ(main.Codes().back(), 0x19u);
    EXPECT_TRUE(manager->Conditions()[1]->HasFlag(kAlarmFlagActive));
}

TEST_F(DlgAddStockToAlarmTest, AnInstrumentTheProgramCannotGiveFailsAndNothingSelectedClosesAtOnce)
{
    // Without a click "加入" stays disabled: pressing it does nothing.
    EXPECT_EQ(Run(kIdAddAlarmAdd, false), plat::IDCANCEL);
    StockUserInfo gone;
    gone.key = CodeInfo(0x1101, "999999");
    main.fallback = nullptr;
    main.selected = {&gone};
    EXPECT_EQ(Run(kIdAddAlarmAdd), plat::IDOK);
    EXPECT_EQ(*told, "加入不成功！");
    main.selected.clear();
    rows = -1;
    EXPECT_EQ(Run(kIdAddAlarmAdd), plat::IDCANCEL);
    EXPECT_EQ(rows, -1); // the dialog ended in its opening
    plat::clearModalAnswers();
}

} // namespace
} // namespace formulatest
