// The chart object base: ids, visibility, page-file records, answers by owner, the drag loop.
#include "chart/objects/KtBase.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace ktbasetest_local {

using namespace charttest;

TEST(KtBase, FixedIdsMustLieAboveTheCounter)
{
    CKtBase object;
    EXPECT_EQ(std::uint32_t(object.GetObjectId()), CKtBase::GetIdCounter());
    CKtBase next;
    EXPECT_EQ(next.GetObjectId(), object.GetObjectId() + 1);
    const std::uint32_t counter = CKtBase::GetIdCounter();
    EXPECT_FALSE(object.SetFixedId(counter, kKtDragVertical));
    EXPECT_FALSE(object.IsVerticalOnly());
    EXPECT_TRUE(object.SetFixedId(counter + 1, kKtDragVertical));
    EXPECT_EQ(std::uint32_t(object.GetObjectId()), counter + 1);
    EXPECT_TRUE(object.IsVerticalOnly());
    // Compared unsigned: a "negative" id is a large one.
    EXPECT_TRUE(object.SetFixedId(0x80000000u));
}

TEST(KtBase, SubObjectsStyleAndVisibility)
{
    CKtBase parent, child;
    parent.AddSubObject(&child);
    parent.AddSubObject(nullptr);
    EXPECT_EQ(parent.GetSubObject(0), &child);
    EXPECT_EQ(parent.GetSubObject(0x8000), nullptr);
    EXPECT_EQ(parent.GetSubObject(2), nullptr);
    EXPECT_EQ(parent.FindChildById(child.GetObjectId()), &child);
    EXPECT_EQ(parent.FindChildById(-5), nullptr);

    child.AddAttr(kKtAttrMouse);
    EXPECT_TRUE(child.IsVisible());
    EXPECT_TRUE(child.IsEnabled());
    child.AddStyle(kKtStyleHidden);
    EXPECT_FALSE(child.IsVisible());
    EXPECT_FALSE(child.IsEnabled());
    EXPECT_EQ(child.GetVisibleFlag(), 1);
    child.RemoveStyle(kKtStyleHidden);
    EXPECT_TRUE(child.IsVisible());

    child.EnableCrossCursor(false);
    EXPECT_TRUE(child.HasStyle(kKtStyleNoCross));
    child.EnableCrossCursor(true);
    EXPECT_FALSE(child.HasStyle(kKtStyleNoCross));
    child.SetTag(-3);
    EXPECT_TRUE(child.HasTag(-3));
    child.SetMinSize(10, 10);
    child.MoveTo({0, 0, 50, 50});  // no view: nothing moves
    EXPECT_FALSE(child.IsAboveMinSize());
    EXPECT_EQ(child.GetUpperRatio(), 50.0);
    EXPECT_EQ(child.GetLowerRatio(), -50.0);
    EXPECT_TRUE(child.OnKeyDown(13, 1, 0));
    EXPECT_EQ(GetVolumeUnitFlag(), 1);
    EXPECT_TRUE(plat::ClassRegistry::contains<CKtBase>("CKtBase"));
    EXPECT_TRUE(plat::ClassRegistry::contains<CKtBase>("CKtDrawObj"));
}

TEST(KtBase, APageFileRecordRoundTrips)
{
    CKtDrawObj source({1, 2, 300, 400});
    source.SetMinSize(7, 8);
    source.AddStyle(0x1234);
    source.SetVisibleFlag(false);
    plat::Archive out;
    source.Serialize(out);
    ASSERT_EQ(out.data().size(), std::size_t(CKtBase::kSerializedSize));
    ASSERT_EQ(CKtBase::kSerializedSize, 49);

    const std::vector<std::uint8_t> bytes = out.data();
    std::unique_ptr<CKtBase> loaded = plat::ClassRegistry::create<CKtBase>("CKtDrawObj");
    ASSERT_NE(loaded, nullptr);
    plat::Archive in(bytes.data(), bytes.size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->GetObjectId(), source.GetObjectId());
    plat::Rect r;
    EXPECT_EQ(*loaded->GetRect(&r), (plat::Rect{1, 2, 300, 400}));
    EXPECT_EQ(loaded->GetStyle(), 0x1234u);
    EXPECT_EQ(loaded->GetVisibleFlag(), 0);
    plat::Archive again;
    loaded->Serialize(again);
    EXPECT_EQ(again.data(), bytes);

    // A record cut short leaves the object as it was.
    CKtBase untouched;
    const std::int32_t id = untouched.GetObjectId();
    plat::Archive cut(bytes.data(), 30);
    untouched.Serialize(cut);
    EXPECT_EQ(untouched.GetObjectId(), id);
    EXPECT_EQ(untouched.GetStyle(), 0u);
}

