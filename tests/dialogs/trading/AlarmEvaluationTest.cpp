// The alarm monitor's check of forwarded quote answers: a break fires once per alarm and
// records its reason, lots and time; the sound plays once per answer with hits; other types,
// other markets and a record count past the bytes fire nothing and read nothing past the end.
#include "tests/dialogs/trading/AlarmTestSupport.h"

#include "host/AnswerBus.h"
#include "host/Messages.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <memory>

namespace alarmevaluation_test {

using namespace alarmtest;

class AlarmEvaluation : public AlarmWindowTest {
protected:
    void SetUp() override
    {
        AlarmWindowTest::SetUp();
        unit = GetMarketPriceUnit(0x1101);
        Arm(CodeInfo(0x1101, "600000"), 10.50, 0.0);
        ASSERT_NE(MakeList(), nullptr);
    }
    int Send(const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord record = Whole(packet);
        return list->OnCommData(&record);
    }
    QuoteRow Row(std::uint16_t market, std::int32_t price) const
    {
        QuoteRow row;
        row.code = CodeInfo(market, "600000");
        row.price = price;
        row.currentVolume = 12345;
        row.totalVolume = 99000;
        row.timeOffset = 30;
        return row;
    }
    std::int32_t unit = 1000;
};

TEST_F(AlarmEvaluation, OneUnitAboveTheUpperPriceFiresOnceWithItsReasonLotsAndTime)
{
    ASSERT_EQ(list->Conditions().size(), 1u);
    const std::int32_t bound = std::int32_t(10.50 * unit);
    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1101, bound)})), 1);
    EXPECT_TRUE(list->Triggered().empty()) << "at the bound exactly";
    EXPECT_EQ(list->Conditions()[0]->Copy().m_nVolumeMark, 99000) << "the volume follows every record of the code";
    EXPECT_EQ(Plays(), 0);

    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1101, bound + 1)})), 1);
    ASSERT_EQ(list->Triggered().size(), 1u);
    const HqAlarmData& hit = *list->Triggered()[0];
    EXPECT_EQ(hit.m_strReason, "冲破上破价预警");
    EXPECT_EQ(hit.m_nLots, 123) << "the current volume in lots of 100";
    EXPECT_EQ(hit.m_nTime, MarketTimeToHHMM(0x1101, 30));
    EXPECT_DOUBLE_EQ(hit.m_dPrice, double(bound + 1) / unit);
    EXPECT_EQ(Plays(), 1);
    // The record fired: its state is in the list and in the file at once.
    EXPECT_EQ(PriceAlertList::Instance().At(0)->m_byStatus, 0);
    PriceAlertList copy;
    ASSERT_TRUE(copy.ReadFile(PriceAlertList::DefaultPath()));
    EXPECT_EQ(copy.At(0)->m_byStatus, 0);
    // The window came up at the corner with the row.
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->List().getItemCount(), 1);
    EXPECT_EQ(list->List().getItemText(0, 0), "600000");
    EXPECT_EQ(list->List().getItemText(0, 1), "浦发银行");
    EXPECT_EQ(list->List().getItemText(0, 2), FormatAlarmTime(hit.m_nTime));
    EXPECT_EQ(list->List().getItemText(0, 4), "123");
    EXPECT_EQ(list->List().getItemText(0, 5), "冲破上破价预警");

    // Fired: a further answer beyond the bound adds nothing.
    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1101, bound + 50)})), 1);
    EXPECT_EQ(list->Triggered().size(), 1u);
    EXPECT_EQ(Plays(), 1);
}

