// The alarm manager against a stand-in main program: registering, starting and stopping, hits,
// activation, conditions added while running, requests, hiding and the files it keeps.
#include "common/RunLog.h"
#include "formula/alarms/AlarmFixture.h"

#include "formula/alarms/DlgAlarmSet.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace formula;

namespace formulatest {
namespace {

class DlgAlarmManTest : public AlarmTest {
protected:
    void TearDown() override
    {
        manager.reset();
        AlarmTest::TearDown();
    }
    CDlgAlarmMan& Open()
    {
        manager = std::make_unique<CDlgAlarmMan>(host.get());
        EXPECT_TRUE(manager->Create(host.get()));
        return *manager;
    }
    CAdvancedAlarmData& AddCondition(const std::string& name, uint16_t flags, std::vector<StockUserInfo*> stocks)
    {
        auto condition = std::make_unique<CAdvancedAlarmData>();
        condition->m_strName = name;
        condition->m_wFlags = flags;
        condition->m_ayStock = std::move(stocks);
        condition->m_pSingle = std::make_unique<SingleSelCondition>();
        condition->m_pSingle->info.name = "MACD";
        manager->Conditions().push_back(std::move(condition));
        manager->RebuildCalcList();
        manager->FillConditionList();
        return *manager->Conditions().back();
    }
    void Press(int id) { manager->send(plat::WM_COMMAND, plat::WParam(id), 0); }
    plat::LParam Ask(plat::WParam w, plat::LParam l = 0) { return manager->send(CompileData(), w, l); }
    plat::LParam Hit(AlarmDisplayData& hit) { return Ask(0, reinterpret_cast<plat::LParam>(&hit)); }
    std::string Cell(int row, int column) { return manager->ConditionList().getItemText(row, column); }
    // What was sent since the last look.
    std::vector<SentRequest> Sent()
    {
        std::vector<SentRequest> out(main.sent.begin() + long(seen), main.sent.end());
        seen = main.sent.size();
        return out;
    }
    plat::LParam Self() const { return reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(manager.get())); }

    std::unique_ptr<CDlgAlarmMan> manager;
    size_t seen = 0;
    const uint16_t enabled = kAlarmNewConditionFlags & ~kAlarmFlagAnswer; // 0xC046
};

TEST_F(DlgAlarmManTest, OpeningRegistersAndStartingWithoutConditionsSendsNothing)
{
    Open();
    const std::vector<SentRequest> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].code, 0x1Cu);
    EXPECT_EQ(sent[0].argument, Self());
    Press(kIdAlarmStart);
    EXPECT_EQ(manager->getDlgItemText(kIdAlarmStart), "关闭预警");
    EXPECT_EQ(AlarmRunning(), 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(manager->HitList().getColumnText(3), "现价/盈亏");
}

TEST_F(DlgAlarmManTest, StartingSendsTheEnabledConditionsAndAHitStopsOneThatDoesNotKeepWatching)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    AddCondition("乙", enabled, {shanghai, shenzhen});
    Sent();
    Press(kIdAlarmStart);
    std::vector<SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 0x19u);
    auto* list = reinterpret_cast<std::vector<std::unique_ptr<AlarmCalcData>>*>(sent[0].argument);
    ASSERT_EQ(list, &manager->CalcList());
    ASSERT_EQ(list->size(), 2u);
    const int today = plat::packDate(plat::marketTime(plat::nowUtc()));
    for (size_t i = 0; i < list->size(); ++i) {
        const AlarmCalcData& entry = *(*list)[i];
        EXPECT_EQ(entry.enabled, 1);
        EXPECT_EQ(entry.period, 5);
        EXPECT_EQ(entry.request->options, 0x0010);
        EXPECT_EQ(entry.request->endDate, today);
        EXPECT_EQ(entry.request->single, manager->Conditions()[i]->m_pSingle.get());
    }
    EXPECT_EQ((*list)[1]->stocks, (std::vector<StockUserInfo*>{shanghai, shenzhen}));
    EXPECT_EQ(Cell(0, 4), "预警中...");

    AlarmDisplayData hit;
    hit.conditionIndex = 0;
    hit.SetCode(0x1101, "600000");
    hit.values = {1, 2, 3};
    EXPECT_EQ(Hit(hit), plat::LParam(enabled & ~kAlarmFlagActive));
    EXPECT_EQ(hit.condition, "甲"); // the sender learns the name
    EXPECT_EQ(Cell(0, 3), "1");
    EXPECT_EQ(Cell(0, 4), "预警停止");
    EXPECT_EQ(Cell(1, 4), "预警中...");
    ASSERT_EQ(manager->Hits().size(), 1u);
    EXPECT_EQ(manager->Hits()[0]->values, hit.values);
    EXPECT_EQ(manager->HitList().getItemText(0, 1), "甲");
    // No such condition, or no record.
    hit.conditionIndex = 2;
    EXPECT_EQ(Hit(hit), -1);
    EXPECT_EQ(Ask(0, 0), -1);
    EXPECT_EQ(manager->Hits().size(), 1u);
    // A restart takes the fired condition again.
    Press(kIdAlarmStart);
    Press(kIdAlarmStart);
    EXPECT_EQ(Cell(0, 4), "预警中...");
}

