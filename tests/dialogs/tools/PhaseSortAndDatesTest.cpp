// The phase sort and the date choosers on a fake clock: the request handed to the frame, the
// range made for a page, a cancelled formula choice, the range chooser's protocol, the report
// period's changes and the go-to moment that is never later than now.
#include "dialogs/tools/DlgGoToScheduleTime.h"
#include "dialogs/tools/DlgSelDatetime.h"
#include "dialogs/tools/PhaseSortItem.h"

#include "app/AppTestSupport.h"
#include "host/Messages.h"
#include "common/bindings/ExpressRequest.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/Expression.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "quote/reports/GridPhaseReport.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/host/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace PhaseSortAndDatesTest_local {

using formula::StockArea;

// A frame that keeps the phase-sort request it is sent, copied.
class RecordingFrame : public plat::Window {
public:
    bool Make()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 100, 100};
        return create(p);
    }
    struct Request {
        int end, start, kind, exact;
        std::vector<std::pair<std::string, int>> range;
        const formula::CExpression* formula;
    };
    std::vector<Request> got;
    std::vector<plat::WParam> codes;
    // The dialog whose request comes, and whether it was still shown then.
    const plat::Window* sender = nullptr;
    std::vector<bool> senderShown;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        codes.push_back(w);
        if (w == 0x46) {
            const auto* r = reinterpret_cast<const PhaseSettingsRecord*>(l);
            Request copy{r->endDate, r->beginDate, r->kind, r->exactExRights, {}, r->formula};
            for (const StockArea* a : *r->range) copy.range.emplace_back(a->name, a->id);
            got.push_back(copy);
            if (sender) senderShown.push_back(sender->isVisible());
        }
        return 0;
    }
};

class TestPhaseSort : public CPhaseSortItem {
public:
    // The frame stands as the current child frame while the dialog lives; null: no frame.
    TestPhaseSort(plat::Window* frame, int start = 0, int end = 0) : CPhaseSortItem(nullptr, start, end)
    {
        workspace.fake.frame = frame;
    }
    ~TestPhaseSort() override { destroy(); }
    FakeWorkspaceScope workspace;
    bool hasPage = true;
    StockUserInfo* stock = nullptr;
    formula::CExpression* choice = nullptr;
    int choices = 0;

protected:
    bool ActivePageStock(StockUserInfo** s) override
    {
        *s = stock;
        return hasPage;
    }
    void OpenFormulaChooser(ExpressRequest& request) override
    {
        ++choices;
        EXPECT_EQ(request.kind, 0x801);
        if (choice) request.data = choice;
    }
};

// 2024-06-12 (a Wednesday) 10:30 market time.
constexpr std::int64_t kWednesdayMorning = 1718159400;

class PhaseSortAndDatesTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        ClearAllBourses();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240612, 1, {{"A股", 0x1101, 1, 0}},
                                                        {{"浦发银行", 0x1101, "600000", 100, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240612, 1, {{"深A", 0x1201, 1, 0}},
                                                        {{"平安银行", 0x1201, "000001", 100, 0}})),
                  nullptr);
        ASSERT_TRUE(frame.Make());
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
            return int(plat::IDOK);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        PhaseSortRange().reset();
        ClearAllBourses();
        ProgramDirTest::TearDown();
    }
    static void Press(plat::Dialog& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    // Checks one sort-type button as a click would (their ids are no run of numbers).
    static void CheckSort(plat::Dialog& d, int id)
    {
        for (int sortId : CPhaseSortItem::kSortIds) d.checkDlgButton(sortId, sortId == id ? 1 : 0);
    }
    static void Pick(plat::DateTimeCtrl& picker, int day) { picker.setTime(plat::fromPacked(day)); }
    plat::test::TestClockScope clock{kWednesdayMorning};
    RecordingFrame frame;
    std::vector<std::string> boxes;
};