TEST_F(AlarmEvaluation, BelowTheLowerPriceFiresAndTheHiddenWindowComesUpAtTheWorkAreaCorner)
{
    Arm(CodeInfo(0x1101, "600015"), 0.0, 20.0);
    plat::sendMessage(list->id(), plat::registerMessage(kMsgCompileData), CDlgHQAlarmList::kRefreshRows, 0);
    ASSERT_EQ(list->Conditions().size(), 2u);
    // Shown once and closed (关闭), so that its frame is known when it is placed again.
    list->show(plat::SW_SHOW);
    list->send(plat::WM_COMMAND, CDlgHQAlarmList::kCloseId, 0);
    ASSERT_FALSE(list->isVisible());
    QuoteRow row = Row(0x1101, std::int32_t(20.0 * unit) - 1);
    row.code = CodeInfo(0x1101, "600015");
    EXPECT_EQ(Send(Answer(0x0A03, {row})), 1);
    ASSERT_EQ(list->Triggered().size(), 1u);
    EXPECT_EQ(list->Triggered()[0]->m_code, CodeInfo(0x1101, "600015"));
    EXPECT_EQ(list->Triggered()[0]->m_strReason, "冲破下破价预警");
    EXPECT_TRUE(list->Conditions()[0]->Copy().IsArmed()) << "the other alarm is untouched";
    EXPECT_FALSE(list->Conditions()[1]->Copy().IsArmed());
    EXPECT_TRUE(list->isVisible());
    const plat::Rect work = plat::workArea();
    const plat::Rect at = list->windowRect();
    EXPECT_EQ(at.right, work.right);
    EXPECT_EQ(at.bottom, work.bottom);
    EXPECT_EQ(list->List().getItemText(0, 5), "冲破下破价预警");
}

TEST_F(AlarmEvaluation, NewRowsAreMarkedAndTheFirstNewOrElseTheLastRowIsSelected)
{
    Arm(CodeInfo(0x1101, "600015"), 0.0, 20.0);
    plat::sendMessage(list->id(), plat::registerMessage(kMsgCompileData), CDlgHQAlarmList::kRefreshRows, 0);
    auto image = [&](int row) {
        plat::LvItem item;
        item.mask = plat::LVIF_IMAGE;
        item.iItem = row;
        return list->List().getItem(item) ? item.iImage : -2;
    };
    auto selected = [&]() { return list->List().getNextItem(-1, plat::LVNI_SELECTED); };
    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1101, std::int32_t(10.50 * unit) + 1)})), 1);
    QuoteRow low = Row(0x1101, std::int32_t(20.0 * unit) - 1);
    low.code = CodeInfo(0x1101, "600015");
    EXPECT_EQ(Send(Answer(0x0A03, {low, low})), 1);
    ASSERT_EQ(list->List().getItemCount(), 3);
    EXPECT_EQ(image(0), 0) << "listed before";
    EXPECT_EQ(image(1), 3) << "new";
    EXPECT_EQ(image(2), 3) << "new";
    EXPECT_EQ(selected(), 1) << "the first new row";
    list->FillList(true);
    EXPECT_EQ(image(1), 0) << "nothing is new now";
    EXPECT_EQ(image(2), 0);
    EXPECT_EQ(selected(), 2) << "nothing new: the last row";
    list->List().setItemState(-1, 0, plat::LVIS_SELECTED);
    list->FillList(false);
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(image(0), 0);
}

TEST_F(AlarmEvaluation, TheCodeTwiceInOneAnswerAddsTwoAndSoundsOnce)
{
    const std::int32_t above = std::int32_t(10.50 * unit) + 1;
    EXPECT_EQ(Send(Answer(0x0201, {Row(0x1101, above), Row(0x1101, above + 5)})), 1);
    EXPECT_EQ(list->Triggered().size(), 2u);
    EXPECT_EQ(Plays(), 1);
}

TEST_F(AlarmEvaluation, AnotherMarketOrTypeFiresNothing)
{
    const std::int32_t above = std::int32_t(10.50 * unit) * 2;
    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1201, above)})), 1) << "Shenzhen 600000 is not the alarm's";
    EXPECT_EQ(Send(Answer(0x0301, {Row(0x1101, above)})), 0) << "not an answer the monitor checks";
    EXPECT_TRUE(list->Triggered().empty());
    EXPECT_EQ(Plays(), 0);
}

