// Documents through the document manager: new, save, reopen, recent files, closing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include <string>

#include "FrameTestUtil.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/ModalHook.h"

namespace {

// A document of one line of text; files not starting with "NOTE" are refused.
class NoteDoc : public plat::Document {
 public:
  std::string text;
  bool load(const std::vector<std::uint8_t>& bytes) override {
    const std::string s(bytes.begin(), bytes.end());
    if (s.rfind("NOTE", 0) != 0) return false;
    text = s.substr(4);
    return true;
  }
  bool store(std::vector<std::uint8_t>& bytes) const override {
    const std::string s = "NOTE" + text;
    bytes.assign(s.begin(), s.end());
    return true;
  }
  void deleteContents() override { text.clear(); }
};

class NoteView : public plat::View {
 public:
  int initialUpdates = 0;
  int updates = 0;
  void onInitialUpdate() override { ++initialUpdates; }
  void onUpdate(plat::View*, plat::LParam, void*) override { ++updates; }
};

plat::ClassRegistration<plat::Document, NoteDoc> regDoc("CNoteDoc");
plat::ClassRegistration<plat::View, NoteView> regView("CNoteView");

std::string readFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void writeFile(const std::string& path, const std::string& s) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(s.data(), qint64(s.size()));
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 640, 480}));
    manager.setMainFrame(&main);
    auto t = std::make_unique<plat::DocTemplate>(1, "CNoteDoc", "", "CNoteView");
    t->setStrings("Note", ".note");
    tmpl = manager.addDocTemplate(std::move(t));
  }
  void TearDown() override {
    main.destroy();
    frametest::settle();
  }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  QTemporaryDir dir;
  plat::MdiFrame main;
  plat::DocManager manager;
  plat::DocTemplate* tmpl = nullptr;
};

}  // namespace

TEST_F(DocumentTest, SavedDocumentReopensAndTheRecentListUpdates) {
  auto* doc = dynamic_cast<NoteDoc*>(manager.fileNew());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->title(), "Note1");
  ASSERT_EQ(doc->views().size(), 1u);
  auto* view = dynamic_cast<NoteView*>(doc->views()[0]);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->initialUpdates, 1);
  EXPECT_EQ(tmpl->viewClass(), "CNoteView");
  EXPECT_EQ(main.activeChild()->text(), "Note1");

  doc->text = "buy 600000";
  doc->setModifiedFlag();
  // Save without a path asks for one; without an answer nothing is written.
  EXPECT_FALSE(doc->doFileSave());
  const std::string file = path("a.note");
  manager.setFileNamePrompt([&](plat::Document&, std::string* p) {
    *p = file;
    return true;
  });
  // ID_FILE_SAVE goes along the route: the active view, then its document saves.
  EXPECT_EQ(main.send(plat::WM_COMMAND, plat::makeWParam(plat::ID_FILE_SAVE, 0), 0), 1);
  EXPECT_EQ(readFile(file), "NOTEbuy 600000");
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->title(), "a.note");
  EXPECT_EQ(main.activeChild()->text(), "a.note");
  ASSERT_EQ(manager.recentFiles().size(), 1);
  EXPECT_EQ(manager.recentFiles().files()[0], file);

  // Closing the document closes its frame; the document goes with it.
  doc->onCloseDocument();
  frametest::settle();
  EXPECT_TRUE(manager.documents().empty());
  EXPECT_TRUE(main.windowList().empty());

  // Another file, then the first again through the recent list.
  const std::string other = path("b.note");
  writeFile(other, "NOTEsell");
  ASSERT_NE(manager.openDocumentFile(other), nullptr);
  EXPECT_EQ(manager.recentFiles().files(), (std::vector<std::string>{other, file}));
  auto* again = dynamic_cast<NoteDoc*>(manager.openRecentFile(1));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text, "buy 600000");
  EXPECT_EQ(again->pathName(), file);
  EXPECT_EQ(manager.recentFiles().files(), (std::vector<std::string>{file, other}));
  // Opening an open file activates its frame instead of a second copy.
  main.mdiActivate(main.windowList()[0]);
  EXPECT_EQ(manager.openDocumentFile(file), again);
  EXPECT_EQ(manager.documents().size(), 2u);
  EXPECT_EQ(main.activeDocument(), nullptr);  // the main frame has no view of its own
  EXPECT_EQ(main.activeChild()->activeDocument(), again);
}

