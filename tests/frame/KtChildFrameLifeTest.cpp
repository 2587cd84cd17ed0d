// The child frame's life: the frame map by page name, the file names of the version, the
// process's first-frame start, the close timer and the start requests of a connected session.
#include "frame/KtChildFrame.h"

#include "host/Messages.h"
#include "app/mainframe/MainFrame.h"
#include "frame/FrameTestSupport.h"
#include "platform/base/Text.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

namespace ktchildframelifetest_local {

using namespace frametest;

PageRecord Named(const std::string& name)
{
    PageRecord r;
    r.m_strName = name;
    return r;
}

class FrameLifeTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        FrameTest::TearDown();
    }
    plat::LParam MainRequest(CKtChildFrame& frame, int n, plat::LParam l)
    {
        const plat::MsgId id = plat::registerMessage(kMsgGetMain);
        return frame.send(id, plat::WParam(id) + n, l);
    }
    void WriteFilterMenu(const std::string& text) { WriteFile(dir / "Setting" / "FilterMenu.cfg", text); }
    // Fires the prompt timer and lets the fetch finish.
    void FirePrompt(CKtChildFrame& frame, std::uint64_t ms)
    {
        plat::test::advanceSimulatedTime(ms);
        for (int i = 0; i < 500 && ChildFrameProbe::IsPromptFetching(frame); ++i) plat::App::processEvents(10);
        plat::App::processEvents(0);
    }
};

} // namespace ktchildframelifetest_local
using namespace ktchildframelifetest_local;

TEST_F(FrameLifeTest, TheFirstFrameOfANameIsKeptAndARenameDropsTheOldName)
{
    CKtChildFrame* a = Open("a");
    CKtChildFrame* b = Open("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(RegisterFrameName("A", a), a);
    a->SetPageAttributes(nullptr, true);  // no record: nothing
    a->SetPageRecord(Named("A"), false);
    EXPECT_EQ(RegisterFrameName("A", b), a);  // the map keeps the first
    EXPECT_TRUE(a->IsNameRegistered());
    EXPECT_FALSE(b->IsNameRegistered());
    EXPECT_EQ(FindChildFrameByName("A"), a);
    EXPECT_EQ(RegisterFrameName("A", nullptr), nullptr);

    // b's own name is "A" too, and it renames itself: the old key goes although it names a.
    b->SetPageRecord(Named("A"), false);
    EXPECT_EQ(RegisterFrameName("B", b), b);
    EXPECT_EQ(FindChildFrameByName("A"), nullptr);
    EXPECT_EQ(FindChildFrameByName("B"), b);
    EXPECT_FALSE(UnregisterFrameName("A"));
    // A frame of the same name that goes does not take the other one's entry with it.
    a->SetPageRecord(Named("B"), false);
    a->destroy();
    EXPECT_EQ(FindChildFrameByName("B"), b);
    b->destroy();
    EXPECT_EQ(FindChildFrameByName("B"), nullptr);
}

TEST_F(FrameLifeTest, TheVersionNameGoesBeforeTheExtension)
{
    const struct {
        const char* file;
        const char* version;
        const char* expected;
    } cases[] = {
        {"dynnews.ini", "V", "dynnews_V.ini"},
        {"welcome.htm", "V", "welcome_V.htm"},
        {"dynnews.ini", "", "dynnews.ini"},
        {"a.b.c", "2", "a_2.b.c"},
        {"plain", "2", "plain_2"},
    };
    for (const auto& c : cases) EXPECT_EQ(InsertVersionName(c.file, c.version), c.expected) << c.file << " " << c.version;
    WriteFilterMenu("[VersionInfo]\nVerName=V\n");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(GetDynNewsFileName(), "dynnews_V.ini");
    EXPECT_EQ(GetWelcomePageName(), "welcome_V.htm");
    WriteFilterMenu("");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(GetDynNewsFileName(), "dynnews.ini");
    EXPECT_EQ(GetWelcomePageName(), "welcome.htm");
}

TEST_F(FrameLifeTest, OnlyTheFirstFrameConnectsTheStoreOpensTheMarketsAndBindsTheLibrary)
{
    CKtChildFrame* first = Open("first");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(services.connects.size(), 1u);
    const CommConnectInfo& block = services.connects[0];
    EXPECT_EQ(block.RawText(CommConnectInfo::kName, CommConnectInfo::kNameWidth), plat::toGbk("行情站点信息"));
    EXPECT_EQ(block.RawText(CommConnectInfo::kKindName, 64), "Socket/Http/Https");
    EXPECT_EQ(block.U32(CommConnectInfo::kWindow), main.id());
    EXPECT_EQ(GetLocalStoreHandle(), 77u);
    EXPECT_EQ(services.autoTimerFlags, std::vector<int>{0});
    EXPECT_EQ(services.openedFor, std::vector<plat::WindowId>{main.id()});
    // The request with offset 0 binds the library for the main window.
    EXPECT_EQ(services.boundFor, std::vector<plat::WindowId>{main.id()});
    EXPECT_EQ(GetCompileDataTarget(), main.id());
    EXPECT_EQ(GetFirstFrameMainWindow(), main.id());
    EXPECT_TRUE(plat::test::hasSimulatedTimer(first->id(), first->GetFrameTimerId()));

    CKtChildFrame* second = Open("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(services.connects.size(), 1u);
    EXPECT_EQ(services.openedFor.size(), 1u);
    EXPECT_EQ(services.boundFor.size(), 1u);
    // Later frames still start their own two-second timer, which only ends itself.
    EXPECT_TRUE(plat::test::hasSimulatedTimer(second->id(), second->GetFrameTimerId()));
    plat::test::advanceSimulatedTime(2000);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(second->id(), second->GetFrameTimerId()));
    // Their timer ids stay clear of the fixed ones.
    EXPECT_GT(first->GetFrameTimerId(), kPromptTimer + 1);
    EXPECT_NE(first->GetFrameTimerId(), second->GetFrameTimerId());
}

TEST_F(FrameLifeTest, TheCloseTimerLeavesTheFrameOpenWhileTheProgramRuns)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    plat::test::advanceSimulatedTime(kFrameStartTimerMs);  // the start timer ends itself
    frame->setTimer(frame->GetFrameTimerId() + 1, kFrameCloseTimerMs);
    EXPECT_EQ(plat::test::advanceSimulatedTime(kFrameCloseTimerMs), 1);
    plat::App::processEvents(0);
    EXPECT_TRUE(frame->exists());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(frame->id(), frame->GetFrameTimerId() + 1));
    frame->send(plat::WM_CLOSE);
    EXPECT_TRUE(frame->exists());
}

