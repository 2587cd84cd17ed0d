// The alarm settings sheet offscreen: a new alarm around the previous close before its price
// dialog, the break-price checks, the buttons without records, the file after every action,
// the auto-start switch, and the close box that only hides the sheet.
#include "tests/dialogs/trading/AlarmTestSupport.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/trading/DlgHQAlarmParam.h"
#include "dialogs/trading/HQAlarmSetSheet.h"
#include "formula/data/DragDataInfo.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

namespace alarmsheet_test {

using namespace alarmtest;

class AlarmSheet : public AlarmWindowTest {
protected:
    void SetUp() override
    {
        AlarmWindowTest::SetUp();
        // 600000 closed at 10.00 yesterday.
        Stock("600000")->preClose = 10 * GetMarketPriceUnit(0x1101);
        ASSERT_NE(MakeList(), nullptr);
        CHQAlarmSetSheet::Release();
        sheet = CHQAlarmSetSheet::GetInstance("预警设置", list.get(), true);
        ASSERT_NE(sheet, nullptr);
        page = &sheet->StockPage();
        ASSERT_TRUE(page->exists());
        CHQAlarmSetPageStock::PickInstrument() = [](plat::Window*, CodeInfo* code) {
            *code = CodeInfo(0x1101, "600000");
            return plat::IDOK;
        };
    }
    void TearDown() override
    {
        CHQAlarmSetPageStock::PickInstrument() = nullptr;
        CHQAlarmSetSheet::Release();
        AlarmWindowTest::TearDown();
    }
    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 5; ++c) cells.push_back(page->List().getItemText(row, c));
        return cells;
    }
    // The records of the file as the list reads it.
    std::size_t FileRecords()
    {
        PriceAlertList copy;
        return copy.ReadFile(PriceAlertList::DefaultPath()) ? copy.Size() : std::size_t(-1);
    }
    CHQAlarmSetSheet* sheet = nullptr;
    CHQAlarmSetPageStock* page = nullptr;
};

TEST_F(AlarmSheet, AddShowsTheNewAlarmAroundThePreviousCloseBeforeItsDialogAndCancelKeepsIt)
{
    std::vector<std::vector<std::string>> seen;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        EXPECT_EQ(r.templateId, CDlgHQAlarmParam::kDialogId);
        seen.push_back(Row(page->List().getItemCount() - 1));
        return plat::IDCANCEL;
    });
    page->OnAdd();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"600000", "浦发银行", "10.50", "9.50", "开启"}));
    ASSERT_EQ(PriceAlertList::Instance().Size(), 1u);
    EXPECT_DOUBLE_EQ(PriceAlertList::Instance().At(0)->m_dUpperPrice, 10.5);
    EXPECT_DOUBLE_EQ(PriceAlertList::Instance().At(0)->m_dLowerPrice, 9.5);
    EXPECT_EQ(FileRecords(), 1u) << "the file follows the change at once";
    EXPECT_EQ(list->Conditions().size(), 1u) << "the monitor rebuilt its entries";
}

TEST_F(AlarmSheet, TheBreakPriceDialogRefusesBadTextsAndTakesEmptyAsOff)
{
    HqAlarmStockPriData* record = Arm(CodeInfo(0x1101, "600000"), 10.5, 9.5);
    const struct {
        const char* upper;
        const char* lower;
        const char* message;  // empty: taken
    } cases[] = {{"-5", "1", "上破价不能小于0,请重新输入!"}, {"12.3.4", "1", "上破价输入不合法!"},
                 {"12", "1-2", "下破价输入不合法!"},       {"12", "-1", "下破价不能小于0,请重新输入!"},
                 {"  11.25", "", ""}};
    for (const auto& c : cases) {
        CDlgHQAlarmParam dialog(page, record);
        ASSERT_TRUE(dialog.Create(page));
        EXPECT_EQ(dialog.getDlgItemText(CDlgHQAlarmParam::kUpperId), FormatFixedPrice(record->m_dUpperPrice, GetPriceDecimals(&record->m_code)));
        dialog.setDlgItemText(CDlgHQAlarmParam::kUpperId, c.upper);
        dialog.setDlgItemText(CDlgHQAlarmParam::kLowerId, c.lower);
        std::vector<std::string> boxes;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });
        const bool taken = dialog.ApplyPrices();
        plat::setModalHook(nullptr);
        EXPECT_EQ(taken, *c.message == 0) << c.upper << " " << c.lower;
        if (*c.message) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        dialog.destroy();
    }
    EXPECT_DOUBLE_EQ(record->m_dUpperPrice, 11.25);
    EXPECT_DOUBLE_EQ(record->m_dLowerPrice, 0.0) << "an empty text switches the bound off";
}

