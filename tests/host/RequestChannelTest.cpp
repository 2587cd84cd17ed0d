// The registered request channel: the free calls hand their arguments to it and give back its
// answers; without one they send nothing and give 0, null or false, so a grid or dialog works
// before the program registers its frames.
#include "host/RequestChannel.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class FakeRequestChannel final : public RequestChannel {
public:
    struct Call {
        std::string what;
        void* request = nullptr;
        int size = 0;
        int flags = 0;
        int kind = 0;
        std::uint16_t* answer = nullptr;
        void* owner = nullptr;
        int extra = 0;
    };
    std::vector<Call> calls;
    std::vector<plat::Window*> asked;
    int postAnswer = 0;
    std::intptr_t sendAnswer = 0;
    int packetAnswer = 0;
    StockUserInfo* listed = nullptr;
    plat::Window* provided = nullptr;  // the one window with a provider
    plat::WindowId providerFrame = 0;

    int Post(void* request, int size, int flags, int kind) override
    {
        calls.push_back({"post", request, size, flags, kind});
        return postAnswer;
    }
    std::intptr_t Send(void* request, int size, std::uint16_t* answer, int kind, int flags, void* owner,
                       int extra) override
    {
        calls.push_back({"send", request, size, flags, kind, answer, owner, extra});
        return sendAnswer;
    }
    int SendPacket(const std::uint8_t* packet, int length, std::uint32_t flags, int kind) override
    {
        calls.push_back({"packet", const_cast<std::uint8_t*>(packet), length, int(flags), kind});
        return packetAnswer;
    }
    StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo* request, int* count,
                                  std::vector<StockUserInfo*>* out, int* position) override
    {
        calls.push_back({"enumerate", const_cast<formula::FormulaParamInfo*>(request)});
        if (out && listed) out->push_back(listed);
        if (count) *count = out ? int(out->size()) : 0;
        if (position && *position == -1) *position = 3;
        return out ? nullptr : listed;
    }
    bool HasProvider(plat::Window* view) override
    {
        asked.push_back(view);
        return view == provided;
    }
    plat::WindowId ProviderFrameWindow(plat::Window* view) override
    {
        asked.push_back(view);
        return view == provided ? providerFrame : 0;
    }
};

// Registers the fake for one test and leaves none behind.
class RequestChannelTest : public ::testing::Test {
protected:
    void SetUp() override { SetRequestChannel(&fake); }
    void TearDown() override { SetRequestChannel(nullptr); }
    FakeRequestChannel fake;
};

} // namespace

TEST(RequestChannelUnregistered, NothingIsSentAndEveryCallGivesNothing)
{
    ASSERT_EQ(GetRequestChannel(), nullptr);
    std::uint8_t packet[4] = {1, 2, 3, 4};
    EXPECT_EQ(RequestPost(packet, 4, 1, 0), 0);
    EXPECT_EQ(RequestSend(packet, 4, nullptr, 1, 0), 0);
    EXPECT_EQ(RequestSendPacket(packet, 4, 0x400, 1), 0);
    formula::FormulaParamInfo request;
    int count = 5;
    int position = -1;
    std::vector<StockUserInfo*> out;
    EXPECT_EQ(RequestEnumerateCodes(&request, &count, &out, &position), nullptr);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(out.empty());
    plat::Window view;
    EXPECT_FALSE(RequestHasProvider());
    EXPECT_FALSE(RequestHasProvider(&view));
    EXPECT_EQ(RequestProviderFrameWindow(), 0u);
    EXPECT_EQ(RequestProviderFrameWindow(&view), 0u);
}

