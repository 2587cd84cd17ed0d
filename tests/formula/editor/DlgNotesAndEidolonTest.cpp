// The notes and parameter-wizard dialog: titles by content, saving notes, closing the wizard
// and parameter changes handed to the main window.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/NumericValue.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/SpinEditEx.h"
#include "platform/paint/Screen.h"
#include "platform/ui/ModalHook.h"

#include <cstdlib>

namespace formulatest {
namespace {

using formula::CDlgNotesAndEidolon;

class NotesDialog : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        formula::Library() = formula::LibraryState();
        ma = AddFormula("MA", 1)->Formula();
        auto* n = new formula::CNumericValue(5);
        n->SetMin(1);
        n->SetMax(250);
        ma->AddParam("N", n);
    }
    void TearDown() override
    {
        formula::Library() = formula::LibraryState();
        FormulaTreeTest::TearDown();
    }
    std::unique_ptr<CDlgNotesAndEidolon> Make(int mode)
    {
        auto dialog = std::make_unique<CDlgNotesAndEidolon>(host.get(), mode);
        EXPECT_TRUE(dialog->Create(host.get()));
        return dialog;
    }
    formula::CExpression* ma = nullptr;
};

TEST_F(NotesDialog, EachContentNamesItsTitle)
{
    auto notes = Make(formula::kNotesMode);
    notes->SetNotes("用法", "MA");
    EXPECT_EQ(notes->text(), "MA指标用法");
    EXPECT_EQ(notes->GetText(), "用法");
    auto text = Make(formula::kWizardTextMode);
    text->SetWizardText("周期Param#1", "MA");
    EXPECT_EQ(text->text(), "MA参数精灵");
    EXPECT_EQ(text->GetText(), "周期Param#1");
    auto wizard = Make(formula::kWizardMode);
    wizard->ShowParamWizard("周期Param#1", ma, "MA");
    EXPECT_EQ(wizard->text(), "MA参数修改");
    EXPECT_EQ(wizard->GetText(), "") << "the wizard has no text of its own to give";
    EXPECT_EQ(wizard->Content(), &wizard->Wizard());
}

TEST_F(NotesDialog, SavingNotesStoresThemOnlyWithAFormula)
{
    auto notes = Make(formula::kNotesMode);
    notes->SetFormula(ma);
    notes->SetNotes("旧", "MA");
    notes->item(formula::kIdNotesEdit)->setText("新的用法");
    notes->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(ma->GetNotes(), "新的用法");
    EXPECT_EQ(notes->Formula(), nullptr);
    EXPECT_FALSE(notes->isVisible());
    notes->SetNotes("别的", "MA");
    notes->send(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(ma->GetNotes(), "新的用法");
}

TEST_F(NotesDialog, ClosingTheWizardEmptiesItSoTheSameTextLaysOutAgain)
{
    auto wizard = Make(formula::kWizardMode);
    wizard->ShowParamWizard("周期Param#1", ma, "MA");
    EXPECT_EQ(wizard->WizardWindowText(), "周期Param#1");
    ASSERT_NE(wizard->Wizard().SpinEdit(0), nullptr);
    wizard->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_EQ(wizard->WizardWindowText(), "");
    EXPECT_EQ(wizard->Formula(), nullptr);
    wizard->ShowParamWizard("周期Param#1", ma, "MA");
    EXPECT_EQ(wizard->WizardWindowText(), "周期Param#1");
    EXPECT_EQ(wizard->Wizard().Formula(), ma);
    EXPECT_FALSE(wizard->Wizard().Runs().empty());
}

TEST_F(NotesDialog, AChangedParameterReachesTheMainWindowWithTheFormula)
{
    class Main : public plat::Window {
    public:
        std::vector<plat::LParam> updates;

    protected:
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage(formula::kMsgCompileUpdateData))
                updates.push_back(l);
            return plat::Window::onMessage(msg, w, l);
        }
    } main;
    ASSERT_TRUE(main.create(plat::CreateParams{}));
    formula::Library().mainWindow = main.id();
    auto wizard = Make(formula::kWizardMode);
    wizard->ShowParamLines({"参数：", "N Param#1(1-250)"}, ma, "MA");
    formula::CSpinEditEx* box = wizard->Wizard().SpinEdit(0);
    ASSERT_NE(box, nullptr);
    box->Edit().setText("20");
    ASSERT_EQ(main.updates.size(), 1u);
    EXPECT_EQ(main.updates[0], reinterpret_cast<plat::LParam>(ma));
    EXPECT_DOUBLE_EQ(static_cast<formula::CNumericValue*>(box->Parameter())->GetValue(nullptr), 20);
}

