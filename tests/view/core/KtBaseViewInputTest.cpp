// The base view's mouse, keys and drawing tools: inert until activated, hover and band
// selection, reshaping, key routing to the child frame, tool cursors and tool choice.
#include "chart/objects/KtDrawObj.h"
#include "host/KeyLookup.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewTestSupport.h"
#include "view/core/BaseViewTestSupport.h"
#include "view/core/KtBaseView.h"
#include "chart/resources/ViewCursorResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ktbaseviewinputtest_local {

// An object with a fixed hit code, counting its handle moves; it takes the keys in `keys`.
class InputObject : public CKtDrawObj {
public:
    InputObject(plat::Rect rc, const char* kind = "CKtDrawObj")
        : CKtDrawObj(rc)
        , m_kind(kind)
    {
        AddStyle(3);  // handles and movable
    }
    const char* GetRuntimeClass() const override { return m_kind; }
    int HitTest(int x, int y, PaneHost* view, int mode, int flags) override { return hit; }
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override
    {
        movedHandles.push_back(handle);
        return true;
    }
    int OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost*) override
    {
        for (std::uint32_t k : keys)
            if (k == key) return 1;
        return 0;
    }
    bool SetRect(const plat::Rect* rc, PaneHost*) override
    {
        m_rect = *rc;
        return true;
    }
    int OnToolCursor(int, int action, int) override
    {
        actions.push_back(action);
        return 0;
    }
    int hit = 0;
    std::vector<int> actions;
    std::vector<int> movedHandles;
    std::vector<std::uint32_t> keys;

private:
    const char* m_kind;
};

// Records what reaches the child frame.
class KeySink : public plat::Window {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> got;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if ((msg == plat::WM_CHAR || msg == plat::WM_KEYDOWN) && l == plat::LParam(0xFFFF0000)) {
            got.push_back({msg, w});
            return 0;
        }
        return plat::Window::windowProc(msg, w, l);
    }
};

class InputView : public CKtBaseView {
public:
    KeySink* sink = nullptr;
    int moves = 0;
    using CKtBaseView::onChar;
    using CKtBaseView::onSysKeyDown;
    void OnMouseMoveCounted(std::uint32_t f, int x, int y) { OnMouseMove(f, x, y); }

protected:
    plat::Window* KeyTarget() override { return sink; }
    void onMouseMove(std::uint32_t flags, plat::Point p) override
    {
        ++moves;
        CKtBaseView::onMouseMove(flags, p);
    }
};

class BaseViewInputTest : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
        ASSERT_TRUE(sink.create(plat::CreateParams{}));
        view.sink = &sink;
    }
    void TearDown() override
    {
        if (plat::Window::capture()) plat::Window::releaseCapture();
        plat::test::resetInjectedState();
        plat::clearModalAnswers();
        view.ReleaseDrawObjects();
        view.destroy();
        sink.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    // Device point of a logical one.
    plat::Point Dev(int lx, int ly)
    {
        plat::Point p{lx, ly};
        view.LPtoDPPoint(&p);
        return p;
    }
    void Activate() { view.onActivateView(true, &view, nullptr); }
    InputView view;
    KeySink sink;
};

TEST_F(BaseViewInputTest, NeverActivatedViewIgnoresButtonsAndShowsTheArrow)
{
    InputObject a({10, 10, 60, 60});
    view.AddDrawObject(&a);
    const plat::Point p = Dev(30, 30);
    view.OnLButtonDown(0, p.x, p.y);
    EXPECT_EQ(view.GetDragState(), 0);
    EXPECT_EQ(plat::Window::capture(), 0u);
    view.OnLButtonUp(0, p.x, p.y);
    plat::setCursor(plat::Cursor::standard(plat::IDC_CROSS));
    view.OnMouseMoveCounted(0, p.x, p.y);
    EXPECT_EQ(plat::getCursor().standardId(), plat::IDC_ARROW);
    EXPECT_FALSE(view.IsObjectSelected(&a));
}

