// A dialog bar built from its dialog template, and the print preview hosted in a frame of the
// program's own that redraws its pages on request.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FrameTestUtil.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/Print.h"
#include "platform/frame/PrintPreview.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"

namespace previewhosttest_local {

constexpr std::uint32_t kBarTemplate = 61210;
constexpr int kButtonId = 61211;
constexpr int kEditId = 61212;

void RegisterBarTemplate() {
  if (plat::resources::contains(plat::ResourceKind::Dialog, kBarTemplate)) return;
  plat::DialogTemplate t;
  t.id = kBarTemplate;
  t.rect = {0, 0, 200, 24};
  t.style = plat::WS_CHILD;
  t.pushButton("打印", kButtonId, {4, 5, 40, 14});
  t.ltext("左边距:", plat::IDC_STATIC, {50, 7, 30, 10});
  t.editText(kEditId, {82, 5, 40, 13});
  plat::resources::addDialog(t);
}

// Notes the commands of its controls.
class NotingBar : public plat::DialogBar {
 public:
  std::vector<std::pair<std::uint32_t, std::uint32_t>> commands;

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId) override {
    commands.push_back({id, code});
    return true;
  }
};

// Draws its page count and a box at the current offset.
class OffsetView : public plat::View {
 public:
  int pages = 1;
  int offset = 0;
  int rendered = 0;
  bool onPreparePrinting(plat::PrintInfo& info) override {
    info.maxPage = pages;
    return doPreparePrinting(info);
  }
  void onPrint(plat::Dc& dc, plat::PrintInfo&) override {
    ++rendered;
    dc.fillSolidRect(plat::Rect{offset, 0, offset + 50, 50}, 0x0000FF);
  }
};

class PreviewHost : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::CreateParams p;
    p.className = "PreviewHostFrame";
    p.style = plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE;
    p.rect = {0, 0, 700, 500};
    ASSERT_TRUE(frame.createFrame(p));
    ASSERT_TRUE(viewFrame.createFrame(p));
    ASSERT_TRUE(view.createChild(viewFrame, {0, 0, 300, 200}, plat::AFX_IDW_PANE_FIRST));
  }
  void TearDown() override {
    preview.destroy();
    frame.destroy();
    viewFrame.destroy();
    frametest::settle();
  }
  plat::FrameWindow frame;
  plat::FrameWindow viewFrame;
  OffsetView view;
  plat::PrintPreview preview;
};

TEST_F(PreviewHost, ADialogBarMakesItsTemplatesControls) {
  RegisterBarTemplate();
  NotingBar bar;
  ASSERT_TRUE(bar.createBar(frame, kBarTemplate, plat::CBRS_TOP, 61200, {}));
  plat::Window* button = bar.templateItem(kButtonId);
  plat::Window* edit = bar.templateItem(kEditId);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(button->text(), "打印");
  EXPECT_GT(bar.barSize().cx, 0);  // the template's size
  EXPECT_GT(bar.barSize().cy, 0);
  // A click and typed text reach the bar's own command handler.
  button->parent()->send(plat::WM_COMMAND, plat::makeWParam(kButtonId, plat::BN_CLICKED), button->id());
  edit->setText("20");
  bool clicked = false, updated = false;
  for (auto [id, code] : bar.commands) {
    clicked |= id == std::uint32_t(kButtonId) && code == plat::BN_CLICKED;
    updated |= id == std::uint32_t(kEditId) && code == plat::EN_UPDATE;
  }
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(updated);
  // A bar whose id names no template has no controls.
  NotingBar plain;
  ASSERT_TRUE(plain.createBar(frame, 61299, plat::CBRS_BOTTOM, 61201, {100, 20}));
  EXPECT_EQ(plain.templateItem(kButtonId), nullptr);
}

TEST_F(PreviewHost, ThePreviewIsTheFramesClientAndRedrawsOnRequest) {
  view.pages = 2;
  ASSERT_TRUE(preview.openInFrame(frame, view, plat::PrintSettings{}));
  EXPECT_EQ(frame.clientWindow(), &preview);
  EXPECT_EQ(preview.parent(), &frame);
  EXPECT_EQ(preview.pageCount(), 2);
  EXPECT_EQ(preview.pageImage(0).pixel(10, 10), plat::Color(0x0000FF));
  ASSERT_TRUE(preview.nextPage());
  const int before = view.rendered;
  view.offset = 100;
  view.pages = 3;
  ASSERT_TRUE(preview.refresh());
  EXPECT_GT(view.rendered, before);
  EXPECT_EQ(preview.pageCount(), 3);
  EXPECT_EQ(preview.currentPage(), 2);  // the page shown stays
  EXPECT_EQ(preview.pageImage(0).pixel(10, 10), plat::Color(0xFFFFFF));
  EXPECT_EQ(preview.pageImage(0).pixel(110, 10), plat::Color(0x0000FF));
  view.pages = 1;
  ASSERT_TRUE(preview.refresh());
  EXPECT_EQ(preview.currentPage(), 1);
  view.destroy();
  EXPECT_FALSE(preview.refresh());
}

TEST(PrinterAbort, AnAbortedJobLeavesNoFile) {
  QTemporaryDir dir;
  plat::PrintSettings settings;
  settings.outputFile = dir.filePath("aborted.pdf").toStdString();
  settings.docName = "Orvex";
  plat::PrinterDc printer;
  ASSERT_TRUE(printer.begin(settings));
  ASSERT_TRUE(printer.startPage());
  ASSERT_TRUE(printer.endPage());
  printer.abort();
  EXPECT_FALSE(printer.isActive());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.outputFile)));
  // A finished job keeps its file.
  ASSERT_TRUE(printer.begin(settings));
  ASSERT_TRUE(printer.startPage());
  ASSERT_TRUE(printer.endPage());
  EXPECT_TRUE(printer.end());
  EXPECT_TRUE(QFile::exists(QString::fromStdString(settings.outputFile)));
}

}  // namespace previewhosttest_local