// The packet, its size, the flags and the server kind keep their places (post and send take
// the last two in opposite orders), and the channel's answer is the caller's.
TEST_F(RequestChannelTest, PostAndSendHandOnEveryArgumentAndGiveTheChannelsAnswer)
{
    std::uint8_t packet[8] = {};
    std::uint16_t answer = 0;
    int owner = 0;
    fake.postAnswer = 8;
    fake.sendAnswer = 297;
    EXPECT_EQ(RequestPost(packet, 8, 2, 5), 8);
    EXPECT_EQ(RequestSend(packet, 8, &answer, 3, 0x10, &owner, 4), 297);
    EXPECT_EQ(RequestSend(packet, 7, nullptr, 1, 0), 297);
    ASSERT_EQ(fake.calls.size(), 3u);
    const auto& post = fake.calls[0];
    EXPECT_EQ(post.what, "post");
    EXPECT_EQ(post.request, packet);
    EXPECT_EQ(post.size, 8);
    EXPECT_EQ(post.flags, 2);
    EXPECT_EQ(post.kind, 5);
    const auto& send = fake.calls[1];
    EXPECT_EQ(send.what, "send");
    EXPECT_EQ(send.size, 8);
    EXPECT_EQ(send.answer, &answer);
    EXPECT_EQ(send.kind, 3);
    EXPECT_EQ(send.flags, 0x10);
    EXPECT_EQ(send.owner, &owner);
    EXPECT_EQ(send.extra, 4);
    // Without an owner and an extra word the send gives none.
    const auto& bare = fake.calls[2];
    EXPECT_EQ(bare.size, 7);
    EXPECT_EQ(bare.owner, nullptr);
    EXPECT_EQ(bare.extra, 0);
    // A failed send is the channel's answer too.
    fake.sendAnswer = -1;
    EXPECT_EQ(RequestSend(packet, 8, nullptr, 1, 0), -1);
}

// A packet for the connections keeps its bytes, length, flags and kind; what went out is the
// channel's count, 0 when nothing did.
TEST_F(RequestChannelTest, APacketForTheConnectionsHandsOnItsFlagsAndKind)
{
    const std::uint8_t packet[20] = {0x01, 0x02};
    fake.packetAnswer = 20;
    EXPECT_EQ(RequestSendPacket(packet, 20, 0x401, 3), 20);
    fake.packetAnswer = 0;
    EXPECT_EQ(RequestSendPacket(packet, 12, 0, 1), 0);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].what, "packet");
    EXPECT_EQ(fake.calls[0].request, packet);
    EXPECT_EQ(fake.calls[0].size, 20);
    EXPECT_EQ(fake.calls[0].flags, 0x401);
    EXPECT_EQ(fake.calls[0].kind, 3);
    EXPECT_EQ(fake.calls[1].size, 12);
    EXPECT_EQ(fake.calls[1].kind, 1);
}

TEST_F(RequestChannelTest, TheListOfCodesIsTheChannels)
{
    StockUserInfo stock;
    fake.listed = &stock;
    formula::FormulaParamInfo request;
    int count = 0;
    int position = -1;
    std::vector<StockUserInfo*> out;
    EXPECT_EQ(RequestEnumerateCodes(&request, &count, &out, &position), nullptr);
    EXPECT_EQ(out, std::vector<StockUserInfo*>{&stock});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(position, 3);
    // Without an output list the record at the list's start comes back.
    EXPECT_EQ(RequestEnumerateCodes(&request, &count, nullptr, nullptr), &stock);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].request, &request);
}

// The window asked about is the caller's; none asks for the program's own provider.
TEST_F(RequestChannelTest, TheProviderQuestionsNameTheWindowAskedAbout)
{
    plat::Window page;
    plat::Window other;
    fake.provided = &page;
    fake.providerFrame = 42;
    EXPECT_TRUE(RequestHasProvider(&page));
    EXPECT_FALSE(RequestHasProvider(&other));
    EXPECT_FALSE(RequestHasProvider());
    EXPECT_EQ(RequestProviderFrameWindow(&page), 42u);
    EXPECT_EQ(RequestProviderFrameWindow(&other), 0u);
    EXPECT_EQ(RequestProviderFrameWindow(), 0u);
    EXPECT_EQ(fake.asked, (std::vector<plat::Window*>{&page, &other, nullptr, &page, &other, nullptr}));
}

TEST_F(RequestChannelTest, RegisteringAgainReplacesAndNullUnregisters)
{
    std::uint8_t packet[2] = {};
    FakeRequestChannel other;
    other.postAnswer = 2;
    SetRequestChannel(&other);
    EXPECT_EQ(RequestPost(packet, 2, 1, 0), 2);
    EXPECT_EQ(other.calls.size(), 1u);
    EXPECT_TRUE(fake.calls.empty());
    SetRequestChannel(nullptr);
    EXPECT_EQ(RequestPost(packet, 2, 1, 0), 0);
    EXPECT_EQ(other.calls.size(), 1u);
    SetRequestChannel(&fake);
    RequestPost(packet, 2, 1, 0);
    EXPECT_EQ(fake.calls.size(), 1u);
}
