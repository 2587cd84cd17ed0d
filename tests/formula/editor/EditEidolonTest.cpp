// The parameter wizard window: markers become spin boxes in flowing text or in label lines.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/editor/EditEidolon.h"
#include "formula/editor/GridCtrl.h"
#include "formula/engine/NumericValue.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/SpinEditEx.h"
#include "platform/base/Text.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <unistd.h>

namespace formulatest {
namespace {

using formula::CEditEidolon;
using formula::CNumericValue;

class EditEidolon : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        host->show(plat::SW_SHOW);
        ASSERT_TRUE(wizard.Create(*host, {0, 0, 280, 120}, 1001, plat::WS_VISIBLE | plat::WS_BORDER));
        formulaWith2 = AddFormula("MA", 1)->Formula();
        for (const char* name : {"A", "B"}) {
            auto* p = new CNumericValue(name[0] == 'A' ? 5 : 10);
            p->SetMin(1);
            p->SetMax(100);
            formulaWith2->AddParam(name, p);
        }
    }
    void TearDown() override
    {
        wizard.destroy();
        FormulaTreeTest::TearDown();
    }
    // The spin boxes the layout placed, in run order.
    std::vector<formula::CSpinEditEx*> Placed() const
    {
        std::vector<formula::CSpinEditEx*> out;
        for (const auto& run : wizard.Runs())
            if (run->spin)
                out.push_back(run->spin);
        return out;
    }
    std::string AllText() const
    {
        std::string out;
        for (const auto& run : wizard.Runs())
            out += run->before + run->after;
        return out;
    }
    CEditEidolon wizard;
    formula::CExpression* formulaWith2 = nullptr;
};

TEST_F(EditEidolon, TheTextFormPutsASpinBoxAfterEachMarkersText)
{
    wizard.SetWizardText("周期Param#1天，\r\n偏移Param#2", formulaWith2, true);
    EXPECT_EQ(wizard.Text(), "周期Param#1天，偏移Param#2") << "line ends are dropped";
    ASSERT_EQ(wizard.SpinEditCount(), 2);
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0], wizard.SpinEdit(0));
    EXPECT_EQ(placed[1], wizard.SpinEdit(1));
    EXPECT_EQ(placed[0]->Edit().text(), "5");
    EXPECT_EQ(placed[1]->Edit().text(), "10");
    EXPECT_TRUE(placed[0]->isVisible());
    // Each box stands right after the text before its marker.
    const auto& runs = wizard.Runs();
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0]->before, "周期");
    const plat::Rect box = placed[0]->windowRect();
    const plat::Point origin = wizard.clientToScreen(plat::Point{runs[0]->beforeRect.right, 0});
    EXPECT_EQ(box.left, origin.x);
    EXPECT_EQ(AllText(), "周期天，偏移");
    EXPECT_EQ(plat::Window::focus(), wizard.SpinEdit(0)->Edit().id());
    EXPECT_FALSE(wizard.NoParameters());
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("orvex-wizard-text-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(plat::test::renderWindowToPng(*host, picture.string()));
    std::filesystem::remove(picture);
}

TEST_F(EditEidolon, AMarkerBeyondTheParametersGetsNoBoxAndTakesOneDigit)
{
    wizard.SetWizardText("A Param#3 B Param#12", formulaWith2, false);
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 1u) << "there is no third box";
    EXPECT_EQ(placed[0], wizard.SpinEdit(0));
    EXPECT_EQ(AllText(), "A  B 2") << "the second digit stays text";
    EXPECT_EQ(wizard.SpinEdit(5), nullptr);
}

TEST_F(EditEidolon, AFormulaWithoutParametersShowsThatItHasNone)
{
    formula::CExpression* bare = AddFormula("VOL", 1)->Formula();
    wizard.SetWizardText("周期Param#1", bare, true);
    EXPECT_TRUE(wizard.NoParameters());
    EXPECT_EQ(wizard.SpinEditCount(), 0);
    wizard.SetWizardText("", formulaWith2, true);
    EXPECT_TRUE(wizard.NoParameters()) << "an empty text lays out nothing";
    wizard.SetParamLines({}, formulaWith2, true);
    EXPECT_TRUE(wizard.NoParameters());
    // Painting shows the words in the middle: the window is no longer one colour there.
    const QImage shot = plat::test::renderWindow(wizard);
    const plat::Rect c = wizard.clientRect();
    bool marked = false;
    for (int x = c.right / 3; x < c.right * 2 / 3 && !marked; ++x)
        marked = shot.pixel(x, c.bottom / 2) != shot.pixel(1, 1);
    EXPECT_TRUE(marked);
}

