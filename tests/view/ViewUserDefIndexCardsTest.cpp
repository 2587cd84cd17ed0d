// The floating quote view's cards: layout by height, the add card and its picture, scrolling by
// the wheel, the value texts and a painted card.
#include "tests/view/FloatQuoteTestSupport.h"

#include "common/FolderBuilder.h"
#include "controls/SkinBitmaps.h"
#include "platform/paint/Image.h"
#include "view/FloatQuoteSkins.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

using namespace floattest;

namespace {

class ViewUserDefIndexCardsTest : public FloatQuoteFixture {
protected:
    // A skin picture of one colour.
    static void WriteSkin(int face, const std::string& name, plat::Color colour)
    {
        const std::string path = GetSkinImagePath(name, face);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        plat::Bitmap bitmap(8, 8);
        {
            plat::Dc dc;
            dc.selectBitmap(bitmap);
            dc.fillSolidRect(plat::Rect{0, 0, 8, 8}, colour);
        }
        ASSERT_TRUE(plat::Image(bitmap).save(path, plat::ImageFormat::Bmp));
    }
    static QRgb Rgb(plat::Color c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
};

TEST_F(ViewUserDefIndexCardsTest, SixHundredPixelsGiveFourCardsOf137)
{
    WriteBlock(ShareCodes(6));
    CViewUserDefIndex* view = MakeView(300, 600);
    ASSERT_NE(view, nullptr);
    view->LayoutSlots();
    const std::vector<UserItemObj>& cards = FloatSlotList();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].card, (plat::Rect{5, 21, 295, 158}));
    EXPECT_EQ(cards[1].card.top, 161);
    EXPECT_EQ(cards[1].card.bottom, 298);
    // The card's parts: a = (4*137-80)/15 = 31, b = (2*137-40)/5 = 46, c = (137-20)/6 = 19.
    EXPECT_EQ(cards[1].priceLine, (plat::Rect{5, 171, 295, 298}));
    EXPECT_EQ(cards[1].nameBox, (plat::Rect{5 + 145 - 70, 202, 5 + 145 + 70, 228}));
    EXPECT_EQ(cards[1].high, (plat::Rect{40, 248, 295, 267}));
    EXPECT_EQ(cards[1].low, (plat::Rect{233, 248, 295, 267}));
    EXPECT_EQ(cards[1].change, (plat::Rect{40, 267, 295, 298}));
    // Fewer than 157 pixels: no cards.
    view->moveWindow(plat::Rect{0, 0, 300, 156});
    view->LayoutSlots();
    EXPECT_TRUE(FloatSlotList().empty());
}

TEST_F(ViewUserDefIndexCardsTest, ThreeItemsInFourCardsMakeTheFourthTheAddCard)
{
    WriteSkin(3, "悬浮窗加（白）.bmp", 0x00FF00);
    WriteSkin(5, "悬浮窗加（黑）.bmp", 0x0000FF);
    WriteBlock({CodeInfo(0x1100, "000001"), CodeInfo(0x8100, "USD"), CodeInfo(0x4201, "CU2405")});
    CViewUserDefIndex* view = MakeView(300, 600);
    ASSERT_NE(view, nullptr);
    view->LayoutSlots();
    ASSERT_EQ(FloatSlotList().size(), 4u);
    EXPECT_EQ(CViewUserDefIndex::AddCardBitmap(), "悬浮窗加（白）.bmp");  // no style set
    const QImage image = plat::test::renderWindow(*view);
    const plat::Rect add = FloatSlotList()[3].card;
    EXPECT_EQ(image.pixel(add.left + 40, add.top + 40), Rgb(0x00FF00));
    const plat::Rect first = FloatSlotList()[0].card;
    EXPECT_NE(image.pixel(first.left + 40, first.top + 40), Rgb(0x00FF00));
    // The dark add picture comes from skin folder 5, every other one from folder 3.
    plat::Bitmap target(40, 40);
    plat::Dc dc;
    dc.selectBitmap(target);
    EXPECT_TRUE(view->DrawSkinBitmap(dc, plat::Rect{0, 0, 40, 40}, "悬浮窗加（黑）.bmp"));
    EXPECT_EQ(target.pixel(20, 20), plat::Color(0x0000FF));
    EXPECT_FALSE(view->DrawSkinBitmap(dc, plat::Rect{0, 0, 40, 40}, "悬浮窗加（missing）.bmp"));
}

TEST_F(ViewUserDefIndexCardsTest, APricedCardStillShowsItsName)
{
    WriteBlock(ShareCodes(1));
    CViewUserDefIndex* view = MakeView(300, 600);
    ASSERT_NE(view, nullptr);
    view->LayoutSlots();
    ASSERT_FALSE(FloatSlotList().empty());
    UserItemData& item = FloatItemList()[0];
    item.price = item.high = item.low = 1000;
    item.reference = 990;
    item.change = 10;
    // The lower half of the name box, below the reach of the price's digits: the name's pixels
    // against the card's background.
    const plat::Rect box = FloatSlotList()[0].nameBox;
    const QImage image = plat::test::renderWindow(*view);
    const QRgb back = Rgb(FloatColourValue(FloatColour::Background));
    int named = 0;
    for (int y = box.top + (box.bottom - box.top) / 2; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) named += image.pixel(x, y) != back ? 1 : 0;
    EXPECT_GT(named, 0) << item.name;
}

