// The alarm condition editor and the settings: names, instruments told apart by their whole
// code, block mode, a formula chosen in the tree, the OK state and the period's spin and typing.
#include "formula/alarms/AlarmFixture.h"

#include "formula/alarms/DlgAlarmParamSet.h"
#include "formula/alarms/DlgAlarmSet.h"
#include "formula/screening/DlgUnionList.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/SpinButton.h"

#include <algorithm>

using namespace formula;

namespace formulatest {
namespace {

class DlgAlarmSetTest : public AlarmTest {
protected:
    void SetUp() override
    {
        AlarmTest::SetUp();
        manager = std::make_unique<CDlgAlarmMan>(host.get());
        ASSERT_TRUE(manager->Create(host.get()));
        auto taken = std::make_unique<CAdvancedAlarmData>();
        taken->m_strName = "Alpha";
        manager->Conditions().push_back(std::move(taken));
    }
    void TearDown() override
    {
        editor.reset();
        manager.reset();
        AlarmTest::TearDown();
    }
    CDlgAlarmSet& Open(StockUserInfo* first = nullptr, int mode = kAlarmEditCreate)
    {
        editor = std::make_unique<CDlgAlarmSet>(host.get(), &condition, first, manager.get());
        editor->m_nChangeMode = mode;
        EXPECT_TRUE(editor->Create(host.get()));
        editor->show(plat::SW_SHOW);
        return *editor;
    }
    plat::LParam Choose(const StockUserInfo* stock)
    {
        DragDataInfo info;
        uint8_t bytes[8];
        stock->key.toBytes(bytes);
        info.SetCode(bytes);
        return editor->send(plat::registerMessage(kMsgCompileDragData), 0, reinterpret_cast<plat::LParam>(&info));
    }
    void TypeName(const std::string& name)
    {
        editor->setDlgItemText(kIdAlarmSetName, name);
        editor->send(plat::WM_COMMAND, plat::WParam(kIdAlarmSetName | plat::EN_CHANGE << 16), 0);
    }
    bool Enabled(int id) { return editor->item(id) && editor->item(id)->isEnabled(); }

    std::unique_ptr<CDlgAlarmMan> manager;
    CAdvancedAlarmData condition;
    std::unique_ptr<CDlgAlarmSet> editor;
};

TEST_F(DlgAlarmSetTest, ANameTakenIgnoringCaseIsRefusedOnlyWhenCreating)
{
    Open(pufa);
    TypeName("ALPHA");
    auto told = NextBox();
    editor->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(*told, "预警名重复,请从新输入!");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(condition.m_ayStock.empty());
    TypeName("Gamma");
    editor->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(condition.m_strName, "Gamma");
    EXPECT_EQ(condition.m_ayStock, std::vector<StockUserInfo*>{pufa});

    // Changing a condition takes any name.
    Open(nullptr, kAlarmEditChange);
    TypeName("alpha");
    const int boxes = plat::modalRequestCount();
    editor->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(plat::modalRequestCount(), boxes);
    EXPECT_EQ(condition.m_strName, "alpha");
}

TEST_F(DlgAlarmSetTest, InstrumentsAreToldApartByTheirWholeCode)
{
    Open(shanghai);
    EXPECT_EQ(editor->Stocks(), std::vector<StockUserInfo*>{shanghai});
    auto told = NextBox();
    EXPECT_EQ(Choose(shanghai), -1);
    EXPECT_EQ(*told, "已包含股票000001.");
    EXPECT_EQ(editor->Stocks().size(), 1u);
    Choose(shenzhen); // the same six characters in another market
    EXPECT_EQ(editor->Stocks(), (std::vector<StockUserInfo*>{shanghai, shenzhen}));
    EXPECT_EQ(editor->StockList().getItemText(1, 1), "平安银行");
    // "加入" offers a character to the main program's lookup.
    main.sent.clear();
    editor->send(plat::WM_COMMAND, kIdAlarmSetAdd, 0);
    ASSERT_EQ(main.Codes(), std::vector<plat::WParam>{0x17});
}

TEST_F(DlgAlarmSetTest, OkNeedsANameAndInstrumentsOrABlock)
{
    Open();
    EXPECT_FALSE(Enabled(plat::IDOK));
    TypeName("甲");
    EXPECT_FALSE(Enabled(plat::IDOK));
    Choose(pufa);
    EXPECT_TRUE(Enabled(plat::IDOK));
    TypeName("");
    EXPECT_FALSE(Enabled(plat::IDOK));
}

TEST_F(DlgAlarmSetTest, BlockModeLoadsTheBlockAndAFailureIsShown)
{
    main.blockNames = {"A", "B"};
    main.blocks["A"] = {pufa, shenzhen};
    Open(shanghai);
    editor->checkDlgButton(kIdAlarmSetBlockCheck, 1);
    editor->send(plat::WM_COMMAND, kIdAlarmSetBlockCheck, 0);
    EXPECT_FALSE(Enabled(kIdAlarmSetAdd));
    EXPECT_FALSE(Enabled(kIdAlarmSetDelete));
    EXPECT_TRUE(editor->Stocks().empty());
    auto* box = editor->itemAs<plat::ComboBox>(kIdAlarmSetBlock);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getCount(), 2); // asked with 0x18, answered with "Compile Data" 0
    box->setCurSel(0);
    main.sent.clear();
    editor->send(plat::WM_COMMAND, plat::WParam(kIdAlarmSetBlock | plat::CBN_SELCHANGE << 16), 0);
    EXPECT_EQ(main.Codes(), (std::vector<plat::WParam>{0x1F, 0x1E}));
    EXPECT_EQ(editor->Stocks(), (std::vector<StockUserInfo*>{pufa, shenzhen}));
    EXPECT_EQ(editor->BlockName(), "A");
    // Block B cannot be had: the message, and the list keeps what it had.
    box->setCurSel(1);
    auto told = NextBox();
    editor->send(plat::WM_COMMAND, plat::WParam(kIdAlarmSetBlock | plat::CBN_SELCHANGE << 16), 0);
    EXPECT_EQ(*told, "由于未知的原因,不能得到此板块股票信息,请另选!^_^");
    EXPECT_EQ(editor->Stocks().size(), 2u);
    // The name stays with the instruments: still block A, shown as chosen.
    EXPECT_EQ(editor->BlockName(), "A");
    EXPECT_EQ(box->getCurSel(), 0);
    TypeName("板块预警");
    EXPECT_TRUE(Enabled(plat::IDOK));
    editor->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(condition.m_strBlock, "A");
    EXPECT_TRUE(condition.HasFlag(kAlarmFlagBlock));
}

TEST_F(DlgAlarmSetTest, ChoosingAFormulaNamesTheConditionAfterIt)
{
    CExpValue* macd = AddFormula("MACD", 4);
    CExpValue* pick = AddFormula("PICK", 2);
    Open(pufa);
    editor->send(kMsgSelectFormula, kAlarmTreeFormula, reinterpret_cast<plat::LParam>(macd->Formula()));
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "MACD系统");
    EXPECT_EQ(editor->Kind(), kAlarmKindSingle);
    editor->send(plat::WM_COMMAND, plat::IDOK, 0);
    ASSERT_TRUE(condition.m_pSingle);
    EXPECT_EQ(condition.m_pSingle->info.name, "MACD");
    EXPECT_EQ(condition.m_pSingle->info.kind, 4);
    EXPECT_EQ(condition.m_pSingle->info.compare.op, 9);
    EXPECT_EQ(condition.TypeText(), "MACD");