// A parameter typed outside its range is put back inside it with a box naming the range, when
// the box is left and when the wizard is closed with OK (which then stays open); nothing outside
// the range reaches the parameter, and a number inside it passes without a box.
TEST_F(NotesDialog, ANumberOutOfRangeGetsABoxNamingTheRangeAndIsNotStored)
{
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return int(plat::IDOK);
    });
    const struct {
        const char* typed;
        double stored;
        const char* shown;  // "" for no box
    } cases[] = {
        {"0", 1, "\"0\" 不在 1 到 250 之间, 已改为 1"},
        {"-5", 1, "\"-5\" 不在 1 到 250 之间, 已改为 1"},
        {"99999", 250, "\"99999\" 不在 1 到 250 之间, 已改为 250"},
        {"250.5", 250, "\"250.5\" 不在 1 到 250 之间, 已改为 250"},
        {"250", 250, ""},
        {"1", 1, ""},
        {"9", 9, ""},
    };
    for (const bool byOk : {false, true}) {
        for (const auto& c : cases) {
            boxes.clear();
            auto wizard = Make(formula::kWizardMode);
            wizard->ShowParamLines({"参数：", "N Param#1(1-250)"}, ma, "MA");
            wizard->show(plat::SW_SHOW);
            formula::CSpinEditEx* box = wizard->Wizard().SpinEdit(0);
            ASSERT_NE(box, nullptr);
            box->Edit().setText(c.typed);
            auto* n = static_cast<formula::CNumericValue*>(box->Parameter());
            EXPECT_DOUBLE_EQ(n->GetValue(nullptr), c.stored) << c.typed << ": stored while typed";
            if (byOk) {
                wizard->send(plat::WM_COMMAND, plat::IDOK, 0);
                EXPECT_EQ(wizard->isVisible(), *c.shown != '\0') << c.typed << ": OK closes only what is in range";
            } else {
                EXPECT_EQ(box->Edit().TakeRange(), *c.shown == '\0') << c.typed;
            }
            EXPECT_DOUBLE_EQ(n->GetValue(nullptr), c.stored) << c.typed;
            if (*c.shown == '\0') {
                EXPECT_TRUE(boxes.empty()) << c.typed;
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u) << c.typed;
            EXPECT_EQ(boxes[0], std::string("输入的数值超出范围:\n") + c.shown + "\n");
            EXPECT_EQ(box->Edit().text(), std::to_string(int(c.stored))) << "the box shows what was kept";
            wizard->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
        }
    }
    plat::setModalHook(nullptr);
}

TEST_F(NotesDialog, StandsCentredOnAShownOwnerElseOnTheScreen)
{
    const plat::Rect area = plat::workArea();
    struct Case {
        bool ownerShown;
        plat::Rect owner;
    };
    // The fixture's host lies at the screen's top-left corner.
    for (const Case& c : {Case{false, plat::Rect{0, 0, 300, 400}},
                          Case{true, plat::Rect{area.left + 40, area.top + 30, area.left + 540, area.top + 450}}}) {
        host->moveWindow(c.owner.left, c.owner.top, c.owner.width(), c.owner.height());
        host->show(c.ownerShown ? plat::SW_SHOWNA : plat::SW_HIDE);
        auto notes = Make(formula::kNotesMode);
        const plat::Rect around = c.ownerShown ? host->windowRect() : area;
        const plat::Rect at = notes->windowRect();
        EXPECT_LE(std::abs((at.left + at.right) - (around.left + around.right)), 1) << c.ownerShown;
        EXPECT_LE(std::abs((at.top + at.bottom) - (around.top + around.bottom)), 1) << c.ownerShown;
    }
    host->show(plat::SW_HIDE);
}

} // namespace
} // namespace formulatest
