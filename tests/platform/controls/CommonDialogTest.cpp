// Common dialogs answered through the modal hook: file open/save checks, folder, colour,
// font and print.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "ControlsTestUtil.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/FolderDialog.h"
#include "platform/controls/FontDialog.h"
#include "platform/controls/PrintDialog.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>

#include <functional>

using namespace plat;
namespace fs = std::filesystem;

namespace {

class CommonDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("plat_controls_cd_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "exists.txt") << "x";
  }
  void TearDown() override {
    clearModalAnswers();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  template <class T>
  static void answer(std::function<void(T&)> fill, int code = IDOK) {
    pushModalAnswer([fill, code](const ModalRequest&) {
      auto* d = dynamic_cast<T*>(CommonDialog::running());
      if (!d) return IDCANCEL;
      fill(*d);
      return code;
    });
  }
  fs::path dir;
};

TEST_F(CommonDialogTest, FilterParsesAndSaveAddsTheDefaultExtension) {
  auto f = FileDialog::parseFilter("文本文件 (*.txt)|*.txt|数据文件|*.dat;*.day|所有文件 (*.*)|*.*||");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1].first, "数据文件");
  EXPECT_EQ(f[1].second, "*.dat;*.day");
  EXPECT_TRUE(FileDialog::parseFilter("").empty());
  // What the native dialog shows and matches: the patterns once, in every case the files may have.
  const struct {
    const char* name;
    const char* patterns;
    const char* shown;
  } natives[] = {
      {"公式类型1 (*.EXP)", "*.EXP", "公式类型1 (*.EXP *.exp)"},
      {"数据文件", "*.dat;*.Day", "数据文件 (*.dat *.DAT *.Day *.day *.DAY)"},
      {"所有文件 (*.*)", "*.*", "所有文件 (*.*)"},
  };
  for (const auto& n : natives) EXPECT_EQ(FileDialog::nativeFilter(n.name, n.patterns), n.shown) << n.name;

  FileDialog save(false, "txt", "新建", OFN_OVERWRITEPROMPT, "文本文件|*.txt||");
  answer<FileDialog>([&](FileDialog& d) {
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.fileName(), "新建");
    d.setAnswer((dir / "报表").string());
  });
  EXPECT_EQ(save.doModal(), IDOK);
  EXPECT_EQ(save.getFileName(), "报表.txt");
  EXPECT_EQ(save.getFileExt(), "txt");
  EXPECT_EQ(save.getFileTitle(), "报表");
  EXPECT_EQ(save.getFolderPath(), dir.string());
}

TEST_F(CommonDialogTest, OverwritePromptAndMissingFileAskAgain) {
  {
    FileDialog save(false, "txt", {}, OFN_OVERWRITEPROMPT);
    std::string question;
    answer<FileDialog>([&](FileDialog& d) { d.setAnswer((dir / "exists.txt").string()); });
    pushModalAnswer([&](const ModalRequest& r) {
      question = r.text;
      EXPECT_EQ(r.type & MB_TYPEMASK, MB_YESNO);
      return IDNO;  // don't replace: the dialog asks again
    });
    answer<FileDialog>([&](FileDialog& d) { d.setAnswer((dir / "other.txt").string()); });
    EXPECT_EQ(save.doModal(), IDOK);
    EXPECT_EQ(question, "exists.txt 已存在。\n要替换它吗？");
    EXPECT_EQ(save.getFileName(), "other.txt");
  }
  {
    FileDialog open(true, {}, {}, OFN_FILEMUSTEXIST);
    int boxes = 0;
    answer<FileDialog>([&](FileDialog& d) { d.setAnswer((dir / "missing.txt").string()); });
    pushModalAnswer([&](const ModalRequest& r) {
      ++boxes;
      EXPECT_EQ(r.kind, ModalRequest::Kind::MessageBox);
      return IDOK;
    });
    answer<FileDialog>([](FileDialog&) {}, IDCANCEL);
    EXPECT_EQ(open.doModal(), IDCANCEL);
    EXPECT_EQ(boxes, 1);
  }
}