TEST_F(BaseViewInputTest, HoverSelectsAnObjectWhenNothingIsSelected)
{
    Activate();
    InputObject a({10, 10, 60, 60}), b({100, 10, 150, 60});
    view.AddDrawObject(&a);
    view.AddDrawObject(&b);
    const plat::Point pa = Dev(30, 30), pb = Dev(120, 30);
    view.OnMouseMoveCounted(0, pa.x, pa.y);
    EXPECT_TRUE(view.IsObjectSelected(&a));
    view.OnMouseMoveCounted(plat::MK_SHIFT, pb.x, pb.y);  // something is selected: no hover
    EXPECT_FALSE(view.IsObjectSelected(&b));
    view.SelectObject(nullptr, false);
    view.OnMouseMoveCounted(plat::MK_SHIFT, pb.x + 1, pb.y);
    EXPECT_TRUE(view.IsObjectSelected(&b));
}

TEST_F(BaseViewInputTest, PressOnEmptySpaceClearsAndTheBandSelects)
{
    Activate();
    InputObject a({10, 10, 60, 60}), b({100, 10, 150, 60}), far({300, 200, 350, 250});
    view.AddDrawObject(&a);
    view.AddDrawObject(&b);
    view.AddDrawObject(&far);
    view.SelectObject(&far, false);
    const plat::Point start = Dev(5, 70), end = Dev(120, 5);
    view.OnLButtonDown(0, start.x, start.y);
    EXPECT_EQ(view.GetDragState(), 1);
    EXPECT_TRUE(view.GetSelectedObjectList()->empty());
    EXPECT_EQ(plat::Window::capture(), view.id());
    view.OnMouseMoveCounted(plat::MK_LBUTTON, end.x, end.y);
    view.OnLButtonUp(0, end.x, end.y);
    EXPECT_TRUE(view.IsObjectSelected(&a));
    EXPECT_TRUE(view.IsObjectSelected(&b));
    EXPECT_FALSE(view.IsObjectSelected(&far));
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(BaseViewInputTest, PressOnAHandleReshapesAndWholeDragTogglesTheStyle)
{
    Activate();
    InputObject a({10, 10, 60, 60});
    view.AddDrawObject(&a);
    view.SelectObject(&a, false);
    a.hit = 3;
    const plat::Point p = Dev(30, 30);
    view.OnLButtonDown(0, p.x, p.y);
    EXPECT_EQ(view.GetDragState(), 3);
    EXPECT_EQ(view.GetHitCode(), 3);
    a.hit = 0;  // the pointer has left the handle
    const plat::Point q = Dev(40, 40);
    view.OnMouseMoveCounted(plat::MK_LBUTTON, q.x, q.y);
    EXPECT_EQ(a.movedHandles, std::vector<int>{3});
    view.OnLButtonUp(0, q.x, q.y);

    a.hit = -32000;
    a.movedHandles.clear();
    view.SelectObject(&a, false);
    const int before = view.TestViewStyle(0x100000);
    view.OnLButtonDown(0, p.x, p.y);
    EXPECT_NE(view.TestViewStyle(0x100000), before);
    view.OnLButtonUp(0, p.x, p.y);
    EXPECT_EQ(a.movedHandles, std::vector<int>{-32000});  // the release point goes to the object
    view.OnLButtonDown(0, p.x, p.y);
    EXPECT_EQ(view.TestViewStyle(0x100000), before);
}

TEST_F(BaseViewInputTest, MovingTheSelectionLeavesAValidDataBox)
{
    Activate();
    InputObject line({10, 10, 60, 60}), box({100, 10, 150, 60}, "CDrawBox");
    view.AddDrawObject(&line);
    view.AddDrawObject(&box);
    view.SelectObject(&box, false);
    view.SelectObject(&line, true);
    const plat::Point p = Dev(30, 30), q = Dev(50, 50);
    view.OnLButtonDown(0, p.x, p.y);
    ASSERT_EQ(view.GetDragState(), 2);
    view.OnMouseMoveCounted(plat::MK_LBUTTON, q.x, q.y);
    plat::Rect rl, rb;
    line.GetRectImpl(&rl);
    box.GetRectImpl(&rb);
    EXPECT_GT(rl.left, 10);
    EXPECT_EQ(rb, (plat::Rect{100, 10, 150, 60}));
}

TEST_F(BaseViewInputTest, KeysAndCharactersReachTheFrameByTheirRules)
{
    InputObject a({10, 10, 60, 60});
    a.keys = {'.', ',', plat::VK_F3};
    view.AddDrawObject(&a);
    EXPECT_EQ(view.OnKeyDown(plat::VK_F3, 1, 0), 0);
    EXPECT_EQ(view.OnKeyDown(plat::VK_F4, 1, 0), 0);
    view.onChar('.', 1, 0);  // taken, and still passed on
    view.onChar(',', 1, 0);  // taken
    view.onChar('\r', 1, 0);
    view.onChar('+', 1, 0);
    view.onChar('\t', 1, 0);
    view.onChar('5', 1, 0);
    view.onChar('a', 1, 0);  // 0x60-0x87 go at once
    view.onSysKeyDown(plat::VK_F10, 1, 0);
    using Got = std::vector<std::pair<plat::MsgId, plat::WParam>>;
    EXPECT_EQ(sink.got, (Got{{plat::WM_CHAR, '.'}, {plat::WM_CHAR, '5'}, {plat::WM_CHAR, 'a'}, {plat::WM_KEYDOWN, plat::VK_F10}}));
}

// A chart text opens its box on a key and sets the frame's swallow flag for that key's character;
// a character that never reaches the frame spends the flag, or it ate the next code's first one.
TEST_F(BaseViewInputTest, ACharacterKeptFromTheFrameSpendsItsSwallowFlag)
{
    InputObject text({10, 10, 60, 60});
    text.keys = {'8', 'Z'};
    view.AddDrawObject(&text);
    for (std::uint32_t ch : {std::uint32_t('8'), std::uint32_t('Z'), std::uint32_t('\r'), std::uint32_t('\t')}) {
        SetSwallowNextChar(1);
        view.onChar(ch, 1, 0);
        EXPECT_EQ(GetSwallowNextChar(), 0) << ch;
    }
    EXPECT_TRUE(sink.got.empty());
    // A character the frame gets leaves the flag to the frame, which takes it there.
    SetSwallowNextChar(1);
    view.onChar('5', 1, 0);
    EXPECT_EQ(GetSwallowNextChar(), 1);
    SetSwallowNextChar(0);
    using Got = std::vector<std::pair<plat::MsgId, plat::WParam>>;
    EXPECT_EQ(sink.got, (Got{{plat::WM_CHAR, '5'}}));
}

TEST_F(BaseViewInputTest, ToolsShowTheirCursors)
{
    RegisterViewCursorResources();
    const struct {
        int tool;
        std::uint32_t cursor;
    } cases[] = {{30155, kIdcViewPen}, {30156, kIdcViewPen}, {30148, kIdcViewText}, {4, kIdcViewZoomIn}};
    for (const auto& c : cases) {
        view.SetCurrentTool(c.tool);
        EXPECT_TRUE(view.SetViewCursor());
        const auto expected = plat::resources::cursor(c.cursor);
        ASSERT_TRUE(expected);
        EXPECT_TRUE(plat::getCursor().image().samePixels(expected->image())) << c.tool;
    }
    EXPECT_FALSE(view.IsClickArmed());
    view.SetCurrentTool(30170);
    EXPECT_FALSE(view.SetViewCursor());
}

TEST_F(BaseViewInputTest, NoToolWhilePanning)
{
    auto pane = std::make_unique<InputObject>(plat::Rect{0, 0, 10, 10});
    pane->AddStyle(0x10000);
    view.SetCurrentPane(pane.get());
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    EXPECT_TRUE(view.OnDrawToolCommand(30134));
    EXPECT_EQ(shown, "在平移状态下不能画线!");
    EXPECT_EQ(view.GetCurrentTool(), 0);
    view.SetCurrentPane(nullptr);
}

TEST_F(BaseViewInputTest, ChoosingAToolSwallowsTheNextMove)
{
    struct Script : plat::Window {
        std::function<void()> step;
        void onTimer(std::uint32_t) override
        {
            killTimer(1);
            step();
        }
    } script;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    ASSERT_TRUE(script.create(p));
    script.step = [&] { plat::test::injectMouse(view, plat::WM_MOUSEMOVE, {20, 20}, 0); };
    script.setTimer(1, 1);
    EXPECT_TRUE(view.OnDrawToolCommand(30134));
    EXPECT_EQ(view.GetCurrentTool(), 30134);
    EXPECT_EQ(view.moves, 0);
}

TEST_F(BaseViewInputTest, DeletingAllDrawingsAnsweredNoDeletesNothing)
{
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        EXPECT_EQ(r.text, "是否删除该合约所有画线?");
        return plat::IDNO;
    });
    InputObject pane({0, 0, 10, 10});
    view.SetCurrentPane(&pane);
    const int before = plat::modalRequestCount();
    EXPECT_TRUE(view.OnDrawToolCommand(30160));
    EXPECT_EQ(plat::modalRequestCount(), before + 1);
    EXPECT_TRUE(pane.actions.empty());
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDYES; });
    EXPECT_TRUE(view.OnDrawToolCommand(30160));
    EXPECT_EQ(pane.actions, std::vector<int>{3});
    view.SetCurrentPane(nullptr);
}

