// Foreign windows: offscreen the display can't embed and says so; under Xvfb another
// program's window is embedded into a child frame and shows in a screenshot.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include <unistd.h>

#include "FrameTestUtil.h"
#include "platform/frame/ForeignWindow.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"

namespace {

// An X server of our own on a free display number, gone with the object.
class Xvfb {
 public:
  bool start() {
    const QString exe = QStandardPaths::findExecutable("Xvfb");
    if (exe.isEmpty()) return false;
    proc_.setProgram(exe);
    proc_.setArguments({"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    proc_.start();
    if (!proc_.waitForStarted(3000)) return false;
    QByteArray out;
    frametest::waitUntil([&] {
      out += proc_.readAllStandardOutput();
      return out.contains('\n') || proc_.state() != QProcess::Running;
    }, 10000);
    display_ = QString::fromLatin1(out).trimmed();
    return !display_.isEmpty() && proc_.state() == QProcess::Running;
  }
  ~Xvfb() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.terminate();
      if (!proc_.waitForFinished(3000)) proc_.kill();
      proc_.waitForFinished(1000);
    }
  }
  QProcessEnvironment env() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", ":" + display_);
    e.insert("QT_QPA_PLATFORM", "xcb");
    return e;
  }
  // For a helper that draws with GL: the GL driver it loads is unloaded before a sanitizer's leak
  // check runs at exit, so the driver's blocks can't be named (nor suppressed by library).
  QProcessEnvironment glEnv() const {
    QProcessEnvironment e = env();
    const QString asan = e.value("ASAN_OPTIONS");
    e.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "detect_leaks=0");
    // This process went without the windows' GL integration (the browser layer drops it when the
    // pages draw in software); the helper's GL widget needs it.
    e.remove("QT_XCB_GL_INTEGRATION");
    return e;
  }

 private:
  QProcess proc_;
  QString display_;
};

// Starts the helper's red client on the display; its window id, empty when it said none.
QString startClient(QProcess& client, const Xvfb& x, const QStringList& extra = {}) {
  client.setProcessEnvironment(x.env());
  client.start(ORVEX_FRAME_HELPER, QStringList{"client"} + extra);
  if (!client.waitForStarted(3000)) return {};
  QByteArray idLine;
  frametest::waitUntil([&] {
    idLine += client.readAllStandardOutput();
    return idLine.contains('\n') || client.state() != QProcess::Running;
  }, 10000);
  return QString::fromLatin1(idLine).trimmed();
}

void endClient(QProcess& client) {
  client.closeWriteChannel();
  if (!client.waitForFinished(3000)) {
    client.kill();
    client.waitForFinished(1000);
  }
}

}  // namespace

