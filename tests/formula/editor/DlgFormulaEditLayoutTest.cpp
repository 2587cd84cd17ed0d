// The formula edit dialog as a user meets it: every control inside the window at its fixed size
// and none under another, the menu bar reaching its actions, the compile result inside the
// dialog, and the parameter grid edited like a grid.
#include "EditorFixture.h"

#include "formula/editor/DlgError.h"
#include "formula/editor/GridCtrl.h"
#include "formula/engine/NumericValue.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/ui/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>


using namespace formula;

namespace formulatest {
namespace {

class EditLayoutTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dialog = OpenEditor(1);
        ASSERT_NE(dialog, nullptr);
        dialog->show(plat::SW_SHOW);
    }
    // The controls a user sees, by what they are.
    std::vector<std::pair<std::string, plat::Window*>> Shown()
    {
        std::vector<std::pair<std::string, plat::Window*>> out;
        const std::pair<const char*, int> ids[] = {
            {"公式名称", 1089}, {"名称", kIdEditName}, {"密码保护", kIdEditPasswordBox}, {"密码", kIdEditPassword},
            {"组", 7020}, {"组合框", kIdEditGroup}, {"公式描述", 32795}, {"描述", kIdEditDescription},
            {"主图叠加", kIdEditOverlay}, {"副图", kIdEditSubChart}, {"编译公式", 1006}, {"保存", 7056}};
        for (const auto& [name, id] : ids)
            out.emplace_back(name, dialog->item(id));
        out.emplace_back("参数表", dialog->ParamGrid());
        out.emplace_back("源码", dialog->Editor());
        out.emplace_back("状态", dialog->item(kIdEditStatus));
        return out;
    }
    QAction* MenuItem(int popup, const QString& text)
    {
        QMenuBar* bar = dialog->widget()->findChild<QMenuBar*>();
        if (!bar || popup >= bar->actions().size())
            return nullptr;
        QMenu* menu = bar->actions().at(popup)->menu();
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    CDlgFormulaEdit* dialog = nullptr;
};

TEST_F(EditLayoutTest, AtItsFixedSizeEveryControlShowsAndNoneLiesUnderAnother)
{
    // The size its Part gives, a frame's few pixels aside.
    EXPECT_GE(dialog->windowRect().width(), kEditMinWidth);
    EXPECT_LE(dialog->windowRect().width(), kEditMinWidth + 8);
    EXPECT_GE(dialog->windowRect().height(), kEditMinHeight);
    EXPECT_LE(dialog->windowRect().height(), kEditMinHeight + 8);
    const plat::Rect client = dialog->clientRect();
    const auto shown = Shown();
    for (const auto& [name, control] : shown) {
        SCOPED_TRACE(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        const plat::Rect r = control->rectInParent();
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(r.height(), 0);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, client.width());
        EXPECT_LE(r.bottom, client.height());
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const plat::Rect a = shown[i].second->rectInParent(), b = shown[j].second->rectInParent();
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << shown[i].first << " and " << shown[j].first;
        }
    // A label is wide enough for its text.
    for (int id : {1089, 32795})
        EXPECT_GE(dialog->item(id)->rectInParent().width(), 4 * 12) << id;
}

TEST_F(EditLayoutTest, TheMenuBarReachesTheFunctionTreeTheWizardTextAndTheCompile)
{
    QMenuBar* bar = dialog->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions().at(0)->text(), "文件(&F)");
    EXPECT_EQ(bar->actions().at(1)->text(), "编辑(&E)");
    EXPECT_EQ(bar->actions().at(2)->text(), "属性(&P)");