    // Opened again, the condition's own name comes back over the formula's.
    Open(nullptr, kAlarmEditChange);
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "MACD系统");
    editor->send(kMsgSelectFormula, kAlarmTreeFormula, reinterpret_cast<plat::LParam>(pick->Formula()));
    editor->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_EQ(condition.m_pSingle->info.name, "MACD"); // cancelled: unchanged
}

// A name the user typed stays when a formula is chosen after it; a proposed one follows the choice.
TEST_F(DlgAlarmSetTest, ATypedNameStaysWhenAFormulaIsChosen)
{
    CExpValue* macd = AddFormula("MACD", 4);
    CExpValue* above = AddFormula("ABOVEMA", 4);
    Open(pufa);
    editor->send(kMsgSelectFormula, kAlarmTreeFormula, reinterpret_cast<plat::LParam>(macd->Formula()));
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "MACD系统");
    editor->send(kMsgSelectFormula, kAlarmTreeFormula, reinterpret_cast<plat::LParam>(above->Formula()));
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "ABOVEMA系统");
    TypeName("我的均线预警");
    editor->send(kMsgSelectFormula, kAlarmTreeFormula, reinterpret_cast<plat::LParam>(macd->Formula()));
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "我的均线预警");
    editor->send(kMsgSelectFormula, kAlarmTreeFormula, reinterpret_cast<plat::LParam>(above->Formula()));
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "我的均线预警");
    EXPECT_EQ(editor->Kind(), kAlarmKindSingle);
}

TEST_F(DlgAlarmSetTest, ACombinedConditionFromTheTreeBecomesTheCondition)
{
    auto saved = std::make_unique<UnionSelCondition>();
    saved->name = "U";
    saved->groups.push_back(std::make_unique<UnionSelConditionSub>());
    saved->groups.back()->title = "G";
    UnionSelCondition* chosen = saved.get();
    CDlgUnionList::SavedConditions().push_back(std::move(saved));
    Open(pufa);
    editor->send(kMsgSelectFormula, kAlarmTreeUnion, reinterpret_cast<plat::LParam>(chosen));
    CDlgUnionList::SavedConditions().clear();
    EXPECT_EQ(editor->getDlgItemText(kIdAlarmSetName), "U系统");
    EXPECT_EQ(editor->Kind(), kAlarmKindUnion);
    editor->send(plat::WM_COMMAND, plat::IDOK, 0);
    ASSERT_TRUE(condition.m_pUnion);
    EXPECT_EQ(condition.m_pUnion->name, "U");
    EXPECT_EQ(condition.m_nKind, kAlarmKindUnion);
    EXPECT_TRUE(condition.m_pSingle == nullptr);
    EXPECT_EQ(condition.TypeText(), "组合条件");
}

