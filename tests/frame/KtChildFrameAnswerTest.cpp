// The child frame's part of the status window: quote answers 0x0A02 fill the index strip and the
// communication activity reaches the status window.
#include "frame/KtChildFrame.h"

#include "app/mainframe/IndexStrip.h"
#include "app/mainframe/KtStatusWnd.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace ktchildframeanswertest_local {

class ChildFrameAnswerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_frame";
        static char* argv[] = {name, nullptr};
        if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
    }
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-frame-answer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        CKtBourseInfo* b = FindOrCreateBourse(0x1100);
        b->record().typeCount = 1;
        b->record().types[0].market = 0x1100;
        b->record().types[0].priceUnit = 2;
        ASSERT_TRUE(b->PrepareStockArray(1));
        b->GetStockAt(0)->key = CodeInfo(0x1100, "000001");
        b->GetStockAt(0)->setName("上证指数");
        b->AddStockKeys("000001", "上证指数", "", 0);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 900, 24};
        ASSERT_TRUE(host.create(p));
    }
    void TearDown() override
    {
        wnd.reset();
        host.destroy();
        DestroyIndexStrip();
        RemoveBourse(0x1100);
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    plat::Window host;
    std::unique_ptr<CKtStatusWnd> wnd;
    CKtChildFrame frame;
};

} // namespace ktchildframeanswertest_local
using namespace ktchildframeanswertest_local;

TEST_F(ChildFrameAnswerTest, QuoteAnswersFillTheStripWhileTheStatusWindowExists)
{
    std::vector<std::uint8_t> answer(20 + 36, 0);
    answer[0] = 0x02;
    answer[1] = 0x0A;
    answer[16] = 1;
    CodeInfo(0x1100, "000001").toBytes(&answer[20]);
    answer[28] = 0x4C;  // 1100
    answer[29] = 0x04;
    answer[40] = 0xE8;  // previous close 1000
    answer[41] = 0x03;
    EXPECT_EQ(frame.OnDataAnswer(answer.data(), answer.size()), -1);  // no status window

    wnd = std::make_unique<CKtStatusWnd>();
    ASSERT_TRUE(wnd->createChild(host, plat::Rect{0, 0, 900, 22}, 1001));
    g_pStatusWnd = wnd.get();
    GetIndexStrip()->Entry(0, 0).info.key = CodeInfo(0x1100, "000001");
    ResetIndexStripCells(0);
    EXPECT_EQ(frame.OnDataAnswer(answer.data(), answer.size()), 1);
    EXPECT_EQ(GetIndexStripCells()[1].text, "+11.00 ");
    answer[0] = 0x01;  // another kind of answer
    EXPECT_EQ(frame.OnDataAnswer(answer.data(), answer.size()), -1);

    frame.ReportCommActivity(1.0f);
    EXPECT_EQ(wnd->GetActivity(), 1.0f);
    g_pStatusWnd = nullptr;
}
