// The server bar correction: captions by period, the bar built from the fields (truncated prices
// times the unit, amount in thousands), what goes to the sender, and clearing the fields.
#include "dialogs/tools/UpdatePanHouData.h"

#include "app/AppTestSupport.h"
#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "formula/data/DragDataInfo.h"
#include "platform/controls/ControlConstants.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <gtest/gtest.h>

namespace UpdatePanHouDataTest_local {

using D = CUpdatePanHouData;

struct RecordingSender : PanHouBarSender {
    struct Sent {
        int kind;
        CodeInfo code;
        PanHouBar bar;
        int count;
    };
    int SendPanHouBars(int kind, const CodeInfo& code, const PanHouBar* bars, int count) override
    {
        sent.push_back({kind, code, *bars, count});
        return 1;
    }
    std::vector<Sent> sent;
};

class UpdatePanHouDataTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        ClearAllBourses();
        instrtest::WireType type{"A股", 0x1101, 1, 0};
        type.unit = 1000;
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20060412, 1, {type},
                                                        {{"浦发银行", 0x1101, "600000", 100, 0}})),
                  nullptr);
    }
    void TearDown() override
    {
        ClearAllBourses();
        ProgramDirTest::TearDown();
    }
    static void Choose(D& d, const char* code)
    {
        formula::DragDataInfo record;
        const CodeInfo key(0x1101, code);
        std::uint8_t bytes[8];
        key.toBytes(bytes);
        record.SetCode(bytes);
        d.send(plat::registerMessage(kMsgCompileDragData), 0, reinterpret_cast<plat::LParam>(&record));
    }
    static void Press(D& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    RecordingSender sender;
};

TEST_F(UpdatePanHouDataTest, ThePeriodKindNamesTheCaption)
{
    const struct {
        int kind;
        const char* caption;
    } cases[] = {{129, "修改日线"}, {121, "修改1分钟数据"}, {126, "修改120分钟数据"}, {127, "修改周线"}, {130, "修改"}};
    for (const auto& c : cases) {
        D d(nullptr, &sender, nullptr, c.kind);
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(d.text(), c.caption) << c.kind;
    }
}

TEST_F(UpdatePanHouDataTest, FieldsBecomeTheFortyByteBarTruncated)
{
    D d(nullptr, &sender, nullptr, 129);
    ASSERT_TRUE(d.Create(nullptr));
    d.setDlgItemText(D::kDateId, "20060412");
    d.setDlgItemText(D::kOpenId, "12.3456");
    d.setDlgItemText(D::kHighId, "12.5");
    d.setDlgItemText(D::kLowId, "-1.2345");
    d.setDlgItemText(D::kCloseId, "12abc");
    d.setDlgItemText(D::kVolumeId, "1234.9");
    d.setDlgItemText(D::kAmountId, "12345678");
    const PanHouBar bar = d.ReadBar(1000);
    EXPECT_EQ(bar.date, 20060412);
    EXPECT_EQ(bar.open, 12345) << "truncated, not rounded";
    EXPECT_EQ(bar.high, 12500);
    EXPECT_EQ(bar.low, -1234) << "toward zero";
    EXPECT_EQ(bar.close, 12000) << "the leading number of the text";
    EXPECT_EQ(bar.volume, 1234);
    EXPECT_EQ(bar.amount, 12345);
    const auto bytes = bar.ToBytes();
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 20060412);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 12345);
    for (std::size_t i = 28; i < 40; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(UpdatePanHouDataTest, ADateWithEmptyValuesGoesToTheSenderAndClearingKeepsTheInstrument)
{
    D d(nullptr, &sender, nullptr, 129);
    ASSERT_TRUE(d.Create(nullptr));
    d.setDlgItemText(D::kDateId, "20060412");
    Press(d, D::kSendId);
    EXPECT_TRUE(sender.sent.empty()) << "nothing without an instrument";
    d.setDlgItemText(D::kCodeId, "600000");
    Press(d, D::kSendId);
    EXPECT_TRUE(sender.sent.empty()) << "a typed code is no chosen instrument";
    d.setDlgItemText(D::kCodeId, "");

    Choose(d, "999999");
    EXPECT_EQ(d.getDlgItemText(D::kCodeId), "") << "an unknown code changes nothing";
    Choose(d, "600000");
    EXPECT_EQ(d.getDlgItemText(D::kCodeId), "600000-浦发银行");
    Press(d, D::kSendId);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].kind, 129);
    EXPECT_EQ(CodeInfo::GetCodeText(&sender.sent[0].code), "600000");
    EXPECT_EQ(sender.sent[0].bar, (PanHouBar{20060412, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sender.sent[0].count, 1);
    EXPECT_FALSE(d.hasEnded()) << "open for the next bar";

    d.setDlgItemText(D::kOpenId, "12.3456");
    Press(d, D::kSendId);
    EXPECT_EQ(sender.sent.back().bar.open, 12345) << "the instrument's price unit is 1000";

    Press(d, D::kClearId);
    for (int id : {D::kDateId, D::kOpenId, D::kHighId, D::kLowId, D::kCloseId, D::kVolumeId, D::kAmountId})
        EXPECT_EQ(d.getDlgItemText(id), "") << id;
    EXPECT_EQ(d.getDlgItemText(D::kCodeId), "600000-浦发银行");
    Press(d, D::kSendId);
    EXPECT_EQ(sender.sent.back().bar, PanHouBar{});
}

TEST_F(UpdatePanHouDataTest, ClosingAModelessDialogClearsItsOwnerSlot)
{
    CUpdatePanHouData* slot = nullptr;
    auto owned = std::make_unique<D>(nullptr, &sender, &slot, 122);
    slot = owned.get();
    ASSERT_TRUE(owned->Create(nullptr));
    owned->send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(owned->exists());

    // Opened by the download dialog: its own window, gone with its close.
    CUpdatePanHouData* opened = nullptr;
    ASSERT_NE(D::Open(nullptr, &sender, 128, &opened), nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->text(), "修改月线");
    const plat::WindowId window = opened->id();
    opened->send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(plat::Window::fromId(window), nullptr);
}

} // namespace UpdatePanHouDataTest_local
