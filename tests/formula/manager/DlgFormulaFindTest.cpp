// The find dialog: scope boxes, searching on its worker, the kind filter, stopping, activation
// beside the owner, and formulas that go while a search runs.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/manager/DlgFormulaFind.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/paint/Screen.h"
#include "platform/ui/ModalHook.h"

#include <chrono>

using namespace formula;

namespace formulatest {
namespace {

// The owner: keeps what "Compile Drag Data" brings.
class FindOwner : public plat::Window {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData)) {
            codes.push_back(w);
            formulas.push_back(reinterpret_cast<CExpression*>(l));
            return 1;
        }
        return plat::Window::onMessage(msg, w, l);
    }
    std::vector<plat::WParam> codes;
    std::vector<CExpression*> formulas;
};

class DlgFormulaFindTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        ASSERT_TRUE(owner.create(plat::CreateParams{}));
        owner.moveWindow(100, 100, 300, 200);
        owner.show(plat::SW_SHOW);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        dialog.reset();
        owner.destroy();
        FormulaTreeTest::TearDown();
    }
    CDlgFormulaFind& Open(uint32_t kinds)
    {
        dialog = std::make_unique<CDlgFormulaFind>(kinds, &owner);
        EXPECT_TRUE(dialog->Create(&owner));
        return *dialog;
    }
    void Search(const std::string& keyword)
    {
        dialog->itemAs<plat::ComboBox>(kIdFindKeyword)->setText(keyword);
        ASSERT_TRUE(dialog->StartSearch());
        // The worker's rows and its end come as posted messages.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (dialog->Searching() && std::chrono::steady_clock::now() < until)
            plat::App::processEvents(10);
        ASSERT_FALSE(dialog->Searching());
    }
    std::vector<std::string> Column(int col)
    {
        auto* list = dialog->itemAs<plat::ListView>(kIdFindList);
        std::vector<std::string> out;
        for (int i = 0; i < list->getItemCount(); ++i)
            out.push_back(list->getItemText(i, col));
        std::sort(out.begin(), out.end());
        return out;
    }
    void OnlyScope(CDlgFormulaFind::Scope scope)
    {
        dialog->send(plat::WM_COMMAND, kIdFindAll, 0); // clears "all"
        const int boxes[] = {kIdFindDescription, kIdFindWizard, kIdFindName, kIdFindSource, kIdFindNotes};
        dialog->send(plat::WM_COMMAND, boxes[scope], 0);
    }

    FindOwner owner;
    std::unique_ptr<CDlgFormulaFind> dialog;
};

TEST_F(DlgFormulaFindTest, OpensWithAllScopesAndTheBoxesExcludeEachOther)
{
    CDlgFormulaFind& d = Open(0xF);
    EXPECT_EQ(d.text(), "公式查找");
    EXPECT_EQ(d.getDlgItemText(kIdFindStatus), "０个对象");
    EXPECT_TRUE(d.isDlgButtonChecked(kIdFindAll));
    EXPECT_EQ(d.MatchOptions(), 0x3E00);
    EXPECT_TRUE(d.item(kIdFindSearch)->isEnabled());
    EXPECT_FALSE(d.item(kIdFindStop)->isEnabled());
    auto* list = d.itemAs<plat::ListView>(kIdFindList);
    ASSERT_EQ(list->columnCount(), 4);
    d.send(plat::WM_COMMAND, kIdFindName, 0);
    EXPECT_EQ(d.MatchOptions(), 0x200);
    EXPECT_FALSE(d.isDlgButtonChecked(kIdFindAll));
    EXPECT_TRUE(d.isDlgButtonChecked(kIdFindName));
    d.send(plat::WM_COMMAND, kIdFindNotes, 0);
    EXPECT_EQ(d.MatchOptions(), 0x200 | 0x800);
    d.send(plat::WM_COMMAND, kIdFindAll, 0);
    EXPECT_EQ(d.MatchOptions(), 0x3E00);
    EXPECT_FALSE(d.isDlgButtonChecked(kIdFindName));
    d.send(plat::WM_COMMAND, kIdFindAll, 0);
    EXPECT_EQ(d.MatchOptions(), 0);
}

TEST_F(DlgFormulaFindTest, NoKeywordOrNoScopeSaysSoAndDoesNotSearch)
{
    CDlgFormulaFind& d = Open(0xF);
    std::vector<std::string> told;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        told.push_back(r.text);
        return plat::IDOK;
    });
    EXPECT_FALSE(d.StartSearch());
    d.itemAs<plat::ComboBox>(kIdFindKeyword)->setText("MA");
    d.send(plat::WM_COMMAND, kIdFindAll, 0);
    EXPECT_FALSE(d.StartSearch());
    plat::setModalHook(nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{kFindNoKeyword, kFindNoScope}));
}

TEST_F(DlgFormulaFindTest, TheNameBoxAloneMatchesNamesAndOtherKindsAreNeverListed)
{
    AddFormula("MACD", 1, 16, "平滑异同");
    AddFormula("KDJ", 1, 16, "比 MACD 快");
    AddFormula("MACDPICK", 2, 16, "选股");
    AddFormula("MACDSYS", 4, 16, "系统");
    Open(1 | 2);
    OnlyScope(CDlgFormulaFind::kScopeName);
    Search("macd");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"MACD", "MACDPICK"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{kTreeTech, kTreeExplorer}));
    EXPECT_EQ(dialog->getDlgItemText(kIdFindStatus), "找到 2 个对象");
    EXPECT_TRUE(dialog->item(kIdFindSearch)->isEnabled());
    EXPECT_FALSE(dialog->item(kIdFindStop)->isEnabled());
    // The keyword joins the list once.
    auto* combo = dialog->itemAs<plat::ComboBox>(kIdFindKeyword);
    EXPECT_EQ(combo->getLBText(0), "macd");
    // All scopes: the description counts too.
    dialog->send(plat::WM_COMMAND, kIdFindAll, 0);
    Search("macd");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"KDJ", "MACD", "MACDPICK"}));
    EXPECT_EQ(combo->getCount(), 1);
}

