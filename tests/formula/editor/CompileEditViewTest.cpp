// Compiling and storing from the edit dialog's editor: empty texts, name clashes, modify-mode
// renames, the item under the selected group, the style bits, the host's notice, the password
// kept only as a digest; insertions and the password check the trees ask.
#include "EditorFixture.h"

#include "formula/editor/DlgError.h"
#include "formula/keyboard/OnlineList.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Messages.h"

#include <fstream>
#include <sstream>

using namespace formula;

namespace formulatest {
namespace {

// The main window: records "Compile Update Data".
class MainWindow : public plat::Window {
public:
    std::vector<plat::LParam> updates;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileUpdateData))
            updates.push_back(l);
        return plat::Window::onMessage(msg, w, l);
    }
};

class CompileEditViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        dialog = OpenEditor(1);
        ASSERT_NE(dialog, nullptr);
        Library().mainWindow = main.id();
        view = dialog->Editor();
        ASSERT_NE(view, nullptr);
    }
    int Store(const std::string& name, const std::string& source, CExpression** made = nullptr)
    {
        SetField(dialog, kIdEditName, name);
        view->setText(source);
        return view->CompileAndStore(dialog, made);
    }
    int ResultLines() { return dialog->ErrorList()->List().getItemCount(); }

    MainWindow main;
    CDlgFormulaEdit* dialog = nullptr;
    CScriptEditViewFormula* view = nullptr;
};

TEST_F(CompileEditViewTest, EmptyTextsAndTakenNamesStoreNothing)
{
    EXPECT_EQ(Store("X", ""), -1);
    AnswerBox();
    EXPECT_EQ(Store("  ", "MA(CLOSE,5);"), 0);
    AnswerBox();
    AddFormula("TAKEN", 1);
    AddFormula("OTHER", 2);
    const int before = formulas->GetCount();
    EXPECT_EQ(Store("taken", "MA(CLOSE,5);"), 0);
    EXPECT_EQ(formulas->GetCount(), before);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "请输入名称！");
    EXPECT_EQ(told[1], "公式 \"TAKEN\" 已经存在，请改名保存");
    // A name another kind holds is free for this one.
    CExpression* made = nullptr;
    EXPECT_EQ(Store("other", "MA(CLOSE,5);", &made), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "OTHER");
    CValue* found = nullptr;
    EXPECT_TRUE(formulas->LookupTyped("OTHER", 1, found));
    EXPECT_TRUE(formulas->LookupTyped("OTHER", 2, found));
    EXPECT_TRUE(main.updates.empty() == false);
}