TEST(ForeignWindowTest, OffscreenEmbeddingFailsClearly) {
  plat::MdiFrame main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 300, 200}));
  plat::MdiChild* child = main.createChildFrame("", "c");
  ASSERT_NE(child, nullptr);
  std::string why;
  EXPECT_FALSE(plat::ForeignWindow::available(&why));
  EXPECT_NE(why.find("X11"), std::string::npos) << why;
  plat::ForeignWindow fw;
  why.clear();
  EXPECT_FALSE(fw.embed(0x1234567, *child, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(fw.isEmbedded());
  EXPECT_EQ(plat::ForeignWindow::nativeId(main), 0u);
  fw.release();  // nothing to give back: harmless
}

TEST(ForeignWindowTest, AnotherProgramsWindowShowsInsideAChildFrameUnderXvfb) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; the embedding test needs it";
  QTemporaryDir dir;
  QProcess client;
  const QString id = startClient(client, x);
  ASSERT_FALSE(id.isEmpty());
  ASSERT_NE(id, "0");

  const QString png = dir.filePath("embedded.png");
  QProcess host;
  host.setProcessEnvironment(x.env());
  host.start(ORVEX_FRAME_HELPER, {"host", id, png});
  ASSERT_TRUE(host.waitForStarted(3000));
  ASSERT_TRUE(frametest::waitUntil([&] { return host.state() == QProcess::NotRunning; }, 15000));
  EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  const QByteArray out = host.readAllStandardOutput();
  EXPECT_TRUE(out.contains("embedded")) << out.toStdString();
  EXPECT_TRUE(out.contains("hotkey ok")) << out.toStdString();

  // The client's red fills the child frame's top left, where it was embedded.
  QImage shot(png);
  ASSERT_FALSE(shot.isNull());
  int red = 0;
  for (int y = 10; y < 100; y += 10)
    for (int x = 10; x < 150; x += 10)
      if ((shot.pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++red;
  EXPECT_GT(red, 100) << "red pixels: " << red;

  endClient(client);
}

TEST(ForeignWindowTest, AnEmbeddedWindowKnowsItsPlaceInsideItsHostUnderXvfb) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; the embedding test needs it";
  QTemporaryDir dir;
  QProcess client;
  const QString id = startClient(client, x);
  ASSERT_FALSE(id.isEmpty());
  const auto where = [&] {
    client.write("where\n");
    QByteArray line;
    frametest::waitUntil([&] {
      line += client.readAllStandardOutput();
      return line.contains('\n') || client.state() != QProcess::Running;
    }, 10000);
    return QString::fromLatin1(line).trimmed();
  };
  // On its own it is where it was made.
  EXPECT_EQ(where().toStdString(), "500,400,200,150");

  QProcess host;
  host.setProcessEnvironment(x.env());
  host.start(ORVEX_FRAME_HELPER, {"host", id, dir.filePath("embedded.png"), "hold"});
  ASSERT_TRUE(host.waitForStarted(3000));
  QByteArray out;
  ASSERT_TRUE(frametest::waitUntil([&] {
    out += host.readAllStandardOutput();
    return out.contains("hotkey") || host.state() != QProcess::Running;
  }, 15000)) << out.toStdString();
  const int at = out.indexOf("embedded ");
  ASSERT_GE(at, 0) << out.toStdString() << host.readAllStandardError().toStdString();
  const QString frame = QString::fromLatin1(out.mid(at + 9, out.indexOf('\n', at) - at - 9)).trimmed();
  // Inside the host it fills the child frame, wherever Qt thinks it is.
  EXPECT_EQ(where().toStdString(), frame.toStdString());
  // A dialog it owns opens over the frame, not over the place Qt still has for the window.
  const auto numbers = [](const QString& t) {
    std::vector<int> v;
    for (const QString& part : t.split(',')) v.push_back(part.toInt());
    return v;
  };
  client.write("dialog\n");
  QByteArray reply;
  frametest::waitUntil([&] {
    reply += client.readAllStandardOutput();
    return reply.contains('\n') || client.state() != QProcess::Running;
  }, 10000);
  const std::vector<int> box = numbers(QString::fromLatin1(reply).trimmed());
  const std::vector<int> inside = numbers(frame);
  ASSERT_EQ(box.size(), 4u) << reply.toStdString();
  ASSERT_EQ(inside.size(), 4u) << frame.toStdString();
  EXPECT_NEAR(box[0] + box[2] / 2, inside[0] + inside[2] / 2, 1) << reply.toStdString() << " over " << frame.toStdString();
  EXPECT_NEAR(box[1] + box[3] / 2, inside[1] + inside[3] / 2, 1) << reply.toStdString() << " over " << frame.toStdString();

  host.closeWriteChannel();
  EXPECT_TRUE(host.waitForFinished(5000));
  EXPECT_EQ(host.exitCode(), 0);
  endClient(client);
}

// A web page joining the main window makes Qt remake the top-level's native window, deleting
// the windows inside it: the container once kept a missing window and the next move crashed.
TEST(ForeignWindowTest, AnEmbeddedWindowOutlivesItsTopLevelMadeAnewUnderXvfb) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; the embedding test needs it";
  // In a child frame and in a docked bar (the order bar of the trading client is one).
  for (const QString& where : {QString("frame"), QString("bar")}) {
    QProcess client;
    const QString id = startClient(client, x);
    ASSERT_FALSE(id.isEmpty());
    QProcess host;
    host.setProcessEnvironment(x.glEnv());
    host.start(ORVEX_FRAME_HELPER, {"remake", id, where});
    ASSERT_TRUE(host.waitForStarted(3000));
    ASSERT_TRUE(frametest::waitUntil([&] { return host.state() == QProcess::NotRunning; }, 20000));
    const QByteArray out = host.readAllStandardOutput();
    if (out.contains("no gl")) GTEST_SKIP() << "the helper was built without GL widgets";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << where.toStdString() << ": the host crashed";
    EXPECT_EQ(host.exitCode(), 0) << where.toStdString() << host.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("moved embedded")) << where.toStdString() << ": " << out.toStdString();
    endClient(client);
  }
}

