// The shared window helpers: market kinds of drag requests, placing by the main window, the
// push-quote request, the market opening, the info library binding and error prompts.
#include "chart/objects/InfoPushDecoder.h"
#include "frame/ChildFrames.h"
#include "app/mainframe/IndexStrip.h"
#include "common/instruments/BourseRegistry.h"
#include "chart/intraday/CutStockTrend.h"
#include "common/bindings/WicklowBinding.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Time.h"
#include "platform/ui/ModalHook.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/MarketWord.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "frame/download/DownloadMessages.h"
#include "host/Messages.h"
#include "info/WindowHelpers.h"
#include "host/WindowPlacement.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "view/ViewCutPage.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WindowHelpersTest, OnlyTheShowRequestComparesMarketKinds)
{
    newstest::EnsureApp();
    CViewCutPage view;
    formula::DragDataInfo record;
    const std::uint16_t other = 0x2000;
    std::memcpy(record.code, &other, 2);
    view.GetCurrentCode()->market = 0x1100;
    std::memcpy(view.GetCurrentCode()->code, "600000", 6);
    EXPECT_TRUE(IsSameMarketKindAsView(&view, 0x1001, &record));
    EXPECT_TRUE(IsSameMarketKindAsView(nullptr, kDragShowInstrument, &record));
    EXPECT_TRUE(IsSameMarketKindAsView(&view, kDragShowInstrument, nullptr));
    EXPECT_FALSE(IsSameMarketKindAsView(&view, kDragShowInstrument, &record));
    const std::uint16_t same = 0x1101;
    std::memcpy(record.code, &same, 2);
    EXPECT_EQ(IsSameMarketKindAsView(&view, kDragShowInstrument, &record),
              GetMarketKind(0x1100) == GetMarketKind(0x1101));
    EXPECT_EQ(GetCurrentMarketCategory(0x2000), 0x2000);
    EXPECT_EQ(ThemeHookNoOp(-2, 0), 1);
}

TEST(WindowHelpersTest, PlacingByTheMainWindowsPageArea)
{
    newstest::EnsureApp();
    plat::MdiFrame main;
    ASSERT_TRUE(main.createMain("main", plat::Rect {50, 40, 650, 520}));
    SetMainFrameWindow(&main);
    plat::Window pop;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 100, 60};
    ASSERT_TRUE(pop.create(p));
    ASSERT_NE(main.mdiClient(), nullptr);
    const plat::Rect area = main.mdiClient()->clientToScreen(main.mdiClient()->clientRect());

    EXPECT_TRUE(PlaceWindowByMainFrame(&pop, kPlaceAtMdiTopLeft));
    EXPECT_EQ(pop.windowRect().left, area.left);
    EXPECT_EQ(pop.windowRect().top, area.top);
    EXPECT_TRUE(PlaceWindowByMainFrame(&pop, kPlaceCentreOnMain));
    const plat::Rect outer = main.windowRect();
    EXPECT_EQ(pop.windowRect().left, outer.left + (outer.width() - 100) / 2);
    EXPECT_TRUE(PlaceWindowByMainFrame(&pop, kPlaceAtMdiBottomRight));
    EXPECT_EQ(pop.windowRect().left, area.right);
    EXPECT_EQ(pop.windowRect().top, area.bottom);
    EXPECT_EQ(pop.windowRect().width(), 100);
    EXPECT_FALSE(PlaceWindowByMainFrame(&pop, 3));
    EXPECT_FALSE(PlaceWindowByMainFrame(nullptr, 0));
    SetMainFrameWindow(nullptr);
    EXPECT_FALSE(PlaceWindowByMainFrame(&pop, 0));
}

}  // namespace

namespace windowhelperstest_local {

TEST(WindowHelpersTest, WithNothingOpenThePushRequestNamesNoInstrument)
{
    newstest::EnsureApp();
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    EXPECT_EQ(CollectPushQuoteRequests(&packets, &lengths), 0);
    ASSERT_EQ(packets.size(), 1u);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0], 28);
    ASSERT_EQ(packets[0].size(), 28u);
    std::uint16_t type = 0;
    std::memcpy(&type, packets[0].data(), 2);
    EXPECT_EQ(type, 0x0A03);
    EXPECT_EQ(packets[0][3], 1 << 2);  // server kind 1 in bits 2-7
    EXPECT_EQ(packets[0][16], 0);
    EXPECT_EQ(CollectPushQuoteRequests(nullptr, &lengths), 0);
}