TEST_F(CommonDialogTest, FolderColourFontAndPrintReturnTheirAnswers) {
  FolderDialog folder("选择数据目录");
  answer<FolderDialog>([&](FolderDialog& d) { d.setAnswer(dir.string()); });
  EXPECT_EQ(folder.doModal(), IDOK);
  EXPECT_EQ(folder.folder(), dir.string());
  FolderDialog bad;
  answer<FolderDialog>([&](FolderDialog& d) { d.setAnswer((dir / "nope").string()); });
  EXPECT_EQ(bad.doModal(), IDCANCEL);

  ColorDialog color(rgb(1, 2, 3), CC_RGBINIT | CC_FULLOPEN);
  answer<ColorDialog>([](ColorDialog& d) {
    EXPECT_EQ(d.getColor(), rgb(1, 2, 3));
    d.setAnswer(rgb(255, 0, 0));
  });
  EXPECT_EQ(color.doModal(), IDOK);
  EXPECT_EQ(color.getColor(), 0x0000FFu);

  LogFont lf;
  lf.faceName = "宋体";
  lf.height = -12;
  FontDialog font(&lf);
  answer<FontDialog>([](FontDialog& d) {
    LogFont chosen = d.getLogFont();
    chosen.height = -16;
    chosen.weight = FW_BOLD;
    d.setAnswer(chosen, rgb(0, 0, 255));
  });
  EXPECT_EQ(font.doModal(), IDOK);
  EXPECT_EQ(font.getLogFont().faceName, "宋体");
  EXPECT_EQ(font.pointSize(), 12);
  EXPECT_EQ(font.getColor(), 0xFF0000u);

  PrintDialog print;
  print.setPrinters({"默认打印机", "PDF"});
  print.setPageLimits(1, 5);
  answer<PrintDialog>([](PrintDialog& d) { d.setAnswer("PDF", 2, PD_PAGENUMS, 2, 9); });  // past the last page
  pushModalAnswer([](const ModalRequest& r) { return r.kind == ModalRequest::Kind::MessageBox ? IDOK : IDCANCEL; });
  answer<PrintDialog>([](PrintDialog& d) { d.setAnswer("PDF", 2, PD_PAGENUMS, 2, 4); });
  EXPECT_EQ(print.doModal(), IDOK);
  EXPECT_EQ(print.printerName(), "PDF");
  EXPECT_EQ(print.copies(), 2);
  EXPECT_TRUE(print.printRange());
  EXPECT_EQ(print.toPage(), 4);
}

}  // namespace

