// The accessors other windows call: the pushed-information pop-up found or made per owner,
// and the help-id text of an object that never set one.
#include "dialogs/DlgAutoInfoPrompt.h"

#include "app/AppTestSupport.h"
#include "controls/KtHelpID.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace sharedaccessorstest_local {

class SharedAccessorsTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        CDlgAutoInfoPrompt::SetUserNameSourceForTests([] { return std::string("tester"); });
    }
    void TearDown() override
    {
        CDlgAutoInfoPrompt::SetUserNameSourceForTests(nullptr);
        apptest::ProgramDirTest::TearDown();
    }
};

} // namespace sharedaccessorstest_local
using namespace sharedaccessorstest_local;

TEST_F(SharedAccessorsTest, OnePopupPerOwnerMadeOnlyWhenAsked)
{
    plat::Window owner;
    ASSERT_TRUE(owner.createPopup(0, plat::Rect{0, 0, 200, 100}));
    EXPECT_EQ(CDlgAutoInfoPrompt::GetInstance(owner.id(), false), nullptr);
    EXPECT_EQ(CDlgAutoInfoPrompt::GetInstance(owner.id(), false), nullptr);
    CDlgAutoInfoPrompt* made = CDlgAutoInfoPrompt::GetInstance(owner.id(), true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->exists());
    EXPECT_EQ(CDlgAutoInfoPrompt::GetInstance(owner.id(), true), made);
    EXPECT_EQ(CDlgAutoInfoPrompt::GetInstance(owner.id(), false), made);
    made->destroy();
    EXPECT_EQ(CDlgAutoInfoPrompt::GetInstance(owner.id(), false), nullptr);
}

TEST(KtHelpIDTest, AnObjectThatNeverSetATextAnswersEmpty)
{
    CKtHelpID plain;
    EXPECT_EQ(plain.GetHelpID(), "");
    plain.SetHelpID(nullptr);
    EXPECT_EQ(plain.GetHelpID(), "");
    plain.SetHelpID("[报价]");
    EXPECT_EQ(plain.GetHelpID(plat::Point{5, 5}), "[报价]");
}