TEST_F(PhaseSortAndDatesTest, OkHandsTheRequestToTheFrameAndARefusedStartSendsNothing)
{
    TestPhaseSort d(&frame, 20240510, 20240611);
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(PickerDay(d.StartPicker()), 20240510);
    EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kRangeTextId), "上海证券交易所,深圳证券交易所");

    Pick(d.StartPicker(), 20240612);
    Press(d, plat::IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"起始时间设置错误"});
    EXPECT_TRUE(frame.got.empty());
    EXPECT_FALSE(d.hasEnded());

    Pick(d.StartPicker(), 20240611);  // equal dates are accepted
    CheckSort(d, 1877);
    Press(d, 1877);  // 振荡幅度
    EXPECT_EQ(d.GetSortType(), 1);
    d.show(plat::SW_SHOW);
    frame.sender = &d;
    Press(d, plat::IDOK);
    ASSERT_EQ(frame.got.size(), 1u);
    // The report the request opens shows its hint box at once: the dialog is gone by then, so no
    // control of it stands around the box.
    EXPECT_EQ(frame.senderShown, std::vector<bool>{false});
    const RecordingFrame::Request& r = frame.got[0];
    EXPECT_EQ(r.end, 20240611);
    EXPECT_EQ(r.start, 20240611);
    EXPECT_EQ(r.kind, 29916);
    EXPECT_EQ(r.exact, 1);
    EXPECT_EQ(r.range, (std::vector<std::pair<std::string, int>>{{"上海证券交易所", 0x1101}, {"深圳证券交易所", 0x1201}}));
    EXPECT_EQ(r.formula, nullptr);
    EXPECT_TRUE(d.hasEnded());
    EXPECT_TRUE(PhaseSortRange()->Empty()) << "the range is freed after the hand-over";
}

// 成交额 stays hidden; the five shown sort kinds read row by row in their order, with no hole
// where the hidden one would be.
TEST_F(PhaseSortAndDatesTest, TheFiveShownSortKindsReadInOrderWithoutAHole)
{
    TestPhaseSort d(&frame);
    ASSERT_TRUE(d.Create(nullptr));
    d.show(plat::SW_SHOW);
    struct Shown {
        std::string text;
        plat::Rect rect;
    };
    std::vector<Shown> shown;
    for (int id : CPhaseSortItem::kSortIds) {
        plat::Window* radio = d.item(id);
        ASSERT_NE(radio, nullptr) << id;
        if (radio->isVisible()) shown.push_back({radio->text(), radio->windowRect()});
    }
    EXPECT_FALSE(d.item(1163)->isVisible());
    EXPECT_FALSE(d.isDlgButtonChecked(1163));
    ASSERT_EQ(shown.size(), 5u);
    const std::vector<std::string> texts{"涨跌幅度", "振荡幅度", "换手率", "量比幅度", "用户自定义"};
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].text, texts[i]);
    // Three to a row: the fifth stands beside the fourth, under the second.
    EXPECT_EQ(shown[3].rect.top, shown[4].rect.top);
    EXPECT_GT(shown[3].rect.top, shown[0].rect.top);
    EXPECT_EQ(shown[4].rect.left, shown[1].rect.left);
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i].rect.top == shown[i + 1].rect.top) {
            EXPECT_LE(shown[i].rect.right, shown[i + 1].rect.left) << i;
        }
    }
    d.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
}

TEST_F(PhaseSortAndDatesTest, ThePageDecidesTheFirstRangeAndTheChooserReplacesIt)
{
    {
        StockUserInfo stock;
        stock.key = CodeInfo(0x1201, "000001");
        TestPhaseSort d(&frame);
        d.stock = &stock;
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kRangeTextId), "深圳证券交易所");
        EXPECT_EQ(PickerDay(d.EndPicker()), 20240612) << "no dates: today";
        d.send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
        EXPECT_EQ(PhaseSortRange(), nullptr) << "cancel deletes the range";
    }
    TestPhaseSort d(&frame);
    d.hasPage = false;
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kRangeTextId), "目前空，请选择");
    const plat::MsgId compile = plat::registerMessage(kMsgCompileData);
    StockArea block{"自选板块", -1};
    std::vector<StockArea*> chosen{&block};
    d.send(compile, 1, reinterpret_cast<plat::LParam>(&chosen));
    EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kRangeTextId), "自选板块");
    const auto* asked = reinterpret_cast<const std::vector<StockArea*>*>(d.send(compile, 3, 0));
    ASSERT_NE(asked, nullptr);
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ((*asked)[0]->name, "自选板块");
    EXPECT_NE((*asked)[0], &block) << "a copy is kept";
    d.send(compile, 1, 0);
    EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kRangeTextId), "目前空，请选择");
}