TEST_F(DlgFormulaFindTest, StopEndsTheWalkAndTellsTheRowsFound)
{
    for (int i = 0; i < 3000; ++i)
        AddFormula("F" + std::to_string(i), 1);
    Open(0xF);
    dialog->itemAs<plat::ComboBox>(kIdFindKeyword)->setText("F");
    ASSERT_TRUE(dialog->StartSearch());
    EXPECT_FALSE(dialog->item(kIdFindSearch)->isEnabled());
    EXPECT_TRUE(dialog->item(kIdFindStop)->isEnabled());
    dialog->send(plat::WM_COMMAND, kIdFindStop, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dialog->Searching() && std::chrono::steady_clock::now() < until)
        plat::App::processEvents(10);
    ASSERT_FALSE(dialog->Searching());
    const int rows = dialog->itemAs<plat::ListView>(kIdFindList)->getItemCount();
    EXPECT_LE(rows, 3000);
    EXPECT_EQ(dialog->getDlgItemText(kIdFindStatus), "找到 " + std::to_string(rows) + " 个对象");
}

TEST_F(DlgFormulaFindTest, ActivatingARowSelectsItsFormulaAndMovesBesideTheOwner)
{
    CExpValue* macd = AddFormula("MACD", 1, 16, "平滑异同");
    Open(0xF);
    Search("MACD");
    ASSERT_EQ(dialog->RowCount(), 1u);
    auto* list = dialog->itemAs<plat::ListView>(kIdFindList);
    EXPECT_EQ(list->getItemText(0, 0), "1");
    EXPECT_EQ(list->getItemText(0, 2), "平滑异同");
    dialog->ActivateRow(0);
    ASSERT_EQ(owner.codes.size(), 1u);
    EXPECT_EQ(owner.codes[0], kDragSelect);
    EXPECT_EQ(owner.formulas[0], macd->Formula());
    const plat::Rect o = owner.windowRect(), r = dialog->windowRect();
    const int right = plat::workArea().right;
    EXPECT_EQ(r.left, std::min(o.right, right - (r.right - r.left)));
    EXPECT_LE(r.right, right);

    // A formula deleted since the search finds nothing.
    formulas->RemoveTyped("MACD", 1);
    formulas->RemoveFromOrder(macd);
    delete macd;
    EXPECT_EQ(dialog->FormulaOfRow(0), nullptr);
    dialog->ActivateRow(0);
    EXPECT_EQ(owner.codes.size(), 1u);
}

TEST_F(DlgFormulaFindTest, FormulasDeletedDuringASearchAreHarmlessAndClosingJoinsTheWorker)
{
    for (int i = 0; i < 2000; ++i)
        AddFormula("G" + std::to_string(i), 1);
    Open(0xF);
    CDlgFormulaFind second(0xF, &owner);
    ASSERT_TRUE(second.Create(&owner));
    dialog->itemAs<plat::ComboBox>(kIdFindKeyword)->setText("G");
    second.itemAs<plat::ComboBox>(kIdFindKeyword)->setText("G1");
    ASSERT_TRUE(dialog->StartSearch());
    ASSERT_TRUE(second.StartSearch());
    // The store changes on this thread while both search.
    FreeVariableMap(formulas, false);
    plat::App::processEvents(5);
    dialog.reset(); // stops and joins
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (second.Searching() && std::chrono::steady_clock::now() < until)
        plat::App::processEvents(10);
    EXPECT_FALSE(second.Searching());
    EXPECT_EQ(second.FormulaOfRow(0), nullptr);
}

TEST_F(DlgFormulaFindTest, ANewSearchDropsWhatTheStoppedOneStillSends)
{
    for (int i = 0; i < 2000; ++i)
        AddFormula("G" + std::to_string(i), 1);
    Open(0xF);
    OnlyScope(CDlgFormulaFind::kScopeName);
    dialog->itemAs<plat::ComboBox>(kIdFindKeyword)->setText("G");
    ASSERT_TRUE(dialog->StartSearch());
    Search("G1"); // G1, G10-G19, G100-G199, G1000-G1999
    EXPECT_EQ(dialog->RowCount(), 1111u);
    EXPECT_EQ(dialog->getDlgItemText(kIdFindStatus), "找到 1111 个对象");
    plat::App::processEvents(20);
    EXPECT_EQ(dialog->RowCount(), 1111u);
}

TEST_F(DlgFormulaFindTest, TheManagersFindButtonOpensOneMoreDialogEachTime)
{
    Library() = LibraryState();
    {
        CDlgFormulaMan manager(nullptr);
        ASSERT_TRUE(manager.Create(nullptr));
        manager.send(plat::WM_COMMAND, kIdFind, 0);
        manager.send(plat::WM_COMMAND, kIdFind, 0);
        EXPECT_EQ(manager.FindDialogCount(), 2u);
        CDlgFormulaFind* opened = manager.OpenFormulaFind(2, nullptr);
        ASSERT_NE(opened, nullptr);
        opened->send(plat::WM_COMMAND, plat::IDCANCEL, 0); // "关闭" destroys it
        EXPECT_EQ(manager.FindDialogCount(), 2u);
    }
    Library() = LibraryState();
}

} // namespace
} // namespace formulatest