// A condition added or deleted while the alarms run leaves a fired one quiet.
TEST_F(DlgAlarmManTest, ChangingTheListWhileRunningDoesNotWakeAFiredCondition)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    AddCondition("乙", enabled, {pufa});
    Press(kIdAlarmStart);
    AlarmDisplayData hit;
    hit.conditionIndex = 0;
    hit.SetCode(0x1101, "600000");
    EXPECT_EQ(Hit(hit) & kAlarmFlagActive, 0);
    AddCondition("丙", enabled, {shanghai});
    ASSERT_EQ(manager->CalcList().size(), 3u);
    EXPECT_EQ(manager->CalcList()[0]->enabled, 0) << "fired";
    EXPECT_EQ(manager->CalcList()[1]->enabled, 1);
    EXPECT_EQ(manager->CalcList()[2]->enabled, 1) << "new";
    EXPECT_FALSE(manager->Conditions()[0]->HasFlag(kAlarmFlagActive));
    EXPECT_EQ(Cell(0, 4), "预警停止");
    manager->Conditions().erase(manager->Conditions().begin() + 1);
    manager->RebuildCalcList();
    EXPECT_EQ(manager->CalcList()[0]->enabled, 0);
    EXPECT_EQ(manager->CalcList()[1]->enabled, 1);
    // A restart takes it again.
    Press(kIdAlarmStart);
    Press(kIdAlarmStart);
    EXPECT_EQ(manager->CalcList()[0]->enabled, 1);
}

TEST_F(DlgAlarmManTest, StoppingPausesAndSilencesAndDeactivatedConditionsStayOut)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    AddCondition("乙", enabled, {pufa});
    Press(kIdAlarmStart);
    Sent();
    ASSERT_TRUE(manager->send(CompileData(), kAlarmRequestSetCurrent, 1));
    manager->send(plat::WM_COMMAND, kCmdAlarmDeactivateCurrent, 0);
    std::vector<SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, 0x1Au);
    EXPECT_EQ(sent[0].argument, Self());
    EXPECT_EQ(sent[1].code, 0x19u);
    Press(kIdAlarmStart);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, 0x1Au);
    EXPECT_EQ(sent[0].argument, 0);
    EXPECT_EQ(sent[1].code, 0x1Du);
    EXPECT_EQ(manager->getDlgItemText(kIdAlarmStart), "启动预警");
    EXPECT_EQ(AlarmRunning(), 0);
    EXPECT_FALSE(manager->Conditions()[0]->HasFlag(kAlarmFlagActive));
    EXPECT_TRUE(manager->Conditions()[0]->HasFlag(kAlarmFlagEnabled));
    Press(kIdAlarmStart);
    EXPECT_EQ(manager->CalcList()[0]->enabled, 1);
    EXPECT_EQ(manager->CalcList()[1]->enabled, 0);
    EXPECT_EQ(Cell(1, 4), "预警停止");
    // 7095 takes all of them out, and they stay out after a restart.
    manager->send(plat::WM_COMMAND, kCmdAlarmDeactivateAll, 0);
    Press(kIdAlarmStart);
    Press(kIdAlarmStart);
    EXPECT_EQ(manager->CalcList()[0]->enabled, 0);
    EXPECT_EQ(manager->ConditionList().getItemText(0, 4), "预警停止");
}