TEST_F(CompileEditViewTest, ANewFormulaLandsUnderTheSelectedGroupWithItsStyleAndTheHostIsTold)
{
    CTreeCtrlFormula* tree = manager->FindTree(1);
    ASSERT_NE(tree, nullptr);
    const plat::TreeItem group = tree->AddGroup("我的", false);
    tree->selectItem(group);
    CExpression* made = nullptr;
    ASSERT_EQ(Store("mine", "A:MA(CLOSE,5);", &made), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->HasStyle(16));
    EXPECT_FALSE(made->HasStyle(8));
    EXPECT_TRUE(made->HasStyle(32)); // new: now modified from here on
    EXPECT_EQ(made->GetKind(), 1);
    EXPECT_EQ(dialog->OptionWord(), kEditModify);
    EXPECT_EQ(dialog->LoadedName(), "MINE");
    EXPECT_EQ(dialog->text(), "技术指标-MINE");
    CTreeGroup* record = tree->FindRecord(made, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(tree->getParentItem(record->item), group);
    ASSERT_EQ(main.updates.size(), 1u);
    EXPECT_EQ(main.updates[0], reinterpret_cast<plat::LParam>(made));
    ASSERT_EQ(ResultLines(), 1);
    EXPECT_EQ(dialog->ErrorList()->List().getItemText(0, 0), kCompilePassed);

    // Overlay placement gives style 8; a failed compile stores nothing and lists its errors.
    dialog->ResetForNewFormula();
    dialog->send(plat::WM_COMMAND, kIdEditOverlay, 0);
    ASSERT_EQ(dialog->Placement(), 0);
    ASSERT_EQ(Store("over", "B:MA(CLOSE,5);", &made), 1);
    EXPECT_TRUE(made->HasStyle(8)); // bit 8 decides: loaded again, it shows as an overlay
    dialog->ResetForNewFormula();
    const int count = formulas->GetCount();
    EXPECT_EQ(Store("bad", "B:NOSUCHFUNC(CLOSE;"), 0);
    EXPECT_EQ(formulas->GetCount(), count);
    EXPECT_GE(ResultLines(), 1);
    EXPECT_NE(dialog->ErrorList()->List().getItemText(0, 0), kCompilePassed);
    // A pass after the failure leaves the single pass line.
    SetField(dialog, kIdEditName, "good");
    view->setText("Z1:MA(CLOSE,5);");
    EXPECT_EQ(view->CompileAndStore(dialog), 1);
    ASSERT_EQ(ResultLines(), 1);
    EXPECT_EQ(dialog->ErrorList()->List().getItemText(0, 0), kCompilePassed);
}

TEST_F(CompileEditViewTest, ModifyModeRenamesOnlyToAFreeNameAndDropsTheOldKey)
{
    CExpValue* entry = AddFormula("OLD", 1);
    AddFormula("BUSY", 1);
    ASSERT_EQ(dialog->LoadFormula(entry->Formula()), 1);
    dialog->item(kIdEditName)->enable(true);
    AnswerBox();
    EXPECT_EQ(Store("busy", "MA(CLOSE,5);"), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "公式 \"BUSY\" 已经存在，请改名保存");
    CExpression* made = nullptr;
    ASSERT_EQ(Store("fresh", "MA(CLOSE,10);", &made), 1);
    CValue* found = nullptr;
    EXPECT_FALSE(formulas->LookupTyped("OLD", 1, found));
    ASSERT_TRUE(formulas->LookupTyped("FRESH", 1, found));
    EXPECT_EQ(found, entry); // the same entry under its new key
    EXPECT_EQ(entry->Formula(), made);
}

TEST_F(CompileEditViewTest, APasswordIsKeptOnlyAsItsDigest)
{
    dialog->itemAs<plat::Button>(kIdEditPasswordBox)->setCheck(plat::BST_CHECKED);
    dialog->send(plat::WM_COMMAND, kIdEditPasswordBox, 0);
    SetField(dialog, kIdEditPassword, "s3cret");
    CExpression* made = nullptr;
    ASSERT_EQ(Store("guarded", "MA(CLOSE,5);", &made), 1);
    ASSERT_TRUE(made->HasPassword());
    EXPECT_TRUE(made->CheckPassword("s3cret"));
    manager->SaveAll();
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir)) {
        if (!file.is_regular_file())
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find("s3cret"), std::string::npos) << file.path();
    }
    // Recompiled with the mask untouched, the formula keeps its password.
    SetField(dialog, kIdEditPassword, kStoredPasswordMask);
    ASSERT_EQ(Store("guarded", "MA(CLOSE,6);", &made), 1);
    EXPECT_TRUE(made->CheckPassword("s3cret"));
}

TEST_F(CompileEditViewTest, OperatorsCallsAndFormulaBodiesAreInserted)
{
    view->setText("A");
    view->setSel(1, 1);
    view->send(plat::WM_COMMAND, 1128, 0);
    EXPECT_EQ(view->text(), "A ( ");
    view->send(plat::WM_COMMAND, 1133, 0);
    EXPECT_EQ(view->text(), "A (  := ");
    view->send(plat::WM_COMMAND, 1200, 0);
    EXPECT_EQ(view->text(), "A (  :=   ");

    view->setText("X:=;");
    view->setSel(3, 3);
    std::string call = "MA(C,5)";
    InsertTextInfo info;
    info.caretOffset = 3;
    info.data = &call;
    view->send(kMsgInsertText, 0, reinterpret_cast<plat::LParam>(&info));
    EXPECT_EQ(view->text(), "X:=MA(C,5);");
    int start = 0, end = 0;
    view->getSel(&start, &end);
    EXPECT_EQ(start, 6);

    CExpValue* body = AddFormula("BODY", 1);
    info.data = body->Formula();
    view->setText("");
    view->send(kMsgInsertText, kInsertFormulaBody, reinterpret_cast<plat::LParam>(&info));
    EXPECT_EQ(info.data, nullptr);
    EXPECT_EQ(view->text(), "\n\n{ 插入BODY公式体开始 }\n\n MA(CLOSE,5); \n\n{ 插入BODY公式体结束 }\n");
    view->send(kMsgInsertText, 0, 0); // a null record is ignored
}

