// The agreement dialog: the template caption kept for an empty caption, the text shown as plain
// text in a read-only rich edit, and the buttons' answers.
#include "dialogs/DlgAgreement.h"

#include "app/AppTestSupport.h"
#include "controls/ChatRichEd.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace dlgagreementtest_local {

class DlgAgreementTest : public apptest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::clearModalAnswers();
        apptest::ProgramDirTest::TearDown();
    }
};

// Answers the run with `result` after looking at the window.
void AnswerWith(int result, std::string* caption, std::string* text, bool* readOnly)
{
    plat::pushModalAnswer([=](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgAgreement*>(plat::Window::fromId(r.window));
        if (dialog) {
            *caption = dialog->text();
            if (CChatRichEd* view = dialog->TextView()) {
                *text = view->text();
                *readOnly = (view->style() & plat::ES_READONLY) != 0;
            }
        }
        return result;
    });
}

} // namespace dlgagreementtest_local
using namespace dlgagreementtest_local;

TEST_F(DlgAgreementTest, AnEmptyCaptionKeepsTheTemplatesAndTheTextIsPlain)
{
    std::string caption, text;
    bool readOnly = false;
    AnswerWith(plat::IDOK, &caption, &text, &readOnly);
    CDlgAgreement dialog;
    EXPECT_EQ(dialog.ShowAgreement("", "<b>条款</b>\r\n第二行"), plat::IDOK);
    EXPECT_EQ(caption, "和约");
    EXPECT_EQ(text.find("<b>条款</b>"), 0u);
    EXPECT_NE(text.find("第二行"), std::string::npos);
    EXPECT_TRUE(readOnly);

    AnswerWith(plat::IDCANCEL, &caption, &text, &readOnly);
    CDlgAgreement second;
    EXPECT_EQ(second.ShowAgreement("资讯等级申请协议", "t"), plat::IDCANCEL);
    EXPECT_EQ(caption, "资讯等级申请协议");
    EXPECT_EQ(text, "t");
}