    // Each item shows enabled and carries its action. The dialog runs the modeless loop of its
    // kind once shown, so the command an item posts is handed over here as the menu would.
    auto choose = [&](int popup, const char* text, std::uint32_t command) {
        QAction* item = MenuItem(popup, QString::fromUtf8(text));
        EXPECT_NE(item, nullptr) << text;
        if (!item)
            return;
        EXPECT_TRUE(item->isEnabled()) << text;
        if (command)
            dialog->send(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
    };
    choose(1, "插入函数", 10024);
    ASSERT_NE(dialog->InsertTree(), nullptr);
    EXPECT_TRUE(dialog->InsertTree()->isVisible());
    EXPECT_GT(dialog->InsertTree()->getCount(), 0);
    // The text dialogs run a loop of their own once shown: their items are only looked at.
    const std::pair<int, const char*> others[] = {{0, "保存/退出"}, {1, "插入公式"}, {1, "函数管理"},
                                                  {2, "用法注释"}, {2, "参数精灵"}, {2, "恢复缺省"}};
    for (const auto& [popup, text] : others)
        choose(popup, text, 0);

    // The style switches show their state as a check mark.
    QAction* protect = MenuItem(2, "设置公式为保护");
    ASSERT_NE(protect, nullptr);
    EXPECT_FALSE(protect->isChecked());
    choose(2, "设置公式为保护", 10071);
    EXPECT_NE(dialog->StyleWord() & 0x20000000, 0);
    EXPECT_TRUE(MenuItem(2, "设置公式为保护")->isChecked());

    SetField(dialog, kIdEditName, "MYMA");
    dialog->Editor()->setText("A:MA(CLOSE,5);");
    choose(0, "编译公式", 10000);
    EXPECT_GT(dialog->ErrorList()->List().getItemCount(), 0);
}

TEST_F(EditLayoutTest, TheCompileResultShowsInsideTheDialogFromTheLeftAndGoesWithIt)
{
    SetField(dialog, kIdEditName, "BAD");
    dialog->Editor()->setText("A:MA(CLOSE,5)+NOSUCHNAME;");
    dialog->Compile();
    CDlgError* errors = dialog->ErrorList();
    ASSERT_NE(errors, nullptr);
    ASSERT_GT(errors->List().getItemCount(), 0);
    const std::string line = errors->List().getItemText(0, 0);
    EXPECT_EQ(line.rfind("错误号:", 0), 0u) << line;
    // A child of the dialog below the source, inside its client area.
    EXPECT_EQ(errors->parent(), dialog);
    EXPECT_TRUE(errors->isVisible());
    const plat::Rect r = errors->rectInParent();
    const plat::Rect source = dialog->Editor()->rectInParent();
    EXPECT_GE(r.top, source.bottom);
    EXPECT_LE(r.bottom, dialog->clientRect().height());
    EXPECT_GE(r.left, 0);
    // The text starts at the left of the strip: dark pixels in its first 80 columns.
    const QImage picture = plat::test::renderWindow(errors->List());
    ASSERT_FALSE(picture.isNull());
    int dark = 0;
    for (int y = 0; y < std::min(picture.height(), 20); ++y)
        for (int x = 0; x < std::min(picture.width(), 80); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 10);
    // The bad name is selected in the source.
    int start = 0, end = 0;
    dialog->Editor()->getSel(&start, &end);
    EXPECT_EQ(dialog->Source().substr(start, end - start), "NOSUCHNAME");

    dialog->ShowWithHelpers(plat::SW_HIDE);
    EXPECT_FALSE(errors->isVisible());
}

TEST_F(EditLayoutTest, TheGridTakesClicksTypingAndTabAndTheCompileUsesItsValues)
{
    CGridCtrl* grid = dialog->ParamGrid();
    ASSERT_NE(grid, nullptr);
    dialog->Editor()->setText("A:MA(CLOSE,N);");
    plat::Rect cell;
    ASSERT_TRUE(grid->getSubItemRect(0, 1, &cell));
    const plat::Point at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    plat::test::resetInjectedState();
    ASSERT_TRUE(plat::test::injectMouse(*grid, plat::WM_LBUTTONDOWN, at));
    ASSERT_TRUE(plat::test::injectMouse(*grid, plat::WM_LBUTTONUP, at));
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ(plat::Window::focus(), grid->EditBox().id());

    // Typed values go into the cells; Tab steps to the next cell, never into the source.
    struct Step {
        const char* text;
        int column;
    } steps[] = {{"N", 1}, {"1", 2}, {"100", 3}, {"7", 4}, {"1", 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(grid->CurrentColumn(), s.column);
        for (const char* c = s.text; *c; ++c)
            plat::test::injectKeyStroke(grid->EditBox(), std::uint32_t(std::toupper(*c)), 0, std::string(1, *c));
        plat::test::injectKeyStroke(grid->EditBox(), plat::VK_TAB);
        EXPECT_EQ(grid->CellText(1, s.column), s.text);
    }
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(grid->CurrentColumn(), 1);
    EXPECT_EQ(dialog->Source(), "A:MA(CLOSE,N);");
    // Escape leaves the cell as it was; the dialog stays.
    plat::test::injectKeyStroke(grid->EditBox(), 'X', 0, "x");
    plat::test::injectKeyStroke(grid->EditBox(), plat::VK_ESCAPE);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(2, 1), "");
    EXPECT_TRUE(dialog->isVisible());

    // A value still being typed counts at the compile.
    ASSERT_TRUE(grid->BeginEdit(1, 4));
    grid->EditBox().setText("9");
    SetField(dialog, kIdEditName, "MYN");
    ASSERT_EQ(dialog->Save(), 1);
    CValue* found = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("MYN", 1, found));
    CExpression* stored = static_cast<CExpValue*>(found)->Formula();
    ASSERT_NE(stored, nullptr);
    CValue* n = nullptr;
    ASSERT_TRUE(stored->GetParamMap() && stored->GetParamMap()->Lookup("N", n));
    EXPECT_EQ(n->GetValue(nullptr), 9.0);
    auto* numeric = dynamic_cast<CNumericValue*>(n);
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->GetMin(), 1.0);
    EXPECT_EQ(numeric->GetMax(), 100.0);
}