// The same remake of a top level's native window (the information browser's, once its page is
// in it) keeps what the program asked: a shown window is shown again under its name, a window
// never shown or hidden by the program stays hidden.
TEST(ForeignWindowTest, ATopLevelMadeAnewKeepsItsShowStateUnderXvfb) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; the remake needs it";
  QProcess host;
  host.setProcessEnvironment(x.glEnv());
  host.start(ORVEX_FRAME_HELPER, {"reshow"});
  ASSERT_TRUE(host.waitForStarted(3000));
  ASSERT_TRUE(frametest::waitUntil([&] { return host.state() == QProcess::NotRunning; }, 20000));
  const QByteArray out = host.readAllStandardOutput();
  if (out.contains("no gl")) GTEST_SKIP() << "the helper was built without GL widgets";
  ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  for (const char* line : {"shown visible 1 remade 1\n", "unshown visible 0 remade 1\n", "rehidden visible 0 remade 1\n",
                           "listed shown|\n"})
    EXPECT_TRUE(out.contains(line)) << "no \"" << line << "\" in:\n" << out.toStdString();
}

// Without a window manager: a window shown and hidden again before the window system gave it the
// activation it asked for leaves the keyboard with the window that had it (it went to no window).
TEST(ForeignWindowTest, AWindowGoneBeforeItsActivationLeavesTheKeyboardInTheProgram) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; the activation needs it";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    QProcess helper;
    helper.setProcessEnvironment(x.env());
    helper.start(ORVEX_FRAME_HELPER, {"flash"});
    ASSERT_TRUE(helper.waitForStarted(3000));
    ASSERT_TRUE(frametest::waitUntil([&] { return helper.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    const QByteArray out = helper.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("active main\n")) << out.toStdString();
  }
}

TEST(ForeignWindowTest, OffscreenListsNoWindowsOfAProcess) {
  EXPECT_TRUE(plat::nativeTopWindowsOf(getpid()).empty());
  EXPECT_TRUE(plat::nativeTopWindowsOf(0).empty());
}

TEST(ForeignWindowTest, AProcesssTitledTopWindowIsFoundByItsIdUnderXvfb) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; the window list needs it";
  QProcess client;
  const QByteArray id = startClient(client, x).toLatin1();
  ASSERT_FALSE(id.isEmpty());

  auto listOf = [&](qint64 pid) {
    QProcess finder;
    finder.setProcessEnvironment(x.env());
    finder.start(ORVEX_FRAME_HELPER, {"find", QString::number(pid)});
    finder.waitForFinished(10000);
    return finder.readAllStandardOutput();
  };
  const QByteArray found = listOf(client.processId());
  // An id of no window is not embedded.
  QProcess bogus;
  bogus.setProcessEnvironment(x.env());
  bogus.start(ORVEX_FRAME_HELPER, {"bogus"});
  ASSERT_TRUE(bogus.waitForFinished(10000));
  EXPECT_EQ(bogus.exitCode(), 0) << bogus.readAllStandardError().toStdString();
  EXPECT_TRUE(found.startsWith(id + " foreign\n")) << found.toStdString();
  // Another process has none of them.
  EXPECT_FALSE(listOf(getpid()).contains(id));

  endClient(client);
}

TEST(ForeignWindowTest, OffscreenRaisingAnotherProgramsWindowFailsClearly) {
  std::string why;
  EXPECT_FALSE(plat::raiseTopWindowOf(getpid(), &why));
  EXPECT_NE(why.find("X11"), std::string::npos) << why;
}

TEST(ForeignWindowTest, AnotherProcesssWindowComesToTheFrontUnderXvfb) {
  Xvfb x;
  if (!x.start()) GTEST_SKIP() << "Xvfb is not installed or did not start; raising needs it";
  QTemporaryDir dir;
  QProcess red, green;
  ASSERT_FALSE(startClient(red, x).isEmpty());
  ASSERT_FALSE(startClient(green, x, {"green"}).isEmpty());  // shown later: on top

  auto raise = [&](qint64 pid, const QString& png) {
    QProcess raiser;
    raiser.setProcessEnvironment(x.env());
    raiser.start(ORVEX_FRAME_HELPER, {"raise", QString::number(pid), png});
    raiser.waitForFinished(10000);
    return raiser.readAllStandardOutput();
  };
  auto centre = [](const QString& png) { return QImage(png).pixel(100, 75) & 0xFFFFFF; };
  const QString first = dir.filePath("red.png");
  EXPECT_TRUE(raise(red.processId(), first).startsWith("raised")) << "red";
  EXPECT_EQ(centre(first), 0xFF0000u);
  const QString second = dir.filePath("green.png");
  EXPECT_TRUE(raise(green.processId(), second).startsWith("raised")) << "green";
  EXPECT_EQ(centre(second), 0x00FF00u);
  // A process without a window is refused.
  EXPECT_TRUE(raise(getpid(), dir.filePath("none.png")).startsWith("failed")) << "no window";

  endClient(red);
  endClient(green);
}