TEST_F(PhaseSortAndDatesTest, ARangeShownEmptyIsRefusedAndTheDialogStays)
{
    StockUserInfo unnamed;
    unnamed.key = CodeInfo(0x7701, "000009");  // a market no table or exchange names
    struct Case {
        const char* what;
        bool hasPage;
        StockUserInfo* stock;
    } cases[] = {{"no active page: no entries", false, nullptr}, {"an instrument of an unnamed market", true, &unnamed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        frame.got.clear();
        TestPhaseSort d(&frame, 20240510, 20240611);
        d.hasPage = c.hasPage;
        d.stock = c.stock;
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kRangeTextId), "目前空，请选择");
        Press(d, plat::IDOK);
        EXPECT_EQ(boxes, std::vector<std::string>{"目前空，请选择"});
        EXPECT_TRUE(frame.got.empty()) << "nothing is ranked over an empty range";
        EXPECT_FALSE(d.hasEnded());

        StockArea block{"自选板块", -1};
        std::vector<StockArea*> chosen{&block};
        d.send(plat::registerMessage(kMsgCompileData), 1, reinterpret_cast<plat::LParam>(&chosen));
        Press(d, plat::IDOK);
        ASSERT_EQ(frame.got.size(), 1u) << "a chosen range goes on";
        EXPECT_EQ(frame.got[0].range, (std::vector<std::pair<std::string, int>>{{"自选板块", -1}}));
        EXPECT_TRUE(d.hasEnded());
        PhaseSortRange().reset();
    }
}

TEST_F(PhaseSortAndDatesTest, ACancelledFormulaChoiceBringsThePreviousSortTypeBack)
{
    TestPhaseSort d(&frame);
    ASSERT_TRUE(d.Create(nullptr));
    CheckSort(d, 1878);
    Press(d, 1878);  // 换手率
    CheckSort(d, 1164);
    Press(d, 1164);  // 用户自定义, cancelled
    EXPECT_EQ(d.choices, 1);
    EXPECT_EQ(d.GetSortType(), 2);
    EXPECT_TRUE(d.isDlgButtonChecked(1878));
    EXPECT_FALSE(d.isDlgButtonChecked(1164));
    EXPECT_FALSE(d.item(CPhaseSortItem::kFormulaTextId)->isEnabled());

    formula::CExpression user;
    user.SetName("MYSORT");
    user.SetDescription("我的排序");
    d.choice = &user;
    CheckSort(d, 1164);
    Press(d, 1164);
    EXPECT_EQ(d.GetSortType(), 5);
    EXPECT_EQ(d.getDlgItemText(CPhaseSortItem::kFormulaTextId), "MYSORT-我的排序");
    Press(d, plat::IDOK);
    ASSERT_EQ(frame.got.size(), 1u);
    EXPECT_EQ(frame.got[0].kind, 29917);
    EXPECT_EQ(frame.got[0].formula, &user);
}