TEST(WindowHelpersTest, TheIndexStripsInstrumentsAreAskedForToo)
{
    newstest::EnsureApp();
    newstest::ProgramDir dir("");
    ClearAllBourses();
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"指数", 0x1101, 2, 0}},
                                                    {{"上证指数", 0x1101, "000001", 100, 0},
                                                     {"浦发银行", 0x1101, "600000", 100, 0}})),
              nullptr);
    CIndexStrip* strip = CreateIndexStrip();
    ASSERT_NE(strip, nullptr);
    strip->Clear();
    strip->Entry(0, 0).info.key = CodeInfo(0x1101, "000001");
    strip->Entry(1, 0).info.key = CodeInfo(0x1101, "600000");
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    CollectPushQuoteRequests(&packets, &lengths);
    DestroyIndexStrip();
    ClearAllBourses();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0][16], 2);
    EXPECT_EQ(CodeInfo::fromBytes(packets[0].data() + 20), CodeInfo(0x1101, "000001"));
    EXPECT_EQ(CodeInfo::fromBytes(packets[0].data() + 28), CodeInfo(0x1101, "600000"));
    std::uint16_t type = 0;
    std::memcpy(&type, packets[1].data(), 2);
    EXPECT_EQ(type, 0x0201);
}

TEST(WindowHelpersTest, TheCodeRequestNamesEveryInstrumentInOrder)
{
    StockUserInfo a, b;
    a.key = CodeInfo(0x1101, "600000");
    b.key = CodeInfo(0x1201, "000001");
    const std::vector<std::uint8_t> request = BuildCodeRequest({&a, &b}, 1);
    ASSERT_EQ(request.size(), 36u);
    std::int16_t count = 0;
    std::memcpy(&count, request.data() + 16, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 20), a.key);
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 28), b.key);
}

TEST(WindowHelpersTest, TheMarketOpensAtTheShanghaiOpeningMinute)
{
    newstest::EnsureApp();
    instrtest::Sandbox sandbox;
    EXPECT_FALSE(IsBeforeMarketOpen());  // no Shanghai market known
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"A股", 0x1101, 1, 0}},
                                                    {{"浦发银行", 0x1101, "600000", 100, 0}})),
              nullptr);
    struct Case {
        int utcHour, utcMinute;
        bool before;
    };
    // Opening 09:30 market time (UTC+8).
    for (const Case c : {Case {1, 0, true}, Case {1, 29, true}, Case {1, 30, false}, Case {6, 0, false}}) {
        plat::test::TestClockScope clock(std::int64_t(1704412800) + c.utcHour * 3600 + c.utcMinute * 60);
        EXPECT_EQ(IsBeforeMarketOpen(), c.before) << c.utcHour << ":" << c.utcMinute;
    }
}

TEST(WindowHelpersTest, TheInfoLibraryBindingIsOneAndGivesNothingWithoutTheLibrary)
{
    WicklowBinding* binding = GetInfoLibraryBinding();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(GetInfoLibraryBinding(), binding);
    EXPECT_EQ(InfoPushBinding(), binding);
    if (binding->IsLoaded()) return;
    InfoDataBuffer input;
    EXPECT_EQ(binding->GetOutData(&input, nullptr, 1), 0);
}

TEST(WindowHelpersTest, AnErrorWithoutAChildFrameGoesToAMessageBox)
{
    newstest::EnsureApp();
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return 1;
    });
    EXPECT_FALSE(ShowErrorPrompt("连接失败"));
    plat::setModalHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "连接失败");
}

// Keeps the notices the frame is sent as its download message.
class NoticeFrame : public CKtChildFrame {
public:
    std::vector<std::pair<plat::WParam, std::string>> notices;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgDownloadData) && l) {
            notices.push_back({w, reinterpret_cast<const DataTaskNotice*>(l)->strText});
            return 0;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
};

class ErrorPromptTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
};

TEST_F(ErrorPromptTest, AnErrorWithAChildFrameBecomesItsNotice)
{
    NoticeFrame* frame = Open<NoticeFrame>("prompt", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return 1;
    });
    EXPECT_TRUE(ShowErrorPrompt("连接失败"));
    plat::setModalHook(nullptr);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(frame->notices.size(), 1u);
    EXPECT_EQ(frame->notices[0].first, kDataTaskNotice);
    EXPECT_EQ(frame->notices[0].second, "错误提示...\r\n\r\n连接失败");
}

} // namespace windowhelperstest_local