TEST_F(EditEidolon, TabFromTheLastBoxGoesToTheFirst)
{
    wizard.SetWizardText("Param#1 Param#2", formulaWith2, true);
    EXPECT_EQ(plat::Window::focus(), wizard.SpinEdit(0)->Edit().id());
    plat::test::injectKeyStroke(wizard.SpinEdit(0)->Edit(), plat::VK_TAB);
    EXPECT_EQ(plat::Window::focus(), wizard.SpinEdit(1)->Edit().id());
    plat::test::injectKeyStroke(wizard.SpinEdit(1)->Edit(), plat::VK_TAB);
    EXPECT_EQ(plat::Window::focus(), wizard.SpinEdit(0)->Edit().id());
}

TEST_F(EditEidolon, TheLineFormPadsLabelsToTheLongestPlusFive)
{
    const std::vector<std::string> lines = {" 请设置计算参数：", "短Param#1(1-100)", "长一些Param#2(1-100)"};
    wizard.SetParamLines(lines, formulaWith2, true);
    const auto& runs = wizard.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->spin, nullptr);
    // "长一些" is 6 GBK bytes: labels are 11 wide.
    EXPECT_EQ(runs[1]->before, std::string(9, ' ') + "短");
    EXPECT_EQ(runs[2]->before, std::string(5, ' ') + "长一些");
    EXPECT_EQ(runs[1]->after, "(1-100)");
    EXPECT_EQ(runs[1]->spin, wizard.SpinEdit(0));
    EXPECT_EQ(runs[2]->spin, wizard.SpinEdit(1));
    const int lh = wizard.LineHeight(), gap = (lh / 3) * 2;
    EXPECT_EQ(runs[2]->beforeRect.top, 2 * lh + 3 * gap);
    EXPECT_EQ(wizard.ContentHeight(), 3 * lh + 4 * gap);
}

TEST_F(EditEidolon, ALongTextScrollsWithItsBoxes)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "这是一段很长的参数说明文字";
    text += "Param#1";
    wizard.SetWizardText(text, formulaWith2, false);
    ASSERT_GT(wizard.ContentHeight(), wizard.clientRect().bottom);
    EXPECT_TRUE(wizard.style() & plat::WS_VSCROLL);
    const int boxTop = wizard.SpinEdit(0)->windowRect().top;
    const int textTop = wizard.Runs().front()->beforeRect.top;
    wizard.send(plat::WM_VSCROLL, plat::SB_LINEDOWN, 0);
    ASSERT_GT(wizard.ScrollPosition(), 0);
    const int moved = wizard.ScrollPosition();
    EXPECT_EQ(wizard.Runs().front()->beforeRect.top, textTop - moved);
    EXPECT_EQ(wizard.SpinEdit(0)->windowRect().top, boxTop - moved);
    wizard.send(plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0);
    wizard.send(plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0);
    wizard.send(plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0);
    EXPECT_EQ(wizard.ScrollPosition(), wizard.ContentHeight() - wizard.clientRect().bottom);
    wizard.send(plat::WM_VSCROLL, plat::SB_LINEUP, 0);
    wizard.send(plat::WM_VSCROLL, plat::SB_PAGEUP, 0);
    wizard.send(plat::WM_VSCROLL, plat::SB_PAGEUP, 0);
    wizard.send(plat::WM_VSCROLL, plat::SB_PAGEUP, 0);
    EXPECT_EQ(wizard.ScrollPosition(), 0);
}

TEST_F(EditEidolon, AChangedValueReachesTheParentAndTheParameter)
{
    class Parent : public plat::Window {
    public:
        int updates = 0;

    protected:
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage(formula::kMsgCompileUpdateData))
                ++updates;
            return plat::Window::onMessage(msg, w, l);
        }
    } parent;
    ASSERT_TRUE(parent.create(plat::CreateParams{}));
    CEditEidolon inner;
    ASSERT_TRUE(inner.Create(parent, {0, 0, 200, 100}, 1, plat::WS_VISIBLE));
    inner.SetWizardText("N Param#2", formulaWith2, false);
    EXPECT_EQ(parent.updates, 0);
    inner.SpinEdit(1)->Edit().setText("33");
    EXPECT_EQ(parent.updates, 1);
    const auto params = formula::NumericParams(*formulaWith2);
    EXPECT_DOUBLE_EQ(params[1].second->GetValue(nullptr), 33);
}

} // namespace
} // namespace formulatest
