// The futures calculator on a small rate file: the results long and short, per mille and per
// hand, what has no finite value, the rate settings and the file written on closing.
#include "dialogs/tools/DlgFuturesCalc.h"

#include "dialogs/tools/DlgFuturesSetting.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace futures_test {

using D = CDlgFuturesCalc;
using S = CDlgFuturesSetting;

constexpr const char* kRates =
    "[futures]\n铜=10.000;1.000;10.000000;0;0.000;0\n铝=8;5;5;1;2.5;1\n坏=1;2\n空=\n"
    "[system]\nLoss=2\nminprofit=1\nType=0\nMarket=0\nT0=3\n";

class FuturesTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        path = (dir / "Setting" / "FuturesCalc.ini").string();
        frametest::WriteFile(path, kRates);
        plat::setModalHook(std::ref(script));
    }
    void Run(const std::function<void(D&)>& body)
    {
        script.rounds.erase(D::kDialogId);
        script.dialogs[D::kDialogId] = [body](plat::Dialog& d, int round) {
            if (round == 0) body(dynamic_cast<D&>(d));
            return int(plat::IDCANCEL);
        };
        D dialog(path, nullptr);
        dialog.DoModal();
    }
    static void Inputs(D& d, const char* open, const char* close, const char* hands)
    {
        d.setDlgItemText(D::kOpenPriceId, open);
        d.setDlgItemText(D::kClosePriceId, close);
        d.setDlgItemText(D::kQuantityId, hands);
        d.pressButton(plat::IDOK);
    }
    static std::vector<std::string> Results(D& d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < D::kResultCount; ++i) out.push_back(d.getDlgItemText(D::kFirstResultId + i));
        return out;
    }
    static void Click(plat::Dialog& d, int id)
    {
        d.send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(id), plat::BN_CLICKED), 0);
    }
    std::string File()
    {
        std::string text;
        plat::readFile(path, text);
        return text;
    }
    std::string path;
    blocktest::ModalScript script;
};

TEST_F(FuturesTest, ARoundTripLongAndShortPerMilleAndPerHand)
{
    std::vector<std::string> longs, shorts, perHand, none, edits;
    Run([&](D& d) {
        EXPECT_EQ(d.m_comboVariety.getCount(), 2) << "a value of fewer than six fields and an empty one are skipped";
        EXPECT_EQ(d.isDlgButtonChecked(D::kLongId), plat::BST_CHECKED);
        Inputs(d, "3000", "3100", "2");
        longs = Results(d);
        Click(d, D::kShortId);
        Inputs(d, "3000", "3100", "2");
        shorts = Results(d);
        // A new variety counts with the inputs last taken in, which come back into the edits.
        d.setDlgItemText(D::kOpenPriceId, "1");
        d.m_comboVariety.setCurSel(1);
        d.send(plat::WM_COMMAND, plat::makeWParam(D::kVarietyId, plat::CBN_SELCHANGE), 0);
        perHand = Results(d);
        edits.push_back(d.getDlgItemText(D::kOpenPriceId));
        Inputs(d, "3000", "3100", "0");
        none = Results(d);
        Click(d, D::kClearId);
        edits.push_back(d.getDlgItemText(D::kFirstResultId));
        edits.push_back(d.getDlgItemText(D::kClosePriceId));
    });
    EXPECT_EQ(longs, (std::vector<std::string>{"6000", "6200", "122", "60000", "62000", "1878", "15.241", "3061",
                                                "3091", "3001"}));
    EXPECT_EQ(shorts, (std::vector<std::string>{"6000", "6200", "122", "60000", "62000", "-2122", "-17.2212", "2939",
                                                 "2909", "2999"}));
    // 8 % margin, 5 yuan a hand at open and close, 5 t a hand.
    EXPECT_EQ(perHand, (std::vector<std::string>{"2400", "2480", "20", "30000", "31000", "-1020", "-20.8163", "2990",
                                                  "2960", "3050"}));
    EXPECT_EQ(edits, (std::vector<std::string>{"3000", "0", "0"}));
    EXPECT_EQ(std::vector<std::string>(none.begin() + 6, none.end()),
              (std::vector<std::string>{"--", "--", "--", "--"}));
    EXPECT_EQ(none[0], "0");
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(FuturesTest, TheFileIsWrittenWholeOnClosingInListOrder)
{
    Run([&](D& d) {
        Click(d, D::kShortId);
        script.dialogs[S::kDialogId] = [](plat::Dialog& dialog, int) {
            auto& s = dynamic_cast<S&>(dialog);
            s.m_comboVariety.setCurSel(1);
            s.send(plat::WM_COMMAND, plat::makeWParam(S::kVarietyId, plat::CBN_SELCHANGE), 0);
            Click(s, S::kDeleteId);
            EXPECT_EQ(s.GetCurIndex(), 0);
            EXPECT_EQ(s.m_comboVariety.getCount(), 1);
            return int(plat::IDOK);
        };
        Click(d, D::kSettingsId);
        EXPECT_EQ(d.m_comboVariety.getCount(), 1);
    });
    EXPECT_EQ(File(), "[futures]\n铜=10.000;1.000;10.000000;0;0.000;0\n"
                      "[system]\nLoss=2.000\nminprofit=1.000\nType=1\nMarket=0\nT0=3\n");
    // What was written reads back the same.
    CFuturesCalcConfig again(path);
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(again.GetItem(0)->unitsPerHand, 10.0f);
    EXPECT_EQ(again.GetMaxLoss(), 2.0f);
    EXPECT_EQ(again.GetType(), 1);
}

TEST_F(FuturesTest, TheRateSettingsRefuseNamesAndFieldsAndKeepTheDialogOpen)
{
    std::vector<std::string> shown;
    int rounds = 0;
    Run([&](D& d) {
        script.dialogs[S::kDialogId] = [&](plat::Dialog& dialog, int round) {
            auto& s = dynamic_cast<S&>(dialog);
            ++rounds;
            if (round == 0) {
                for (int id : {S::kMarginId, S::kFeeId, S::kUnitsId, S::kMinProfitId, S::kMaxLossId})
                    shown.push_back(s.getDlgItemText(id));
                for (const char* name : {"铜", "", "a=b"}) {
                    s.m_comboVariety.setText(name);
                    Click(s, S::kAddId);
                }
                s.m_comboVariety.setText("锌");
                Click(s, S::kAddId);
                EXPECT_EQ(s.GetCurIndex(), 2);
                s.setDlgItemText(S::kMarginId, " 12.5 ");
                s.setDlgItemText(S::kFeeId, "");
                s.setDlgItemText(S::kUnitsId, "5");
                s.setDlgItemText(S::kMinProfitId, "-1");  // no sign is taken
                return int(plat::IDOK);
            }
            if (round == 1) {
                s.setDlgItemText(S::kMinProfitId, "1.5");
                return int(plat::IDOK);
            }
            return int(plat::IDCANCEL);
        };
        Click(d, D::kSettingsId);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "1", "10", "1", "2"}));
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"对不起，此名称已使用!", "对不起，此名称已使用!",
                                                      "对不起，此名称已使用!", "不合法的最小盈利!"}));
    CFuturesCalcConfig saved(path);
    ASSERT_EQ(saved.GetCount(), 3);
    EXPECT_EQ(saved.GetItem(2)->name, "锌");
    EXPECT_EQ(saved.GetItem(2)->marginRate, 12.5f);
    EXPECT_EQ(saved.GetItem(2)->fee, 0.0f);
    EXPECT_EQ(saved.GetMinProfit(), 1.5f);
    EXPECT_EQ(saved.GetItem(1)->t0Fee, 2.5f) << "the same-day fee is kept as read";
}

