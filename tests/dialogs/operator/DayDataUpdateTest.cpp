// The bar data maintenance window on a figure of the test's own: series edits, bar files, the
// period rules and a corrected bar sent to the stand-in.
#include "dialogs/operator/DayDataUpdate.h"

#include "common/instruments/MarketTypes.h"
#include "data/store/StoreSources.h"
#include "dialogs/operator/OperatorData.h"
#include "tests/data/comm/CommDataWindow.h"
#include "tests/dialogs/operator/OperatorTestSupport.h"

#include <gtest/gtest.h>

namespace daydataupdatetest {

class FakeFigure : public CDayDataFigure {
public:
    int GetPeriodKind() const override { return kind; }
    const std::vector<StockDay>* GetBars() const override { return &bars; }
    void ReplaceBars(std::vector<StockDay> b) override
    {
        bars = std::move(b);
        ++replaced;
    }
    int GetSelectedBar() const override { return selected; }
    std::string FormatBarDate(int bar) const override { return "bar " + std::to_string(bar); }
    CodeInfo GetRequestInstrument() const override { return code; }
    void SetInstrument(const CodeInfo& c) override { told = c; }
    void MarkBarsFromFile() override { ++marked; }
    void AskData() override { ++asked; }

    int kind = 6;
    std::vector<StockDay> bars;
    int selected = 0;
    CodeInfo code{0x1101, "600000"};
    CodeInfo told;
    int replaced = 0, marked = 0, asked = 0;
};

StockDay Day(std::uint32_t date)
{
    StockDay d;
    d.date = date;
    d.close = std::int32_t(date % 100);
    return d;
}

std::vector<std::uint32_t> Dates(const std::vector<StockDay>& bars)
{
    std::vector<std::uint32_t> out;
    for (const StockDay& b : bars) out.push_back(b.date);
    return out;
}

class DayDataTest : public operatortest::OperatorTest {
protected:
    CDayDataUpdate& Open()
    {
        window = std::make_unique<CDayDataUpdate>(&figure, nullptr, &slot);
        return *window;
    }
    void TearDown() override
    {
        window.reset();
        OperatorTest::TearDown();
    }
    FakeFigure figure;
    CDayDataUpdate* slot = nullptr;
    std::unique_ptr<CDayDataUpdate> window;
};

TEST_F(DayDataTest, InsertingAtTheFirstBarShiftsAllAndDeletingTheOnlyBarLeavesNone)
{
    figure.bars = {Day(20240102), Day(20240103)};
    CDayDataUpdate& w = Open();
    EXPECT_EQ(slot, &w);
    EXPECT_EQ(w.GetSelected(), 0);
    EXPECT_EQ(w.getDlgItemText(CDayDataUpdate::kDateId), "20240102");
    EXPECT_EQ(w.getDlgItemText(CDayDataUpdate::kDateLabelId), "bar 0");
    EXPECT_FALSE(w.InsertBeforeSelected()) << "nothing changed yet";
    w.setDlgItemText(CDayDataUpdate::kDateId, "20240101");
    w.setDlgItemText(CDayDataUpdate::kCloseId, "12.5");
    w.SetModified(true);
    ASSERT_TRUE(w.InsertBeforeSelected());
    EXPECT_EQ(Dates(figure.bars), (std::vector<std::uint32_t>{20240101, 20240102, 20240103}));
    EXPECT_EQ(w.GetSelected(), -1);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.getDlgItemText(CDayDataUpdate::kDateId), "");

    figure.bars = {Day(20240105)};
    ASSERT_TRUE(w.ShowBar(0));
    ASSERT_TRUE(w.DeleteSelected());
    EXPECT_TRUE(figure.bars.empty());
    EXPECT_FALSE(w.ShowBar(0));
    // A buffer that changed since the selection is not edited.
    figure.bars = {Day(1), Day(2)};
    ASSERT_TRUE(w.ShowBar(1));
    figure.bars.push_back(Day(3));
    EXPECT_FALSE(w.DeleteSelected());
    w.destroy();
    EXPECT_EQ(slot, nullptr) << "the caller's slot is cleared";
}

TEST_F(DayDataTest, PricesAreScaledByTheUnitAndTheAmountIsInThousands)
{
    figure.bars = {Day(20240102)};
    CDayDataUpdate& w = Open();
    w.setDlgItemText(CDayDataUpdate::kOpenId, "10.5");
    w.setDlgItemText(CDayDataUpdate::kHighId, "10.99");
    w.setDlgItemText(CDayDataUpdate::kVolumeId, "1234.9");
    w.setDlgItemText(CDayDataUpdate::kAmountId, "56789");
    const StockDay bar = w.BarFromEdits(1000);
    EXPECT_EQ(bar.open, 10500);
    EXPECT_EQ(bar.high, 10990);
    EXPECT_EQ(bar.volume, 1234u);
    EXPECT_EQ(bar.amount, 56);
    EXPECT_EQ(bar.flags, 0);
}