TEST_F(DlgAlarmSetTest, KeysGoToTheLookupExceptInTheNameAndInBlockMode)
{
    Open();
    main.takeKeys = 1;
    const auto offered = [this] {
        const std::vector<plat::WParam> codes = main.Codes();
        main.sent.clear();
        return std::count(codes.begin(), codes.end(), plat::WParam(0x17));
    };
    offered();
    editor->StockList().setFocus();
    plat::test::injectKey(editor->StockList(), plat::WM_KEYDOWN, '6', 0, "6");
    EXPECT_GE(offered(), 1);
    editor->item(kIdAlarmSetName)->setFocus();
    plat::test::injectKey(*editor->item(kIdAlarmSetName), plat::WM_KEYDOWN, '6', 0, "6");
    EXPECT_EQ(offered(), 0);
    editor->checkDlgButton(kIdAlarmSetBlockCheck, 1);
    editor->StockList().setFocus();
    plat::test::injectKey(editor->StockList(), plat::WM_KEYDOWN, '6', 0, "6");
    EXPECT_EQ(offered(), 0);
}

class DlgAlarmParamSetTest : public AlarmTest {
protected:
    CDlgAlarmParamSet& Open(int index = -1)
    {
        settings = std::make_unique<CDlgAlarmParamSet>(&single, &list, index, kAlarmOptionSaveHits, host.get());
        EXPECT_TRUE(settings->Create(host.get()));
        return *settings;
    }
    void Spin(int delta)
    {
        plat::NmUpDown nm;
        nm.hdr.idFrom = kIdAlarmParamSpin;
        nm.hdr.code = plat::UDN_DELTAPOS;
        nm.iDelta = delta;
        settings->send(plat::WM_NOTIFY, kIdAlarmParamSpin, reinterpret_cast<plat::LParam>(&nm));
    }
    void TearDown() override
    {
        settings.reset();
        AlarmTest::TearDown();
    }
    CAdvancedAlarmData single;
    AlarmConditionList list;
    std::unique_ptr<CDlgAlarmParamSet> settings;
};

TEST_F(DlgAlarmParamSetTest, TheSpinWrapsAndATypedPeriodStaysInRange)
{
    AlarmCalcPeriod() = 86400;
    Open();
    EXPECT_EQ(settings->getDlgItemText(kIdAlarmParamPeriod), "86400");
    EXPECT_FALSE(settings->item(kIdAlarmParamShared)->isEnabled());
    Spin(-1);
    EXPECT_EQ(settings->getDlgItemText(kIdAlarmParamPeriod), "1");
    Spin(1);
    EXPECT_EQ(settings->getDlgItemText(kIdAlarmParamPeriod), "86400");
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"0", 1}, {"abc", 1}, {"12x", 12}, {"-5", 1}, {"90000", 86400}, {"99999999999999", 86400}};
    for (const auto& c : cases) {
        Open();
        settings->setDlgItemText(kIdAlarmParamPeriod, c.typed);
        settings->setDlgItemText(kIdAlarmParamSound, "/snd/a.wav");
        settings->send(plat::WM_COMMAND, plat::IDOK, 0);
        EXPECT_EQ(AlarmCalcPeriod(), c.stored) << c.typed;
        EXPECT_EQ(single.m_strSound, "/snd/a.wav");
    }
}

TEST_F(DlgAlarmParamSetTest, SharedSoundGoesToEveryConditionElseToTheIndexedOne)
{
    for (int i = 0; i < 2; ++i)
        list.push_back(std::make_unique<CAdvancedAlarmData>());
    Open(1);
    EXPECT_TRUE(settings->item(kIdAlarmParamShared)->isEnabled());
    EXPECT_EQ(settings->isDlgButtonChecked(kIdAlarmParamSave), 1);
    EXPECT_EQ(settings->isDlgButtonChecked(kIdAlarmParamShared), 0);
    settings->setDlgItemText(kIdAlarmParamSound, "one.wav");
    settings->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_NE(list[0]->m_strSound, "one.wav");
    EXPECT_EQ(list[1]->m_strSound, "one.wav");
    Open(1);
    settings->setDlgItemText(kIdAlarmParamSound, "all.wav");
    settings->checkDlgButton(kIdAlarmParamShared, 1);
    settings->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_TRUE(settings->m_bShared);
    EXPECT_EQ(list[0]->m_strSound, "all.wav");
    EXPECT_EQ(list[1]->m_strSound, "all.wav");
}

} // namespace
} // namespace formulatest