TEST_F(DlgAlarmManTest, AConditionAddedWhileRunningPausesThenSendsTheNewList)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    Press(kIdAlarmStart);
    Sent();
    // The editor opens with the instrument entered; a name is typed and it is confirmed.
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        if (auto* editor = dynamic_cast<CDlgAlarmSet*>(plat::Window::fromId(r.window)))
            editor->setDlgItemText(kIdAlarmSetName, "新条件");
        return plat::IDOK;
    });
    EXPECT_EQ(Ask(kAlarmRequestNewWithStock, reinterpret_cast<plat::LParam>(shenzhen)), 1);
    ASSERT_EQ(manager->Conditions().size(), 2u);
    EXPECT_EQ(manager->Conditions()[1]->m_strName, "新条件");
    EXPECT_EQ(manager->Conditions()[1]->m_ayStock, std::vector<StockUserInfo*>{shenzhen});
    const std::vector<SentRequest> sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2].code, 0x1Au);
    EXPECT_EQ(sent[sent.size() - 2].argument, Self());
    EXPECT_EQ(sent.back().code, 0x19u);
    EXPECT_EQ(main.calcSizes.back(), 2u);
    // A condition cannot be changed while the alarms run.
    EXPECT_EQ(Ask(kAlarmRequestSetCurrent, 0), 1);
    const int before = plat::modalRequestCount();
    manager->send(plat::WM_COMMAND, kCmdAlarmChange, 0);
    EXPECT_EQ(plat::modalRequestCount(), before);
}

TEST_F(DlgAlarmManTest, RequestsByNameAndInstrument)
{
    Open();
    AddCondition("Alpha", kAlarmNewConditionFlags, {pufa});
    const std::string same = "ALPHA", other = "Beta", empty;
    EXPECT_EQ(Ask(kAlarmRequestNameExists, reinterpret_cast<plat::LParam>(&same)), 1);
    EXPECT_EQ(Ask(kAlarmRequestNameExists, reinterpret_cast<plat::LParam>(&other)), 0);
    EXPECT_EQ(Ask(kAlarmRequestNameExists, reinterpret_cast<plat::LParam>(&empty)), -1);
    EXPECT_EQ(Ask(kAlarmRequestNameExists), -1);
    EXPECT_EQ(Ask(kAlarmRequestDeactivate, reinterpret_cast<plat::LParam>(&same)), 1);
    EXPECT_FALSE(manager->Conditions()[0]->HasFlag(kAlarmFlagEnabled));
    EXPECT_EQ(Ask(kAlarmRequestActivate, reinterpret_cast<plat::LParam>(&other)), 0);
    EXPECT_EQ(Ask(kAlarmRequestActivate), 0);
    // Instruments go to the current condition; an equal record is there already.
    EXPECT_EQ(Ask(kAlarmRequestAddStock, reinterpret_cast<plat::LParam>(shenzhen)), -1); // none current
    Ask(kAlarmRequestSetCurrent, 0);
    EXPECT_EQ(Ask(kAlarmRequestAddStock, reinterpret_cast<plat::LParam>(shenzhen)), 0);
    EXPECT_EQ(Ask(kAlarmRequestAddStock, reinterpret_cast<plat::LParam>(pufa)), 1);
    EXPECT_EQ(Ask(kAlarmRequestAddStock), -1);
    EXPECT_EQ(manager->CalcList()[0]->stocks, (std::vector<StockUserInfo*>{pufa, shenzhen}));
    EXPECT_EQ(Ask(kAlarmRequestAnalysis), 0);
    EXPECT_EQ(Ask(77), 1);
}

