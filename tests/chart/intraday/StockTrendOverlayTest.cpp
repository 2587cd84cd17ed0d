// The intraday page's overlay instruments: limits and messages, numbering and colours, the swap
// on an instrument change, the overlay menu and the overlays' own answers.
#include "chart/intraday/CutStockTrend.h"

#include <gtest/gtest.h>

#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/intraday/TrendPageTestSupport.h"
#include "common/instruments/BourseRegistry.h"
#include "host/CommandIds.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

namespace stocktrendoverlaytest_local {

using namespace trendpagetest;

class TrendOverlays : public TrendPageFixture {
protected:
    void SetUp() override
    {
        TrendPageFixture::SetUp();
        using instrtest::WireMarket;
        // A weekend market (its trading date is the next day) and a market that opens at 10:00.
        ASSERT_NE(instrtest::Load(WireMarket("夜盘", 0x5900, kDate, 1, {{"外盘", 0x5901, 1, 0, 1000}},
                                             {{"美原油", 0x5901, "CL00", 7000, 0}})),
                  nullptr);
        instrtest::WireType late{"黄金", 0x4401, 1, 0, 1000, 210};
        late.periods = {{600, 690}, {780, 900}};
        ASSERT_NE(instrtest::Load(WireMarket("金属", 0x4400, kDate, 1, {late}, {{"黄金", 0x4401, "AU00", 40000, 0}})),
                  nullptr);
    }
    // Answers the next message box with OK and keeps what it showed.
    void ExpectBox()
    {
        plat::pushModalAnswer([this](const plat::ModalRequest& r) {
            boxes.push_back(r);
            return 1;
        });
    }
    static std::vector<std::string> Codes(const CCutStockTrend& page)
    {
        std::vector<std::string> out;
        for (CDrawTStockTrendAdd* overlay : page.Overlays())
            out.push_back(overlay->GetStock()->key.codeText());
        return out;
    }
    std::vector<plat::ModalRequest> boxes;
};

TEST_F(TrendOverlays, ThreeOverlaysAreNumberedAndColouredAndAFourthIsRefused)
{
    auto page = Page(Stock(0x1101, "600000"));
    CDrawTStockTrendAdd* a = page->AddOverlay(Stock(0x2101, "00005"), &pageView);
    CDrawTStockTrendAdd* b = page->AddOverlay(Stock(0x1100, "1A0001"), &pageView);
    CDrawTStockTrendAdd* c = page->AddOverlay(Stock(0x1101, "600004"), &pageView);
    ASSERT_TRUE(a && b && c);
    CPublicData* data = GetPublicData();
    int i = 0;
    for (CDrawTStockTrendAdd* overlay : {a, b, c}) {
        EXPECT_EQ(overlay->GetIndex(), i);
        EXPECT_EQ(overlay->GetColorEntry(), data->GetIndicatorLineColor(7 + i));
        EXPECT_TRUE(overlay->HasStyle(0x40000));
        EXPECT_EQ(overlay->GetParent(), page.get());
        ++i;
    }
    ExpectBox();
    EXPECT_EQ(page->AddOverlay(Stock(0x4100, "IF00"), &pageView), nullptr);
    ExpectBox();
    EXPECT_EQ(page->AddOverlay(Stock(0x1101, "600004"), &pageView), nullptr) << "the limit comes first";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "超出最大叠加支数，不能再叠加！");
    EXPECT_EQ(boxes[0].caption, "叠加提示");
    EXPECT_EQ(boxes[0].type & 0xF0, plat::MB_ICONWARNING);
    EXPECT_EQ(page->GetOverlayCount(), 3);

    page->RemoveOverlays(reinterpret_cast<std::intptr_t>(b->GetStock()), 0);
    EXPECT_EQ(Codes(*page), (std::vector<std::string>{"00005", "600004"}));
    EXPECT_EQ(c->GetIndex(), 1);
    EXPECT_EQ(c->GetColorEntry(), data->GetIndicatorLineColor(8));
    EXPECT_EQ(page->AddOverlay(Stock(0x1101, "600000"), &pageView), nullptr) << "not the page's own instrument";
}

// The instrument picker's request (叠加合约 on the intraday page) is three words: 13, the page,
// the instrument. The page pointer was read as the instrument, and nothing was overlaid.
TEST_F(TrendOverlays, ThePickersRequestOverlaysItsInstrument)
{
    auto page = Page(Stock(0x1101, "600000"));
    const std::uintptr_t request[3] = {13, reinterpret_cast<std::uintptr_t>(&pageView),
                                       reinterpret_cast<std::uintptr_t>(Stock(0x1101, "600004"))};
    page->AddObject(0x20000, reinterpret_cast<std::intptr_t>(request));
    EXPECT_EQ(Codes(*page), (std::vector<std::string>{"600004"}));
}

