// The request channel the child frames give: the requests go, unchanged, to the frame current at
// each call; the provider questions are the window's stock provider's; the program's channel is
// the current child frame's.
#include "frame/FrameRequestChannel.h"

#include "frame/ChildFrames.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/FrameTestSupport.h"
#include "frame/KtChildFrame.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/RequestChannel.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace framerequestchanneltest_local {

using namespace frametest;

// A frame that keeps the requests it is given and answers with set values.
class RequestFrame : public CKtChildFrame {
public:
    struct Call {
        std::string what;
        void* request;
        int size;
        int flags;
        int kind;
        std::uint16_t* answer;
        void* owner;
        int extra;
    };
    std::vector<Call> calls;
    std::vector<const formula::FormulaParamInfo*> enumerated;
    int postAnswer = 0;
    std::intptr_t sendAnswer = 0;
    StockUserInfo* first = nullptr;
    StockUserInfo* listed = nullptr;

    int PostRequest(void* request, int size, int flags, int kind) override
    {
        calls.push_back({"post", request, size, flags, kind, nullptr, nullptr, 0});
        return postAnswer;
    }
    std::intptr_t SendRequest(void* request, int size, std::uint16_t* answer, int kind, int flags, void* owner,
                              int extra) override
    {
        calls.push_back({"send", request, size, flags, kind, answer, owner, extra});
        return sendAnswer;
    }
    StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                  std::vector<StockUserInfo*>* out, int* position) override
    {
        enumerated.push_back(request);
        if (out && listed) out->push_back(listed);
        if (count) *count = out ? int(out->size()) : 0;
        if (position && *position == -1) *position = 1;
        return out ? nullptr : first;
    }
};

class FrameRequestChannelTest : public FrameTest {};

} // namespace framerequestchanneltest_local

using namespace framerequestchanneltest_local;

TEST_F(FrameRequestChannelTest, WithoutAFrameTheRequestsGoNowhereAndGiveNothing)
{
    FrameRequestChannel channel([] { return static_cast<CKtChildFrame*>(nullptr); });
    FrameRequestChannel noFinder(nullptr);
    for (RequestChannel* c : {static_cast<RequestChannel*>(&channel), static_cast<RequestChannel*>(&noFinder)}) {
        std::uint8_t packet[4] = {1, 2, 3, 4};
        EXPECT_EQ(c->Post(packet, 4, 1, 0), 0);
        EXPECT_EQ(c->Send(packet, 4, nullptr, 1, 0, nullptr, 0), 0);
        int count = 7;
        std::vector<StockUserInfo*> out;
        formula::FormulaParamInfo request;
        EXPECT_EQ(c->EnumerateCodes(&request, &count, &out, nullptr), nullptr);
        EXPECT_EQ(count, 7);
        EXPECT_TRUE(out.empty());
    }
}

// Every argument reaches the frame as given, and the frame's answer comes back.
TEST_F(FrameRequestChannelTest, TheRequestsReachTheFrameUnchangedAndItsAnswersComeBack)
{
    auto* frame = Open<RequestFrame>();
    ASSERT_TRUE(frame);
    FrameRequestChannel channel([&] { return static_cast<CKtChildFrame*>(frame); });
    std::uint8_t packet[6] = {};
    std::uint16_t answer = 0;
    int owner = 0;
    frame->postAnswer = 6;
    frame->sendAnswer = 297;
    EXPECT_EQ(channel.Post(packet, 6, 2, 0), 6);
    EXPECT_EQ(channel.Send(packet, 6, &answer, 3, 0x10, &owner, 5), 297);
    ASSERT_EQ(frame->calls.size(), 2u);
    const RequestFrame::Call& post = frame->calls[0];
    EXPECT_EQ(post.what, "post");
    EXPECT_EQ(post.request, packet);
    EXPECT_EQ(post.size, 6);
    EXPECT_EQ(post.flags, 2);
    EXPECT_EQ(post.kind, 0);
    const RequestFrame::Call& send = frame->calls[1];
    EXPECT_EQ(send.what, "send");
    EXPECT_EQ(send.request, packet);
    EXPECT_EQ(send.size, 6);
    EXPECT_EQ(send.answer, &answer);
    EXPECT_EQ(send.kind, 3);
    EXPECT_EQ(send.flags, 0x10);
    EXPECT_EQ(send.owner, &owner);
    EXPECT_EQ(send.extra, 5);

    StockUserInfo a;
    StockUserInfo b;
    frame->first = &a;
    frame->listed = &b;
    formula::FormulaParamInfo request;
    int count = 0;
    int position = -1;
    std::vector<StockUserInfo*> out;
    EXPECT_EQ(channel.EnumerateCodes(&request, &count, &out, &position), nullptr);
    EXPECT_EQ(out, std::vector<StockUserInfo*>{&b});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(channel.EnumerateCodes(&request, &count, nullptr, nullptr), &a);
    EXPECT_EQ(frame->enumerated, (std::vector<const formula::FormulaParamInfo*>{&request, &request}));
}

TEST_F(FrameRequestChannelTest, TheRequestsFollowTheFrameCurrentAtEachCall)
{
    auto* first = Open<RequestFrame>("first");
    auto* second = Open<RequestFrame>("second");
    ASSERT_TRUE(first && second);
    CKtChildFrame* current = first;
    FrameRequestChannel channel([&] { return current; });
    std::uint8_t packet[2] = {};
    channel.Post(packet, 2, 1, 0);
    current = second;
    channel.Send(packet, 2, nullptr, 1, 0, nullptr, 0);
    channel.Post(packet, 2, 1, 0);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 2u);
}

// A page's provider is its frame; without a window the question is the one GetStockManager answers.
TEST_F(FrameRequestChannelTest, TheProviderOfAWindowIsItsFramesAndGivesTheFramesWindow)
{
    CKtChildFrame* frame = Open();
    ASSERT_TRUE(frame);
    FrameRequestChannel channel(nullptr);
    CViewCutPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    EXPECT_TRUE(channel.HasProvider(&page));
    EXPECT_EQ(channel.ProviderFrameWindow(&page), frame->id());
    EXPECT_NE(frame->id(), 0u);
    CKtBaseMainFrame* any = GetStockManager(nullptr);
    EXPECT_EQ(channel.HasProvider(nullptr), any != nullptr);
    EXPECT_EQ(channel.ProviderFrameWindow(nullptr), any ? any->GetFrameWnd() : 0u);
}

// The program registers its channel at start; it carries the current child frame's
// requests.
TEST_F(FrameRequestChannelTest, TheProgramsChannelCarriesTheCurrentChildFramesRequests)
{
    ASSERT_NE(GetRequestChannel(), nullptr);
    auto* first = Open<RequestFrame>("first");
    auto* second = Open<RequestFrame>("second");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(GetCurrentChildFrame(), second);
    std::uint8_t packet[2] = {};
    second->sendAnswer = 2;
    EXPECT_EQ(RequestSend(packet, 2, nullptr, 1, 0), 2);
    main.mdiActivate(first);
    first->postAnswer = 9;
    EXPECT_EQ(RequestPost(packet, 2, 1, 0), 9);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(RequestProviderFrameWindow(nullptr), GetStockManager(nullptr)->GetFrameWnd());
}
