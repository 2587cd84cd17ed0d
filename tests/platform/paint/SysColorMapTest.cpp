// System colours set over the palette, and the classic button colours mapped to them.
#include <gtest/gtest.h>

#include "platform/paint/Screen.h"
#include "platform/paint/SysColorMap.h"

namespace {

using namespace plat;

class SysColors : public ::testing::Test {
 protected:
  void TearDown() override { resetSysColors(); }
};

TEST_F(SysColors, ASetColourIsAnsweredUntilReset) {
  const Color before = getSysColor(COLOR_BTNFACE);
  setSysColor(COLOR_BTNFACE, rgb(1, 2, 3));
  EXPECT_EQ(getSysColor(COLOR_BTNFACE), rgb(1, 2, 3));
  EXPECT_NE(getSysColor(COLOR_BTNTEXT), rgb(1, 2, 3));
  resetSysColors();
  EXPECT_EQ(getSysColor(COLOR_BTNFACE), before);
}

TEST_F(SysColors, TheFourClassicColoursBecomeTheButtonColoursAndOthersStay) {
  setSysColor(COLOR_BTNTEXT, rgb(10, 0, 0));
  setSysColor(COLOR_BTNSHADOW, rgb(0, 20, 0));
  setSysColor(COLOR_BTNFACE, rgb(0, 0, 30));
  setSysColor(COLOR_BTNHIGHLIGHT, rgb(40, 40, 0));
  Bitmap b(6, 1);
  const Color in[6] = {rgb(0, 0, 0), rgb(128, 128, 128), rgb(192, 192, 192), rgb(255, 255, 255),
                       rgb(255, 0, 255), rgb(127, 128, 128)};
  const Color out[6] = {rgb(10, 0, 0), rgb(0, 20, 0), rgb(0, 0, 30), rgb(40, 40, 0), rgb(255, 0, 255),
                        rgb(127, 128, 128)};
  for (int x = 0; x < 6; ++x) b.setPixel(x, 0, in[x]);
  ASSERT_TRUE(mapTo3dColors(b));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(b.pixel(x, 0), out[x]) << "pixel " << x;
  Bitmap empty;
  EXPECT_FALSE(mapTo3dColors(empty));
}

}  // namespace