namespace {

// The dialog the user sees, run instead of answered: the hook looks at its controls.
class ShownPrintDialog : public PrintDialog {
 public:
  using PrintDialog::PrintDialog;
  using PrintDialog::runNative;
};

struct ShownControl {
  std::string text;
  Rect rect;
};

std::vector<ShownControl> ControlsOf(WindowId dialog) {
  std::vector<ShownControl> shown;
  if (Window* w = Window::fromId(dialog))
    for (Window* child : w->children())
      if (child->style() & WS_VISIBLE) shown.push_back({child->text(), child->rectInParent()});
  return shown;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// With only the PDF printer the setup and the print dialog say so in a line of their own that
// no other control covers; without a note nothing is added.
TEST_F(CommonDialogTest, APrinterNoteShowsOnItsOwnLineInBothPrintDialogs) {
  const std::string note = "只有 PDF 打印机：打印的内容保存为 PDF 文件。";
  for (const bool setupOnly : {true, false}) {
    for (const std::string& given : {note, std::string()}) {
      ShownPrintDialog print(setupOnly);
      print.setPrinters({"PDF"});
      print.setPrinterNote(given);
      std::vector<ShownControl> shown;
      pushModalAnswer([&](const ModalRequest& r) {
        shown = ControlsOf(r.window);
        return IDCANCEL;
      });
      EXPECT_FALSE(print.runNative());
      const auto at = std::find_if(shown.begin(), shown.end(), [&](const ShownControl& c) { return c.text == note; });
      ASSERT_EQ(at != shown.end(), !given.empty()) << setupOnly;
      if (at == shown.end()) continue;
      for (const ShownControl& other : shown)
        if (&other != &*at) { EXPECT_FALSE(Overlap(other.rect, at->rect)) << other.text << " covers the note"; }
    }
  }
}

// What describes the screen names the dialogs the toolkit made itself (the file dialog shown
// natively) by their titles, and not this layer's own windows, dialog parent or not.
TEST_F(CommonDialogTest, TheToolkitsOwnDialogsAreListedByTitleAndOurWindowsAreNot) {
  Window own;
  ASSERT_TRUE(own.createPopup(0, Rect{10, 10, 200, 100}, WS_POPUP | WS_CAPTION | WS_VISIBLE));
  own.setText("更改图标");
  EXPECT_TRUE(toolkitDialogsOnScreen().empty());
  {
    // Gone before the window it hangs from, which would delete it with its widget.
    QDialog file(own.widget());
    file.setWindowTitle("打开");
    file.show();
    QDialog hidden;
    hidden.setWindowTitle("隐藏");
    EXPECT_EQ(toolkitDialogsOnScreen(), (std::vector<std::string>{"打开"}));
    file.hide();
    EXPECT_TRUE(toolkitDialogsOnScreen().empty());
  }
  own.destroy();
}

// The desktop's font dialog opens on the family, style and size of the description it is given
// (a face without an installed family by the one that draws it), and OK with nothing changed
// gives the description back as it was: a bold table font stays upright and keeps its face.
TEST_F(CommonDialogTest, TheFontDialogOpensOnTheFontInForceAndOkWithoutAChangeKeepsIt) {
  struct Case {
    const char* face;
    int height;
    int weight;
    bool italic;
    int points;
  } cases[] = {
      {"System", 16, FW_BOLD, false, 12},   // the table's dynamic text, a cell height
      {"System", -16, FW_BOLD, false, 12},
      {"宋体", -12, FW_NORMAL, false, 9},
      {"黑体", -21, FW_NORMAL, false, 16},
      {"Times New Roman", -16, FW_NORMAL, true, 12},
      {"Arial", -13, FW_BOLD, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face + std::string(" ") + std::to_string(c.height));
    LogFont lf;
    lf.faceName = c.face;
    lf.height = c.height;
    lf.weight = c.weight;
    lf.italic = c.italic;
    lf.charSet = GB2312_CHARSET;
    FontDialog dialog(&lf);
    const FontDialog::Shown shown = dialog.shownFont();
    EXPECT_EQ(shown.points, c.points);
    const QString family = QString::fromStdString(shown.family);
    if (std::string(c.face) == "System") {
      // The desktop's Chinese face, by its own name.
      EXPECT_EQ(shown.family, Font::chineseFamilyFor("System"));
      if (Font::isFamilyInstalled(shown.family)) {
        EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese)) << shown.family;
      }
    } else {
      EXPECT_EQ(shown.family, Font::familyFor(c.face));
    }
    if (Font::isFamilyInstalled(shown.family)) {
      const QString style = QString::fromStdString(shown.style);
      EXPECT_EQ(QFontDatabase::italic(family, style), c.italic) << shown.style;
      EXPECT_EQ(QFontDatabase::weight(family, style) >= QFont::DemiBold, c.weight == FW_BOLD) << shown.style;
    }

    // The real dialog: what it opens on, then OK.
    QString openFamily, openStyle;
    int openPoints = 0;
    int polls = 0;
    std::function<void()> look = [&] {
      QFontDialog* open = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFontDialog*>(w); d && d->isVisible()) open = d;
      if (!open) {
        if (++polls < 200) QTimer::singleShot(0, look);
        return;
      }
      openFamily = open->currentFont().family();
      openStyle = QFontDatabase::styleString(open->currentFont());
      openPoints = open->currentFont().pointSize();
      open->accept();
    };
    QTimer::singleShot(0, look);
    ASSERT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.getLogFont(), lf);
    if (Font::isFamilyInstalled(shown.family)) {
      EXPECT_EQ(openFamily.toStdString(), shown.family);
      EXPECT_EQ(openStyle.toStdString(), shown.style);
      EXPECT_EQ(openPoints, c.points);
    }
  }
}

// The file dialog's list in the program's words: a type for every file, sizes and the day a
// file changed as the rest of the program writes them.
TEST_F(CommonDialogTest, TheFileListShowsTypesSizesAndChineseDates) {
  fs::create_directories(dir / "子目录");
  std::ofstream(dir / "ten.txt") << "0123456789";
  std::ofstream(dir / "two.Day") << std::string(2048, 'x');
  std::ofstream(dir / "README") << "";
  // 2026-06-15 12:00 UTC: the same day in every time zone.
  const auto noon = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1781524800)));
  fs::last_write_time(dir / "ten.txt", noon);
  const struct {
    const char* name;
    int column;
    const char* shown;
  } cases[] = {
      {"子目录", 2, "文件夹"}, {"子目录", 1, ""},       {"ten.txt", 2, "TXT 文件"}, {"two.Day", 2, "DAY 文件"},
      {"README", 2, "文件"},   {"ten.txt", 1, "10 字节"}, {"two.Day", 1, "2.0 KB"},   {"ten.txt", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fileDialogColumnText((dir / c.name).string(), c.column), c.shown) << c.name << " " << c.column;
  const std::string changed = fileDialogColumnText((dir / "ten.txt").string(), 3);
  EXPECT_EQ(changed.size(), std::string("2026-06-15 12:00").size()) << changed;
  EXPECT_EQ(changed.rfind("2026-06-15 ", 0), 0u) << changed;
}
