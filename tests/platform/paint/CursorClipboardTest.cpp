// Cursors and the clipboard's text and private formats.
#include <QCursor>
#include <gtest/gtest.h>

#include "platform/paint/Clipboard.h"
#include "platform/paint/Cursor.h"

using namespace plat;

TEST(Cursor, StandardAndDrawnCursors)
{
    EXPECT_EQ(Cursor().qcursor().shape(), Qt::ArrowCursor);
    struct Case {
        int id;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {IDC_CROSS, Qt::CrossCursor},    {IDC_HAND, Qt::PointingHandCursor}, {IDC_IBEAM, Qt::IBeamCursor},
        {IDC_WAIT, Qt::WaitCursor},      {IDC_SIZEWE, Qt::SizeHorCursor},    {IDC_SIZENS, Qt::SizeVerCursor},
        {IDC_SIZEALL, Qt::SizeAllCursor}, {IDC_NO, Qt::ForbiddenCursor},      {12345, Qt::ArrowCursor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cursor::standard(c.id).qcursor().shape(), c.shape) << c.id;
    EXPECT_EQ(Cursor::standard(12345).standardId(), IDC_ARROW);

    const Cursor drawn = Cursor::fromPattern({"..X..", "..X..", "XXoXX", "..X..", "..X.."}, {2, 2});
    EXPECT_EQ(drawn.standardId(), 0);
    EXPECT_EQ(drawn.qcursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(drawn.qcursor().hotSpot(), QPoint(2, 2));
    EXPECT_EQ(drawn.image().size(), (Size{5, 5}));
    EXPECT_EQ(drawn.image().alphaAt(0, 0), 0);
    EXPECT_EQ(drawn.image().pixel(2, 2), 0xFFFFFFu);
    // A hot spot outside the picture is pulled inside it.
    EXPECT_EQ(Cursor::fromPattern({"XX", "XX"}, {9, -3}).hotSpot(), (Point{1, 0}));
}

TEST(Clipboard, TextAndPrivateFormats)
{
    ASSERT_TRUE(setClipboardText("600000 浦发银行"));
    EXPECT_EQ(getClipboardText(), "600000 浦发银行");

    const unsigned id = registerClipboardFormat("Orvex Block Record");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(registerClipboardFormat("Orvex Block Record"), id);
    EXPECT_NE(registerClipboardFormat("Another Format"), id);
    EXPECT_EQ(registerClipboardFormat(""), 0u);

    const std::vector<std::uint8_t> record = {0, 1, 2, 0xFF, 0, 7};
    ASSERT_TRUE(setClipboardData("Orvex Block Record", record, true));
    EXPECT_TRUE(isClipboardFormatAvailable("Orvex Block Record"));
    EXPECT_FALSE(isClipboardFormatAvailable("Another Format"));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(getClipboardData("Orvex Block Record", back));
    EXPECT_EQ(back, record);
    EXPECT_EQ(getClipboardText(), "600000 浦发银行"); // kept alongside

    // Without keepOthers the record replaces the text.
    ASSERT_TRUE(setClipboardData("Orvex Block Record", {9}));
    EXPECT_EQ(getClipboardText(), "");
    emptyClipboard();
    EXPECT_FALSE(getClipboardData("Orvex Block Record", back));
}
