// The linked-analysis window: one for the program, made on first use, hidden by closing and shown
// again by the menu's opener.
#include "dialogs/tools/DlgUniteAnalysis.h"

#include "frame/commands/DialogOpeners.h"
#include "tests/frame/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace unite_test {

class UniteAnalysisTest : public frametest::FrameTest {
protected:
    void TearDown() override
    {
        DestroyUniteAnalysisDialog();
        RegisterDialogOpener("CDlgUniteAnalysis", nullptr);
        frametest::FrameTest::TearDown();
    }
};

TEST_F(UniteAnalysisTest, OneWindowIsMadeOnFirstUseAndShownAgainAfterClosing)
{
    EXPECT_EQ(FindUniteAnalysisDialog(), nullptr);
    CDlgUniteAnalysis* first = ShowUniteAnalysisDialog(&main);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "联动分析");
    first->pressButton(plat::IDCANCEL);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(FindUniteAnalysisDialog(), first);

    RegisterUniteAnalysisOpener();
    OpenDialog("CDlgUniteAnalysis", &main, false);
    EXPECT_EQ(FindUniteAnalysisDialog(), first);
    EXPECT_TRUE(first->isVisible());

    // Gone with its owner: the next showing makes it again.
    first->destroy();
    CDlgUniteAnalysis* again = ShowUniteAnalysisDialog(&main);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
}

} // namespace unite_test
