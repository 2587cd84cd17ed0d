// The codes a frame's pages report, the code subscription of a split-view page, the text
// request and the quick numbers.
#include "host/QuickNumbers.h"
#include "frame/KtChildFrame.h"

#include "common/instruments/StockUserInfo.h"
#include "frame/FrameTestSupport.h"
#include "frame/FrameWorkspace.h"
#include "frame/PageCodes.h"
#include "view/KtSplitViewBase.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pagecodestest_local {

using namespace frametest;

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A split view that shows one stock, reports it for the subscription and builds a packet of its
// own (kept by the view, as the figures keep theirs).
class StockSplit : public CKtSplitViewBase {
public:
    explicit StockSplit(StockUserInfo* s) : stock(s) {}
    ~StockSplit() override { destroy(); }
    int CollectReqCodeParams(std::vector<ReqCodeParam>* params) override
    {
        params->push_back({1, stock->key});
        return 1;
    }
    std::uint8_t* BuildRequest(StockUserInfo** single, std::uint8_t serial, int* outLength, int type, int,
                               std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*) override
    {
        panes.push_back(type);
        *single = stock;
        packet.assign(24, serial);
        *outLength = int(packet.size());
        return packet.data();
    }
    StockUserInfo* stock;
    std::vector<std::uint8_t> packet;
    std::vector<int> panes;
};

class PageCodesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open("split", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
        frame->SetViewTypeId(26043);
        a.key = CodeInfo(0x1101, "600000");
        b.key = CodeInfo(0x1101, "600000");
    }
    void AddSplit(StockSplit& view, int id)
    {
        ASSERT_TRUE(view.createView(*frame, plat::Rect{0, 0, 200, 200}, std::uint32_t(id), nullptr));
        frame->AddSplitView(&view);
    }
    CKtChildFrame* frame = nullptr;
    StockUserInfo a, b;
};

} // namespace pagecodestest_local
using namespace pagecodestest_local;

TEST_F(PageCodesTest, TwoSplitViewsOnOneStockSubscribeOneCode)
{
    StockSplit one(&a), two(&b);
    AddSplit(one, 101);
    AddSplit(two, 102);
    PagePacketList packets;
    std::vector<std::uint16_t> lengths;
    EXPECT_EQ(frame->BuildPageCodeParams(0, &packets, &lengths), 0);
    ASSERT_EQ(packets.size(), 1u);
    const std::vector<std::uint8_t>& p = packets[0];
    ASSERT_EQ(p.size(), 28u);
    EXPECT_EQ(lengths, std::vector<std::uint16_t>{28});
    EXPECT_EQ(u16(p, 0), 0x0A10);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 4);
    EXPECT_EQ(u32(p, 4), 3u);
    EXPECT_EQ(u32(p, 8), 0x3Fu);
    EXPECT_EQ(u32(p, 12), 1u);
    EXPECT_EQ(u16(p, 16), 1);
    EXPECT_EQ(u16(p, 18), 3);
    EXPECT_EQ(CodeInfo::fromBytes(p.data() + 20), a.key);
}

TEST_F(PageCodesTest, SubscriptionNeedsBothArraysAndASplitPage)
{
    StockSplit one(&a);
    AddSplit(one, 101);
    PagePacketList packets;
    std::vector<std::uint16_t> lengths;
    EXPECT_EQ(frame->BuildPageCodeParams(0, nullptr, &lengths), 0);
    EXPECT_EQ(frame->BuildPageCodeParams(0, &packets, nullptr), 0);
    frame->SetViewTypeId(-1);
    EXPECT_EQ(frame->BuildPageCodeParams(0, &packets, &lengths), 0);
    EXPECT_TRUE(packets.empty());
    EXPECT_TRUE(lengths.empty());
}

