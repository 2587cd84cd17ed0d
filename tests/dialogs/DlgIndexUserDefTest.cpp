// The index-strip settings: lists from the strip's slots and their write-back on OK.
#include "dialogs/DlgIndexUserDef.h"

#include "app/mainframe/IndexStrip.h"

#include <gtest/gtest.h>

TEST(DlgIndexUserDefTest, ListsSkipEmptyPagesAndOkWritesThemBackFromPageZero)
{
    CIndexStrip strip;
    strip.Entry(0, 1).info.key = CodeInfo(0x1100, "000001");
    strip.Entry(0, 4).info.key = CodeInfo(0x1200, "399001");
    strip.Entry(2, 0).info.key = CodeInfo(0x1100, "600000");
    strip.Entry(2, 0).quote.fill(7);
    int seconds = 5;
    CDlgIndexUserDef dlg(&seconds);
    dlg.LoadLists(strip);
    ASSERT_EQ(dlg.Lists()[0].size(), 2u);
    EXPECT_EQ(dlg.Lists()[0][1], CodeInfo(0x1200, "399001"));
    EXPECT_TRUE(dlg.Lists()[1].empty());
    EXPECT_EQ(dlg.Seconds(), &seconds);

    // The user drops slot 2's instrument and puts a third one into slot 0.
    dlg.Lists()[2].clear();
    dlg.Lists()[0].push_back(CodeInfo(0x1100, "600036"));
    dlg.ApplyLists(strip);
    EXPECT_EQ(strip.Entry(0, 0).info.key, CodeInfo(0x1100, "000001"));
    EXPECT_EQ(strip.Entry(0, 1).info.key, CodeInfo(0x1200, "399001"));
    EXPECT_EQ(strip.Entry(0, 2).info.key, CodeInfo(0x1100, "600036"));
    EXPECT_FALSE(strip.Entry(0, 4).HasInstrument());
    EXPECT_FALSE(strip.Entry(2, 0).HasInstrument());
    EXPECT_EQ(strip.Entry(2, 0).quote[0], 0);
}
