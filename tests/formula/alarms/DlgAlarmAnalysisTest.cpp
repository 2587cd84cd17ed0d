// The alarm analysis: the rows of three hits, the filter boxes, the date range and the export.
#include "formula/alarms/AlarmFixture.h"

#include "formula/alarms/DlgAlarmAnalysis.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

#include <fstream>
#include <iterator>
#include <ostream>

using namespace formula;

namespace formulatest {
namespace {

// A moment in market time the test clock is set to.
struct Moment {
    const char* name;
    int date;
    int hhmmss;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

// Every test runs on each of these days: the year's last, the next year's first, a leap day
// and an ordinary one.
const Moment kMoments[] = {
    {"YearsLastDay", 20261231, 153000},
    {"NewYearsDay", 20270101, 100000},
    {"LeapDay", 20280229, 110000},
    {"MidYear", 20260615, 100000},
};

class DlgAlarmAnalysisTest : public AlarmTest, public ::testing::WithParamInterface<Moment> {
protected:
    void SetUp() override
    {
        AlarmTest::SetUp(); // the test clock is on
        plat::test::setTestWallClock(plat::marketMakeTime(plat::fromPacked(GetParam().date, GetParam().hhmmss)));
        today = plat::marketTime(plat::nowUtc());
        ASSERT_EQ(plat::packDate(today), GetParam().date);
        const int32_t day = HitDay(today);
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
    static int32_t HitDay(const plat::DateTime& t) { return t.month * 1000000 + t.day * 10000; }
    static int Day(const plat::DateTime& t) { return plat::packDate(t); }
    std::string Time(int hhmm) const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", today.month % 100, today.day % 100, hhmm / 100 % 100, hhmm % 100);
        return text;
    }

    plat::DateTime today;
    AlarmHitList hits;
    std::unique_ptr<CDlgAlarmAnalysis> dialog;
};

TEST_P(DlgAlarmAnalysisTest, RowsShowTheAveragesAndTheDescriptionOnOneLine)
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

TEST_P(DlgAlarmAnalysisTest, TheExportWritesTheHeaderAndALineFormatPerValueCount)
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

TEST_P(DlgAlarmAnalysisTest, ABoxChoiceDropsTheRangeAndAnEndAfterTodayIsRefused)
{
    Open();
    // The end picker set to tomorrow goes back to the stored range.
    plat::DateTime tomorrow = plat::marketTime(plat::nowUtc() + 86400);
    dialog->ToPicker().setTime(tomorrow);
    PickerClosed(kIdAnalysisTo);
    EXPECT_EQ(dialog->ToPicker().getTime().day, today.day);
    EXPECT_EQ(Day(dialog->ToPicker().getTime()), Day(today));
    EXPECT_EQ(dialog->StoredTo(), plat::yearStamp(today.year, today.month, today.day, 23, 59));
    // A start after the end is refused as well (on 12-31 tomorrow is 01-01 of the next year).
    dialog->FromPicker().setTime(tomorrow);
    PickerClosed(kIdAnalysisFrom);
    EXPECT_EQ(dialog->FromPicker().getTime().day, today.day);
    EXPECT_EQ(Day(dialog->FromPicker().getTime()), Day(today));
    EXPECT_EQ(dialog->StoredFrom(), plat::yearStamp(today.year, today.month, today.day, 0, 0));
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
    dialog->ListHits(kAnalysisAllConditions, kAnalysisAllStocks, AlarmHitStamp(hits[1]->time, Day(today)), -1);
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{1, 2}));
}

TEST_P(DlgAlarmAnalysisTest, ARangeFromYesterdayListsItsHitsAndComesBackInItsOwnYear)
{
    // On 01-01 yesterday is last year's 12-31; on 02-29 it is 02-28.
    const plat::DateTime yesterday = plat::marketTime(plat::nowUtc() - 86400);
    const plat::DateTime tomorrow = plat::marketTime(plat::nowUtc() + 86400);
    Add("000001", "Y", HitDay(yesterday) + 1405, {}, "昨天");
    Open();
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{0, 1, 2, 3}));
    dialog->FromPicker().setTime(yesterday);
    PickerClosed(kIdAnalysisFrom);
    EXPECT_EQ(dialog->StoredFrom(), plat::yearStamp(yesterday.year, yesterday.month, yesterday.day, 0, 0));
    EXPECT_EQ(dialog->StoredTo(), plat::yearStamp(today.year, today.month, today.day, 23, 59));
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{0, 1, 2, 3}));
    // Yesterday alone: its hit only.
    dialog->ToPicker().setTime(yesterday);
    PickerClosed(kIdAnalysisTo);
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{3}));
    // Today alone: today's three.
    dialog->ToPicker().setTime(today);
    PickerClosed(kIdAnalysisTo);
    dialog->FromPicker().setTime(today);
    PickerClosed(kIdAnalysisFrom);
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{0, 1, 2}));
    // Back to yesterday .. today; an end after today then puts both pickers back, each on its
    // stored day and year.
    dialog->FromPicker().setTime(yesterday);
    PickerClosed(kIdAnalysisFrom);
    dialog->ToPicker().setTime(tomorrow);
    PickerClosed(kIdAnalysisTo);
    EXPECT_EQ(Day(dialog->FromPicker().getTime()), Day(yesterday));
    EXPECT_EQ(Day(dialog->ToPicker().getTime()), Day(today));
    EXPECT_EQ(dialog->ToPicker().getTime().hour, 23);
    EXPECT_EQ(dialog->RowMap(), (std::vector<int>{0, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Moments, DlgAlarmAnalysisTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

} // namespace
} // namespace formulatest
