// The floating data window: its flags, the records it is given and the expanded state.
#include "chart/right/DrawBox.h"

#include <gtest/gtest.h>

#include "chart/objects/ChartObjectsTestSupport.h"

namespace DrawBoxTest_local {

TEST(DrawBox, StartsExpandedAndKeepsWhatItIsGiven)
{
    EXPECT_TRUE(IsDataWindowExpanded());
    SetDataWindowExpanded(false);
    EXPECT_FALSE(IsDataWindowExpanded());
    SetDataWindowExpanded(true);

    charttest::RecordingView view;
    CDrawBox box(plat::Rect{0, 0, 80, 120});
    box.Init(&view, 0x4);
    EXPECT_EQ(box.GetFlags(), 0x4u);
    EXPECT_EQ(box.GetView(), &view);
    const int record = 7;
    CKtDrawObj owner;
    box.Fill(&owner, &record, 0);
    EXPECT_EQ(box.GetRecord(), &record);
    EXPECT_EQ(box.GetFilledObject(), &owner);
    EXPECT_EQ(box.GetFillCount(), 1);
    ASSERT_EQ(view.invalidations.size(), 1u);
    EXPECT_EQ(view.invalidations[0].object, &box);
    box.TrackMouse(5, 6);
    EXPECT_EQ(box.GetMousePoint(), (plat::Point{5, 6}));
}

} // namespace DrawBoxTest_local
