// The alarm analysis: the rows of three hits, the filter boxes, the date range and the export.
#include "formula/alarms/AlarmFixture.h"

#include "formula/alarms/DlgAlarmAnalysis.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

#include <fstream>
#include <iterator>

using namespace formula;

namespace formulatest {
namespace {

class DlgAlarmAnalysisTest : public AlarmTest {
protected:
    void SetUp() override
    {
        AlarmTest::SetUp();
        today = plat::marketTime(plat::nowUtc());
        const int32_t day = today.month * 1000000 + today.day * 10000;
        Add("600000", "AB", day + 930, {1.0}, "金叉\r\n放量");
        Add("000001", "A", day + 1001, {1.0, 2.5, 3.126}, "");
        Add("600000", "ab", day + 1405, {}, "无值");
    }
    void TearDown() override
    {
        dialog.reset();
        AlarmTest::TearDown();
    }
    void Add(const char* code, const char* condition, int32_t time, std::vector<double> values, const char* text)
    {
        auto hit = std::make_unique<AlarmDisplayData>();
        hit->SetCode(0x1101, code);
        hit->condition = condition;
        hit->time = time;
        hit->values = std::move(values);
        hit->description = text;
        hits.push_back(std::move(hit));
    }
    CDlgAlarmAnalysis& Open(const std::string* condition = nullptr)
    {
        dialog = std::make_unique<CDlgAlarmAnalysis>(&hits, host.get(), condition);
        EXPECT_TRUE(dialog->Create(host.get()));
        return *dialog;
    }
    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> out;
        for (int c = 0; c < 7; ++c)
            out.push_back(dialog->List().getItemText(row, c));
        return out;
    }
    std::vector<std::string> Entries(int id)
    {
        std::vector<std::string> out;
        auto* box = dialog->itemAs<plat::ComboBox>(id);
        for (int i = 0; box && i < box->getCount(); ++i)
            out.push_back(box->getLBText(i));
        return out;
    }
    void PickerClosed(int id)
    {
        plat::NmDateTimeChange nm;
        nm.hdr.idFrom = uintptr_t(id);
        nm.hdr.code = plat::DTN_DATETIMECHANGE;
        dialog->send(plat::WM_NOTIFY, plat::WParam(id), reinterpret_cast<plat::LParam>(&nm));
    }
    std::string Time(int hhmm) const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", today.month, today.day, hhmm / 100, hhmm % 100);
        return text;
    }

    plat::DateTime today;
    AlarmHitList hits;
    std::unique_ptr<CDlgAlarmAnalysis> dialog;
};

TEST_F(DlgAlarmAnalysisTest, RowsShowTheAveragesAndTheDescriptionOnOneLine)
{
    const std::string named = "A";
    Open(&named);
    ASSERT_EQ(dialog->List().getItemCount(), 3); // every hit, whatever condition was given
    EXPECT_EQ(Row(0), (std::vector<std::string>{"600000", "AB", Time(930), "1.00", "", "", "金叉 ;放量"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"000001", "A", Time(1001), "1.00", "2.50", "3.13", ""}));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"600000", "ab", Time(1405), "", "", "", "无值"}));
    // "AB" and "A" both get their entry; "ab" is "AB" again.
    EXPECT_EQ(Entries(kIdAnalysisCondition), (std::vector<std::string>{"所有条件", "AB", "A"}));
    EXPECT_EQ(Entries(kIdAnalysisStock), (std::vector<std::string>{"所有股票", "600000", "000001"}));
}

TEST_F(DlgAlarmAnalysisTest, TheExportWritesTheHeaderAndALineFormatPerValueCount)
{
    Open();
    const std::string expected =
        "股票代码\t预警名称\t预警时间(月-日 时:分)\t五日平均\t十日平均\t二十日平均\t预警描述\r\n"
        "600000\t\tAB\t" + Time(930) + "\t\t1.00\t\t\t\t\t\t金叉\r\n放量\r\n"
        "000001\t\tA\t" + Time(1001) + "\t\t1.00\t\t2.50\t\t3.13\t\t\r\n"
        "600000\t\tab\t" + Time(1405) + "\t\t\t\t\t\t\t\t无值\r\n";
    const std::string path = SettingFile("alarmamalyse.txt");
    ASSERT_TRUE(dialog->Export(path));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    // A folder that cannot be written shows the failure.
    const std::string blocked = SettingFile("alarmamalyse.txt") + "/inside.txt";
    auto told = NextBox();
    EXPECT_FALSE(dialog->Export(blocked));
    EXPECT_EQ(*told, std::string(kAnalysisWriteFailed) + blocked);
}

TEST_F(DlgAlarmAnalysisTest, ABoxChoiceDropsTheRangeAndAnEndAfterTodayIsRefused)
{
    Open();
    // The end picker set to tomorrow goes back to the stored range.
    plat::DateTime tomorrow = plat::marketTime(plat::nowUtc() + 86400);
    dialog->ToPicker().setTime(tomorrow);
    PickerClosed(kIdAnalysisTo);
    EXPECT_EQ(dialog->ToPicker().getTime().day, today.day);
    EXPECT_EQ(dialog->StoredTo(), today.month * 1000000 + today.day * 10000 + 2359);
    // A start after the end is refused as well.
    dialog->FromPicker().setTime(tomorrow);
    PickerClosed(kIdAnalysisFrom);
    EXPECT_EQ(dialog->FromPicker().getTime().day, today.day);
    EXPECT_EQ(dialog->List().getItemCount(), 3);
    // A choice in a box lists without the range.
    auto* box = dialog->itemAs<plat::ComboBox>(kIdAnalysisCondition);
    box->setCurSel(1);
    dialog->send(plat::WM_COMMAND, plat::WParam(kIdAnalysisCondition | plat::CBN_SELCHANGE << 16), 0);
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{0, 2})); // "AB" and "ab", no range
    auto* stocks = dialog->itemAs<plat::ComboBox>(kIdAnalysisStock);
    stocks->setCurSel(2);
    dialog->send(plat::WM_COMMAND, plat::WParam(kIdAnalysisStock | plat::CBN_SELCHANGE << 16), 0);
    EXPECT_TRUE(dialog->RowMap().empty()); // 000001 has no "AB" hit
    // From a hit's time on, the later ones.
    dialog->ListHits(kAnalysisAllConditions, kAnalysisAllStocks, hits[1]->time, -1);
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace formulatest