TEST_F(PageCodesTest, ManyCodesGoIntoSeveralRequestsWhoseLengthsFit)
{
    std::vector<CodeInfo> codes;
    for (std::size_t i = 0; i < kMaxSubscriptionCodes + 3; ++i) codes.push_back(CodeInfo(0x1101, std::to_string(100000 + i)));
    const auto packets = BuildCodeSubscriptionRequests(codes);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].size(), 20 + 8 * kMaxSubscriptionCodes);
    EXPECT_LE(packets[0].size(), 0xFFFFu);
    EXPECT_EQ(u16(packets[0], 16), kMaxSubscriptionCodes);
    EXPECT_EQ(u16(packets[1], 16), 3);
    EXPECT_EQ(CodeInfo::fromBytes(packets[1].data() + 20), codes[kMaxSubscriptionCodes]);
    EXPECT_TRUE(BuildCodeSubscriptionRequests({}).empty());
}

TEST_F(PageCodesTest, CodesWithoutArraysDropThePacketsAndStillCount)
{
    StockSplit one(&a), two(&b);
    AddSplit(one, 101);
    AddSplit(two, 102);
    std::vector<StockUserInfo*> codes;
    EXPECT_EQ(frame->BuildPageCodes(&codes, 7, nullptr, nullptr), 2);
    EXPECT_EQ(codes, (std::vector<StockUserInfo*>{&a, &b}));
    EXPECT_EQ(one.panes, std::vector<int>{-2});

    PagePacketList packets;
    std::vector<std::uint16_t> lengths;
    codes.clear();
    EXPECT_EQ(frame->BuildPageCodes(&codes, 9, &packets, &lengths), 2);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(lengths, (std::vector<std::uint16_t>{24, 24}));
    EXPECT_EQ(packets[0][0], 9);

    codes.clear();
    EXPECT_EQ(frame->RebuildPageCodes(&codes, 9, nullptr, nullptr), 2);
    EXPECT_EQ(one.panes.back(), 0);
}

// The workspace gives the current frame's page codes after what the list held; without a frame
// the list stays as it was.
TEST_F(PageCodesTest, TheWorkspaceAppendsTheCurrentFramesPageCodes)
{
    StockSplit one(&a), two(&b);
    AddSplit(one, 101);
    AddSplit(two, 102);
    StockUserInfo held;
    CKtChildFrame* current = frame;
    FrameWorkspace workspace([&] { return current; });
    std::vector<StockUserInfo*> codes{&held};
    workspace.PageCodes(codes);
    EXPECT_EQ(codes, (std::vector<StockUserInfo*>{&held, &a, &b}));
    current = nullptr;
    workspace.PageCodes(codes);
    EXPECT_EQ(codes, (std::vector<StockUserInfo*>{&held, &a, &b}));
}

TEST_F(PageCodesTest, AnotherFrameWithoutAPageHasNoCodes)
{
    frame->SetViewTypeId(-1);
    std::vector<StockUserInfo*> codes;
    EXPECT_EQ(frame->BuildPageCodes(&codes, 0, nullptr, nullptr), 0);
}

TEST_F(PageCodesTest, TheMiniWindowAddsTheCodesNotYetListed)
{
    StockSplit one(&a);
    AddSplit(one, 101);
    StockUserInfo other;
    other.key = CodeInfo(0x1201, "000002");
    struct MiniPage : CKtView {
        std::vector<StockUserInfo*> list;
        std::vector<StockUserInfo*>* GetCodeList() override { return &list; }
    } mini;
    mini.list = {&b, &other};
    SetMiniWindowPage(&mini);
    std::vector<StockUserInfo*> codes;
    EXPECT_EQ(frame->BuildPageCodes(&codes, 0, nullptr, nullptr), 2);
    EXPECT_EQ(codes, (std::vector<StockUserInfo*>{&a, &other}));
    SetMiniWindowPage(nullptr);
}

