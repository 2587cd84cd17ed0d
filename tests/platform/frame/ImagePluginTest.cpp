// What the start draws loads none of Qt's image plugins: a tool bar made and a BMP decoded (the
// login window's background) read only with the decoders Qt has built in; the overflow button of
// a tool bar still shows the style's own pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCommonStyle>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/frame/MdiFrame.h"
#include "platform/frame/ToolBar.h"
#include "platform/paint/Image.h"

namespace {

// Whether any of Qt's image plugins is loaded in this process.
bool imagePluginLoaded() {
  int found = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/imageformats/")) *static_cast<int*>(data) = 1;
        return 0;
      },
      &found);
  return found != 0;
}

// A 2x2 24-bit BMP written byte by byte (Qt's writer would load the plugins itself): bottom row
// red, blue; top row green, white.
std::vector<std::uint8_t> pluginTestBmp() {
  std::vector<std::uint8_t> b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // size, 2x2, 24 bits
                                 0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0};
  const std::uint8_t rows[] = {0, 0, 255, 255, 0, 0, 0, 0,        // red, blue, padding
                               0, 255, 0, 255, 255, 255, 0, 0};   // green, white, padding
  b.insert(b.end(), std::begin(rows), std::end(rows));
  return b;
}

class PluginTestFrame : public plat::MdiFrame {};

}  // namespace

// Each case runs in a process of its own (the plugins, once loaded, stay): the exit code is 0
// when what it did loaded none, 2 when it failed, 1 when it loaded one.
TEST(ImagePlugins, StartPicturesLoadNone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        plat::Image image;
        const std::vector<std::uint8_t> bytes = pluginTestBmp();
        if (!image.loadFromMemory(bytes) || image.size() != plat::Size{2, 2} ||
            image.pixel(0, 1) != plat::rgb(255, 0, 0) || image.pixel(1, 0) != plat::rgb(255, 255, 255))
          std::exit(2);
        std::exit(imagePluginLoaded() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "")
      << "a BMP decoded";
  EXPECT_EXIT(
      {
        PluginTestFrame frame;
        plat::ToolBar bar;
        if (!frame.createMain("bars", plat::Rect{0, 0, 400, 300}) || !bar.createBar(frame, plat::CBRS_TOP, 0xE800))
          std::exit(2);
        std::exit(imagePluginLoaded() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "")
      << "a tool bar made";
}

TEST(ImagePlugins, ToolBarOverflowShowsTheStylesPictures) {
  QCommonStyle common;
  const struct {
    QStyle::StandardPixmap which;
    Qt::LayoutDirection direction;
  } cases[] = {{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
               {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
               {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight}};
  for (const auto& c : cases) {
    QStyleOption option;
    option.direction = c.direction;
    const QIcon shown = QApplication::style()->standardIcon(c.which, &option);
    const QIcon own = common.standardIcon(c.which, &option);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(shown.availableSizes(), own.availableSizes()) << c.which << " " << c.direction;
    for (const QSize& size : own.availableSizes())
      EXPECT_EQ(shown.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                own.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32))
          << c.which << " " << c.direction << " " << size.width();
  }
}
