// What the child frame's tests share: the platform application, a temporary program folder, a
// main frame with child frames, and first-frame services that record what the frame asks.
#pragma once

#include "frame/ChildFrames.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/CommSettingsRecords.h"
#include "frame/KtChildFrame.h"
#include "frame/NewsTicker.h"
#include "host/FrameAppHost.h"
#include "platform/base/Path.h"
#include "platform/frame/MdiFrame.h"
#include "platform/system/Library.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

inline void EnsurePlatformApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_frame";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// What the first frame asked of the process.
struct RecordingServices : FirstFrameServices {
    std::vector<CommConnectInfo> connects;
    std::vector<int> autoTimerFlags;
    std::vector<plat::WindowId> openedFor;
    std::vector<plat::WindowId> boundFor;
    std::vector<std::pair<std::string, std::string>> prompts;
    std::uint32_t storeHandle = 77;

    int ConnectLocalStore(CommConnectInfo& block) override
    {
        block.SetU32(CommConnectInfo::kHandleOut, storeHandle);
        connects.push_back(block);
        return 1;
    }
    void SetAutoTimerFlag(int flag) override { autoTimerFlags.push_back(flag); }
    void OpenMarketConnections(plat::WindowId window) override { openedFor.push_back(window); }
    bool BindFormulaLibrary(plat::WindowId mainWindow) override
    {
        boundFor.push_back(mainWindow);
        return true;
    }
    void ShowPrompt(const std::string& url, const std::string& description) override
    {
        prompts.emplace_back(url, description);
    }
};

#ifdef ORVEX_FAKE_QUILLON
// The formula library's stand-in as the binding's library: it records every OstOpenExpress
// (in the test programs that build it).
class FakeQuillon {
public:
    ~FakeQuillon() { CApiCompile::SetLibraryName(""); }
    bool Load()
    {
        CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON);
        if (!lib_.load(ORVEX_FAKE_QUILLON)) return false;
        Reset();
        return true;
    }
    void Reset() { lib_.resolveFunction<void()>("FakeQuillonReset")(); }
    int Count() { return lib_.resolveFunction<int()>("FakeQuillonExpressCount")(); }
    // The last call; false when there was none or it had no lookup record.
    bool Last(int* code, ExpressRequest* request, KeyboardLookupRecord* lookup)
    {
        using Fn = bool(int*, ExpressRequest*, KeyboardLookupRecord*);
        return lib_.resolveFunction<Fn>("FakeQuillonLastExpress")(code, request, lookup);
    }

private:
    plat::Library lib_;
};
#endif

// A fresh program folder, a main frame and the recording services; frames made by Open().
class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsurePlatformApp(); }
    void SetUp() override
    {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("orvex-frame-" + std::to_string(plat::currentProcessId()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        // The shared image strip is not in a test's program folder: its message box is closed.
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return 1;
        });
        SetFirstFrameServicesForTests(&services);
        ResetFirstFrameForTests();
        ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 1200, 900}));
        SetMainFrameWindow(&main);
    }
    void TearDown() override
    {
        frames.clear();
        ReleaseNewsTickers();  // the first frame's ticker goes at the program's shutdown, which a test skips
        main.destroy();
        SetMainFrameWindow(nullptr);
        SetFirstFrameServicesForTests(nullptr);
        plat::setModalHook(nullptr);
        plat::App::processEvents(0);
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    template <class Frame = CKtChildFrame>
    Frame* Open(const std::string& title = "page", const plat::Rect& rect = {})
    {
        auto frame = std::make_unique<Frame>();
        Frame* raw = frame.get();
        if (!raw->createChild(main, title, rect)) return nullptr;
        frames.push_back(std::move(frame));
        main.mdiActivate(raw);
        return raw;
    }
    std::filesystem::path dir;
    RecordingServices services;
    plat::MdiFrame main;
    std::vector<std::unique_ptr<CKtChildFrame>> frames;
    std::vector<std::string> boxes;
};

// Hands back the windows a test gives it and keeps the view types it was asked for.
class WindowsHost final : public FrameAppHost {
public:
    plat::Window* found = nullptr;
    plat::Window* opened = nullptr;
    std::vector<std::uint16_t> finds;
    std::vector<std::uint16_t> opens;

    plat::Window* OpenViewFrame(std::uint16_t viewType, const void*, std::uint32_t, const void*,
                                std::intptr_t) override
    {
        opens.push_back(viewType);
        return opened;
    }
    plat::Window* FindViewFrame(std::uint16_t viewType) override
    {
        finds.push_back(viewType);
        return found;
    }
    plat::DocTemplate* FindViewTypeTemplate(std::uint16_t) override { return nullptr; }
    void ShowFrameSubTitle(const std::string&, int) override {}
    void ShowMainPageTabMenu(int, int, int) override {}
    void ShowOrderProgramsMenu(plat::Window*, int, int) override {}
    void ShowNotice(const std::string&, int) override {}
    int AutoConnectFlag() override { return 0; }
};

} // namespace frametest
