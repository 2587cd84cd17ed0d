// The detail data window: its expanded state, its two forms, the value texts it is given and
// the relay of the values to a peer window.
#include "chart/right/DrawBox.h"

#include <QImage>

#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"

namespace DrawBoxTest_local {

std::vector<std::string> RowTitles(const CDrawBox& box)
{
    std::vector<std::string> titles;
    const CGridLineArray& rows = box.GetRowList();
    for (int i = 0; i < rows.GetSize(); i += 2)
        titles.push_back(rows.GetAt(i)->title);
    return titles;
}

TEST(DrawBox, StartsExpandedAndKeepsWhatItIsGiven)
{
    paintertest::Settings();
    EXPECT_TRUE(IsDataWindowExpanded());
    SetDataWindowExpanded(false);
    EXPECT_FALSE(IsDataWindowExpanded());
    SetDataWindowExpanded(true);

    charttest::RecordingView view;
    CDrawBox box(plat::Rect{0, 0, 80, 120});
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(box.GetTipText(), "最大化/最小化详细信息窗口");
    box.SetView(&view);
    box.Configure(&view, 0x4);
    EXPECT_EQ(box.GetFlags(), 0x4u);
    EXPECT_EQ(box.GetView(), &view);
    box.SetVisibleFlag(true);
    const std::vector<std::string> record{"+09:35"};
    CKtDrawObj owner;
    box.Fill(&owner, &record, 0);
    EXPECT_EQ(box.GetRecord(), &record);
    EXPECT_EQ(box.GetFilledObject(), &owner);
    EXPECT_EQ(box.GetFillCount(), 1);
    ASSERT_EQ(view.invalidations.size(), 1u);
    EXPECT_EQ(view.invalidations[0].object, &box);
    box.TrackMouse(5, 6);
    EXPECT_EQ(box.GetMousePoint(), (plat::Point{5, 6}));
    EXPECT_EQ(box.OnToolKey(0x26, 1, 0, &view), 0);
    EXPECT_FALSE(box.OnLButtonDown(0, 1, 1, &view));
}

TEST(DrawBox, PanelRowsByFlags)
{
    paintertest::Settings();
    charttest::RecordingView view;
    struct Case {
        std::uint32_t flags;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {0x4, {"时 间", "开 盘", "最 高", "最 低", "收 盘", "涨 跌", "涨 幅", "振 幅", "成交量", "总 持"}},
        {0x44, {"时 间", "开 盘", "最 高", "最 低", "收 盘", "涨 跌", "涨 幅", "振 幅"}},
        {0x2, {"日 期", "时 间", "价 格", "均 价", "涨 跌", "涨 幅", "成交量", "总 持"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CDrawBox box(plat::Rect{});
        box.Configure(&view, c.flags);
        EXPECT_EQ(RowTitles(box), c.titles);
        EXPECT_EQ(box.GetLabels().size(), c.titles.size());
        EXPECT_EQ(box.GetDataRowCount(), int(2 * c.titles.size()));
    }
    // A bar flag without 0x4 gets the minute rows first, then the bar rows.
    CDrawBox both(plat::Rect{});
    both.Configure(&view, 0x10);
    EXPECT_EQ(RowTitles(both).size(), 18u);
    EXPECT_EQ(both.GetLabels()[1], "时间");

    // Values go under their titles.
    CDrawBox box(plat::Rect{});
    box.Configure(&view, 0x4);
    box.UpdateValues({"+09:35", "+12.34"}, &view, nullptr);
    std::string text;
    box.GetCellText(0, 3, text);
    EXPECT_EQ(text, "+12.34");
}

TEST(DrawBox, StripColumnsAndValues)
{
    paintertest::Settings();
    charttest::RecordingView view;
    const std::vector<std::string> bars{"时", "开", "高", "低", "收", "成", "涨", "金", "换", "振"};
    CDrawBox box(plat::Rect{0, 0, 600, 20});
    box.Configure(&view, 0x10000004);
    EXPECT_EQ(box.GetLabels(), bars);
    EXPECT_TRUE(box.IsStrip());
    CDrawBox net(plat::Rect{});
    net.Configure(&view, 0x10000014);
    EXPECT_EQ(net.GetLabels(), (std::vector<std::string>{"时", "开", "高", "低", "收", "成", "涨", "金", "振", "净"}));
    CDrawBox bare(plat::Rect{});
    bare.Configure(&view, 0x10000000);
    EXPECT_EQ(bare.GetLabels(), (std::vector<std::string>{"时", "指", "涨跌", "成交量"}));

    box.UpdateValues({"+09:35", "+12.34", ""}, &view, nullptr);
    std::string text;
    box.GetCellText(1, 0, text);
    EXPECT_EQ(text, "+开 12.34");
    box.GetCellText(2, 0, text);
    EXPECT_EQ(text, " 高") << "an empty value shows the label alone";
    box.GetCellText(5, 0, text);
    EXPECT_EQ(text, " ");

    // Drawn: the value part of 开 in the rise colour.
    box.SetVisibleFlag(true);
    QImage image = paintertest::BlackImage(600, 20);
    plat::Dc dc{image};
    box.Draw(&dc, nullptr);
    plat::Rect cell;
    ASSERT_TRUE(box.GetCellRect(1, 0, &cell));
    const plat::Color rise = GetPublicData()->FindColorEntry("上涨")->crColor;
    EXPECT_TRUE(paintertest::AnyPixel(image, cell, [&](plat::Color c) { return c == rise; }));
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/right-data-strip.png"));
}

TEST(DrawBox, PeerTakesTheValuesInPlaceOfDrawing)
{
    paintertest::Settings();
    charttest::RecordingView view;
    CDrawBox box(plat::Rect{0, 0, 80, 200});
    box.Configure(&view, 0x10000004);
    box.SetVisibleFlag(true);
    std::vector<std::string> sent;
    CDrawBox::SetPeerRelay([&](const std::string& gbk) { sent.push_back(gbk); });
    QImage image = paintertest::BlackImage(80, 200);
    plat::Dc dc{image};
    box.UpdateValues({"09:35", "+12.34"}, &view, &dc);
    CDrawBox::SetPeerRelay(nullptr);
    ASSERT_EQ(sent.size(), 1u);
    const std::string expected{'\x7C', '\xCA', '\xB1', '\x3D', '\x30', '\x39', '\x3A', '\x33', '\x35', '\x7C',
                               '\xBF', '\xAA', '\x3D', '\x2B', '\x31', '\x32', '\x2E', '\x33', '\x34'};
    EXPECT_EQ(sent[0], expected);
    EXPECT_FALSE(paintertest::AnyPixel(image, {0, 0, 80, 200}, [](plat::Color c) { return c != 0; }));
}

} // namespace DrawBoxTest_local
