// A main frame with one child frame over a temp program folder, for the download tests.
#pragma once

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Path.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace downloadtest {

inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_frame";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        std::make_unique<plat::App>(argc, argv).release();
}

// Keeps the registered messages it receives.
class RecordingMainFrame : public plat::MdiFrame {
public:
    struct Got {
        plat::MsgId msg;
        plat::WParam w;
        plat::LParam l;
    };
    std::vector<Got> got;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg >= 0xC000)
            got.push_back({msg, w, l});
        return plat::MdiFrame::onMessage(msg, w, l);
    }
};

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        dir = std::filesystem::temp_directory_path() /
              ("orvex-download-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        ASSERT_TRUE(main.createMain("main", {0, 0, 800, 600}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 700, 500}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        SetMainFrameWindow(nullptr);
        main.destroy();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    RecordingMainFrame main;
    CKtChildFrame* child = nullptr;
    std::vector<plat::ModalRequest> boxes;
    int answer = 1;  // IDOK
};

}  // namespace downloadtest
