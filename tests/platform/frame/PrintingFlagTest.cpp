// The printing flag of a Dc: set by the printer's Dc and by the print preview's page Dc, off
// for window and memory Dcs.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "FrameTestUtil.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/Print.h"
#include "platform/frame/PrintPreview.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"

namespace {

class FlagView : public plat::View {
 public:
  std::vector<bool> seen;
  bool onPreparePrinting(plat::PrintInfo& info) override {
    info.maxPage = 1;
    return true;
  }
  void onPrint(plat::Dc& dc, plat::PrintInfo&) override { seen.push_back(dc.isPrinting()); }
  void onDraw(plat::Dc& dc) override { seen.push_back(dc.isPrinting()); }
};

plat::ClassRegistration<plat::View, FlagView> regFlag("CTestFlagView");

}  // namespace

TEST(PrintingFlag, WindowAndMemoryDcsAreNotPrinting) {
  QImage image(4, 4, QImage::Format_RGB32);
  plat::Dc windowDc(image);
  plat::Dc memoryDc;
  EXPECT_FALSE(windowDc.isPrinting());
  EXPECT_FALSE(memoryDc.isPrinting());
  memoryDc.setPrinting(true);
  EXPECT_TRUE(memoryDc.isPrinting());
}

TEST(PrintingFlag, ThePrinterDcIsPrinting) {
  QTemporaryDir dir;
  plat::PrinterDc printer;
  plat::PrintSettings settings;
  settings.outputFile = dir.filePath("flag.pdf").toStdString();
  ASSERT_TRUE(printer.begin(settings));
  EXPECT_TRUE(printer.dc().isPrinting());
  EXPECT_TRUE(printer.end());
}

TEST(PrintingFlag, ThePreviewPageDcIsPrintingAndTheScreenIsNot) {
  plat::MdiFrame main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 640, 480}));
  plat::MdiChild* child = main.openChildFrame("", "CTestFlagView", "flag");
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<FlagView*>(child->activeView());
  ASSERT_NE(view, nullptr);
  {
    plat::PrintPreview preview;
    ASSERT_TRUE(preview.open(*view, plat::PrintSettings{}));
    ASSERT_FALSE(view->seen.empty());
    EXPECT_TRUE(view->seen.back());
  }
  view->seen.clear();
  QImage image(8, 8, QImage::Format_RGB32);
  plat::Dc screen(image);
  view->onDraw(screen);
  ASSERT_EQ(view->seen.size(), 1u);
  EXPECT_FALSE(view->seen[0]);
  main.destroy();
  frametest::settle();
}
