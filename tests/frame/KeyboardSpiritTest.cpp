// Keys handed to the keyboard spirit: characters and key-downs without modifiers, never control
// keys, other messages or a missing frame or spirit.
#include "frame/FrameTestSupport.h"
#include "host/KeyboardSpirit.h"

#include <gtest/gtest.h>

#include <vector>

namespace keyboardspirittest_local {

class SpiritWindow : public plat::Window {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> got;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_CHAR || msg == plat::WM_KEYDOWN) {
            got.push_back({msg, w});
            return 0;
        }
        return plat::Window::windowProc(msg, w, l);
    }
};

class KeyboardSpiritTest : public frametest::FrameTest {
protected:
    void TearDown() override
    {
        SetKeyboardSpiritWindow(0);
        spirit.destroy();
        frametest::FrameTest::TearDown();
    }
    static plat::Msg Key(plat::MsgId message, plat::WParam key)
    {
        plat::Msg m;
        m.message = message;
        m.wParam = key;
        return m;
    }
    SpiritWindow spirit;
};

TEST_F(KeyboardSpiritTest, TakesPrintableKeysOnly)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(frame, Key(plat::WM_CHAR, '6')), nullptr);  // no spirit yet
    ASSERT_TRUE(spirit.create(plat::CreateParams{}));
    SetKeyboardSpiritWindow(spirit.id());
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(frame, Key(plat::WM_CHAR, '6')), &spirit);
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(frame, Key(plat::WM_KEYDOWN, 'A')), &spirit);
    for (plat::WParam control : {plat::WParam(plat::VK_RETURN), plat::WParam(plat::VK_BACK),
             plat::WParam(plat::VK_ESCAPE), plat::WParam(plat::VK_TAB)})
        EXPECT_EQ(ForwardKeyToKeyboardSpirit(frame, Key(plat::WM_CHAR, control)), nullptr) << control;
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(frame, Key(plat::WM_KEYUP, 'A')), nullptr);
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(nullptr, Key(plat::WM_CHAR, 'A')), nullptr);
    const std::vector<std::pair<plat::MsgId, plat::WParam>> expected = {
        {plat::WM_CHAR, '6'}, {plat::WM_KEYDOWN, 'A'}};
    EXPECT_EQ(spirit.got, expected);
    // A spirit that has gone takes nothing.
    spirit.destroy();
    EXPECT_EQ(ForwardKeyToKeyboardSpirit(frame, Key(plat::WM_CHAR, '7')), nullptr);
}

} // namespace keyboardspirittest_local