TEST_F(CompileEditViewTest, TheTreesAskThePasswordBeforeARemoval)
{
    CExpValue* entry = AddFormula("LOCKED", 1);
    entry->Formula()->SetPassword("pw");
    CTreeGroup record;
    record.type = kItemFormula;
    record.value = entry;
    FormulaPasswordRequest request{&record, 0};
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(view->send(kMsgCheckFormulaPassword, 1, reinterpret_cast<plat::LParam>(&request)), 2);
    CValue* found = nullptr;
    EXPECT_TRUE(formulas->LookupTyped("LOCKED", 1, found));
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        plat::Window::fromId(r.window)->childById(1000)->setText("pw");
        return plat::IDOK;
    });
    EXPECT_EQ(view->send(kMsgCheckFormulaPassword, 1, reinterpret_cast<plat::LParam>(&request)), 0);
    EXPECT_FALSE(formulas->LookupTyped("LOCKED", 1, found)); // removed and freed
    // A special root is never asked about.
    record.type = kItemSpecialRoot;
    EXPECT_EQ(view->send(kMsgCheckFormulaPassword, 1, reinterpret_cast<plat::LParam>(&request)), 0);
}

TEST_F(CompileEditViewTest, WordsAroundAPositionStopAtPunctuationAndKeepDots)
{
    int caret = 5;
    EXPECT_EQ(view->GetWordAround("X:=MA.A1(C)", &caret), "MA.A1");
    EXPECT_EQ(caret, 3);
    caret = 2;
    EXPECT_EQ(view->GetWordAround("中文，均线", &caret), "中文");
    EXPECT_EQ(caret, 0);
    caret = 3;
    EXPECT_EQ(view->GetWordAround("中文，均线", &caret), "均线");
    EXPECT_EQ(caret, 3);
    caret = 0;
    EXPECT_EQ(view->GetWordAround("，，", &caret), "");
    caret = 9;
    EXPECT_EQ(view->GetWordAround("abc", &caret), "");
    EXPECT_EQ(view->TrimWordPart("a+bc", true), "bc");
    EXPECT_EQ(view->TrimWordPart("ab.c+d", false), "ab.c");
    EXPECT_EQ(view->GetHelpText("ma"), view->GetHelpText("MA"));
    EXPECT_EQ(view->GetHelpText("NOSUCH"), "");
    // The keywords are the functions with a category, each between spaces.
    EXPECT_NE(view->Keywords().find(" MA "), std::string::npos);
}

} // namespace
} // namespace formulatest

namespace formulatest {
namespace {

TEST_F(CompileEditViewTest, TheContextMenuOffersCutAndCopyOnlyWithASelection)
{
    view->setText("MA(C,5)");
    view->setSel(2, 2);
    auto entries = view->ContextMenuEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(std::string(entries[0].text), "剪切");
    EXPECT_FALSE(entries[0].enabled);
    EXPECT_FALSE(entries[1].enabled);
    EXPECT_TRUE(entries[2].enabled);
    view->setSel(0, 2);
    entries = view->ContextMenuEntries();
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_TRUE(entries[1].enabled);
    // A right click shows the menu and the arrow until the next left click.
    int shown = 0;
    plat::setMenuTrackHook([&](const plat::Menu&) -> uint32_t {
        ++shown;
        return 57634;
    });
    view->send(plat::WM_RBUTTONDOWN, 0, plat::makeLParam(5, 5));
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(view->ArrowCursor());
    view->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(5, 5));
    EXPECT_FALSE(view->ArrowCursor());
}

} // namespace
} // namespace formulatest