TEST_F(AlarmEvaluation, ACountPastTheBytesStopsTheWalkAtTheLastWholeRecord)
{
    const std::int32_t above = std::int32_t(10.50 * unit) + 1;
    std::vector<std::uint8_t> packet = Answer(0x0A03, {Row(0x1101, above), Row(0x1101, above)}, 1000);
    // The second record cut in its quote part.
    packet.resize(packet.size() - 10);
    EXPECT_EQ(Send(packet), 1);
    EXPECT_EQ(list->Triggered().size(), 1u);
    // A head alone, and a head cut short.
    EXPECT_EQ(Send(Answer(0x0A03, {}, 50)), 1);
    std::vector<std::uint8_t> shortHead(12, 0);
    shortHead[0] = 0x03;
    shortHead[1] = 0x0A;
    EXPECT_EQ(Send(shortHead), 0);
    EXPECT_EQ(list->Triggered().size(), 1u);
}

TEST_F(AlarmEvaluation, AStoppedMonitorChecksNothingAndSaysItIsOff)
{
    const plat::MsgId compile = plat::registerMessage(kMsgCompileData);
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kAlive, 0), 1);
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kAlertsOff, 0), 1);
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kAlive, 0), 0);
    EXPECT_FALSE(IsAlarmListAlive()) << "the alarm switch shows off";
    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1101, std::int32_t(10.50 * unit) + 1)})), 0);
    EXPECT_TRUE(list->Triggered().empty());
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kAlertsOn, 0), 1);
    EXPECT_TRUE(IsAlarmListAlive());
    EXPECT_EQ(Send(Answer(0x0A03, {Row(0x1101, std::int32_t(10.50 * unit) + 1)})), 1);
    EXPECT_EQ(list->Triggered().size(), 1u);
    // Code 6 sets the state as well; code 7 names the armed copies' instruments.
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kSetRunning, 0), 0);
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kAlive, 0), 0);
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kSetRunning, 1), 0);
    Arm(CodeInfo(0x1101, "600015"), 20.0, 0.0);
    plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kRefreshRows, 0);
    std::vector<StockUserInfo*> watched;
    plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kWatched, reinterpret_cast<plat::LParam>(&watched));
    ASSERT_EQ(watched.size(), 1u) << "the fired alarm is not watched";
    EXPECT_EQ(watched[0]->key, CodeInfo(0x1101, "600015"));
}

TEST_F(AlarmEvaluation, ClearAnsweredNoKeepsTheRowsAndYesEmptiesThem)
{
    Send(Answer(0x0A03, {Row(0x1101, std::int32_t(10.50 * unit) + 1)}));
    ASSERT_EQ(list->List().getItemCount(), 1);
    std::vector<std::string> asked;
    int answer = plat::IDNO;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        asked.push_back(r.text);
        return answer;
    });
    list->send(plat::WM_COMMAND, CDlgHQAlarmList::kClearId, 0);
    EXPECT_EQ(list->Triggered().size(), 1u);
    EXPECT_EQ(list->List().getItemCount(), 1);
    answer = plat::IDYES;
    list->send(plat::WM_COMMAND, CDlgHQAlarmList::kClearId, 0);
    EXPECT_TRUE(list->Triggered().empty());
    EXPECT_EQ(list->List().getItemCount(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "确实在清空所有预警信息吗？");
    EXPECT_FALSE(list->item(CDlgHQAlarmList::kClearId)->isEnabled());
}

} // namespace alarmevaluation_test