TEST_F(PhaseSortAndDatesTest, ThePeriodDialogChangesOnlyWhatWasChanged)
{
    StockRangeList range;
    range.Append("上海", 0x1101);
    ReportPeriodSettings settings{0x20, 20240611, 20240510};
    {
        CDlgSelDatetime d(nullptr, &settings, &range);
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(d.getDlgItemText(CDlgSelDatetime::kRangeTextId), "上海");
        Press(d, plat::IDOK);
        EXPECT_EQ(d.result(), int(plat::IDCANCEL)) << "nothing changed";
    }
    {
        CDlgSelDatetime d(nullptr, &settings, &range);
        ASSERT_TRUE(d.Create(nullptr));
        Pick(d.StartPicker(), 20240611);
        Press(d, plat::IDOK);
        EXPECT_EQ(boxes, std::vector<std::string>{"起始时间设置错误。"}) << "equal dates are refused";
        EXPECT_FALSE(d.hasEnded());
        Pick(d.StartPicker(), 20240601);
        d.checkDlgButton(CDlgSelDatetime::kExactId, 0);
        Press(d, plat::IDOK);
        EXPECT_EQ(d.result(), int(plat::IDOK));
        EXPECT_EQ(settings.startDate, 20240601);
        EXPECT_EQ(settings.flags, 0);
    }
    {
        CDlgSelDatetime d(nullptr, &settings, &range);
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_TRUE(d.isDlgButtonChecked(CDlgSelDatetime::kExactId)) << "checked at every opening";
        StockArea other{"深圳", 0x1201};
        std::vector<StockArea*> chosen{&other};
        d.send(plat::registerMessage(kMsgCompileData), 1, reinterpret_cast<plat::LParam>(&chosen));
        d.checkDlgButton(CDlgSelDatetime::kExactId, 0);
        Press(d, plat::IDOK);
        EXPECT_EQ(d.result(), int(plat::IDOK)) << "the range changed";
        ASSERT_EQ(range.Size(), 1u);
        EXPECT_EQ(range.Entries()[0]->name, "深圳");
    }
    {
        // Only the ex-rights box changed: that alone is a change, and the other flags stay.
        ReportPeriodSettings exact{0x20 | 0x1, 20240611, 20240510};
        CDlgSelDatetime d(nullptr, &exact, nullptr);
        ASSERT_TRUE(d.Create(nullptr));
        d.checkDlgButton(CDlgSelDatetime::kExactId, 0);
        Press(d, plat::IDOK);
        EXPECT_EQ(d.result(), int(plat::IDOK));
        EXPECT_EQ(exact.flags, 0x1);
        EXPECT_EQ(exact.endDate, 20240611);
        EXPECT_EQ(exact.startDate, 20240510);
    }
    // A single date: the start picker goes and any date is taken.
    ReportPeriodSettings single{0, 20240611, 0};
    CDlgSelDatetime d(nullptr, &single, nullptr);
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_FALSE(d.StartPicker().style() & plat::WS_VISIBLE);
    Pick(d.EndPicker(), 20240101);
    Press(d, plat::IDOK);
    EXPECT_EQ(d.result(), int(plat::IDOK));
    EXPECT_EQ(single.endDate, 20240101);
    EXPECT_EQ(single.startDate, 0);
}

TEST_F(PhaseSortAndDatesTest, TheGoToMomentIsNeverLaterThanNow)
{
    CDlgGoToScheduleTime d;
    ASSERT_TRUE(d.Create(nullptr));
    const std::uint32_t now = MinuteFormOf(plat::marketTime(plat::nowUtc()));
    EXPECT_EQ(d.GetSelectedTime(), now);
    EXPECT_EQ(now, 3406121030u) << "2024-06-12 10:30 in the minute form";

    plat::DateTime later = d.TimePicker().getTime();
    later.hour = 14;
    d.TimePicker().setTime(later);
    plat::NmDateTimeChange nm;
    nm.hdr.idFrom = CDlgGoToScheduleTime::kTimeId;
    nm.hdr.code = plat::DTN_DATETIMECHANGE;
    d.send(plat::WM_NOTIFY, CDlgGoToScheduleTime::kTimeId, reinterpret_cast<plat::LParam>(&nm));
    EXPECT_EQ(d.GetSelectedTime(), now) << "a later hour today gives the current moment";

    d.DatePicker().setTime(plat::fromPacked(20240603));
    d.send(plat::WM_NOTIFY, CDlgGoToScheduleTime::kDateId, reinterpret_cast<plat::LParam>(&nm));
    EXPECT_EQ(d.GetSelectedTime(), 3406031430u) << "an earlier day at the picked hour";
}

} // namespace PhaseSortAndDatesTest_local