TEST_F(DlgAlarmManTest, HidingMarksTheHitsSeenAndADoubleClickHandsTheCodeOver)
{
    Open();
    AddCondition("甲", enabled | kAlarmFlagAnswer, {pufa});
    manager->ShowDialog(plat::SW_SHOW);
    AlarmDisplayData hit;
    hit.conditionIndex = 0;
    hit.time = 3050907;
    hit.SetCode(0x1101, "600000");
    EXPECT_EQ(Hit(hit) & kAlarmFlagActive, kAlarmFlagActive); // keeps watching
    plat::LvItem row;
    row.mask = plat::LVIF_IMAGE;
    row.iItem = 0;
    ASSERT_TRUE(manager->HitList().getItem(row));
    EXPECT_EQ(row.iImage, kAlarmImageNew);
    EXPECT_EQ(manager->HitList().getItemText(0, 2), "03-05 09:07");
    manager->show(plat::SW_HIDE);
    EXPECT_EQ(manager->Hits()[0]->flags & kAlarmHitNew, 0);
    manager->show(plat::SW_SHOW);
    ASSERT_TRUE(manager->HitList().getItem(row));
    EXPECT_EQ(row.iImage, kAlarmImageSeen);
    // The title counts the first entry's rounds.
    manager->CalcList()[0]->rounds = 7;
    plat::test::advanceSimulatedTime(kAlarmTimerMs);
    EXPECT_EQ(manager->text(), "预警管理 - 共进行7次计算");
    plat::NmListView nm;
    nm.hdr.idFrom = kIdAlarmHitList;
    nm.hdr.code = plat::NM_DBLCLK;
    nm.iItem = 0;
    manager->send(plat::WM_NOTIFY, kIdAlarmHitList, reinterpret_cast<plat::LParam>(&nm));
    ASSERT_EQ(main.drags.size(), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(main.drags[0].code), CodeInfo(0x1101, "600000"));
}

TEST_F(DlgAlarmManTest, ChangesAreWrittenByTheTimerAndADamagedFileIsSetAside)
{
    Open();
    EXPECT_FALSE(plat::fileExists(SettingFile("AlarmCondition.dat")));
    AddCondition("甲", enabled, {pufa});
    Ask(kAlarmRequestSetCurrent, 0);
    Ask(kAlarmRequestAddStock, reinterpret_cast<plat::LParam>(shenzhen));
    plat::test::advanceSimulatedTime(kAlarmTimerMs);
    ASSERT_TRUE(plat::fileExists(SettingFile("AlarmCondition.dat")));
    AlarmDisplayData hit;
    hit.conditionIndex = 0;
    Hit(hit);
    plat::test::advanceSimulatedTime(kAlarmTimerMs);
    manager.reset();
    std::ifstream in(SettingFile("AlarmCondition.dat"), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();

    // A new run reads both files back.
    Open();
    ASSERT_EQ(manager->Conditions().size(), 1u);
    EXPECT_EQ(manager->Conditions()[0]->m_ayStock, (std::vector<StockUserInfo*>{pufa, shenzhen}));
    EXPECT_EQ(manager->Conditions()[0]->m_nHitCount, 1);
    ASSERT_EQ(manager->Hits().size(), 1u);
    EXPECT_EQ(manager->Hits()[0]->condition, "甲");
    manager.reset();

    // Cut inside the instruments: the run starts without the record and keeps the file aside.
    std::ofstream(SettingFile("AlarmCondition.dat"), std::ios::binary | std::ios::trunc)
        << bytes.substr(0, bytes.size() - 12);
    CloseRunLog(); // the log opens again under this test's folder
    Open();
    EXPECT_TRUE(manager->Conditions().empty());
    EXPECT_TRUE(plat::fileExists(SettingFile("AlarmCondition.dat.bad")));
    plat::test::advanceSimulatedTime(kAlarmTimerMs);
    std::ifstream again(SettingFile("AlarmCondition.dat"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), std::string(4, '\0'));
    again.close();

    // The damage is told once: the next run reads the rewritten file and logs nothing more.
    manager.reset();
    Open();
    CloseRunLog();
    std::ifstream log(SettingFile("runlog.dat"), std::ios::binary);
    const std::string logged{std::istreambuf_iterator<char>(log), {}};
    std::size_t told = 0;
    for (std::size_t at = logged.find("AlarmCondition.dat damaged"); at != std::string::npos;
         at = logged.find("AlarmCondition.dat damaged", at + 1))
        ++told;
    EXPECT_EQ(told, 1u);
}

TEST_F(DlgAlarmManTest, ClosingWritesTheConditionsAndLetsTheEvaluationGoOn)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    manager->ShowDialog(plat::SW_SHOW);
    Sent();
    Press(plat::IDCANCEL);
    EXPECT_FALSE(manager->isVisible());
    const std::vector<SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 0x1Au);
    EXPECT_EQ(sent[0].argument, 1);
    EXPECT_TRUE(plat::fileExists(SettingFile("AlarmCondition.dat")));
    // No hits: the options and a count of 0.
    manager.reset();
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(SettingFile("AlarmInfo.dat"), ec), 2u + 4u);
}