// A main pane container that records the points its bar tip follows.
class TipPane : public InputObject {
public:
    TipPane() : InputObject(plat::Rect{0, 0, 1, 1}) {}
    void TrackPointTip(plat::Point p) override { tips.push_back(p); }
    std::vector<plat::Point> tips;
};

TEST_F(BaseViewInputTest, AReshapeDragMovesTheBarTipOfTheMainPane)
{
    Activate();
    TipPane pane;
    view.SetCurrentPane(&pane);
    InputObject a({10, 10, 60, 60});
    view.AddDrawObject(&a);
    view.SelectObject(&a, false);
    a.hit = 3;
    const plat::Point p = Dev(30, 30), q = Dev(40, 40);
    view.OnLButtonDown(0, p.x, p.y);
    a.hit = 0;
    view.OnMouseMoveCounted(plat::MK_LBUTTON, q.x, q.y);
    EXPECT_EQ(pane.tips, std::vector<plat::Point>{q});
    view.OnLButtonUp(0, q.x, q.y);
    view.SetCurrentPane(nullptr);
}

TEST_F(BaseViewInputTest, AChartViewWhosePaneDrawsSkipsTheLineEditCursors)
{
    // Kind 4 with the pane's drawing flag clear: a hover off any handle resets the edit state;
    // with the flag set the view takes the plain route and leaves it.
    Activate();
    view.SetViewKind(kViewKindStockTech);
    TipPane pane;
    view.SetCurrentPane(&pane);
    InputObject a({10, 10, 60, 60});
    view.AddDrawObject(&a);
    view.SelectObject(&a, false);
    const plat::Point q = Dev(80, 80), r = Dev(85, 85);
    view.SetToolMode(3);
    view.OnMouseMoveCounted(0, q.x, q.y);
    EXPECT_EQ(view.Tools().Mode(), 2);
    pane.SetDrawingFlag(1);
    view.SetToolMode(3);
    view.OnMouseMoveCounted(0, r.x, r.y);
    EXPECT_EQ(view.Tools().Mode(), 3);
    view.SetCurrentPane(nullptr);
}

}  // namespace ktbaseviewinputtest_local