TEST_F(AlarmSheet, WithoutRecordsDeleteModifyAndClearAreOffAndEveryActionIsInTheFile)
{
    auto enabled = [&](int id) { return page->item(id)->isEnabled(); };
    page->UpdateButtons();
    EXPECT_FALSE(enabled(CHQAlarmSetPageStock::kDeleteId));
    EXPECT_FALSE(enabled(CHQAlarmSetPageStock::kModifyId));
    EXPECT_FALSE(enabled(CHQAlarmSetPageStock::kClearId));
    // Two instruments dragged onto the page: two rows, the same instrument twice allowed.
    formula::DragDataInfo drag;
    std::uint8_t code[CodeInfo::kImageSize];
    CodeInfo(0x1101, "600015").toBytes(code);
    drag.SetCode(code);
    const plat::MsgId dragMsg = plat::registerMessage(kMsgCompileDragData);
    EXPECT_EQ(page->send(dragMsg, 0x1000, reinterpret_cast<plat::LParam>(&drag)), 1);
    EXPECT_EQ(page->send(dragMsg, 0x1000, reinterpret_cast<plat::LParam>(&drag)), 1);
    EXPECT_EQ(page->send(dragMsg, 0x1000, 0), -1);
    EXPECT_EQ(page->List().getItemCount(), 2);
    EXPECT_EQ(FileRecords(), 2u);
    EXPECT_TRUE(enabled(CHQAlarmSetPageStock::kDeleteId));
    EXPECT_TRUE(enabled(CHQAlarmSetPageStock::kClearId));

    std::vector<std::string> boxes;
    int answer = plat::IDOK;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return answer;
    });
    // Delete without a selection asks for one; with one it removes that record.
    page->List().setItemState(-1, 0, plat::LVIS_SELECTED);
    page->OnDelete();
    EXPECT_EQ(boxes.back(), "请先选择一支股票!");
    EXPECT_EQ(PriceAlertList::Instance().Size(), 2u);
    page->List().setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    page->OnDelete();
    EXPECT_EQ(PriceAlertList::Instance().Size(), 1u);
    EXPECT_EQ(page->List().getItemCount(), 1);
    EXPECT_EQ(FileRecords(), 1u);
    // Clear answered No keeps it, Yes empties list, rows and file.
    answer = plat::IDNO;
    page->OnClearAll();
    EXPECT_EQ(boxes.back(), "真的清空所有股票吗?");
    EXPECT_EQ(FileRecords(), 1u);
    answer = plat::IDYES;
    page->OnClearAll();
    EXPECT_TRUE(PriceAlertList::Instance().IsEmpty());
    EXPECT_EQ(page->List().getItemCount(), 0);
    EXPECT_EQ(FileRecords(), 0u);
    EXPECT_FALSE(enabled(CHQAlarmSetPageStock::kModifyId));
    plat::setModalHook(nullptr);
}

TEST_F(AlarmSheet, ModifyConfirmedArmsAFiredAlarmAgainAndKeepsItsRowSelected)
{
    Arm(CodeInfo(0x1101, "600015"), 20.0, 0.0);
    HqAlarmStockPriData* fired = Arm(CodeInfo(0x1101, "600000"), 10.5, 9.5);
    fired->m_byStatus = HqAlarmStockPriData::kFired;
    page->NotifyAlarmList();
    ASSERT_EQ(Row(1)[4], "关闭");
    ASSERT_FALSE(list->Conditions()[1]->Copy().IsArmed());
    page->List().setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    std::string shownUpper;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        EXPECT_EQ(r.templateId, CDlgHQAlarmParam::kDialogId);
        if (auto* dialog = dynamic_cast<CDlgHQAlarmParam*>(plat::Window::fromId(r.window))) shownUpper = dialog->getDlgItemText(CDlgHQAlarmParam::kUpperId);
        return plat::IDOK;  // the prices as they were
    });
    page->OnModify();
    EXPECT_EQ(shownUpper, "10.50");
    EXPECT_EQ(fired->m_byStatus, HqAlarmStockPriData::kArmed) << "armed even with the prices unchanged";
    EXPECT_EQ(Row(1), (std::vector<std::string>{"600000", "浦发银行", "10.50", "9.50", "开启"}));
    EXPECT_EQ(page->List().getNextItem(-1, plat::LVNI_SELECTED), 1) << "the same row selected again";
    EXPECT_TRUE(list->Conditions()[1]->Copy().IsArmed()) << "the monitor was told";
    PriceAlertList copy;
    ASSERT_TRUE(copy.ReadFile(PriceAlertList::DefaultPath()));
    ASSERT_EQ(copy.Size(), 2u);
    EXPECT_EQ(copy.At(1)->m_byStatus, HqAlarmStockPriData::kArmed);
}