namespace alarmevaluation_test {
namespace {

// A small window standing in the work area's bottom-right corner, as a news pop-up does.
class CornerNote : public plat::Window {
public:
    explicit CornerNote(const plat::Rect& at) { createPopup(0, at, plat::WS_POPUP, 0, "note"); }
    ~CornerNote() override { destroy(); }
};

} // namespace

// Placed at the corner, the list stands above a pop-up already there; with no room above, or
// with no pop-up (hidden, elsewhere), it takes the corner itself.
TEST_F(AlarmEvaluation, AtTheCornerTheListStandsAboveAPopUpAlreadyThere)
{
    const plat::Rect work = plat::workArea();
    list->show(plat::SW_SHOW);
    list->send(plat::WM_COMMAND, CDlgHQAlarmList::kCloseId, 0);
    const int height = list->windowRect().height();
    const int width = list->windowRect().width();
    struct Case {
        const char* what;
        plat::Rect note;
        bool shown;
        int bottom;          // the list's bottom edge expected
        plat::Rect dialog{};  // another window shown as well, when not empty
    };
    const int noteTop = work.bottom - 120;
    const Case cases[] = {
        {"a note in the corner", {work.right - 200, noteTop, work.right, work.bottom}, true, noteTop},
        {"a note a little above the corner", {work.right - 200, noteTop - 30, work.right, work.bottom - 30}, true,
         noteTop - 30},
        {"the note hidden", {work.right - 200, noteTop, work.right, work.bottom}, false, work.bottom},
        {"a note in the other corner", {work.left, noteTop, work.left + 200, work.bottom}, true, work.bottom},
        {"a note too tall to stand on", {work.right - 200, work.top + height / 2 + 1, work.right, work.bottom}, true,
         work.bottom},
        // The settings sheet, centred, reaching into the list's place from the left.
        {"a dialog over the corner's left edge", {work.right - 200, noteTop, work.right, work.bottom}, false,
         work.bottom, {work.right - width - 100, work.bottom - height - 100, work.right - width + 100, work.bottom - height + 20}},
        {"a note and a dialog over the corner's left edge", {work.right - 200, noteTop, work.right, work.bottom}, true,
         noteTop, {work.right - width - 100, work.bottom - height - 100, work.right - width + 100, work.bottom - height + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CornerNote note(c.note);
        if (c.shown) note.show(plat::SW_SHOWNA);
        std::unique_ptr<CornerNote> dialog;
        if (c.dialog.width() > 0) {
            dialog = std::make_unique<CornerNote>(c.dialog);
            dialog->show(plat::SW_SHOWNA);
        }
        list->show(plat::SW_HIDE);
        plat::sendMessage(list->id(), plat::registerMessage(kMsgCompileData), CDlgHQAlarmList::kShowAtCorner, 0);
        EXPECT_TRUE(list->isVisible());
        const plat::Rect at = list->windowRect();
        EXPECT_EQ(at.right, work.right);
        EXPECT_EQ(at.bottom, c.bottom);
        EXPECT_EQ(at.height(), height);
    }
}


// The list checks the quote lists and pushes of every frame and hears nothing else; its
// subscription ends with it.
TEST_F(AlarmEvaluation, TheListChecksEveryFramesQuoteAnswersAndStopsHearingWhenItGoes)
{
    const std::int32_t bound = std::int32_t(10.50 * unit);
    struct Case {
        const char* answer;
        plat::WindowId frame;
        std::uint16_t type;
        std::uint32_t volume;
        std::int32_t mark;
    } cases[] = {{"a push of one frame", 11, 0x0A03, 1000, 1000},
                 {"a quote list of another frame", 12, 0x0201, 2000, 2000},
                 {"another answer type", 11, 0x0E06, 3000, 2000}};
    for (const Case& c : cases) {
        QuoteRow row = Row(0x1101, bound);
        row.totalVolume = c.volume;
        const std::vector<std::uint8_t> packet = Answer(c.type, {row});
        CommEventRecord record = Whole(packet);
        host::Answers().Publish(host::ReadAnswer(record, c.frame, false));
        EXPECT_EQ(list->Conditions()[0]->Copy().m_nVolumeMark, c.mark) << c.answer;
    }
    const std::size_t withList = host::Answers().SubscriberCount();
    list.reset();
    EXPECT_EQ(host::Answers().SubscriberCount(), withList - 1);
}

} // namespace alarmevaluation_test
