// The rubber-band tracker: the handles a size shows, hit tests on handles and inside, moving
// and resizing (turning inside out), the cursors, the XOR frame; and pictures on the clipboard.
#include "platform/paint/RectTracker.h"

#include "platform/paint/Bitmap.h"
#include "platform/paint/Clipboard.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"

#include <gtest/gtest.h>

namespace RectTrackerTest_local {

using plat::RectTracker;

TEST(RectTracker, EdgeHandlesShowOnlyOnALongEnoughSide)
{
    RectTracker t({0, 0, 100, 100}, RectTracker::kSolidLine | RectTracker::kResizeInside);
    EXPECT_EQ(t.handleMask(), 0xFFu);
    t.rect = {0, 0, 20, 100};  // 20 - 18 is not above 4
    EXPECT_EQ(t.handleMask(), 0x0Fu | 0xA0u);
    t.rect = {0, 0, 23, 20};
    EXPECT_EQ(t.handleMask(), 0x0Fu | 0x50u);
}

TEST(RectTracker, HitTestFindsHandlesInsideTheRectangleThenItsInside)
{
    RectTracker t({10, 10, 110, 70}, RectTracker::kSolidLine | RectTracker::kResizeInside);
    const struct {
        plat::Point p;
        int hit;
    } cases[] = {
        {{10, 10}, RectTracker::kHitTopLeft},     {{109, 10}, RectTracker::kHitTopRight},
        {{109, 69}, RectTracker::kHitBottomRight}, {{12, 68}, RectTracker::kHitBottomLeft},
        {{58, 12}, RectTracker::kHitTop},          {{108, 40}, RectTracker::kHitRight},
        {{60, 68}, RectTracker::kHitBottom},       {{11, 38}, RectTracker::kHitLeft},
        {{50, 40}, RectTracker::kHitMiddle},       {{9, 40}, RectTracker::kHitNothing},
        {{110, 40}, RectTracker::kHitNothing},
    };
    for (const auto& c : cases) EXPECT_EQ(t.hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    // An inverted rectangle is tested as its normal form.
    t.rect = {110, 70, 10, 10};
    EXPECT_EQ(t.hitTest({10, 10}), RectTracker::kHitTopLeft);
    EXPECT_EQ(RectTracker::cursorOf(RectTracker::kHitTopLeft), plat::IDC_SIZENWSE);
    EXPECT_EQ(RectTracker::cursorOf(RectTracker::kHitTopRight), plat::IDC_SIZENESW);
    EXPECT_EQ(RectTracker::cursorOf(RectTracker::kHitLeft), plat::IDC_SIZEWE);
    EXPECT_EQ(RectTracker::cursorOf(RectTracker::kHitBottom), plat::IDC_SIZENS);
    EXPECT_EQ(RectTracker::cursorOf(RectTracker::kHitMiddle), plat::IDC_HAND);
    EXPECT_EQ(RectTracker::cursorOf(RectTracker::kHitNothing), plat::IDC_SIZEALL);
}

TEST(RectTracker, TrackingMovesAndResizesAndMayTurnTheRectangleInsideOut)
{
    RectTracker t({10, 10, 110, 70}, RectTracker::kSolidLine | RectTracker::kResizeInside);
    EXPECT_FALSE(t.beginTrack(RectTracker::kHitNothing, {0, 0}));
    ASSERT_TRUE(t.beginTrack(RectTracker::kHitMiddle, {50, 40}));
    t.trackTo({60, 45});
    t.endTrack();
    EXPECT_EQ(t.rect, (plat::Rect{20, 15, 120, 75}));
    ASSERT_TRUE(t.beginTrack(RectTracker::kHitRight, {119, 40}));
    t.trackTo({0, 10});  // past the left edge
    t.endTrack();
    EXPECT_EQ(t.rect, (plat::Rect{20, 15, 1, 75}));
    EXPECT_EQ(t.normalized(), (plat::Rect{1, 15, 20, 75}));
    EXPECT_EQ(t.trueRect(), (plat::Rect{0, 14, 21, 76}));
    ASSERT_TRUE(t.beginTrack(RectTracker::kHitBottomLeft, {1, 75}));
    t.trackTo({5, 80});
    EXPECT_EQ(t.rect, (plat::Rect{5, 15, 20, 80}));
}

TEST(RectTracker, TheFrameInvertsWhatLiesUnderIt)
{
    plat::Bitmap b(60, 60);
    b.fill(plat::rgb(0, 0, 0));
    plat::Dc dc;
    dc.selectBitmap(b);
    RectTracker t({10, 10, 50, 50}, RectTracker::kSolidLine | RectTracker::kResizeInside);
    t.draw(dc);
    dc.selectBitmap(plat::Bitmap());
    EXPECT_EQ(b.pixel(9, 30), plat::rgb(255, 255, 255)) << "the frame one pixel outside";
    EXPECT_EQ(b.pixel(30, 30), plat::rgb(0, 0, 0)) << "the inside stays";
    EXPECT_EQ(b.pixel(12, 12), plat::rgb(0, 0, 0)) << "a black handle";
    EXPECT_EQ(b.pixel(10, 12), plat::rgb(255, 255, 255)) << "its XOR outline";
}

// Along an edge the solid frame inverts every pixel, the dotted one leaves gaps.
TEST(RectTracker, TheDottedStyleLeavesGapsInTheFrame)
{
    for (auto [style, gaps] : {std::pair{RectTracker::kSolidLine, false}, {RectTracker::kDottedLine, true}}) {
        plat::Bitmap b(60, 60);
        b.fill(plat::rgb(0, 0, 0));
        plat::Dc dc;
        dc.selectBitmap(b);
        RectTracker({10, 10, 50, 50}, style).draw(dc);
        dc.selectBitmap(plat::Bitmap());
        int lit = 0;
        for (int y = 15; y < 45; ++y)
            lit += b.pixel(9, y) == plat::rgb(255, 255, 255) ? 1 : 0;
        if (gaps) {
            EXPECT_GT(lit, 0) << "the dotted frame shows";
            EXPECT_LT(lit, 30) << "with gaps";
        } else {
            EXPECT_EQ(lit, 30);
        }
    }
}

TEST(Clipboard, PicturesGoThereAsBitmaps)
{
    plat::Bitmap b(7, 5);
    b.fill(plat::rgb(10, 20, 30));
    b.setPixel(6, 4, plat::rgb(200, 100, 50));
    ASSERT_TRUE(plat::setClipboardBitmap(b));
    const plat::Bitmap back = plat::getClipboardBitmap();
    ASSERT_EQ(back.size(), b.size());
    EXPECT_EQ(back.pixel(6, 4), plat::rgb(200, 100, 50));
    EXPECT_FALSE(plat::setClipboardBitmap(plat::Bitmap()));
    plat::setClipboardText("text");
    EXPECT_TRUE(plat::getClipboardBitmap().isNull());
}

} // namespace RectTrackerTest_local