TEST_F(ViewUserDefIndexCardsTest, TheProgramsOwnPicturesAreMadeOnlyWhenMissing)
{
    WriteSkin(3, "向上_前.BMP", 0x123456);
    EXPECT_EQ(EnsureFloatQuoteSkins(), 8);  // all but the user's own
    EXPECT_EQ(EnsureFloatQuoteSkins(), 0);
    plat::Image up;
    ASSERT_TRUE(up.load(GetSkinImagePath("向上_前.BMP", 3)));
    EXPECT_EQ(up.pixel(2, 2), plat::Color(0x123456));
    EXPECT_TRUE(std::filesystem::exists(GetSkinImagePath("悬浮窗加（黑）.bmp", 5)));
    EXPECT_TRUE(std::filesystem::exists(GetSkinImagePath("悬浮窗_关闭后.bmp", 3)));
}

TEST_F(ViewUserDefIndexCardsTest, TheWheelScrollsSixItemsOverFourCardsBetweenZeroAndThree)
{
    WriteBlock(ShareCodes(6));
    CViewUserDefIndex* view = MakeView(300, 600);
    ASSERT_NE(view, nullptr);
    view->LayoutSlots();
    ASSERT_EQ(FloatSlotList().size(), 4u);
    const plat::Point at{100, 200};
    for (int i = 0; i < 5; ++i) plat::test::injectMouse(*view, plat::WM_MOUSEWHEEL, at, 0, -plat::WHEEL_DELTA);
    EXPECT_EQ(view->m_nScrollOffset, 3);  // the last card is then the add card
    plat::test::injectMouse(*view, plat::WM_MOUSEWHEEL, at, 0, 2 * plat::WHEEL_DELTA);
    EXPECT_EQ(view->m_nScrollOffset, 1);
    plat::test::injectMouse(*view, plat::WM_MOUSEWHEEL, at, 0, 3 * plat::WHEEL_DELTA);
    EXPECT_EQ(view->m_nScrollOffset, 0);
}

TEST_F(ViewUserDefIndexCardsTest, ValueTextsDropTheSignPlaceAndShowADashForNothing)
{
    UserItemData item;
    item.priceUnit = 1000;
    item.decimals = 2;
    struct Case {
        std::int32_t change;
        double percent;
        const char* changeText;
        const char* percentText;
    };
    const Case cases[] = {
        {0, 0.0, "-", "-"},
        {0, 1.5, "-", "1.50%"},
        {1250, 0.0, "1.25", "-"},
        {-1250, -0.42, "-1.25", "-0.42%"},
    };
    for (const Case& c : cases) {
        item.change = c.change;
        item.changePercent = c.percent;
        EXPECT_EQ(FloatChangeText(item), c.changeText) << c.change;
        EXPECT_EQ(FloatPercentText(item), c.percentText) << c.percent;
    }
    EXPECT_EQ(FloatPriceText(3216, item), "3.22");
}

TEST_F(ViewUserDefIndexCardsTest, AClickOnTheAddCardRunsTheWizardAndReloadsOnOk)
{
    struct WizardView : CViewUserDefIndex {
        int runs = 0;
        int answer = plat::IDCANCEL;
        int RunBlockWizard() override
        {
            ++runs;
            return answer;
        }
    };
    WriteBlock({});
    auto owned = std::make_unique<WizardView>();
    WizardView* view = owned.get();
    ASSERT_TRUE(view->createView(*child, plat::Rect{0, 0, 300, 600}, 7390, nullptr));
    view->LayoutSlots();
    ASSERT_EQ(FloatSlotList().size(), 1u);  // an empty block: one card, the add card
    const plat::Rect card = FloatSlotList()[0].card;
    plat::test::injectMouse(*view, plat::WM_LBUTTONDOWN, plat::Point{card.left + 20, card.top + 20});
    plat::test::injectMouse(*view, plat::WM_LBUTTONUP, plat::Point{card.left + 20, card.top + 20});
    EXPECT_EQ(view->runs, 1);
    EXPECT_EQ(view->Modes().Index(), CViewUserDefIndex::kViewIndexOnClick);
    EXPECT_TRUE(FloatItemList().empty());
    // OK: the items come again from the block, and a forced request goes out.
    WriteBlock({CodeInfo(0x1100, "000001")});
    view->answer = plat::IDOK;
    const std::size_t before = sent.size();
    plat::test::injectMouse(*view, plat::WM_LBUTTONDOWN, plat::Point{card.left + 20, card.top + 20});
    plat::test::injectMouse(*view, plat::WM_LBUTTONUP, plat::Point{card.left + 20, card.top + 20});
    EXPECT_EQ(view->runs, 2);
    EXPECT_EQ(FloatItemList().size(), 1u);
    EXPECT_GT(sent.size(), before);
    // A double click on a card without an item opens no window.
    view->LayoutSlots();
    view->OnLButtonDblClk(0, FloatSlotList()[1].card.left + 5, FloatSlotList()[1].card.top + 5);
    EXPECT_FALSE(FloatItemList()[0].floatWnd->exists());
    view->OnLButtonDblClk(0, FloatSlotList()[0].card.left + 5, FloatSlotList()[0].card.top + 5);
    EXPECT_TRUE(FloatItemList()[0].floatWnd->exists());
    view->destroy();
}

} // namespace
