// The drawable layer: handles, tracker pixels, rectangle changes and the instrument copy.
#include "chart/objects/KtDrawObj.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"

#include <QImage>
#include <gtest/gtest.h>

namespace ktdrawobjtest_local {

using namespace charttest;

std::vector<plat::Color> PixelsOf(plat::Dc& dc, int w, int h)
{
    std::vector<plat::Color> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(dc.getPixel(x, y));
    return out;
}

TEST(KtDrawObj, TheTrackerDrawnTwiceRestoresEveryPixelAndStaysInsideTheClip)
{
    QImage image(120, 100, QImage::Format_RGB32);
    plat::Dc dc(image);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            dc.setPixel(x, y, plat::rgb(std::uint8_t(x * 2), std::uint8_t(y * 2), 77));
    const auto before = PixelsOf(dc, 120, 100);

    CKtDrawObj object({20, 20, 80, 60});
    const plat::Rect clip{0, 0, 50, 100};
    dc.intersectClipRect(clip);
    object.DrawTracker(&dc, 1, &clip);
    dc.selectClipRgn(nullptr);
    EXPECT_EQ(PixelsOf(dc, 120, 100), before) << "not selected: nothing";
    dc.intersectClipRect(clip);

    object.AddStyle(kKtStyleSelected);
    object.DrawTracker(&dc, 2, &clip);
    dc.selectClipRgn(nullptr);
    const auto once = PixelsOf(dc, 120, 100);
    int changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            if (once[y * 120 + x] != before[y * 120 + x]) {
                ++changed;
                EXPECT_LT(x, 50) << "a pixel outside the clip at " << x << "," << y;
            }
    // Three whole handles at x = 20, and two columns of the two at x = 50.
    EXPECT_EQ(changed, 3 * 25 + 2 * 10);
    EXPECT_EQ(dc.getPixel(18, 18), plat::rgb(255 - 36, 255 - 36, 255 - 77));
    dc.intersectClipRect(clip);
    object.DrawTracker(&dc, 1, &clip);
    dc.selectClipRgn(nullptr);
    EXPECT_EQ(PixelsOf(dc, 120, 100), before);

    const plat::Rect away{200, 200, 300, 300};
    object.DrawTracker(&dc, 1, &away);
    object.DrawTracker(&dc, 3, &clip);
    EXPECT_EQ(PixelsOf(dc, 120, 100), before) << "outside the clip, or another state: nothing";
}

TEST(KtDrawObj, HandlesAndTheirCursors)
{
    CKtDrawObj object({10, 20, 31, 41});
    const plat::Point expected[] = {{10, 20}, {20, 20}, {31, 20}, {31, 30}, {31, 41}, {20, 41}, {10, 41}, {10, 30}};
    for (int h = 1; h <= 8; ++h) {
        plat::Point p;
        EXPECT_EQ(*object.GetHandlePoint(&p, h), expected[h - 1]) << h;
    }
    plat::Point p;
    EXPECT_EQ(*object.GetHandlePoint(&p, 0), (plat::Point{10, 20}));
    EXPECT_EQ(object.GetHandleCursor(1), plat::IDC_SIZENWSE);
    EXPECT_EQ(object.GetHandleCursor(6), plat::IDC_SIZENS);
    EXPECT_EQ(object.GetHandleCursor(7), plat::IDC_SIZENESW);
    EXPECT_EQ(object.GetHandleCursor(8), plat::IDC_SIZEWE);
    EXPECT_EQ(object.GetHandleCursor(9), 0);
    EXPECT_EQ(object.HitTest(31, 41, nullptr, 0, 0), 5);
    EXPECT_EQ(object.HitTest(9, 19, nullptr, 0, 0), 1);
    EXPECT_EQ(object.HitTest(25, 25, nullptr, 0, 0), 0);
}

TEST(KtDrawObj, MovingAHandleChangesItsEdgesAndUnknownNumbersMoveTheTopLeft)
{
    CKtDrawObj object({10, 10, 50, 50});
    struct Case {
        int handle;
        plat::Rect result;
    } cases[] = {
        {9, {5, 6, 50, 50}}, {1, {5, 6, 50, 50}}, {4, {10, 10, 5, 50}}, {6, {10, 10, 50, 6}}, {7, {5, 10, 50, 6}},
    };
    for (const Case& c : cases) {
        const plat::Rect start{10, 10, 50, 50};
        object.SetRect(&start, nullptr);
        object.MoveHandle(c.handle, 5, 6, nullptr);
        plat::Rect r;
        object.GetRect(&r);
        EXPECT_EQ(r, c.result) << c.handle;
    }
    // Across the opposite edge the rectangle is inverted; Intersects normalises it.
    const plat::Rect clip{0, 0, 8, 8};
    EXPECT_TRUE(object.Intersects(&clip));
}

TEST(KtDrawObj, RectangleChangesRepaintTheOldAndTheNewPlace)
{
    RecordingView view;
    view.savedRectOf = [](void* o) {
        plat::Rect r;
        static_cast<CKtBase*>(o)->GetSavedRect(&r);
        return r;
    };
    CKtDrawObj object({0, 0, 10, 10});
    const plat::Rect next{20, 20, 30, 30};
    object.SetRect(&next, nullptr);
    EXPECT_TRUE(view.invalidations.empty());
    const plat::Rect last{40, 40, 50, 50};
    object.SetRect(&last, &view);
    ASSERT_EQ(view.invalidations.size(), 2u);
    EXPECT_EQ(view.invalidations[0].saved, next);
    EXPECT_EQ(view.invalidations[1].saved, last);
    object.ResizeTo({45, 48}, nullptr);
    plat::Rect r;
    object.GetRect(&r);
    EXPECT_EQ(r, (plat::Rect{40, 40, 45, 48}));
}

TEST(KtDrawObj, IntersectionIgnoresTheHiddenStyleButNotTheVisibleByte)
{
    CKtDrawObj object({0, 0, 10, 10});
    const plat::Rect own{0, 0, 10, 10};
    object.AddStyle(kKtStyleHidden);
    EXPECT_TRUE(object.Intersects(&own));
    object.AddStyle(kKtStyleNoIntersect);
    EXPECT_FALSE(object.Intersects(&own));
    object.RemoveStyle(kKtStyleNoIntersect);
    object.SetVisibleFlag(false);
    EXPECT_FALSE(object.Intersects(&own));
    object.SetVisibleFlag(true);
    const plat::Rect empty{5, 5, 5, 5};
    EXPECT_FALSE(object.Intersects(&empty));
    EXPECT_FALSE(object.Intersects(nullptr));
}

TEST(KtDrawObj, TheInstrumentCopyTakesOnlyRecordsOfItsCode)
{
    CKtDrawObj object;
    StockUserInfo record;
    record.key = CodeInfo(0x1101, "600000");
    record.preClose = 1000;
    EXPECT_FALSE(object.UpdateStockInfo(&record));
    EXPECT_EQ(object.GetStock(), nullptr);
    object.SetStockInfo(&record);
    ASSERT_NE(object.GetStock(), nullptr);
    EXPECT_EQ(object.GetStock()->preClose, 1000);

    StockUserInfo other;
    other.key = CodeInfo(0x1101, "600001");
    other.preClose = 5;
    EXPECT_FALSE(object.UpdateStockInfo(&other));
    EXPECT_EQ(object.GetStock()->preClose, 1000);
    record.preClose = 1100;
    EXPECT_TRUE(object.UpdateStockInfo(&record));
    EXPECT_EQ(object.GetStock()->preClose, 1100);
    object.SetStockInfo(nullptr);
    object.Release();
    EXPECT_EQ(object.GetStock(), nullptr);
}

TEST(KtDrawObj, ReplayDefaults)
{
    CKtDrawObj object;
    EXPECT_FALSE(object.IsReplaying());
    object.BeginReplay();
    EXPECT_TRUE(object.IsReplaying());
    object.EndReplay();
    EXPECT_FALSE(object.IsReplaying());
    EXPECT_EQ(object.FindReplayIndex(plat::fromPacked(20240101)), -1);
    object.ReplayStep(5);
    EXPECT_EQ(object.GetReplayPos(), 0) << "nothing to replay: the position stays at 0";
    EXPECT_EQ(object.GetLinkTarget(), &object);
}

} // namespace ktdrawobjtest_local
