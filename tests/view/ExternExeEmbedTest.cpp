// Under Xvfb the external program's titled window is found by its process and embedded, filling
// the page. This test program runs itself as the host on the X display (the host "test" skips
// unless the parent set its environment).
#include "view/containers/ViewExternExePage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ViewTestSupport.h"
#include "platform/base/Path.h"
#include "platform/frame/ForeignWindow.h"

namespace externexeembed_local {

namespace fs = std::filesystem;

constexpr const char* kHostEnv = "ORVEX_VIEW_EMBED_HOST";

// Runs inside the child on the X display: a page whose program is embedded; saves a shot.
TEST(ExternExeEmbedHost, Run)
{
    const char* out = std::getenv(kHostEnv);
    if (!out) GTEST_SKIP() << "runs only as the embedding test's host";
    viewtest::EnsureApp();
    ASSERT_TRUE(plat::ForeignWindow::available());
    plat::setProgramDirForTests(std::getenv("ORVEX_VIEW_EMBED_DIR"));
    plat::Window top;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = {0, 0, 400, 300};
    ASSERT_TRUE(top.create(p));
    CViewExternExePage page;
    page.SetProgramSection("Demo");
    ASSERT_TRUE(page.createView(top, {0, 0, 300, 200}, 1, nullptr, plat::WS_CHILD));
    ASSERT_TRUE(page.StartExternalProgram());
    for (int i = 0; i < 2000 && !page.GetChildWindow(); ++i) plat::App::processEvents(10);
    ASSERT_NE(page.GetChildWindow(), 0u);
    page.show(plat::SW_SHOW);
    for (int i = 0; i < 30; ++i) plat::App::processEvents(20);
    const plat::Rect r = page.clientToScreen(page.clientRect());
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.left, r.top, r.width(), r.height());
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    page.destroy();
}

TEST(ExternExeEmbed, TheProgramsWindowFillsThePageUnderXvfb)
{
    if (std::getenv(kHostEnv)) GTEST_SKIP();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed; the embedding test needs it";
    char tmpl[] = "/tmp/orvex_embed_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "ExternExeProgram" / "Demo");
    fs::copy_file(ORVEX_EXTERN_PROGRAM, dir / "ExternExeProgram" / "Demo" / "rec");
    std::ofstream(dir / "ExternExeProgram" / "ExternExeProgram.ini") << "[Demo]\nName=Demo\nFileName=rec\n";

    viewtest::EnsureApp();
    QProcess x;
    x.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(x.waitForStarted(3000));
    QByteArray display;
    for (int i = 0; i < 100 && !display.contains('\n'); ++i) {
        x.waitForReadyRead(100);
        display += x.readAllStandardOutput();
    }
    display = display.trimmed();
    if (display.isEmpty()) {
        x.kill();
        x.waitForFinished(1000);
        GTEST_SKIP() << "Xvfb did not start";
    }
    // Found by its title after the start, or untitled and handed over by copy data 1.
    for (const bool sendWindow : {false, true}) {
        const std::string png = (dir / (sendWindow ? "sent.png" : "found.png")).string();
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", ":" + QString::fromLatin1(display));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert(kHostEnv, QString::fromStdString(png));
        env.insert("ORVEX_VIEW_EMBED_DIR", QString::fromStdString(dir.string() + "/"));
        env.insert("ORVEX_RUNTIME_DIR", QString::fromStdString((dir / "run").string()));
        if (sendWindow) env.insert("EXTERN_PROGRAM_SEND_WINDOW", "1");
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ExternExeEmbedHost.Run"});
        ASSERT_TRUE(host.waitForStarted(3000));
        host.waitForFinished(30000);
        const std::string output = host.readAll().toStdString();
        EXPECT_EQ(host.exitCode(), 0) << output;

        QImage shot(QString::fromStdString(png));
        ASSERT_FALSE(shot.isNull()) << output;
        int green = 0, total = 0;
        for (int y = 5; y < shot.height(); y += 10)
            for (int xx = 5; xx < shot.width(); xx += 10, ++total)
                if ((shot.pixel(xx, y) & 0xFFFFFF) == 0x00FF00) ++green;
        EXPECT_GT(green, total * 9 / 10) << (sendWindow ? "sent" : "found") << ": green samples " << green << " of " << total;
    }

    x.terminate();
    if (!x.waitForFinished(3000)) x.kill();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace externexeembed_local