TEST_F(AlarmSheet, AutoStartWritesTheUserSettingAndTheCloseBoxOnlyHides)
{
    page->checkDlgButton(CHQAlarmSetPageStock::kAutoStartId, plat::BST_CHECKED);
    page->OnAutoStart();
    EXPECT_EQ(IniGetIntDef("行情预警", "Alarm", -1, GetUserSettingIniPath()), 1);
    EXPECT_EQ(CHQAlarmSetPageStock::ReadAutoStart(), 1);
    page->checkDlgButton(CHQAlarmSetPageStock::kAutoStartId, plat::BST_UNCHECKED);
    page->OnAutoStart();
    EXPECT_EQ(IniGetIntDef("行情预警", "Alarm", -1, GetUserSettingIniPath()), 0);

    Arm(CodeInfo(0x1101, "600000"), 10.5, 9.5);
    std::filesystem::remove(PriceAlertList::DefaultPath());
    sheet->show(plat::SW_SHOW);
    sheet->send(plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(sheet->exists());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(FileRecords(), 1u) << "closing writes the file";
    EXPECT_EQ(CHQAlarmSetSheet::GetInstance({}, nullptr, false), sheet);
}

} // namespace alarmsheet_test

namespace alarmsheet_test {

// The window system's close box reaches the sheet as a close event on its window: the sheet
// hides and keeps its records; the box is there to click although OK and Cancel are gone.
TEST_F(AlarmSheet, TheWindowSystemsCloseBoxHidesTheSheet)
{
    Arm(CodeInfo(0x1101, "600000"), 10.5, 9.5);
    std::filesystem::remove(PriceAlertList::DefaultPath());
    sheet->show(plat::SW_SHOW);
    QWidget* window = sheet->widget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(window->isVisible());
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(sheet->exists());
    EXPECT_EQ(FileRecords(), 1u) << "closing writes the file";
}

} // namespace alarmsheet_test

namespace alarmsheet_test {

// With OK and Cancel hidden and off, Escape and Enter in the page's list still close the sheet
// as they close a dialog: hidden, kept, and the records written.
TEST_F(AlarmSheet, EscapeAndEnterInTheListHideTheSheetAndWriteTheFile)
{
    Arm(CodeInfo(0x1101, "600000"), 10.5, 9.5);
    page->RefillList();
    for (std::uint32_t key : {plat::VK_ESCAPE, plat::VK_RETURN}) {
        std::filesystem::remove(PriceAlertList::DefaultPath());
        sheet->show(plat::SW_SHOW);
        ASSERT_TRUE(sheet->isVisible()) << key;
        plat::Msg msg;
        msg.window = page->List().id();
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(page->List().preTranslateChain(msg)) << key;
        EXPECT_FALSE(sheet->isVisible()) << key;
        EXPECT_TRUE(sheet->exists()) << key;
        EXPECT_EQ(FileRecords(), 1u) << key << ": closing writes the file";
    }
}

} // namespace alarmsheet_test

namespace alarmsheet_test {

TEST_F(AlarmSheet, ARecordAChartAddedShowsInTheSheetWhenTheListIsAskedToRefillIt)
{
    ASSERT_EQ(page->List().getItemCount(), 0);
    Arm(CodeInfo(0x1101, "600000"), 11.0, 0.0);
    EXPECT_EQ(page->List().getItemCount(), 0) << "the sheet fills only when asked";
    const plat::MsgId compile = plat::registerMessage(kMsgCompileData);
    plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kRefillSheet, 0);
    ASSERT_EQ(page->List().getItemCount(), 1);
    EXPECT_EQ(Row(0)[0], "600000");
    // Without a sheet the request does nothing.
    CHQAlarmSetSheet::Release();
    EXPECT_EQ(plat::sendMessage(list->id(), compile, CDlgHQAlarmList::kRefillSheet, 0), 0);
}

} // namespace alarmsheet_test
