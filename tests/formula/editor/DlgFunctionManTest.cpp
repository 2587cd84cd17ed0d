// The function browser: categories, the functions of each, help and insertion into the editor.
#include "formula/editor/EditorFixture.h"

#include "formula/editor/DlgFunctionMan.h"
#include "formula/engine/FunExpresion.h"
#include "formula/functions/SystemFunctionTable.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/TestSupport.h"

namespace formulatest {
namespace {

using formula::CDlgFunctionMan;
using formula::CFunExpresion;

class FunctionBrowser : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        edit = OpenEditor();
        ASSERT_NE(edit, nullptr);
        edit->send(plat::WM_COMMAND, 10026, 0);
        browser = edit->FunctionBrowser();
        ASSERT_NE(browser, nullptr);
    }
    // Every function of the map that a category number takes, counted without the browser.
    size_t Expected(int number) const
    {
        size_t n = 0;
        for (const auto& [key, value] : functions.Entries())
            if (auto* f = dynamic_cast<CFunExpresion*>(value))
                n += !(f->GetId() & 0x8000) && (number == 0 || f->GetCategory() == number);
        return n;
    }
    void Choose(CBaseListCtrl& list, int index) { list.setItemState(index, plat::LVIS_SELECTED, plat::LVIS_SELECTED); }

    formula::CDlgFormulaEdit* edit = nullptr;
    CDlgFunctionMan* browser = nullptr;
};

TEST_F(FunctionBrowser, CategoriesListTheirFunctionsAndNeverAHiddenOne)
{
    ASSERT_EQ(browser->Categories().getItemCount(), formula::kBrowserCategories);
    EXPECT_EQ(browser->Categories().getItemText(0, 0), "所有函数");
    EXPECT_EQ(browser->Categories().getItemText(2, 0), "时间函数");
    EXPECT_EQ(static_cast<size_t>(browser->Functions().getItemCount()), Expected(0)) << "所有 at first";

    const auto time = formula::FunctionsOfCategory(&functions, 2);
    ASSERT_FALSE(time.empty());
    EXPECT_EQ(time.size(), Expected(4));
    for (CFunExpresion* f : time)
        EXPECT_EQ(f->GetCategory(), 4) << f->GetNameText();
    Choose(browser->Categories(), 2);
    EXPECT_EQ(static_cast<size_t>(browser->Functions().getItemCount()), time.size());

    size_t hidden = 0, uncategorised = 0;
    for (const auto& [key, value] : functions.Entries())
        if (auto* f = dynamic_cast<CFunExpresion*>(value)) {
            hidden += (f->GetId() & 0x8000) != 0;
            uncategorised += !(f->GetId() & 0x8000) && f->GetCategory() == 0;
        }
    const auto all = formula::FunctionsOfCategory(&functions, 0);
    for (CFunExpresion* f : all)
        EXPECT_FALSE(f->GetId() & 0x8000) << f->GetNameText();
    EXPECT_EQ(all.size(), Expected(0));
    EXPECT_EQ(static_cast<size_t>(std::count_if(all.begin(), all.end(), [](CFunExpresion* f) {
                  return f->GetCategory() == 0;
              })),
              uncategorised)
        << "所有 takes the functions of no category too";
    EXPECT_GT(hidden, 0u) << "the table has hidden functions to leave out";
    EXPECT_EQ(formula::FunctionsOfCategory(&functions, 19).size(), 0u) << "past the table";
}

TEST_F(FunctionBrowser, InsertingPlacesTheCaretAtTheFunctionsOffset)
{
    Choose(browser->Categories(), 0);
    CBaseListCtrl& list = browser->Functions();
    int at = -1;
    std::string call;
    int offset = 0;
    for (int i = 0; i < list.getItemCount() && at < 0; ++i) {
        auto* f = reinterpret_cast<CFunExpresion*>(list.getItemData(i));
        std::string text;
        const int o = f->GetInsertText(text);
        if (o > 0 && o < static_cast<int>(text.size())) {
            at = i;
            call = text;
            offset = o;
        }
    }
    ASSERT_GE(at, 0) << "a function whose call puts the caret inside it";
    formula::CScriptEditViewFormula* editor = edit->Editor();
    editor->setText("A:=");
    editor->setSel(3, 3);
    Choose(list, at);
    EXPECT_EQ(browser->Help().text(), reinterpret_cast<CFunExpresion*>(list.getItemData(at))->GetExplain())
        << "the chosen function's help shows";
    browser->send(plat::WM_COMMAND, formula::kIdInsertFunction, 0);
    EXPECT_EQ(editor->text(), "A:=" + call);
    int start = 0, end = 0;
    editor->getSel(&start, &end);
    EXPECT_EQ(start, 3 + offset);
    EXPECT_EQ(end, start);
}

TEST_F(FunctionBrowser, ADoubleClickOnACategoryOnlySelectsIt)
{
    formula::CScriptEditViewFormula* editor = edit->Editor();
    editor->setText("X");
    plat::NmListView nm;
    nm.hdr.idFrom = formula::kIdCategoryList;
    nm.hdr.code = plat::NM_DBLCLK;
    nm.iItem = 2;
    browser->send(plat::WM_NOTIFY, formula::kIdCategoryList, reinterpret_cast<plat::LParam>(&nm));
    EXPECT_EQ(editor->text(), "X");
    // Nothing that is not a function is inserted either.
    browser->send(formula::kMsgListDoubleClick, 0, 0);
    EXPECT_EQ(editor->text(), "X");
    // A right click on the help selects all of it.
    browser->Help().setText("MA(X,N)");
    browser->show(plat::SW_SHOW);
    plat::test::injectMouse(browser->Help(), plat::WM_RBUTTONDOWN, {2, 2});
    int start = 0, end = 0;
    browser->Help().getSel(&start, &end);
    EXPECT_EQ(end - start, 7);
    edit->send(plat::WM_COMMAND, 1014, 0);
    EXPECT_EQ(edit->FunctionBrowser(), browser) << "made once";
}

} // namespace
} // namespace formulatest