TEST_F(DayDataTest, BarFilesLoadInWholeRecordsAndOnlyForTheStoredPeriods)
{
    figure.bars = {Day(20240102)};
    CDayDataUpdate& w = Open();
    const std::string good = (dir / "three.day").string();
    std::string image(120, '\0');
    for (int i = 0; i < 3; ++i) {
        StockDay d = Day(20240110 + std::uint32_t(i));
        StockDayToBytes(d, reinterpret_cast<std::uint8_t*>(&image[std::size_t(i) * 40]));
    }
    ASSERT_TRUE(plat::writeFileAtomic(good, image));
    ASSERT_TRUE(w.LoadFromFile(good));
    EXPECT_EQ(Dates(figure.bars), (std::vector<std::uint32_t>{20240110, 20240111, 20240112}));
    EXPECT_EQ(figure.marked, 1);
    EXPECT_EQ(figure.told.codeText(), "600000");

    const std::string bad = (dir / "bad.day").string();
    ASSERT_TRUE(plat::writeFileAtomic(bad, std::string(130, 'x')));
    EXPECT_FALSE(w.LoadFromFile(bad));
    EXPECT_EQ(script.boxes.back(), "无效的文件格式！");
    EXPECT_EQ(plat::fileSize(bad), 130) << "the file stays";
    EXPECT_FALSE(w.LoadFromFile((dir / "none.day").string()));
    EXPECT_EQ(script.boxes.back(), "文件不存在！");

    const std::string saved = (dir / "saved.day").string();
    ASSERT_TRUE(w.SaveToFile(saved));
    std::string back;
    ASSERT_TRUE(plat::readFile(saved, back));
    EXPECT_EQ(back, image);

    figure.kind = 7;
    EXPECT_FALSE(w.SaveToFile(saved));
    EXPECT_EQ(script.boxes.back(), "只有一分钟、五分钟、日线才能够保存，其他周期只是参照产生！");
    EXPECT_FALSE(w.LoadFromFile(good));
    EXPECT_EQ(script.boxes.back(), "只有一分钟、五分钟、日线才能够装入！");

    // Deleting all removes the store file and asks for the data again.
    figure.kind = 6;
    const std::string store = w.StoreFilePath();
    ASSERT_FALSE(store.empty());
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    ASSERT_TRUE(plat::writeFileAtomic(store, image));
    ASSERT_TRUE(w.DeleteAll());
    EXPECT_FALSE(plat::fileExists(store));
    EXPECT_TRUE(figure.bars.empty());
    EXPECT_EQ(figure.asked, 1);
}

TEST_F(DayDataTest, CompileDataHandsOverAFigureOrClosesTheWindow)
{
    CDayDataUpdate& w = Open();
    FakeFigure other;
    other.bars = {Day(7), Day(8)};
    other.selected = 1;
    const plat::MsgId compile = plat::registerMessage("Compile Data");
    EXPECT_EQ(w.send(compile, 0, plat::LParam(static_cast<CDayDataFigure*>(&other))), 1);
    EXPECT_EQ(w.GetFigure(), &other);
    EXPECT_EQ(w.GetSelected(), 1);
    w.send(compile, 0, 0);
    EXPECT_FALSE(w.exists());
    EXPECT_EQ(slot, nullptr);
}

TEST_F(DayDataTest, AMultiPeriodOrPasswordlessBarIsNotSent)
{
    figure.bars = {Day(20240102)};
    CDayDataUpdate& w = Open();
    figure.kind = 9;
    EXPECT_EQ(w.SendToServer(), 0);
    EXPECT_EQ(script.boxes.back(), "多周期数据不能上传!");
    figure.kind = 6;
    GetCommDataManager().owners.clear();
    EXPECT_EQ(w.SendToServer(), 0);
    EXPECT_EQ(script.boxes.back(), "没有连接服务器，请关闭重新打开!");
}

#if defined(ORVEX_TESSEL_LIB)
TEST_F(DayDataTest, AConfirmedChangeReachesTheStandInAsOneBar)
{
    ASSERT_TRUE(StartStandIn());
    loopbacktest::AnswerNotify notify([](const CommEventRecord&) {});
    commtest::CommDataWindow frameWindow(notify, "DayDataStandInFrame");
    ASSERT_TRUE(loopbacktest::ConnectStandIn(frameWindow.id(), notify));
    CCommDataManager& main = GetCommDataManager();

    figure.bars = {Day(20240102)};
    CDayDataUpdate& w = Open();
    w.setDlgItemText(CDayDataUpdate::kCloseId, "10.5");
    EXPECT_EQ(w.SendToServer(), 0);
    EXPECT_EQ(script.boxes.back(), "密码不能为空");
    w.setDlgItemText(CDayDataUpdate::kPasswordId, "1234");
    script.boxAnswer = plat::IDNO;
    EXPECT_EQ(w.SendToServer(), 0);
    script.boxAnswer = plat::IDYES;
    EXPECT_EQ(w.SendToServer(), 1);
    ASSERT_TRUE(operatortest::Pump([&] { return !Seen(0x0403).empty(); }));
    const auto sent = Seen(0x0403).back();
    ASSERT_EQ(sent.size(), 365u);
    EXPECT_EQ(oper::Get16(&sent[20]), 2);
    EXPECT_EQ(oper::Get32(&sent[22]), 16);
    EXPECT_EQ(oper::Get32(&sent[34]), 1234);
    EXPECT_EQ(oper::Get32(&sent[304]), 40);
    EXPECT_EQ(std::uint32_t(oper::Get32(&sent[308])), 20240102u);
    EXPECT_EQ(oper::Get32(&sent[308 + 16]), 10 * GetBourseUnitOfCode(&figure.code) + GetBourseUnitOfCode(&figure.code) / 2);
    window.reset();
    // The window's queued events carry the library's records: they go before the connections.
    frameWindow.destroy();
    main.CloseAllConnections();
    main.owners.clear();
}
#endif

}  // namespace daydataupdatetest