TEST_F(DocumentTest, UnreadableFilesOpenNothingAndFailedSavesKeepTheOldFile) {
  const std::string bad = path("bad.note");
  writeFile(bad, "garbage");
  EXPECT_EQ(manager.openDocumentFile(bad), nullptr);
  EXPECT_EQ(manager.openDocumentFile(path("missing.note")), nullptr);
  frametest::settle();
  EXPECT_TRUE(manager.documents().empty());
  EXPECT_TRUE(main.windowList().empty());
  EXPECT_EQ(manager.recentFiles().size(), 0);

  const std::string good = path("good.note");
  writeFile(good, "NOTEkeep");
  auto* doc = dynamic_cast<NoteDoc*>(manager.openDocumentFile(good));
  ASSERT_NE(doc, nullptr);
  doc->text = "new";
  EXPECT_FALSE(doc->doSave(dir.filePath("no/such/folder/x.note").toStdString()));
  EXPECT_FALSE(doc->lastError().empty());
  EXPECT_EQ(doc->pathName(), good);
  EXPECT_EQ(readFile(good), "NOTEkeep");
}

TEST_F(DocumentTest, AShortWriteLeavesTheOldFile) {
  const std::string good = path("short.note");
  writeFile(good, "NOTEkeep");
  auto* doc = dynamic_cast<NoteDoc*>(manager.openDocumentFile(good));
  ASSERT_NE(doc, nullptr);
  doc->text = std::string(200, 'x');
  // A file-size limit cuts the write short for every user, root too.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = before;
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool saved = doc->doSave(good);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(readFile(good), "NOTEkeep");
  EXPECT_TRUE(doc->doSave(good));
  EXPECT_EQ(readFile(good), "NOTE" + std::string(200, 'x'));
}

TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender) {
  plat::Document* doc = manager.fileNew();
  ASSERT_NE(doc, nullptr);
  plat::MdiChild* second = main.createChildFrame("", "second");
  ASSERT_NE(second, nullptr);
  auto* v2 = dynamic_cast<NoteView*>(second->onCreateClient("CNoteView", doc));
  ASSERT_NE(v2, nullptr);
  auto* v1 = dynamic_cast<NoteView*>(doc->views()[0]);
  doc->updateAllViews(v1);
  EXPECT_EQ(v1->updates, 0);
  EXPECT_EQ(v2->updates, 1);
  EXPECT_EQ(doc->frames().size(), 2u);
  // One frame of two going leaves the document open.
  second->close();
  frametest::settle();
  EXPECT_EQ(manager.documents().size(), 1u);
  EXPECT_EQ(doc->views().size(), 1u);
}

TEST(RecentFileListTest, KeepsMostRecentFirstWithinCapacityAndRoundTrips) {
  QTemporaryDir dir;
  plat::RecentFileList list(3);
  for (const char* f : {"/d/a", "/d/b", "/d/c", "/d/b", "/d/e"}) list.add(f);
  EXPECT_EQ(list.files(), (std::vector<std::string>{"/d/e", "/d/b", "/d/c"}));
  EXPECT_EQ(list.menuText(1), "&2 b");
  const std::string ini = dir.filePath("set.ini").toStdString();
  ASSERT_TRUE(list.save(ini));
  plat::RecentFileList back(3);
  back.load(ini);
  EXPECT_EQ(back.files(), list.files());
  list.remove(0);
  list.remove(0);
  ASSERT_TRUE(list.save(ini));
  back.load(ini);
  EXPECT_EQ(back.files(), (std::vector<std::string>{"/d/c"}));  // stale entries are removed
}

TEST_F(DocumentTest, FileOpenCommandOpensTheChosenFileAndCancelOpensNothing) {
  const std::string file = path("chosen.note");
  writeFile(file, "NOTEpicked");
  std::string kind;
  plat::pushModalAnswer([&](const plat::ModalRequest& r) {
    kind = r.className;
    auto* d = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
    if (!d) return plat::IDCANCEL;
    d->setAnswer(file);
    return plat::IDOK;
  });
  EXPECT_TRUE(manager.handleCommand(plat::ID_FILE_OPEN, 0, 0));
  EXPECT_EQ(kind, "FileOpenDialog");
  ASSERT_EQ(manager.documents().size(), 1u);
  auto* doc = dynamic_cast<NoteDoc*>(manager.documents().front());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->text, "picked");

  plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
  EXPECT_EQ(manager.fileOpen(), nullptr);
  EXPECT_EQ(manager.documents().size(), 1u);
  plat::clearModalAnswers();
}