TEST_F(DlgAlarmManTest, TheConditionMenuGreysWhatTheRunningAlarmsForbid)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    Press(kIdAlarmStart);
    std::vector<uint32_t> greyed;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (uint32_t id : {kCmdAlarmStartCurrent, kCmdAlarmStop, kCmdAlarmChange, kCmdAlarmAdd, kCmdAlarmDelete})
            if (menu.getMenuState(id, plat::MF_BYCOMMAND) & plat::MF_GRAYED)
                greyed.push_back(id);
        return kCmdAlarmStop;
    });
    plat::NmListView nm;
    nm.hdr.idFrom = kIdAlarmConditionList;
    nm.hdr.code = plat::NM_RCLICK;
    nm.iItem = 0;
    manager->send(plat::WM_NOTIFY, kIdAlarmConditionList, reinterpret_cast<plat::LParam>(&nm));
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(greyed, (std::vector<uint32_t>{kCmdAlarmStartCurrent, kCmdAlarmChange, kCmdAlarmAdd, kCmdAlarmDelete}));
    EXPECT_EQ(manager->CurrentCondition(), 0);
    EXPECT_EQ(AlarmRunning(), 0); // the chosen "关闭预警" stopped them
}

TEST_F(DlgAlarmManTest, HidingTheConditionsGivesTheHitListTheirPlace)
{
    Open();
    manager->ShowDialog(plat::SW_SHOW);
    const plat::Rect conditions = manager->screenToClient(manager->ConditionList().windowRect());
    const plat::Rect before = manager->screenToClient(manager->HitList().windowRect());
    Press(kIdAlarmHideConditions);
    EXPECT_EQ(manager->getDlgItemText(kIdAlarmHideConditions), "显示条件");
    EXPECT_FALSE(manager->ConditionList().isVisible());
    const plat::Rect hidden = manager->screenToClient(manager->HitList().windowRect());
    EXPECT_EQ(hidden.top, conditions.top);
    EXPECT_EQ(hidden.bottom, before.bottom);
    EXPECT_EQ(hidden.right - hidden.left, before.right - before.left);
    Press(kIdAlarmHideConditions);
    EXPECT_EQ(manager->getDlgItemText(kIdAlarmHideConditions), "隐藏条件");
    EXPECT_TRUE(manager->ConditionList().isVisible());
    const plat::Rect shown = manager->screenToClient(manager->HitList().windowRect());
    EXPECT_EQ(shown.top, conditions.bottom + 8);
    EXPECT_EQ(shown.bottom, before.bottom);
}

TEST_F(DlgAlarmManTest, SettingsNeedAChosenConditionAndACombinedConditionDescribesItsGroups)
{
    Open();
    AddCondition("甲", enabled, {pufa});
    auto told = NextBox();
    Press(kIdAlarmSettings);
    EXPECT_EQ(*told, "请先选择一个预警条件!");

    EXPECT_EQ(DescribeUnionCondition(nullptr), "");
    UnionSelCondition joined;
    for (const char* title : {"G1", "G2"}) {
        auto group = std::make_unique<UnionSelConditionSub>();
        group->title = title;
        for (int i = 0; i < 2; ++i) {
            group->conditions.push_back(std::make_unique<SingleSelCondition>());
            group->conditions.back()->info.name = "X";
            group->conditions.back()->info.kind = kSelKindLineCompare;
        }
        joined.groups.push_back(std::move(group));
    }
    std::string line;
    joined.groups[0]->conditions[0]->Describe(line, "");
    EXPECT_EQ(DescribeUnionCondition(&joined), "1.G1\r\n1.1" + line + "\r\n1.2" + line + "\r\n2.G2\r\n2.1" + line +
                                                   "\r\n2.2" + line + "\r\n");
    // A hit of a combined condition without a description gets that text.
    auto& combined = AddCondition("乙", enabled, {pufa});
    combined.m_nKind = kAlarmKindUnion;
    combined.m_pUnion = std::make_unique<UnionSelCondition>();
    combined.m_pUnion->Copy(joined);
    AlarmDisplayData hit;
    hit.conditionIndex = 1;
    Hit(hit);
    EXPECT_EQ(hit.description, DescribeUnionCondition(&joined));
    EXPECT_EQ(manager->Hits().back()->description, ""); // the stored copy keeps what arrived
}

} // namespace
} // namespace formulatest