TEST_F(FrameLifeTest, SessionReadyPreparesTheLoginTypeAndArmsTheTimers)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    SetRequestTarget(0);
    EXPECT_EQ(MainRequest(*frame, kMainRequestSessionReady, plat::LParam(263) << 16), 0);
    EXPECT_EQ(GetRequestTarget(), 1);
    EXPECT_EQ(MainRequest(*frame, kMainRequestSessionReady, 1), 0);
    // Bit 0 wins over the high word.
    EXPECT_EQ(MainRequest(*frame, kMainRequestSessionReady, (plat::LParam(263) << 16) | 1), 0);
    EXPECT_EQ(ChildFrameProbe::GetPreparedLoginTypes(*frame), (std::vector<int>{263, 258, 258}));
    EXPECT_TRUE(plat::test::hasSimulatedTimer(frame->id(), kUpdateCheckTimer));
    EXPECT_FALSE(plat::test::hasSimulatedTimer(frame->id(), kPromptTimer));  // no prompt address
}

TEST_F(FrameLifeTest, PromptsShowOnceAndOnlyWebAddressesAreFetched)
{
    plat_test::LoopbackHttpServer server;
    ASSERT_GT(server.port(), 0);
    server.setVerifyAnswer("[InfoPrompt]\ndescription=新公告\nurl=http://example.invalid/1\n");
    WriteFilterMenu("[选项]\n弹出框请求_URL=" + server.url("/verify?prompt") + "\n");
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    MainRequest(*frame, kMainRequestSessionReady, 1);
    ASSERT_TRUE(plat::test::hasSimulatedTimer(frame->id(), kPromptTimer));
    FirePrompt(*frame, kPromptFirstMs - 1);
    EXPECT_TRUE(server.requests().empty());
    FirePrompt(*frame, 1);  // the first check after 10 s
    ASSERT_EQ(server.requests().size(), 1u);
    ASSERT_EQ(services.prompts.size(), 1u);
    EXPECT_EQ(services.prompts[0].first, "http://example.invalid/1");
    EXPECT_EQ(services.prompts[0].second, "新公告");
    // Then every 60 s; the same prompt is not shown again.
    FirePrompt(*frame, kPromptRepeatMs - 1);
    EXPECT_EQ(server.requests().size(), 1u);
    FirePrompt(*frame, 1);
    FirePrompt(*frame, kPromptRepeatMs);
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(services.prompts.size(), 1u);
    // A new address is shown.
    server.setVerifyAnswer("[InfoPrompt]\ndescription=新公告\nurl=http://example.invalid/2\n");
    FirePrompt(*frame, kPromptRepeatMs);
    ASSERT_EQ(services.prompts.size(), 2u);
    EXPECT_EQ(services.prompts[1].first, "http://example.invalid/2");
    // An ftp address fetches nothing, and the timer stays armed.
    WriteFilterMenu("[选项]\n弹出框请求_URL=ftp://127.0.0.1:" + std::to_string(server.port()) + "/prompt\n");
    FirePrompt(*frame, kPromptRepeatMs);
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(services.prompts.size(), 2u);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(frame->id(), kPromptTimer));
}

TEST_F(FrameLifeTest, AtShutDownTheCloseIsTakenAndTheNameStays)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->SetPageRecord(Named("关闭"), true);
    ASSERT_EQ(FindChildFrameByName("关闭"), frame);
    const plat::WindowId id = frame->id();
    g_bClosing = true;
    frame->send(plat::WM_CLOSE);
    g_bClosing = false;
    plat::App::processEvents(0);
    EXPECT_FALSE(plat::isWindow(id));
    EXPECT_EQ(FindChildFrameByName("关闭"), nullptr);  // the window is gone
}