// An answer with the owner word at offset 4.
std::vector<std::uint8_t> AnswerOf(std::uint32_t owner)
{
    std::vector<std::uint8_t> b(20, 0);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = std::uint8_t(owner >> (8 * i));
    return b;
}

TEST(KtBase, AnAnswerForAReleasedObjectMatchesNothing)
{
    std::uint32_t gone = 0;
    {
        CKtBase object;
        gone = object.GetHandle();
        const auto answer = AnswerOf(gone);
        EXPECT_TRUE(object.IsOwnReply(answer.data(), int(answer.size())));
        EXPECT_FALSE(object.IsOwnReply(answer.data(), 7));
        EXPECT_EQ(ChartObjectHandles().find(gone), &object);
    }
    EXPECT_EQ(ChartObjectHandles().find(gone), nullptr);
    CKtBase later;
    const auto answer = AnswerOf(gone);
    EXPECT_FALSE(later.IsOwnReply(answer.data(), int(answer.size())));
    const auto none = AnswerOf(0);
    EXPECT_FALSE(later.IsOwnReply(none.data(), int(none.size())));
}

TEST(KtBase, ShowRepaintsDrawableObjectsAndInvalidateRectRestoresTheSavedRectangle)
{
    RecordingView view;
    CKtDrawObj object({10, 10, 20, 20});
    object.SetView(&view);
    view.savedRectOf = [](void* o) {
        plat::Rect r;
        static_cast<CKtBase*>(o)->GetSavedRect(&r);
        return r;
    };
    object.Show(true, nullptr, false);
    EXPECT_TRUE(view.invalidations.empty());  // already shown
    object.Show(false, nullptr, false);
    ASSERT_EQ(view.invalidations.size(), 1u);
    EXPECT_EQ(view.invalidations[0].saved, (plat::Rect{10, 10, 20, 20}));

    view.invalidations.clear();
    object.InvalidateRect({1, 1, 2, 2});
    ASSERT_EQ(view.invalidations.size(), 1u);
    EXPECT_EQ(view.invalidations[0].saved, (plat::Rect{1, 1, 2, 2}));
    plat::Rect saved;
    object.GetSavedRect(&saved);
    EXPECT_EQ(saved, (plat::Rect{10, 10, 20, 20}));

    CKtBase plain({0, 0, 5, 5});
    plain.SetView(&view);
    view.invalidations.clear();
    plain.Show(false, nullptr, false);
    EXPECT_TRUE(view.invalidations.empty());  // the base layer does not repaint
    EXPECT_FALSE(plain.IsVisible());
}

// A view window for the drag loop: logical and device coordinates are the same.
class DragHost : public plat::Window {};

class DragLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 400, 300};
        ASSERT_TRUE(host.create(p));
        host.setFocus();
        view.window = &host;
        object.SetView(&view);
        object.SetParent(&parent);
    }
    void TearDown() override { plat::test::resetInjectedState(); }

    // Runs the loop with the scripted input fed from timer ticks.
    bool Drag(std::vector<std::function<void()>> steps)
    {
        return RunScripted(std::move(steps), [&] { return object.OnLButtonDown(0, 50, 50, &view); });
    }

    struct Parent : CKtBase {
        void OnChildMoved(CKtBase* child) override { moved = child; }
        CKtBase* moved = nullptr;
    } parent;
    DragHost host;
    RecordingView view;
    CKtDrawObj object{plat::Rect{40, 40, 60, 60}};
};

