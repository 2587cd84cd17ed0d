// The control colour set and the settings object's system colours follow the system colours.
#include "common/SysColorSet.h"

#include "common/TempProgramDir.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Screen.h"

#include <gtest/gtest.h>

namespace {

class SysColorSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setSysColor(plat::COLOR_BTNFACE, plat::rgb(100, 100, 100));
        plat::setSysColor(plat::COLOR_BTNHIGHLIGHT, plat::rgb(201, 150, 100));
        plat::setSysColor(plat::COLOR_BTNSHADOW, plat::rgb(50, 50, 50));
        plat::setSysColor(plat::COLOR_BTNTEXT, plat::rgb(1, 2, 3));
        plat::setSysColor(plat::COLOR_INFOTEXT, plat::rgb(4, 5, 6));
        plat::setSysColor(plat::COLOR_INFOBK, plat::rgb(250, 250, 200));
    }
    void TearDown() override { plat::resetSysColors(); }
};

TEST_F(SysColorSetTest, ColoursAndBrushesComeFromTheSystemColours)
{
    SysColorSet set;
    EXPECT_EQ(set.clrBtnFace, plat::rgb(100, 100, 100));
    EXPECT_EQ(set.clrBtnHilite, plat::rgb(201, 150, 100));
    EXPECT_EQ(set.clrBtnShadow, plat::rgb(50, 50, 50));
    EXPECT_EQ(set.clrBtnText, plat::rgb(1, 2, 3));
    EXPECT_EQ(set.brBtnFace.color(), plat::rgb(100, 100, 100));
    EXPECT_EQ(set.brBtnShadow.color(), plat::rgb(50, 50, 50));
    // Face + (highlight - face) / 2 in every channel.
    EXPECT_EQ(set.brLight.color(), plat::rgb(150, 125, 100));
    EXPECT_EQ(set.fontBold.logFont().weight, plat::FW_BOLD);
    EXPECT_TRUE(set.fontUnderline.logFont().underline);
    EXPECT_FALSE(set.fontRegular.logFont().underline);
}

TEST_F(SysColorSetTest, UpdateKeepsThePlacesAndReadsTheNewValues)
{
    SysColorSet& set = GetSysColorSet();
    set.Update();
    const plat::Color* face = &set.clrBtnFace;
    plat::setSysColor(plat::COLOR_BTNFACE, plat::rgb(7, 7, 7));
    set.Update();
    EXPECT_EQ(&GetSysColorSet().clrBtnFace, face);
    EXPECT_EQ(*face, plat::rgb(7, 7, 7));
}

TEST_F(SysColorSetTest, TheSettingsObjectsSystemColoursAreTheSystems)
{
    TempProgramDir dir;
    CPublicData data;
    data.LoadSettings();
    struct Case {
        int id;
        plat::Color colour;
    };
    // The data tip's title background (tooltip background) and text (tooltip text).
    for (const Case& c : {Case{121, plat::rgb(250, 250, 200)}, Case{124, plat::rgb(4, 5, 6)}}) {
        ColorProperty* p = data.GetColorProperty(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->crColor, c.colour) << c.id;
    }
}

} // namespace
