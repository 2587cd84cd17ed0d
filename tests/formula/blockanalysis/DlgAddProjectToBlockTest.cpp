// The add-project dialog: when OK is enabled, the browser's choice, editing a project and the
// empty-name message.
#include "formula/blockanalysis/BlockAnalysisFixture.h"

#include "formula/blockanalysis/DlgAddProjectToBlock.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/engine/Expression.h"
#include "formula/manager/DlgFormulaMan.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

using namespace formula;

namespace formulatest {
namespace {

// The browser stand-in: it returns the formula it is given and keeps the request.
class ProjectDialog : public CDlgAddProjectToBlock {
public:
    using CDlgAddProjectToBlock::CDlgAddProjectToBlock;
    const CExpression* answer = nullptr;
    int32_t askedKind = 0;
    std::string askedText;

protected:
    const CExpression* RunFormulaBrowser(ExpressRequest& request) override
    {
        askedKind = request.kind;
        askedText = request.text ? request.text : "";
        return answer;
    }
};

class DlgAddProjectTest : public BlockAnalysisTest {
protected:
    void SetUp() override
    {
        BlockAnalysisTest::SetUp();
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        ma = AddFormula("MA", 1)->Formula();
    }
    void TearDown() override
    {
        dialog.reset();
        Library().manager = nullptr;
        manager.reset();
        BlockAnalysisTest::TearDown();
    }
    ProjectDialog& Open(int format, int method, const std::string& name, const std::string& formula,
                        const std::string& caption)
    {
        dialog = std::make_unique<ProjectDialog>(host.get(), format, method, name, formula, caption);
        EXPECT_TRUE(dialog->Create(host.get()));
        return *dialog;
    }
    void Type(const std::string& name)
    {
        dialog->item(kIdProjectName)->setText(name);
        dialog->send(plat::WM_COMMAND, plat::makeWParam(kIdProjectName, plat::EN_CHANGE), 0);
    }
    void Command(int id) { dialog->send(plat::WM_COMMAND, plat::WParam(id), 0); }
    bool OkEnabled() { return dialog->item(plat::IDOK)->isEnabled(); }

    std::unique_ptr<CDlgFormulaMan> manager;
    std::unique_ptr<ProjectDialog> dialog;
    CExpression* ma = nullptr;
};

TEST_F(DlgAddProjectTest, ANewProjectNeedsANameAndAFormulaChosenInTheBrowser)
{
    ProjectDialog& d = Open(1, 0, "", "", "");
    EXPECT_EQ(d.text(), kProjectCaption);
    EXPECT_EQ(d.itemAs<plat::ComboBox>(kIdProjectFormat)->getCurSel(), 1);
    EXPECT_EQ(d.itemAs<plat::ComboBox>(kIdProjectFormat)->getLBText(3), "1.2345E+2");
    EXPECT_EQ(d.itemAs<plat::ComboBox>(kIdProjectMethod)->getLBText(1), "流通盘加权平均");
    EXPECT_FALSE(OkEnabled());
    Type("均线");
    EXPECT_FALSE(OkEnabled());
    // A browser closed without a choice changes nothing.
    Command(kIdProjectChoose);
    EXPECT_EQ(d.askedKind, 0x801);
    EXPECT_EQ(d.askedText, "选择指标!");
    EXPECT_FALSE(OkEnabled());
    d.answer = ma;
    Command(kIdProjectChoose);
    EXPECT_EQ(d.item(kIdProjectFormula)->text(), "MA");
    EXPECT_TRUE(OkEnabled());
    d.itemAs<plat::ComboBox>(kIdProjectMethod)->setCurSel(2);
    Command(plat::IDOK);
    EXPECT_EQ(d.ResultName(), "均线");
    EXPECT_EQ(d.ResultFormula(), "MA");
    EXPECT_EQ(d.ResultFormat(), 1);
    EXPECT_EQ(d.ResultMethod(), 2);
}

TEST_F(DlgAddProjectTest, EditingShowsTheColumnAndOkWaitsForAChange)
{
    ProjectDialog& d = Open(3, 1, "涨幅", "ZF", "修改涨幅项目");
    EXPECT_EQ(d.text(), "修改涨幅项目");
    EXPECT_EQ(d.itemAs<plat::ComboBox>(kIdProjectFormat)->getCurSel(), 3);
    EXPECT_EQ(d.itemAs<plat::ComboBox>(kIdProjectMethod)->getCurSel(), 1);
    EXPECT_EQ(d.item(kIdProjectName)->text(), "涨幅");
    EXPECT_EQ(d.item(kIdProjectFormula)->text(), "ZF");
    EXPECT_FALSE(OkEnabled());
    d.send(plat::WM_COMMAND, plat::makeWParam(kIdProjectFormat, plat::CBN_SELCHANGE), 0);
    EXPECT_TRUE(OkEnabled());
}

TEST_F(DlgAddProjectTest, AnEmptyNameAtOkIsRefusedAndOkStaysEnabled)
{
    ProjectDialog& d = Open(1, 0, "", "", "");
    Type("量比");
    d.answer = ma;
    Command(kIdProjectChoose);
    ASSERT_TRUE(OkEnabled());
    Type("");
    EXPECT_TRUE(OkEnabled());
    auto told = NextBox();
    Command(plat::IDOK);
    EXPECT_EQ(*told, kProjectNameMissing);
    EXPECT_TRUE(d.isVisible() || d.exists());
}

TEST_F(DlgAddProjectTest, CancelKeepsTheValuesGiven)
{
    ProjectDialog& d = Open(2, 2, "甲", "F", "");
    Type("乙");
    Command(kIdProjectCancel);
    EXPECT_EQ(d.ResultName(), "甲");
    EXPECT_EQ(d.ResultFormula(), "F");
    EXPECT_EQ(d.ResultFormat(), 2);
    EXPECT_EQ(d.ResultMethod(), 2);
}

TEST_F(DlgAddProjectTest, WithoutAManagerTheFormulaButtonsDoNothing)
{
    ProjectDialog& d = Open(1, 0, "", "", "");
    d.SetManager(nullptr);
    d.answer = ma;
    Command(kIdProjectChoose);
    Command(kIdProjectNew);
    EXPECT_EQ(d.askedKind, 0);
    EXPECT_EQ(d.item(kIdProjectFormula)->text(), "");
}

TEST_F(DlgAddProjectTest, ANewFormulaLeftWithoutSavingChangesNothing)
{
    ProjectDialog& d = Open(1, 0, "", "", "");
    Type("新");
    // The editor is run until it goes away: here its cancel, already waiting.
    CDlgFormulaEdit* editor = manager->PrepareNewFormula(1, 4);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->exists());
    EXPECT_EQ(editor->OptionWord(), 4);
    editor->post(plat::WM_COMMAND, plat::IDCANCEL, 0);
    Command(kIdProjectNew);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(d.item(kIdProjectFormula)->text(), "");
    EXPECT_FALSE(OkEnabled());
}

} // namespace
} // namespace formulatest
