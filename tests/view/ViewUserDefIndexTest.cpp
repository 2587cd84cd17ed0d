// The floating quote view's items: the quote-list request of the block, its answer, the pushed
// entries with the flash of a changed price, the registration and the pop-up at start.
#include "tests/view/FloatQuoteTestSupport.h"

#include "dialogs/DialogFloat.h"
#include "platform/frame/MdiFrame.h"

#include <gtest/gtest.h>

using namespace floattest;

namespace {

class ViewUserDefIndexTest : public FloatQuoteFixture {};

const CodeInfo kIndex(0x1100, "000001");
const CodeInfo kShare(0x1101, "600001");
const CodeInfo kForex(0x8100, "USD");
const CodeInfo kFutures(0x4201, "CU2405");
const CodeInfo kHongKong(0x2101, "00001");

TEST_F(ViewUserDefIndexTest, TheRequestListsTheBlockAfterItsHeaderAndEndsInEightZeroBytes)
{
    WriteBlock({kIndex, kForex, kFutures});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    int length = 0;
    std::uint8_t* request = view->BuildRequest(nullptr, 0x37, &length, -1, 0, nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(length, 52);
    const Bytes b(request, request + length);
    EXPECT_EQ(Get16(b, 0), 0x0E05);
    EXPECT_EQ(b[2], 0x37);
    EXPECT_EQ(Get32(b, 4), view->GetOwnerWord());
    EXPECT_NE(view->GetOwnerWord(), 0u);
    EXPECT_EQ(CodeInfo::fromBytes(&b[8]), kIndex);
    EXPECT_EQ(Get16(b, 16), 3);
    EXPECT_EQ(Get16(b, 18) & 0x0008, 0x0008);
    EXPECT_EQ(CodeInfo::fromBytes(&b[20]), kIndex);
    EXPECT_EQ(CodeInfo::fromBytes(&b[28]), kForex);
    EXPECT_EQ(CodeInfo::fromBytes(&b[36]), kFutures);
    EXPECT_EQ(Bytes(b.begin() + 44, b.end()), Bytes(8, 0));
    // An empty block: the header and the zero tail, N = 0.
    WriteBlock({});
    request = view->BuildRequest(nullptr, 1, &length, -1, 0, nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(length, 28);
    EXPECT_EQ(Get16(Bytes(request, request + length), 16), 0);
}

TEST_F(ViewUserDefIndexTest, AnAnswerFillsEveryItemOfItsCodesAndSkipsWhatTheTableLacks)
{
    WriteBlock({kIndex, kForex, kIndex, kFutures, kShare});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(FloatItemList().size(), 5u);
    SetServerOptionWord(0x4000);
    StockUserInfo* index = FindStockByCodeInfo(&kIndex, false);
    ASSERT_NE(index, nullptr);
    const Bytes answer = Answer(*view, {
                                           {CodeInfo(0x1100, "999999"), 0, 0, 0, 1, 0},  // not in the table
                                           {kIndex, 3100, 3300, 2900, 3200, 0},
                                           {kFutures, 0, 71000, 69000, 70500, 70200},
                                           {kShare, 0, 560, 500, 540, 0},
                                       });
    const CommEventRecord event = Event(answer);
    view->OnAcceptData(0, &event);
    // The record's previous close went into the table (option bit 0x4000) and is the reference.
    EXPECT_EQ(index->preClose, 3100);
    for (int i : {0, 2}) {
        const UserItemData& item = FloatItemList()[std::size_t(i)];
        EXPECT_EQ(item.price, 3200) << i;
        EXPECT_EQ(item.high, 3300);
        EXPECT_EQ(item.low, 2900);
        EXPECT_EQ(item.change, 100);
        EXPECT_DOUBLE_EQ(item.changePercent, 100.0 / 3100.0 * 100.0);
        EXPECT_EQ(item.kind, 2);
        EXPECT_EQ(item.priceColour, FloatColour::Rise);
    }
    // Futures keep their settlement price as the reference.
    EXPECT_EQ(FloatItemList()[3].reference, 70200);
    EXPECT_EQ(FloatItemList()[3].kind, 3);
    EXPECT_EQ(FloatItemList()[1].price, 0);  // no record
    // An ordinary share is a stock-market item as the index is.
    EXPECT_EQ(FloatItemList()[4].kind, 2);
    EXPECT_EQ(FloatItemList()[4].price, 540);
    EXPECT_EQ(FloatItemList()[4].high, 560);
    EXPECT_EQ(FloatItemList()[4].name, FindStockByCodeInfo(&kShare, false)->GetName());
    // Without the option bit the table's previous close stays.
    SetServerOptionWord(0);
    const Bytes again = Answer(*view, {{kIndex, 5000, 3300, 2900, 3200, 0}});
    const CommEventRecord second = Event(again);
    view->OnAcceptData(0, &second);
    EXPECT_EQ(index->preClose, 3100);
}

TEST_F(ViewUserDefIndexTest, AnswersOfAnotherOwnerAndRecordsCutShortAreLeftAlone)
{
    WriteBlock({kIndex, kForex});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    Bytes answer = Answer(*view, {{kForex, 0, 0, 0, 9100, 0}, {kIndex, 0, 0, 0, 3200, 0}});
    Put32(answer, 4, std::int32_t(view->GetOwnerWord() + 1));
    CommEventRecord event = Event(answer);
    view->OnAcceptData(0, &event);
    EXPECT_EQ(FloatItemList()[1].price, 0);
    // Its own answer, the second record cut short: the first is taken, the second dropped.
    Put32(answer, 4, std::int32_t(view->GetOwnerWord()));
    answer.resize(answer.size() - 10);
    event = Event(answer);
    view->OnAcceptData(0, &event);
    EXPECT_EQ(FloatItemList()[1].price, 9100);
    EXPECT_EQ(FloatItemList()[0].price, 0);
}

TEST_F(ViewUserDefIndexTest, APushedPriceFlashesItsLineForHalfASecondAndThenSettles)
{
    WriteBlock({kIndex, kHongKong});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    const Bytes answer = Answer(*view, {{kIndex, 0, 3300, 2900, 3000, 0}});
    const CommEventRecord event = Event(answer);
    view->OnAcceptData(0, &event);
    UserItemData& item = FloatItemList()[0];
    ASSERT_EQ(item.price, 3000);
    ASSERT_EQ(item.reference, 3000);
    // The same price: no colour changes, no flash.
    Push(kIndex, 3000);
    EXPECT_EQ(item.priceColour, FloatColour::Flat);
    EXPECT_EQ(item.backColour, FloatColour::Background);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(view->id(), CViewUserDefIndex::kFlashTimer));
    // A higher one: white on the rise colour for 500 ms.
    Push(kIndex, 3100);
    EXPECT_EQ(item.price, 3100);
    EXPECT_EQ(item.priceColour, FloatColour::White);
    EXPECT_EQ(item.backColour, FloatColour::Rise);
    EXPECT_EQ(plat::test::simulatedTimerInterval(view->id(), CViewUserDefIndex::kFlashTimer), 500u);
    plat::test::advanceSimulatedTime(499);
    EXPECT_EQ(item.backColour, FloatColour::Rise);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(item.backColour, FloatColour::Background);
    EXPECT_EQ(item.priceColour, FloatColour::Rise);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(view->id(), CViewUserDefIndex::kFlashTimer));
    // A pushed previous close is the reference; a fall flashes on the fall colour.
    Push(kIndex, 2950, 3050);
    EXPECT_EQ(item.reference, 3050);
    EXPECT_EQ(item.change, -100);
    EXPECT_EQ(item.backColour, FloatColour::Fall);
    EXPECT_EQ(item.low, 2900);
    // A price of 0 keeps the day low.
    Push(kIndex, 0);
    EXPECT_EQ(item.low, 2900);
    // A Hong Kong item stays as it was: its pushes carry nothing for it.
    Push(kHongKong, 45000);
    EXPECT_EQ(FloatItemList()[1].price, 0);
    EXPECT_EQ(FloatItemList()[1].kind, 0);
}

TEST_F(ViewUserDefIndexTest, AReferenceOfZeroGivesNoPercentage)
{
    WriteBlock({kForex});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    FindStockByCodeInfo(&kForex, false)->preClose = 0;
    Push(kForex, 9100);
    EXPECT_EQ(FloatItemList()[0].change, 9100);
    EXPECT_EQ(FloatItemList()[0].changePercent, 0.0);
    EXPECT_EQ(FloatPercentText(FloatItemList()[0]), "-");
}

TEST_F(ViewUserDefIndexTest, TheViewCreatedLastIsRegisteredAndAGoneViewHearsNothing)
{
    WriteBlock({kIndex});
    CViewUserDefIndex* first = MakeView();
    CViewUserDefIndex* second = MakeView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetUserDefIndexWindow(), second);
    views.pop_back();  // the second view goes: the registration with it
    EXPECT_EQ(GetUserDefIndexWindow(), nullptr);
    EXPECT_TRUE(FloatItemList().empty());
    Push(kIndex, 3100);  // reaches nothing
    views.clear();
    (void)first;
    Push(kIndex, 3200);
    EXPECT_EQ(GetUserDefIndexWindow(), nullptr);
}

