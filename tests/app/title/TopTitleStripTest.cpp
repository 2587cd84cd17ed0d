// The menu bar's process-wide strip.
#include "app/title/TopTitleStrip.h"

#include "TitleTestSupport.h"
#include "app/title/SelfButtonBar.h"

#include <gtest/gtest.h>

namespace toptitlestrip_local {

class TopTitleStripTest : public titletest::TitleTest {
protected:
    void TearDown() override
    {
        ReleaseTopTitleStrip();
        ResetSelfDrawSettingsForTests();
        titletest::TitleTest::TearDown();
    }
};

} // namespace toptitlestrip_local
using namespace toptitlestrip_local;

TEST_F(TopTitleStripTest, LoadsSectionTopOnceFromTheRight)
{
    apptest::WriteFile(dir / "Setting" / "AdvanceFile.cfg", "[自绘制顶部工具条设置]\n是否使用高级绘制=1\n");
    LoadSelfDrawSettings();
    WriteButtonFile("[Top]\n1=,0,1,,,,一\n2=,0,2,,,,二\n");
    EXPECT_EQ(GetTopTitleStrip().GetCount(), 0);
    CSelfButtonBar& strip = EnsureTopTitleStripLoaded();
    EXPECT_EQ(&strip, &GetTopTitleStrip());
    EXPECT_EQ(strip.GetCount(), 2);
    EXPECT_EQ(strip.m_bLoaded, 1);
    EXPECT_EQ(strip.m_nAlignment, 1);
    // Later calls keep what was loaded, even when the file changes.
    WriteButtonFile("[Top]\n1=,0,1,,,,一\n");
    EXPECT_EQ(EnsureTopTitleStripLoaded().GetCount(), 2);
    ReleaseTopTitleStrip();
    EXPECT_EQ(EnsureTopTitleStripLoaded().GetCount(), 1);
}