TEST_F(TrendOverlays, ADroppedInstrumentOfAnotherTradingDateIsRefusedWithAMessage)
{
    auto page = Page(Stock(0x1101, "600000"));
    ASSERT_NE(page->GetTradingDate(), page->GetTradingDate(Stock(0x5901, "CL00")));
    TrendObjectRecord record;
    record.stock = Stock(0x5901, "CL00");
    ExpectBox();
    EXPECT_EQ(page->AddObject(0, reinterpret_cast<std::intptr_t>(&record)), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请叠加相同交易周期内商品!");
    EXPECT_EQ(boxes[0].caption, "提示: ");
    EXPECT_EQ(boxes[0].type, plat::MB_OK);
    EXPECT_FALSE(page->HasOverlays());

    record.stock = Stock(0x1101, "600004");
    sender.sent.clear();
    page->AddObject(0, reinterpret_cast<std::intptr_t>(&record));
    EXPECT_EQ(Codes(*page), (std::vector<std::string>{"600004"}));
    const auto sent = SentRequests();
    ASSERT_EQ(sent.size(), 1u) << "the page asks again, with the overlay";
    bool overlayAsked = false;
    for (const auto& part : SubRequests(sent[0]))
        overlayAsked = overlayAsked || (charttest::U16At(part, 0) == 0x0302 &&
                                        charttest::U32At(part, 4) == page->Overlays()[0]->GetHandle());
    EXPECT_TRUE(overlayAsked);

    auto tick = Page(Stock(0x1101, "600000"), 0x3000 | kTrendStyleTick);
    EXPECT_EQ(tick->AddObject(0, reinterpret_cast<std::intptr_t>(&record)), 0);
    EXPECT_FALSE(tick->HasOverlays()) << "TICK pages take no overlay";
    EXPECT_EQ(tick->AddObject(4096, reinterpret_cast<std::intptr_t>(&record)), 0);
    EXPECT_EQ(page->AddObject(4096, reinterpret_cast<std::intptr_t>(&record)), 1);
}

TEST_F(TrendOverlays, LoadingDropsOverlaysOfAnotherTradingDateWithTheMessage)
{
    auto page = Page(Stock(0x1101, "600000"));
    ASSERT_NE(page->AddOverlay(Stock(0x5901, "CL00"), &pageView), nullptr);
    ASSERT_NE(page->AddOverlay(Stock(0x1101, "600004"), &pageView), nullptr);
    ExpectBox();
    page->LoadStock(Stock(0x1101, "600000"));
    EXPECT_EQ(Codes(*page), (std::vector<std::string>{"600004"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请叠加相同交易周期内商品!");
}

TEST_F(TrendOverlays, SwitchingToAnOverlaidInstrumentKeepsItPendingAndAddsItBackWithoutTheLimit)
{
    auto page = Page(Stock(0x1101, "600000"));
    ASSERT_NE(page->AddOverlay(Stock(0x1101, "600004"), &pageView), nullptr);
    page->ChangeStock(Stock(0x1101, "600004"));
    EXPECT_FALSE(page->HasOverlays());
    EXPECT_EQ(page->GetPendingSwapStock(), Stock(0x1101, "600004"));
    EXPECT_TRUE(page->HasNewStock());
    ASSERT_NE(page->AddOverlay(Stock(0x2101, "00005"), &pageView), nullptr);
    ASSERT_NE(page->AddOverlay(Stock(0x1100, "1A0001"), &pageView), nullptr);
    ExpectBox();
    EXPECT_EQ(page->AddOverlay(Stock(0x4100, "IF00"), &pageView), nullptr) << "two while one is pending";
    EXPECT_EQ(boxes.size(), 1u);
    page->InitFigures();
    EXPECT_EQ(page->GetOverlayCount(), 3);
    EXPECT_EQ(Codes(*page), (std::vector<std::string>{"00005", "1A0001", "600004"}));
    EXPECT_EQ(page->GetPendingSwapStock(), nullptr);
    EXPECT_EQ(page->GetStock()->key, CodeInfo(0x1101, "600000")) << "the page's own instrument comes back";
}

TEST_F(TrendOverlays, AnOverlayAnswerFillsOnlyTheMinutesOnThePagesAxis)
{
    auto page = Page(Stock(0x1101, "600000"));
    FillDay(*page, 240);
    CDrawTStockTrendAdd* overlay = page->AddOverlay(Stock(0x4401, "AU00"), &pageView);
    ASSERT_NE(overlay, nullptr);
    std::vector<Item> items;
    for (int k = 0; k < 50; ++k)
        items.push_back({20000 + k, std::uint32_t(10 * (k + 1))});
    // Claims one item more than it holds: only the whole items are read.
    Deliver(*page,
            TrendAnswer(0x0302, overlay->GetHandle(), CodeInfo(0x4401, "AU00"), Quote{20000, 20100, 19900, 20049},
                        items, kDate, 0, 51),
            &pageView);
    ASSERT_EQ(int(overlay->Elements().size()), page->GetMinuteCount());
    for (int m = 0; m < 30; ++m)
        EXPECT_EQ(overlay->Elements()[std::size_t(m)].price, 0) << "09:30 + " << m << " has no overlay minute";
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(overlay->Elements()[std::size_t(30 + k)].price, 20000 + k) << k;
    EXPECT_EQ(overlay->Elements()[80].price, 0);
    EXPECT_EQ(overlay->GetOverlayFilled(), 79);
    EXPECT_EQ(overlay->GetFilled(), 79) << "handed to the figure";

    // An answer addressed to the page is not the overlay's.
    Deliver(*page,
            TrendAnswer(0x0302, page->GetHandle(), CodeInfo(0x4401, "AU00"), Quote{}, {{1, 1}}, kDate), &pageView);
    EXPECT_EQ(overlay->Elements()[30].price, 20000);
}

TEST_F(TrendOverlays, ARightClickOnAnOverlaysNameOffersToDeleteIt)
{
    auto page = Page(Stock(0x1101, "600000"));
    ASSERT_NE(page->AddOverlay(Stock(0x2101, "00005"), &pageView), nullptr);
    ASSERT_NE(page->AddOverlay(Stock(0x1100, "1A0001"), &pageView), nullptr);
    ASSERT_NE(page->AddOverlay(Stock(0x1101, "600004"), &pageView), nullptr);
    page->SetTitleRight(300);
    std::vector<std::string> shown;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        shown.push_back(menu.getMenuString(kCmdDelete, plat::MF_BYCOMMAND));
        return std::uint32_t(menu.getMenuItemId(0));
    });
    EXPECT_FALSE(page->OnRButtonUp(0, 300, 10, &pageView, 0)) << "right of the last name";
    EXPECT_FALSE(page->OnRButtonUp(0, 299, 25, &pageView, 0)) << "below the names";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(pageView.popups, 0);
    EXPECT_TRUE(page->OnRButtonUp(0, 299, 10, &pageView, 0));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "删除叠加(Del键删除所有叠加)");
    EXPECT_EQ(CDrawTStockTrendAdd::GetSelectedIndex(), 2);
    EXPECT_TRUE(page->OnCommand(kCmdDelete, 0));
    EXPECT_EQ(Codes(*page), (std::vector<std::string>{"00005", "1A0001"}));
    EXPECT_EQ(CDrawTStockTrendAdd::GetSelectedIndex(), -1);
}

TEST_F(TrendOverlays, AQuotePushMovesTheOverlaysMinute)
{
    auto page = Page(Stock(0x1101, "600000"));
    FillDay(*page, 240);
    CDrawTStockTrendAdd* overlay = page->AddOverlay(Stock(0x4401, "AU00"), &pageView);
    ASSERT_NE(overlay, nullptr);
    Deliver(*page,
            TrendAnswer(0x0302, overlay->GetHandle(), CodeInfo(0x4401, "AU00"), Quote{}, {{20000, 10}, {20001, 20}},
                        kDate),
            &pageView);
    // One quote record of AU00 at its minute 5 (10:05, page minute 35), latest 20555.
    std::vector<std::uint8_t> push(20 + 8 + 24 + 96, 0);
    Put16(push, 0, 0x0A01);
    Put32(push, 16, 1);
    CodeInfo(0x4401, "AU00").toBytes(push.data() + 20);
    Put16(push, 20 + 8, 5);
    Put32(push, 20 + 32 + 4, 20600);
    Put32(push, 20 + 32 + 8, 19900);
    Put32(push, 20 + 32 + 12, 20555);
    Deliver(*page, push, &pageView);
    EXPECT_EQ(overlay->Elements()[35].price, 20555);
    EXPECT_EQ(overlay->GetOverlayFilled(), 35);
}

TEST_F(TrendOverlays, AReleasedPageForgetsItsOverlaysWithItsFigures)
{
    auto page = Page(Stock(0x1101, "600000"));
    ASSERT_NE(page->AddOverlay(Stock(0x1101, "600004"), &pageView), nullptr);
    page->Release();
    EXPECT_FALSE(page->HasOverlays());
    EXPECT_EQ(page->FindOverlayFigure(Stock(0x1101, "600004")), nullptr);
    page->RemoveOverlays(-1, 1);  // nothing left to touch
    EXPECT_EQ(page->GetFigureCount(), 0);
}

} // namespace stocktrendoverlaytest_local