TEST_F(ViewUserDefIndexTest, WithPopSetTheFirstFourWindowsOpenOnceInTheirGridPlaces)
{
    ASSERT_TRUE(plat::profile::writeString("悬浮看盘弹窗设置", std::string_view("POP"), std::string_view("1"),
                                           CPublicData::MainProfilePath()));
    WriteBlock({kIndex, kForex, kFutures, CodeInfo(0x8100, "EURUSD"), kIndex, kForex});
    CViewUserDefIndex* view = MakeView(300, 600);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(FloatItemList().size(), 6u);
    const Bytes answer = Answer(*view, {{kIndex, 0, 0, 0, 3000, 0}});
    const CommEventRecord event = Event(answer);
    view->OnAcceptData(0, &event);
    const plat::Rect main = GetMainFrameWindow()->windowRect();
    for (int i = 0; i < 6; ++i) {
        CDialogFloat* wnd = FloatItemList()[std::size_t(i)].floatWnd.get();
        ASSERT_NE(wnd, nullptr);
        if (i >= 4) {
            EXPECT_FALSE(wnd->exists()) << i;
            continue;
        }
        ASSERT_TRUE(wnd->exists()) << i;
        EXPECT_TRUE(wnd->isVisible());
        EXPECT_TRUE(wnd->m_bCreated && wnd->m_bOpen);
        EXPECT_EQ(wnd->m_nIndex, i);
        EXPECT_TRUE(wnd->isTopMost());
        const plat::Size size{wnd->clientRect().width(), wnd->clientRect().height()};
        const int perRow = (main.right - 300 + 28) / (size.cx + 20);
        ASSERT_GT(perRow, 0);
        const plat::Point at = wnd->clientToScreen(plat::Point{0, 0});
        EXPECT_EQ(at.x, 300 + main.left + (size.cx + 20) * (i % perRow) + 8) << i;
        EXPECT_EQ(at.y, main.top + (i / perRow) * (size.cy + 10) + 38) << i;
    }
    // The user closes one; the next answer opens nothing again.
    FloatItemList()[1].floatWnd->show(plat::SW_HIDE);
    FloatItemList()[1].floatWnd->m_bOpen = false;
    view->OnAcceptData(0, &event);
    EXPECT_FALSE(FloatItemList()[1].floatWnd->isVisible());
    // Going, the view closes the windows before it empties the list.
    views.clear();
    EXPECT_TRUE(FloatItemList().empty());
}