TEST_F(FuturesTest, WithoutAVarietyTheCalculationFailsAndATypedNameBecomesOne)
{
    frametest::WriteFile(path, "[system]\nMarket=5\n");
    std::vector<std::string> results;
    Run([&](D& d) {
        Inputs(d, "100", "110", "1");
        script.dialogs[S::kDialogId] = [](plat::Dialog& dialog, int) {
            auto& s = dynamic_cast<S&>(dialog);
            s.m_comboVariety.setText("大豆");
            s.setDlgItemText(S::kMarginId, "5");
            s.setDlgItemText(S::kFeeId, "2");
            s.setDlgItemText(S::kUnitsId, "10");
            return int(plat::IDOK);
        };
        Click(d, D::kSettingsId);
        EXPECT_EQ(d.m_comboVariety.getCount(), 1);
    });
    // No variety at first: the box says to set one up; after the settings one is listed, and the
    // stored index 5 names none of them: the box says to choose it.
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"计算失败：还没有设置品种，请先点“修改”增加一个品种。",
                                                      "计算失败：请先在“品种”中选择一个品种。"}));
    CFuturesCalcConfig saved(path);
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(saved.GetItem(0)->name, "大豆");
    EXPECT_EQ(saved.GetItem(0)->unitsPerHand, 10.0f);
}

TEST(FuturesText, NumbersAsTheSettingsShowAndTakeThem)
{
    EXPECT_EQ(TrimmedNumberText("%.3f", 12.5), "12.5");
    EXPECT_EQ(TrimmedNumberText("%.3f", 10), "10");
    EXPECT_EQ(TrimmedNumberText("%.3f", 0), "0");
    EXPECT_EQ(TrimmedNumberText("%.2f", 100.25), "100.25");
    float v = -1;
    EXPECT_TRUE(ParseSettingNumber("  ", &v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(ParseSettingNumber(" 3.25", &v));
    EXPECT_EQ(v, 3.25f);
    for (const char* bad : {"1e3", "-2", "1,5", "abc"}) EXPECT_FALSE(ParseSettingNumber(bad, &v)) << bad;
    EXPECT_EQ(FuturesResultText(15.241f), "15.241");
    EXPECT_EQ(FuturesResultText(std::numeric_limits<float>::infinity()), "--");
}

}  // namespace futures_test
