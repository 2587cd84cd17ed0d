// The index form: its lines, the values it derives and the answers it takes.
#include "chart/right/DrawRIndexForm.h"

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/BinaryRecord.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

namespace RightIndexFormTest_local {

class IndexForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(5, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, 0x1000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == 0x110E && s->key.codeText().rfind("1A0001", 0) == 0)
                index = s;
        ASSERT_NE(index, nullptr);
        view.SetStockManager(&manager);
    }

    std::unique_ptr<CDrawRIndexForm> Form()
    {
        auto f = std::make_unique<CDrawRIndexForm>(plat::Rect{0, 0, 240, 300});
        f->SetView(&view);
        f->BuildCells(&view);
        f->UpdateData(index, 1, &view);
        f->GetStock()->preClose = 100000;
        view.invalidations.clear();
        return f;
    }

    static std::string Cell(CDrawRIndexForm& f, int entry)
    {
        std::string text = "(none)";
        f.GetCellText(0, entry, text);
        return text;
    }

    static IndexRealTimeRecord Record()
    {
        IndexRealTimeRecord r;
        r.open = 100500;
        r.high = 102000;
        r.low = 99000;
        r.last = 101000;
        r.totalVolume = 5000;
        r.amount = 250.0f;
        r.rising = 500;
        r.falling = 300;
        r.stocks = 1200;
        r.bidVolume = 300;
        r.askVolume = 100;
        return r;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    charttest::RecordingView view;
    StockUserInfo* index = nullptr;
};

TEST_F(IndexForm, LinesInTwoHalves)
{
    auto f = Form();
    EXPECT_EQ(f->GetDataRowCount(), 22);
    EXPECT_EQ(f->GetRowsPerBlock(), 11);
    EXPECT_EQ(f->GetBlockCount(), 2);
    EXPECT_EQ(f->GetRowList().GetAt(1)->title, "涨跌");
    EXPECT_EQ(f->GetRowList().GetAt(1)->flags, 0x2A00);
    EXPECT_EQ(f->GetRowList().GetAt(10)->title, "下跌家数");
    EXPECT_EQ(f->GetRowList().GetAt(11)->title, " 昨收");
    EXPECT_TRUE(f->HasStyle(kRTableFrameTop | kRTableFrameBottom));
    EXPECT_EQ(f->GetHelpID(), "[大盘-右小图基本信息]");
}

TEST_F(IndexForm, CountsRatioAndAmount)
{
    auto f = Form();
    IndexRealTimeRecord r = Record();
    f->ApplyIndex(r, nullptr, 0);
    EXPECT_EQ(Cell(*f, 19), " 500");
    EXPECT_EQ(Cell(*f, 20), " 400"); // 1200 - 300 - 500
    EXPECT_EQ(Cell(*f, 21), " 300");
    EXPECT_EQ(Cell(*f, 5), "+50.00%");
    EXPECT_EQ(Cell(*f, 16), "+200");
    EXPECT_EQ(Cell(*f, 4).substr(1), "2万");
    EXPECT_EQ(Cell(*f, 7), BlankText());
    // The count at byte 58 wins when set; too many rising and falling show "--".
    r.stocksEx = 700;
    f->ApplyIndex(r, nullptr, 0);
    EXPECT_EQ(Cell(*f, 20), " -- ");
    // Equal volumes: no ratio and no difference.
    r.askVolume = 300;
    f->ApplyIndex(r, nullptr, 0);
    EXPECT_EQ(Cell(*f, 5), NoValueText());
    EXPECT_EQ(Cell(*f, 16), NoValueText());
}

TEST_F(IndexForm, ChangeAndVolumeTexts)
{
    auto f = Form();
    IndexRealTimeRecord r = Record();
    r.last = 100000; // no change
    r.totalVolume = 250000;
    f->ApplyIndex(r, nullptr, 0);
    EXPECT_EQ(Cell(*f, 1), NoValueText());
    EXPECT_EQ(Cell(*f, 3).substr(1), "25万");
    r.last = 0;
    r.totalVolume = 300000000;
    f->ApplyIndex(r, nullptr, 0);
    EXPECT_EQ(Cell(*f, 1), NoValueText());
    EXPECT_EQ(Cell(*f, 3).substr(1), "3.00亿");
}

TEST_F(IndexForm, PlainAnswerOfTheInstrument)
{
    auto f = Form();
    plat::RecordWriter w;
    w.u16(0x0702);
    w.u8(NextRequestSerial(0));
    w.u8(0);
    w.u32(0);
    std::uint8_t key[8];
    index->key.toBytes(key);
    w.bytes(key, 8);
    const IndexRealTimeRecord r = Record();
    w.i32(r.open);
    w.i32(r.high);
    w.i32(r.low);
    w.i32(r.last);
    w.i32(r.totalVolume);
    w.f32(r.amount);
    w.u16(std::uint16_t(r.rising));
    w.u16(std::uint16_t(r.falling));
    w.u16(std::uint16_t(r.stocks));
    w.u16(0);
    w.i32(r.bidVolume);
    w.i32(r.askVolume);
    for (int i = 0; i < 40; ++i)
        w.u8(0);
    std::vector<std::uint8_t> packet = w.take();
    CommEventRecord e;
    e.word4 = 4;
    e.data = packet.data();
    // Cut short: nothing is written.
    e.total = e.received = std::int32_t(packet.size() - 1);
    f->OnReceiveData(&e, &view);
    EXPECT_EQ(Cell(*f, 19), "");
    e.total = e.received = std::int32_t(packet.size());
    f->OnReceiveData(&e, &view);
    EXPECT_EQ(Cell(*f, 19), " 500");
    EXPECT_FALSE(view.invalidations.empty());
}

TEST_F(IndexForm, TheBottomPaneShowsItForAnIndex)
{
    CCutRMainManager m(3, index, &view);
    m.AttachToView(&view, true);
    const plat::Rect area{0, 0, 240, 700};
    m.SetRect(&area, &view);
    CCutRBottom* pane = m.GetStockPane();
    ASSERT_NE(pane, nullptr);
    auto* form = dynamic_cast<CDrawRIndexForm*>(pane->GetMainTable());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsVisible());
    EXPECT_EQ(pane->GetSlot(CCutRBottom::kIndexForm), form);
}

} // namespace RightIndexFormTest_local