TEST_F(DragLoop, AVerticalOnlyObjectDraggedDownMovesDown)
{
    object.SetDragAxis(kKtDragVertical);
    const bool moved = Drag({
        [&] { plat::test::injectMouse(host, plat::WM_MOUSEMOVE, {80, 70}, plat::MK_LBUTTON); },
        [&] { plat::test::injectMouse(host, plat::WM_LBUTTONUP, {80, 90}); },
    });
    EXPECT_TRUE(moved);
    plat::Rect r;
    object.GetRect(&r);
    EXPECT_EQ(r, (plat::Rect{40, 60, 60, 80}));
    EXPECT_EQ(parent.moved, &object);
    EXPECT_FALSE(plat::getClipCursor(nullptr));
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(DragLoop, EscapeBeforeAnyMoveLeavesTheObject)
{
    const bool moved = Drag({
        [&] { plat::test::injectKey(host, plat::WM_KEYDOWN, 'A'); },
        [&] { plat::test::injectKey(host, plat::WM_KEYDOWN, plat::VK_ESCAPE); },
    });
    EXPECT_FALSE(moved);
    plat::Rect r;
    object.GetRect(&r);
    EXPECT_EQ(r, (plat::Rect{40, 40, 60, 60}));
    EXPECT_EQ(parent.moved, nullptr);
}

TEST_F(DragLoop, TheRightButtonEndsADragWhereTheObjectWas)
{
    const bool moved = Drag({
        [&] { plat::test::injectMouse(host, plat::WM_MOUSEMOVE, {60, 45}, plat::MK_LBUTTON); },
        [&] { plat::test::injectMouse(host, plat::WM_RBUTTONDOWN, {60, 45}); },
    });
    EXPECT_TRUE(moved);
    plat::Rect r;
    object.GetRect(&r);
    EXPECT_EQ(r, (plat::Rect{50, 35, 70, 55}));
}

TEST_F(DragLoop, AHiddenObjectOrOneWithoutAWindowDoesNotDrag)
{
    object.AddStyle(kKtStyleHidden);
    EXPECT_FALSE(object.OnLButtonDown(0, 50, 50, &view));
    object.RemoveStyle(kKtStyleHidden);
    view.window = nullptr;
    EXPECT_FALSE(object.OnLButtonDown(0, 50, 50, &view));
}

TEST_F(DragLoop, ExportingAPictureSavesTheWindowAndReportsAFailedWrite)
{
    std::string shown;
    auto remember = [&](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    };
    plat::pushModalAnswer(remember);
    EXPECT_EQ(object.ExportData("/nonexistent-folder-of-the-test/x.bmp", 2, &host), -1);
    EXPECT_EQ(shown, "保存失败");

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("orvex-chart-export-" + std::to_string(::getpid()) + ".bmp")).string();
    shown.clear();
    EXPECT_EQ(object.ExportData(path, 2, &host), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(plat::fileExists(path));
    std::filesystem::remove(path);

    plat::pushModalAnswer(remember);
    EXPECT_EQ(object.ExportData(path, 1, &host), 0);
    EXPECT_EQ(shown, "对不起，此页面仅支持图形方式的导出！");
    EXPECT_FALSE(plat::fileExists(path));
}

TEST(KtSuperAsk, BothDispatchEntriesHandTheEventOnAndAnswerMinusOne)
{
    struct Receiver : CKtDrawObj {
        void OnReceiveData(const CommEventRecord* record, PaneHost* view) override { ++received; }
        int received = 0;
    } receiver;
    EXPECT_EQ(receiver.DispatchData(0, nullptr, nullptr), -1);
    EXPECT_EQ(receiver.DispatchData2(0, nullptr, nullptr), -1);
    EXPECT_EQ(receiver.received, 2);
    RecordingView view;
    receiver.SetView(&view);
    EXPECT_EQ(receiver.GetAskOwner(), static_cast<PaneHost*>(&view));
    std::string folder;
    receiver.GetDrawInfoFolder(&folder);
    EXPECT_NE(folder.find("SaveDrawInfo"), std::string::npos);
}

} // namespace ktbasetest_local
