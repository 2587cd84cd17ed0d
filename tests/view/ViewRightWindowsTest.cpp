// The right-hand view's windows as the chart objects ask for them, and its page notices.
#include "view/ViewRight.h"

#include "chart/right/WndPieChart.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

namespace viewrightwindowstest_local {

using namespace pagework;

class RightWindows : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("right", plat::Rect{0, 0, 900, 600});
        ASSERT_NE(frame, nullptr);
        view = std::make_unique<CViewRight>();
        ASSERT_TRUE(view->createView(*frame, plat::Rect{0, 0, 300, 500}, plat::AFX_IDW_PANE_FIRST, nullptr));
    }
    void TearDown() override
    {
        view.reset();
        PageWorkTest::TearDown();
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<CViewRight> view;
};

TEST_F(RightWindows, ThePieChartIsTheRightWindowOf40035AndOtherIdsAnswerWhatIsRegistered)
{
    CKtView* asked = view.get();
    plat::Window* pie = asked->GetRightWindow(40035, nullptr);
    ASSERT_NE(dynamic_cast<CWndPieChart*>(pie), nullptr);
    EXPECT_EQ(asked->GetRightWindow(40035, nullptr), pie);
    EXPECT_EQ(view->FindPanelWindow(40035), pie);
    EXPECT_EQ(asked->GetRightWindow(40036, nullptr), view->FindPanelWindow(40036));
    EXPECT_EQ(asked->GetRightWindow(39999, nullptr), nullptr);
    // A view without right-hand windows answers none.
    CKtView plain;
    EXPECT_EQ(plain.GetRightWindow(40035, nullptr), nullptr);
}

TEST_F(RightWindows, APageNoticeWithoutAPageIsNotAnswered)
{
    EXPECT_EQ(view->NotifyPage(40029, 0), 0);
}

}  // namespace viewrightwindowstest_local
