// Printing a drawn view: the print dialog through the modal hook, pages into a PDF, page sizes
// in device units, and the print preview frame.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FrameTestUtil.h"
#include "PdfTestSupport.h"
#include "platform/controls/PrintDialog.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/Print.h"
#include "platform/frame/PrintPreview.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

namespace {

class DrawnView : public plat::View {
 public:
  int pages = 1;
  std::vector<int> printed;
  plat::Rect lastDrawRect;
  int began = 0, ended = 0;
  bool onPreparePrinting(plat::PrintInfo& info) override {
    info.maxPage = pages;
    return doPreparePrinting(info);
  }
  void onBeginPrinting(plat::Dc&, plat::PrintInfo&) override { ++began; }
  void onEndPrinting(plat::Dc&, plat::PrintInfo&) override { ++ended; }
  void onPrint(plat::Dc& dc, plat::PrintInfo& info) override {
    printed.push_back(info.curPage);
    lastDrawRect = info.drawRect;
    View::onPrint(dc, info);
  }
  void onDraw(plat::Dc& dc) override {
    dc.fillSolidRect(plat::Rect{20, 20, 220, 120}, 0x0000FF);
    dc.textOut(20, 140, "600000 浦发银行");
  }
};

plat::ClassRegistration<plat::View, DrawnView> regDrawn("CTestDrawnView");

using frametest::pdfPageCount;

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clearModalAnswers();
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 640, 480}));
    plat::MdiChild* child = main.openChildFrame("", "CTestDrawnView", "print");
    ASSERT_NE(child, nullptr);
    view = dynamic_cast<DrawnView*>(child->activeView());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    plat::clearModalAnswers();
    main.destroy();
    frametest::settle();
  }
  QTemporaryDir dir;
  plat::MdiFrame main;
  DrawnView* view = nullptr;
};

}  // namespace

TEST_F(PrintTest, ADrawnViewPrintsAsAOnePagePdf) {
  const std::string pdf = dir.filePath("page.pdf").toStdString();
  plat::PrintInfo info;
  info.settings.outputFile = pdf;
  const int requests = plat::modalRequestCount();
  std::string asked;
  plat::pushModalAnswer([&](const plat::ModalRequest& r) {
    asked = r.className;
    return 1;
  });
  EXPECT_EQ(view->print(info), 1);
  EXPECT_EQ(plat::modalRequestCount(), requests + 1);
  EXPECT_EQ(asked, "PrintDialog");
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_EQ(view->printed, std::vector<int>{1});
  EXPECT_EQ(view->began, 1);
  EXPECT_EQ(view->ended, 1);
  // The page in device units: A4 at 150 dots an inch.
  const plat::Size a4 = plat::pageSizeInDeviceUnits(info.settings);
  EXPECT_NEAR(a4.cx, 1240, 1);
  EXPECT_NEAR(a4.cy, 1754, 1);
  EXPECT_EQ(view->lastDrawRect, (plat::Rect{0, 0, a4.cx, a4.cy}));
}

TEST_F(PrintTest, PagesRangesCancelAndPaperSizes) {
  view->pages = 3;
  plat::PrintInfo all;
  all.direct = true;
  all.settings.outputFile = dir.filePath("three.pdf").toStdString();
  EXPECT_EQ(view->print(all), 3);
  EXPECT_EQ(pdfPageCount(all.settings.outputFile), 3);

  view->printed.clear();
  plat::PrintInfo some = all;
  some.settings.outputFile = dir.filePath("two.pdf").toStdString();
  some.settings.fromPage = 2;
  EXPECT_EQ(view->print(some), 2);
  EXPECT_EQ(view->printed, (std::vector<int>{2, 3}));

  // The range chosen in the dialog is what prints.
  view->printed.clear();
  plat::PrintInfo chosen;
  chosen.settings.outputFile = dir.filePath("chosen.pdf").toStdString();
  plat::pushModalAnswer([](const plat::ModalRequest&) {
    auto* dlg = dynamic_cast<plat::PrintDialog*>(plat::CommonDialog::running());
    if (!dlg) return 2;
    dlg->setAnswer(plat::kPdfPrinterName, 1, plat::PD_PAGENUMS, 2, 2);
    return 1;
  });
  EXPECT_EQ(view->print(chosen), 1);
  EXPECT_EQ(view->printed, std::vector<int>{2});

  // A cancelled dialog prints nothing.
  plat::PrintInfo cancelled;
  cancelled.settings.outputFile = dir.filePath("none.pdf").toStdString();
  plat::pushModalAnswer([](const plat::ModalRequest&) { return 2; });
  EXPECT_EQ(view->print(cancelled), -1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(cancelled.settings.outputFile)));

  // A folder that does not exist: the job fails instead of claiming pages.
  plat::PrintInfo bad = all;
  bad.settings.outputFile = dir.filePath("no/such/x.pdf").toStdString();
  EXPECT_EQ(view->print(bad), -1);

  struct Case {
    const char* paper;
    bool landscape;
    int dpi, cx, cy;
  };
  for (const Case& c : {Case{"A4", false, 72, 595, 842}, Case{"A4", true, 72, 842, 595},
                        Case{"Letter", false, 100, 850, 1100}, Case{"A5", false, 72, 420, 595}}) {
    plat::PrintSettings s;
    s.paper = c.paper;
    s.landscape = c.landscape;
    s.dpi = c.dpi;
    const plat::Size got = plat::pageSizeInDeviceUnits(s);
    EXPECT_NEAR(got.cx, c.cx, 1) << c.paper;
    EXPECT_NEAR(got.cy, c.cy, 1) << c.paper;
  }
}

TEST_F(PrintTest, PreviewShowsTheViewsPages) {
  view->pages = 2;
  plat::PrintPreview preview;
  ASSERT_TRUE(preview.open(*view, plat::PrintSettings{}));
  EXPECT_EQ(preview.pageCount(), 2);
  EXPECT_EQ(preview.currentPage(), 1);
  EXPECT_TRUE(preview.nextPage());
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_FALSE(preview.nextPage());
  EXPECT_TRUE(preview.previousPage());
  // The page image holds the drawing: the red box at the top left of the page.
  const plat::Image& page = preview.pageImage(0);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(100, 60), plat::rgb(255, 0, 0));
  EXPECT_EQ(page.pixel(600, 900), plat::Color(0xFFFFFF));
  const QImage shot = plat::test::renderWindow(preview);
  EXPECT_FALSE(shot.isNull());
  // The bar's buttons: zoom within 1..3, then print from the preview, which closes it.
  EXPECT_EQ(preview.send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_ZOOMIN, 0), 1);
  EXPECT_EQ(preview.zoom(), 2);
  EXPECT_FALSE(preview.zoomOut() && preview.zoomOut());
  EXPECT_EQ(preview.zoom(), 1);
  preview.send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_NEXT, 0);
  EXPECT_EQ(preview.currentPage(), 2);
  const std::string pdf = dir.filePath("from-preview.pdf").toStdString();
  plat::pushModalAnswer([](const plat::ModalRequest&) { return 1; });
  plat::PrintPreview again;
  plat::PrintSettings s;
  s.outputFile = pdf;
  ASSERT_TRUE(again.open(*view, s));
  again.send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_PRINT, 0);
  EXPECT_EQ(pdfPageCount(pdf), 2);
  EXPECT_FALSE(again.exists());
  preview.send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_CLOSE, 0);
  EXPECT_FALSE(preview.exists());
}
