// A key an object of the view took while another window's control has the focus goes on to
// the keyboard spirit of the current child frame.
#include "chart/objects/KtDrawObj.h"
#include "frame/FrameTestSupport.h"
#include "host/KeyboardSpirit.h"
#include "view/core/KtBaseView.h"

#include <gtest/gtest.h>

#include <vector>

namespace ktbaseviewspirittest_local {

class KeyTaker : public CKtDrawObj {
public:
    KeyTaker() : CKtDrawObj(plat::Rect{0, 0, 10, 10}) {}
    int OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost*) override { return key == 'A'; }
};

class Spirit : public plat::Window {
public:
    std::vector<plat::WParam> chars;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_CHAR) chars.push_back(w);
        return plat::Window::windowProc(msg, w, l);
    }
};

class BaseViewSpiritTest : public frametest::FrameTest {
protected:
    void TearDown() override
    {
        SetKeyboardSpiritWindow(0);
        frametest::FrameTest::TearDown();
    }
};

TEST_F(BaseViewSpiritTest, ATakenKeyWithTheFocusElsewhereReachesTheSpirit)
{
    CKtChildFrame* frame = Open("page", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    CKtBaseView view;
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.rect = {0, 0, 300, 200};
    p.parent = frame;
    ASSERT_TRUE(view.create(p));
    KeyTaker taker;
    view.AddDrawObject(&taker);
    Spirit spirit;
    ASSERT_TRUE(spirit.create(plat::CreateParams{}));
    SetKeyboardSpiritWindow(spirit.id());

    // An edit two levels below a panel of the frame holds the focus.
    plat::Window panel, box, edit;
    p.parent = frame;
    ASSERT_TRUE(panel.create(p));
    p.parent = &panel;
    ASSERT_TRUE(box.create(p));
    p.parent = &box;
    ASSERT_TRUE(edit.create(p));
    edit.setFocus();
    ASSERT_EQ(plat::Window::focus(), edit.id());

    EXPECT_EQ(view.OnKeyDown('A', 1, 0), 0);
    EXPECT_EQ(spirit.chars, std::vector<plat::WParam>{'A'});
    // With the view's own focus nothing goes there.
    view.setFocus();
    view.OnKeyDown('A', 1, 0);
    EXPECT_EQ(spirit.chars.size(), 1u);
    // F3 is never handled.
    edit.setFocus();
    EXPECT_EQ(view.OnKeyDown(plat::VK_F3, 1, 0), 0);
    EXPECT_EQ(spirit.chars.size(), 1u);
    view.RemoveAllDrawObjects();
    edit.destroy();
    box.destroy();
    panel.destroy();
    view.destroy();
    spirit.destroy();
}

} // namespace ktbaseviewspirittest_local
