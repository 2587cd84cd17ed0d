// Shared pieces of the flash-news tests: the application, a temp program folder with the
// news settings, probe windows that log what they receive, and frame builders.
#pragma once

#include "info/news/FlashNewsItem.h"
#include "info/news/NewsMessages.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "platform/web/Browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace newstest {

// The application object of the whole test program. It goes after the last test, inside the
// test run: the browser engine then ends its threads before the static objects go (left to the
// process's end, they still ran while those were freed and now and then corrupted the heap).
inline std::unique_ptr<plat::App>& OwnApp()
{
    static std::unique_ptr<plat::App> app;
    return app;
}

class OwnAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!OwnApp()) return;
        plat::App::processEvents(20);
        OwnApp().reset();
    }
};

[[maybe_unused]] inline ::testing::Environment* const g_ownAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new OwnAppEnvironment);

inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_info";
    static char* argv[] = {name, nullptr};
    // The flash-news views hold browsers: the engine is set up before the application, without
    // the sandbox and GPU that test machines lack.
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    plat::Browser::initBeforeApp();
    if (!plat::App::instance()) OwnApp() = std::make_unique<plat::App>(argc, argv);
}

// Whether the browser engine runs here (it may not on a machine without what it needs); the
// first call finds out.
inline bool EngineWorks()
{
    static int state = -1;
    if (state >= 0) return state == 1;
    plat::Window host;
    host.create(plat::CreateParams {"", "", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 200, 100}});
    plat::Browser b;
    b.createBrowser(host, host.clientRect());
    b.loadHtml("<html><body>x</body></html>");
    std::string r;
    state = b.waitForDocument(15000) && b.runScriptAndWait("1+1", &r, 10000) && r == "2" ? 1 : 0;
    return state == 1;
}

// Runs the UI thread's events until pred holds or timeoutMs passes.
inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return pred();
        plat::App::processEvents(5);
    }
    return true;
}

// A temp program folder whose Setting/Brannock.ini holds the given [快讯设置] lines.
class ProgramDir {
public:
    explicit ProgramDir(const std::string& settingsLines)
    {
        dir_
            = std::filesystem::temp_directory_path() / ("orvex-news-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Setting");
        std::ofstream(dir_ / "Setting" / "Brannock.ini") << "[快讯设置]\n" << settingsLines;
        plat::setProgramDirForTests(dir_.string());
    }
    ~ProgramDir()
    {
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// One message a probe received.
struct Seen {
    std::string probe;
    plat::MsgId msg = 0;
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
    FlashNewsItem item;  // the copy of a 3018 item
};

// A window that logs the flash-news messages and state reports it receives.
class Probe : public plat::Window {
public:
    Probe(std::string name, std::vector<Seen>* log)
        : name_(std::move(name))
        , log_(log)
    {
    }
    bool Create()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 20, 20};
        return create(p);
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != kMsgQuickInfoItem && msg != kMsgQuickInfoLevel && msg != kMsgPushClientState)
            return 0;
        Seen s {name_, msg, w, l, {}};
        if (msg == kMsgQuickInfoItem && l) s.item = *reinterpret_cast<const FlashNewsItem*>(l);
        log_->push_back(std::move(s));
        return 1;
    }

private:
    std::string name_;
    std::vector<Seen>* log_;
};

// A server-to-client frame (kind 2 unless told otherwise), built here, apart from both sides.
inline std::string PushFrame(std::uint16_t type, const std::string& payload, std::uint8_t kind = 2)
{
    const std::uint32_t length = std::uint32_t(16 + payload.size());
    std::string f(16, '\0');
    for (int i = 0; i < 4; ++i) f[i] = char(length >> (8 * i));
    f[6] = char(kind);
    f[8] = char(type & 0xFF);
    f[9] = char(type >> 8);
    return f + payload;
}

inline std::string Int32Bytes(std::int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = char(std::uint32_t(v) >> (8 * i));
    return s;
}

inline std::string NewsJson(const std::string& id, const std::string& title, int level = 1)
{
    return "{\"IsShortNews\":1,\"NewsAct\":1,\"NewsID\":\"" + id + "\",\"NewsTitle\":\"" + title
        + "\",\"TimeStamp\":1700000000,\"Level\":" + std::to_string(level) + ",\"NewsType\":2}";
}

}  // namespace newstest