TEST(PageCodesTextRequest, AbcMakesThirtySixBytes)
{
    std::uint16_t length = 0;
    const auto p = BuildTextRequest("abc", 5, &length, 0x11223344);
    ASSERT_EQ(p.size(), 36u);
    EXPECT_EQ(length, 36);
    EXPECT_EQ(u16(p, 0), 0x0506);
    EXPECT_EQ(p[2], 5);
    for (std::size_t i = 3; i < 16; ++i) EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(u16(p, 16), 2);
    EXPECT_EQ(u16(p, 18), 0);
    EXPECT_EQ(u32(p, 20), 0x11223344u);
    EXPECT_EQ(u32(p, 24), 3u);
    EXPECT_EQ(std::memcmp(p.data() + 28, "abc", 3), 0);
    for (std::size_t i = 31; i < 36; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST(PageCodesTextRequest, ATextTooLongForTheLengthIsRefused)
{
    std::uint16_t length = 1;
    EXPECT_EQ(BuildTextRequest(std::string(65503, 'x'), 1, &length, 0).size(), 65532u);
    EXPECT_TRUE(BuildTextRequest(std::string(65504, 'x'), 1, &length, 0).empty());
    EXPECT_EQ(length, 0);
}

TEST(PageCodesQuickNumber, TheTableMapsKindParameterAndMarket)
{
    struct Case {
        int number;
        std::int32_t kind;
        std::uint32_t parameter;
        std::uint16_t market;
    } cases[] = {
        {1, 130, 0x8100, 0x1101},  {9, 130, 0x8100, 0x1206},     {31, 272, 320, 0x110E},
        {61, 272, 320, 0x1101},    {70, 272, 320, 0x120B},       {71, 80, 28514, 28513},
        {76, 80, 28519, 28513},    {81, 272, 330, 0x1101},       {87, 272, 330, 0x1208},
        {90, 272, 330, 0x120B},    {8105, 272, 0x0500014A, 0x1101}, {8000, 272, 330, 0x1141},
        {9099, 272, (99u << 24) | 330, 0x120B},
    };
    for (const Case& c : cases) {
        FormulaParamInfo r;
        r.SetName("x");
        ASSERT_TRUE(MapQuickNumber(&r, c.number)) << c.number;
        EXPECT_EQ(r.first, c.kind) << c.number;
        EXPECT_EQ(std::uint32_t(r.second), c.parameter) << c.number;
        EXPECT_EQ(r.market, c.market) << c.number;
        EXPECT_EQ(r.name[0], 0) << c.number;
    }
}

TEST(PageCodesQuickNumber, UnknownNumbersLeaveTheRecord)
{
    for (int number : {0, -1, 10, 30, 32, 59, 77, 79, 88, 8705, 8899, 9100}) {
        FormulaParamInfo r;
        r.first = 5;
        r.market = 7;
        EXPECT_FALSE(MapQuickNumber(&r, number)) << number;
        EXPECT_EQ(r.first, 5);
        EXPECT_EQ(r.market, 7);
    }
    EXPECT_FALSE(MapQuickNumber(nullptr, 61));
}

namespace pagecodestest_local {

class RefreshPage : public CViewCutPage {
public:
    ~RefreshPage() override { destroy(); }
    // Asking for the data again; the back action (RefreshData) must not run.
    void RedrawContent() override { refreshes.push_back(1); }
    bool RefreshData(int flag) override
    {
        refreshes.push_back(100 + flag);
        return true;
    }
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override
    {
        selected.push_back(key);
        return 1;
    }
    std::vector<int> refreshes;
    std::vector<int> selected;
};

} // namespace pagecodestest_local

TEST_F(PageCodesTest, AfterAPageFileThePagesAskAgain)
{
    RefreshPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 200, 200}, 120, nullptr));
    frame->setActiveView(&page, false);
    const int gate = GetRequestTarget();
    SetRequestTarget(0);
    frame->RefreshCodeLists();
    EXPECT_TRUE(page.refreshes.empty() && page.selected.empty());  // the gate is closed
    SetRequestTarget(1);
    frame->RefreshCodeLists();  // a split-view page: the page selects its stock again
    EXPECT_EQ(page.selected, std::vector<int>{41});
    frame->SetViewTypeId(-1);
    frame->RefreshCodeLists();  // any other frame: the page asks for its data
    EXPECT_EQ(page.refreshes, std::vector<int>{1});
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*frame), 3);
    SetRequestTarget(gate);
    frame->setActiveView(nullptr, false);
}