// The pixels of a cell's text that show on its ground, inside the grid lines.
int InkPixels(CGridCtrl& grid, int row, int column)
{
    plat::Rect cell;
    if (!grid.getSubItemRect(row - 1, column, &cell))
        return -1;
    return plat::test::inkPixels(grid, plat::Rect{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2});
}

TEST_F(EditLayoutTest, ACellDoubleClickedTypedAndLeftByAClickElsewhereShowsItsTextAndTheRowNumber)
{
    CGridCtrl* grid = dialog->ParamGrid();
    ASSERT_NE(grid, nullptr);
    // Clicks move the keyboard only in the active window.
    dialog->widget()->activateWindow();
    QApplication::setActiveWindow(dialog->widget());
    plat::Rect cell;
    ASSERT_TRUE(grid->getSubItemRect(1, 1, &cell));
    const plat::Point at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    plat::test::resetInjectedState();
    // A double click as the window system gives it: press, release, double click, release.
    for (plat::MsgId msg : {plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP, plat::WM_LBUTTONDBLCLK, plat::WM_LBUTTONUP})
        ASSERT_TRUE(plat::test::injectMouse(*grid, msg, at));
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ(plat::Window::focus(), grid->EditBox().id());
    plat::test::injectKeyStroke(grid->EditBox(), 'N', 0, "N");
    // A click on the source ends the edit and keeps what was typed. The window system moves
    // the keyboard to the control pressed, which an injected press does not.
    plat::Window* source = dialog->Editor();
    const plat::Point inSource{source->clientRect().width() / 2, source->clientRect().height() / 2};
    source->setFocus();
    ASSERT_TRUE(plat::test::injectMouse(*source, plat::WM_LBUTTONDOWN, inSource));
    ASSERT_TRUE(plat::test::injectMouse(*source, plat::WM_LBUTTONUP, inSource));
    plat::test::resetInjectedState();
    EXPECT_FALSE(grid->Editing());
    EXPECT_FALSE(grid->EditBox().isVisible());
    EXPECT_EQ(grid->CellText(2, 1), "N");
    // The row keeps its mark as the current one, and its number and text still show on it.
    EXPECT_TRUE(grid->getItemState(1, plat::LVIS_SELECTED) & plat::LVIS_SELECTED);
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid->CellText(row, 0), std::to_string(row));
        EXPECT_GT(InkPixels(*grid, row, 0), 4);
    }
    EXPECT_GT(InkPixels(*grid, 2, 1), 4);
    EXPECT_EQ(InkPixels(*grid, 3, 1), 0);
}

} // namespace
} // namespace formulatest