TEST_F(ViewUserDefIndexTest, WithoutPopNoWindowOpensByItself)
{
    WriteBlock({kIndex, kForex});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    const Bytes answer = Answer(*view, {{kIndex, 0, 0, 0, 3000, 0}});
    const CommEventRecord event = Event(answer);
    view->OnAcceptData(0, &event);
    for (const UserItemData& item : FloatItemList()) EXPECT_FALSE(item.floatWnd->exists());
}

TEST_F(ViewUserDefIndexTest, RebuildingReopensTheOpenWindowsWhereTheyWereAndNotTheClosedOnes)
{
    WriteBlock({kIndex, kForex});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->ShowFloatWindow(0, false);
    view->ShowFloatWindow(1, false);
    CDialogFloat* open = FloatItemList()[0].floatWnd.get();
    ASSERT_TRUE(open->exists());
    open->MoveClientTo(150, 170);
    FloatItemList()[1].floatWnd->show(plat::SW_HIDE);
    FloatItemList()[1].floatWnd->m_bOpen = false;
    view->RebuildItems();
    ASSERT_EQ(FloatItemList().size(), 2u);
    CDialogFloat* again = FloatItemList()[0].floatWnd.get();
    ASSERT_TRUE(again->exists());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->clientToScreen(plat::Point{0, 0}), (plat::Point{150, 170}));
    EXPECT_FALSE(FloatItemList()[1].floatWnd->exists());
}

TEST_F(ViewUserDefIndexTest, TheFirstRequestGoesOnceUnlessForced)
{
    WriteBlock({kIndex});
    CViewUserDefIndex* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->SendQuoteRequest(false);
    const std::size_t once = sent.size();
    EXPECT_GT(once, 0u);
    view->SendQuoteRequest(false);
    EXPECT_EQ(sent.size(), once);
    view->SendQuoteRequest(true);
    EXPECT_GT(sent.size(), once);
}

} // namespace
