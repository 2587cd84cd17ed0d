// The library's report list: its pictures from a bitmap strip, and double clicks on a row told
// to the parent with the row's item data.
#include "ControlTestHost.h"

#include "controls/BaseListCtrl.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ReadyImage.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kStripModule = "BaseListStripTest";

class ListParent : public ctltest::CommandHost {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> clicks;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kMsgBaseListDoubleClick)
            clicks.emplace_back(w, l);
        return ctltest::CommandHost::onMessage(msg, w, l);
    }
};

class BaseListCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override { ASSERT_TRUE(parent.Make()); }
    void TearDown() override { parent.destroy(); }
    ListParent parent;
};

TEST_F(BaseListCtrlTest, TheStripBecomesTheSmallImagesWithFullRowsAndHeaderDrag)
{
    if (!plat::resources::contains(plat::ResourceKind::Bitmap, 133, {}, kStripModule)) {
        plat::Bitmap strip(4 * kBaseListStripCell, kBaseListStripCell);
        strip.fill(kBaseListStripMask);
        plat::resources::addBitmap(133, plat::resources::readyImage(plat::Image(strip)), kStripModule);
    }
    CBaseListCtrl list;
    list.SetImageStrip(133, kStripModule);
    ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 280, 180}, parent, 10));
    EXPECT_EQ(list.m_ImageList.count(), 4);
    EXPECT_EQ(list.m_ImageList.imageSize().cx, kBaseListStripCell);
    EXPECT_EQ(list.smallImages(), &list.m_ImageList);
    EXPECT_EQ(list.getExtendedStyle() & (plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_HEADERDRAGDROP),
              plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_HEADERDRAGDROP);
}

TEST_F(BaseListCtrlTest, ADoubleClickOnARowSendsItsItemData)
{
    CBaseListCtrl list;
    ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 280, 180}, parent, 11));
    list.insertColumn(0, "函数", plat::LVCFMT_LEFT, 200);
    list.insertItem(0, "MA");
    list.setItemData(0, 4711);
    list.insertItem(1, "EMA");
    list.setItemData(1, 4712);
    plat::Rect row;
    ASSERT_TRUE(list.getItemRect(1, &row));
    plat::test::injectMouse(list, plat::WM_LBUTTONDBLCLK, {row.left + 5, (row.top + row.bottom) / 2});
    ASSERT_EQ(parent.clicks.size(), 1u);
    EXPECT_EQ(parent.clicks[0], (std::pair<plat::WParam, plat::LParam>{0, 4712}));
    // Below the rows: nothing.
    plat::test::injectMouse(list, plat::WM_LBUTTONDBLCLK, {row.left + 5, 170});
    EXPECT_EQ(parent.clicks.size(), 1u);
}

} // namespace
