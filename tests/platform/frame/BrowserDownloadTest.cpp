// The embedded browser's downloads: where a file a page hands over is written, and what the
// user is told once it ended.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ModalHook.h"
#include "platform/web/Browser.h"
#include "tests/platform/system/LoopbackHttpServer.h"

namespace browserdownloadtest {

// Lets a test end a download the way the engine does.
class DownloadingBrowser : public plat::Browser {
 public:
  using plat::Browser::onDownloadFinished;
};

void putFile(const std::string& path, const std::string& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), qint64(bytes.size()));
}

// The boxes shown while it lives: their texts; none runs its loop.
struct BoxRecorder {
  std::vector<std::string> texts;
  BoxRecorder() {
    plat::setModalHook([this](const plat::ModalRequest& r) {
      if (r.kind == plat::ModalRequest::Kind::MessageBox) texts.push_back(r.text);
      return plat::IDOK;
    });
  }
  ~BoxRecorder() { plat::setModalHook(nullptr); }
};

// The opener's files while it lives; the desktop gets none.
struct OpenerRecorder {
  std::vector<std::string> opened;
  OpenerRecorder() {
    plat::setOpenLocalFileHookForTests([this](const std::string& path) { opened.push_back(path); });
  }
  ~OpenerRecorder() { plat::setOpenLocalFileHookForTests(nullptr); }
};

}  // namespace browserdownloadtest

using namespace browserdownloadtest;

TEST(BrowserDownloadTest, TheFileGetsASafeNameOfItsOwnInTheDownloadFolder) {
  QTemporaryDir temp;
  const std::string folder = temp.filePath("downloads").toStdString() + "/";
  struct Case {
    const char* suggested;
    const char* expected;
  };
  const Case cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../etc/passwd", "passwd"},        // a path from the server never picks the folder
      {"/tmp/evil.doc", "evil.doc"},
      {"dir\\sub\\notes.txt", "notes.txt"},
      {".bashrc", "bashrc"},                 // no hidden file
      {"", "download"},
      {"..", "download"},
      {"a/", "download"},
      {"bad\x01name.pdf", "download"},
      {"研究报告.pdf", "研究报告.pdf"},
  };
  for (const Case& c : cases) {
    const std::string target = plat::Browser::downloadTarget(folder, c.suggested);
    EXPECT_EQ(target, folder + c.expected) << "suggested: " << c.suggested;
  }
  EXPECT_TRUE(plat::dirExists(folder));

  // A name that is taken is numbered before its extension; the file there stays.
  putFile(folder + "report.pdf", "first");
  EXPECT_EQ(plat::Browser::downloadTarget(folder, "report.pdf"), folder + "report (2).pdf");
  putFile(folder + "report (2).pdf", "second");
  EXPECT_EQ(plat::Browser::downloadTarget(folder, "report.pdf"), folder + "report (3).pdf");
  putFile(folder + "download", "x");
  EXPECT_EQ(plat::Browser::downloadTarget(folder, ""), folder + "download (2)");
  std::string kept;
  ASSERT_TRUE(plat::readFile(folder + "report.pdf", kept));
  EXPECT_EQ(kept, "first");

  // Without a folder of the program's the user's temporary folder takes them.
  plat::Browser::setDownloadFolder({});
  EXPECT_FALSE(plat::Browser::downloadFolder().empty());
  plat::Browser::setDownloadFolder(folder);
  EXPECT_EQ(plat::Browser::downloadFolder(), folder);
  plat::Browser::setDownloadFolder({});
  EXPECT_TRUE(plat::Browser::downloadTarget({}, "report.pdf").empty());
}

TEST(BrowserDownloadTest, AFinishedDownloadOpensOrABoxSaysWhyNot) {
  QTemporaryDir temp;
  const std::string pdf = temp.filePath("report.pdf").toStdString();
  const std::string script = temp.filePath("setup.sh").toStdString();
  putFile(pdf, "%PDF-1.4\n");
  putFile(script, "echo\n");
  DownloadingBrowser browser;

  struct Case {
    std::string path;
    bool ok;
    bool opens;
    std::vector<std::string> boxWords;  // none: no box
  };
  const Case cases[] = {
      {pdf, true, true, {}},
      {script, true, false, {script, "不会自动打开"}},
      {pdf, false, false, {"report.pdf", "下载失败"}},
      {std::string(), false, false, {"下载失败"}},
  };
  for (const Case& c : cases) {
    BoxRecorder boxes;
    OpenerRecorder opener;
    browser.onDownloadFinished(c.path, c.ok);
    EXPECT_EQ(opener.opened, c.opens ? std::vector<std::string>{c.path} : std::vector<std::string>{}) << c.path;
    if (c.boxWords.empty()) {
      EXPECT_TRUE(boxes.texts.empty()) << c.path;
      continue;
    }
    ASSERT_EQ(boxes.texts.size(), 1u) << c.path;
    for (const std::string& word : c.boxWords)
      EXPECT_NE(boxes.texts[0].find(word), std::string::npos) << boxes.texts[0];
  }

  // A host that takes the ending itself opens nothing and shows nothing.
  plat::BrowserEvents events;
  std::vector<std::string> heard;
  events.downloadFinished = [&](const std::string& path, bool) {
    heard.push_back(path);
    return true;
  };
  browser.setEvents(events);
  BoxRecorder boxes;
  OpenerRecorder opener;
  browser.onDownloadFinished(pdf, true);
  EXPECT_EQ(heard, std::vector<std::string>{pdf});
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(boxes.texts.empty());
}

// A link to a file the page does not show: the engine writes it under its own safe name in the
// download folder, and the opener gets it.
TEST(BrowserDownloadTest, AServedAttachmentIsWrittenToTheDownloadFolderAndOpened) {
  if (!frametest::engineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment (even with --no-sandbox)";
  QTemporaryDir temp;
  const std::string folder = temp.filePath("downloads").toStdString() + "/";
  plat::Browser::setDownloadFolder(folder);
  plat_test::LoopbackHttpServer server;
  const std::string body = "%PDF-1.4 report R1001\n";
  server.setRawAnswer("/report", "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                 "Content-Disposition: attachment; filename=\"../../R1001.pdf\"\r\n"
                                 "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  server.setRawAnswer("/", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                           "<html><body><a id='r' href='/report'>R1001</a></body></html>");

  plat::Window host;
  ASSERT_TRUE(host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 300, 200}}));
  DownloadingBrowser browser;
  ASSERT_TRUE(browser.createBrowser(host, host.clientRect()));
  BoxRecorder boxes;
  OpenerRecorder opener;
  browser.navigate(server.url("/"));
  ASSERT_TRUE(browser.waitForDocument(15000));
  std::string r;
  ASSERT_TRUE(browser.runScriptAndWait("document.getElementById('r').click(); 'clicked'", &r));
  EXPECT_TRUE(frametest::waitUntil([&] { return !opener.opened.empty() || !boxes.texts.empty(); }, 15000));
  ASSERT_EQ(opener.opened, std::vector<std::string>{folder + "R1001.pdf"});
  EXPECT_TRUE(boxes.texts.empty());
  std::string written;
  ASSERT_TRUE(plat::readFile(folder + "R1001.pdf", written));
  EXPECT_EQ(written, body);
  host.destroy();
  frametest::settle();
  plat::Browser::setDownloadFolder({});
}
