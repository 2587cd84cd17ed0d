// The enhanced list's drawing: the sort-column colour, owner-drawn rows (selection, state
// images, the underlined hover font), the hover cursors, header sort formats and the custom
// draw of lists that draw their own rows.
#include "tests/controls/lists/ListsTestSupport.h"

#include "controls/lists/ListCtrlEx.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <chrono>
#include <functional>
#include <memory>

namespace listbasedrawtest_local {

using ctltest::At;

constexpr plat::Color kHot = plat::rgb(0, 120, 30);
constexpr plat::Color kRed = plat::rgb(220, 0, 0);
constexpr plat::Color kGreen = plat::rgb(0, 200, 0);
constexpr plat::Color kWhite = plat::rgb(255, 255, 255);

TEST(ListSortColour, TheBackgroundIsLoweredWhenLightAndRaisedByATenthOtherwise)
{
    struct Case {
        plat::Color bk, expected;
    } cases[] = {{plat::rgb(255, 255, 255), plat::rgb(247, 247, 247)},
                 {plat::rgb(200, 100, 0), plat::rgb(220, 110, 0)},
                 {plat::rgb(235, 10, 10), plat::rgb(255, 11, 11)},
                 {plat::rgb(241, 241, 240), plat::rgb(255, 255, 255)},
                 {plat::rgb(231, 232, 0), plat::rgb(254, 255, 0)}};
    for (const Case& c : cases) EXPECT_EQ(CListBase::DeriveSortColumnColor(c.bk), c.expected) << std::hex << c.bk;
}

// Two 8 x 8 state images: red (unchecked), green (checked).
plat::ImageList StateImages()
{
    plat::ImageList states(8, 8);
    for (plat::Color c : {kRed, kGreen}) {
        plat::Bitmap tile(8, 8);
        tile.fill(c);
        states.add(plat::Image(tile));
    }
    return states;
}

class ListDraw : public liststest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        plat::setSysColor(plat::COLOR_HOTLIGHT, kHot);
        ASSERT_TRUE(owner.Make());
        Make(plat::LVS_OWNERDRAWFIXED | plat::LVS_SHOWSELALWAYS);
    }
    void Make(std::uint32_t style)
    {
        list = std::make_unique<CListCtrlEx>();
        ASSERT_TRUE(list->Create(plat::WS_CHILD | plat::WS_VISIBLE | style, {0, 0, 400, 200}, owner, 7));
        list->setBkColor(kWhite);
        for (int c = 0; c < 3; ++c) {
            LvColumn col;
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.text = "col" + std::to_string(c);
            col.cx = 100;
            list->InsertColumn(c, col);
        }
        for (int r = 0; r < 3; ++r) {
            LvItemEx item;
            item.mask = plat::LVIF_TEXT;
            item.iItem = r;
            item.text = "row" + std::to_string(r);
            list->InsertItem(item);
            list->SetItemText(r, 1, "cell");
        }
    }
    // The row drawn alone into a white image of the list's client size.
    QImage DrawRow(int row)
    {
        const plat::Rect client = list->clientRect();
        plat::Bitmap bmp(client.width(), client.height());
        bmp.fill(kWhite);
        plat::Dc dc;
        dc.selectBitmap(bmp);
        plat::DrawItemStruct dis;
        dis.ctlType = plat::ODT_LISTVIEW;
        dis.itemId = std::uint32_t(row);
        dis.dc = &dc;
        list->getItemRect(row, &dis.rcItem, plat::LVIR_BOUNDS);
        list->DrawItem(dis);
        return dc.targetImage()->copy();
    }
    int TextWidth(const std::string& text)
    {
        plat::Dc dc;
        dc.selectFont(plat::Font(list->font().logFont()));
        return dc.getTextExtent(text).cx;
    }
    liststest::CellInfoOwner owner;
    std::unique_ptr<CListCtrlEx> list;
};

TEST_F(ListDraw, ASelectedLeftAlignedLabelIsHighlightedToEightPixelsPastItsText)
{
    list->setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    const QImage img = DrawRow(1);
    plat::Rect label;
    ASSERT_TRUE(list->GetSubItemRect(1, 0, plat::LVIR_LABEL, &label));
    const int y = (label.top + label.bottom) / 2;
    const int tw = TextWidth("row1");
    EXPECT_EQ(At(img, label.left + 1, y), liststest::kHighlight);
    EXPECT_EQ(At(img, label.left + tw + 8 - 1, label.top + 1), liststest::kHighlight);
    EXPECT_EQ(At(img, label.left + tw + 8 + 1, y), kWhite);
    EXPECT_EQ(At(img, label.right - 3, y), kWhite);
    EXPECT_EQ(At(img, 150, label.top + 1), kWhite);  // another cell is not highlighted
    // With full-row selection every cell takes the colour.
    list->SetExtendedStyle(plat::LVS_EX_FULLROWSELECT, plat::LVS_EX_FULLROWSELECT);
    const QImage full = DrawRow(1);
    EXPECT_EQ(At(full, label.right - 3, y), liststest::kHighlight);
    EXPECT_EQ(At(full, 150, label.top + 1), liststest::kHighlight);
    // A row that is not selected is painted plain.
    const QImage plain = DrawRow(0);
    EXPECT_EQ(At(plain, label.left + 1, y - (label.top - 0)), kWhite);
}

TEST_F(ListDraw, TheStateImageFollowsTheStateAndAClickOnItTogglesAtOnce)
{
    const plat::ImageList states = StateImages();
    list->SetImageList(&states, plat::LVSIL_STATE);
    plat::Rect stateRect;
    ASSERT_TRUE(list->GetStateIconRect(1, &stateRect));
    EXPECT_EQ(stateRect.width(), 8);
    const int x = stateRect.left + 3, y = stateRect.top + 3;
    // State image index 0: none drawn.
    EXPECT_EQ(At(DrawRow(1), x, y), kWhite);
    LvItemEx cell;
    cell.state = 0;
    // Index 2 (checked) draws image 1.
    list->SetExtendedStyle(plat::LVS_EX_CHECKBOXES, plat::LVS_EX_CHECKBOXES);
    ASSERT_TRUE(list->setCheck(1, true));
    EXPECT_EQ(At(DrawRow(1), x, y), kGreen);
    // A press on the image unchecks it, and the row shows image 0 straight away.
    LvHitTestInfo hit;
    hit.pt = {x, y};
    EXPECT_EQ(list->HitTest(&hit), 1);
    EXPECT_EQ(hit.flags, plat::LVHT_ONITEMSTATEICON);
    EXPECT_TRUE(list->OnLButtonDown(plat::MK_LBUTTON, {x, y}));
    EXPECT_FALSE(list->getCheck(1));
    EXPECT_EQ(At(DrawRow(1), x, y), kRed);
    EXPECT_TRUE(list->OnLButtonDblClk(plat::MK_LBUTTON, {x, y}));
    EXPECT_TRUE(list->getCheck(1));
}

TEST_F(ListDraw, DrawStateIconDrawsImageNMinusOneAndNothingForZero)
{
    const plat::ImageList states = StateImages();
    list->SetImageList(&states, plat::LVSIL_STATE);
    struct Case {
        std::uint32_t index;
        plat::Color expected;
    } cases[] = {{0, kWhite}, {1, kRed}, {2, kGreen}, {3, kWhite}};
    for (const Case& c : cases) {
        plat::Bitmap bmp(20, 20);
        bmp.fill(kWhite);
        plat::Dc dc;
        dc.selectBitmap(bmp);
        LvItemEx cell;
        cell.state = c.index << 12;
        list->DrawStateIcon(dc, cell, plat::Rect{2, 2, 6, 12});
        const QImage img = dc.targetImage()->copy();
        EXPECT_EQ(At(img, 3, 3), c.expected) << c.index;
        EXPECT_EQ(At(img, 9, 3), kWhite) << c.index;  // clipped to the rectangle's width + 1
    }
}

TEST_F(ListDraw, TwoClickActivateUnderlinesSelectedRowsAndShowsTheHandOverTheirLabels)
{
    list->SetExtendedStyle(plat::LVS_EX_TWOCLICKACTIVATE, plat::LVS_EX_TWOCLICKACTIVATE);
    EXPECT_FALSE(list->getExtendedStyle() & plat::LVS_EX_TWOCLICKACTIVATE);  // handled here, not by the control
    list->setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    const QImage img = DrawRow(1);
    plat::Rect label;
    ASSERT_TRUE(list->GetSubItemRect(1, 0, plat::LVIR_LABEL, &label));
    // The text in the hot colour with a line under it: one row of hot pixels as wide as the text.
    const int tw = TextWidth("row1");
    int longest = 0;
    for (int y = label.top; y < label.bottom; ++y) {
        int run = 0;
        for (int x = label.left; x < label.left + tw + 4; ++x) run += At(img, x, y) == kHot ? 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, tw - 2);
    // The unselected row keeps the plain font.
    const QImage plainRow = DrawRow(0);
    plat::Rect label0;
    list->GetSubItemRect(0, 0, plat::LVIR_LABEL, &label0);
    int hot = 0;
    for (int y = label0.top; y < label0.bottom; ++y)
        for (int x = label0.left; x < label0.right; ++x) hot += At(plainRow, x, y) == kHot ? 1 : 0;
    EXPECT_EQ(hot, 0);
    // Hover: the hand over the selected row's label, the arrow over another row.
    list->UpdateHotItem({label.left + 3, (label.top + label.bottom) / 2});
    ASSERT_NE(list->GetCurrentCursor(), nullptr);
    EXPECT_EQ(list->GetCurrentCursor()->standardId(), plat::IDC_HAND);
    EXPECT_EQ(list->m_nHotItem, 1);
    list->UpdateHotItem({label0.left + 3, (label0.top + label0.bottom) / 2});
    EXPECT_EQ(list->GetCurrentCursor()->standardId(), plat::IDC_ARROW);
    EXPECT_EQ(list->m_nHotItem, -1);
}

TEST_F(ListDraw, HeaderSortFormatsAreFlagsHereAndImageMarksForTheOlderClass)
{
    list->ShowHeaderSortImage(true, 2);
    CGfxHeaderCtrl::HdItem item;
    item.mask = HDI_FORMAT | HDI_IMAGE;
    ASSERT_TRUE(list->GetHeader().GetItemFormat(1, &item));
    EXPECT_EQ(item.fmt, HDF_STRING | HDF_SORTUP);
    ASSERT_TRUE(list->GetHeader().GetItemFormat(0, &item));
    EXPECT_EQ(item.fmt, HDF_STRING);
    list->SetSortColumn(-2);
    ASSERT_TRUE(list->GetHeader().GetItemFormat(1, &item));
    EXPECT_EQ(item.fmt, HDF_STRING | HDF_SORTDOWN);

    CListBase::SetComCtlClassForTests(1);
    Make(plat::LVS_OWNERDRAWFIXED);
    list->ShowHeaderSortImage(true, 3);
    ASSERT_TRUE(list->GetHeader().GetItemFormat(2, &item));
    EXPECT_EQ(item.fmt, HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
    EXPECT_EQ(item.iImage, 5);
    ASSERT_NE(list->GetSortImages(), nullptr);
    EXPECT_EQ(list->GetSortImages()->count(), 6);
    EXPECT_EQ(list->GetHeader().GetFormatImageList(), list->GetSortImages());
    list->SetSortColumn(-3);
    ASSERT_TRUE(list->GetHeader().GetItemFormat(2, &item));
    EXPECT_EQ(item.iImage, 4);
    // The mark shows at the right of header item 2: the up-pointing triangle's dark pixels.
    const QImage img = plat::test::renderWindow(owner);
    const plat::Point origin = list->clientToScreen(plat::Point{0, 0});
    const plat::Point base = owner.clientToScreen(plat::Point{0, 0});
    int dark = 0;
    for (int y = 0; y < list->headerHeight(); ++y)
        for (int x = 260; x < 300; ++x) dark += At(img, origin.x - base.x + x, origin.y - base.y + y) == plat::rgb(64, 64, 64);
    EXPECT_GT(dark, 5);
    CListBase::SetComCtlClassForTests(2);
}

TEST_F(ListDraw, AListThatDrawsItsOwnRowsGetsTheSortColumnBackgroundThroughCustomDraw)
{
    Make(0);
    plat::NmLvCustomDraw cd;
    cd.drawStage = plat::CDDS_PREPAINT;
    EXPECT_EQ(list->OnCustomDraw(cd), plat::CDRF_NOTIFYITEMDRAW);
    cd.drawStage = plat::CDDS_ITEMPREPAINT;
    EXPECT_EQ(list->OnCustomDraw(cd), plat::CDRF_NOTIFYSUBITEMDRAW);
    cd.drawStage = plat::CDDS_ITEMPREPAINT | plat::CDDS_SUBITEM;
    cd.iSubItem = 1;
    EXPECT_EQ(list->OnCustomDraw(cd), plat::CDRF_DODEFAULT);
    cd.iSubItem = 0;
    EXPECT_EQ(list->OnCustomDraw(cd), plat::CDRF_NOTIFYPOSTPAINT);
    list->ColorSortColumn(true, 2);
    EXPECT_EQ(list->GetSortColumnColor(), plat::rgb(247, 247, 247));
    cd.iSubItem = 1;
    EXPECT_EQ(list->OnCustomDraw(cd), plat::CDRF_NEWFONT);
    EXPECT_EQ(cd.clrTextBk, plat::rgb(247, 247, 247));
    cd.iSubItem = 2;
    list->OnCustomDraw(cd);
    EXPECT_EQ(cd.clrTextBk, kWhite);
    // On screen: column 1's cells in the sort colour, away from their text.
    const QImage img = plat::test::renderWindow(owner);
    plat::Rect cell;
    ASSERT_TRUE(list->getSubItemRect(1, 1, &cell));
    const plat::Point origin = list->clientToScreen(plat::Point{0, 0});
    const plat::Point base = owner.clientToScreen(plat::Point{0, 0});
    EXPECT_EQ(At(img, origin.x - base.x + cell.right - 5, origin.y - base.y + cell.top + 2), plat::rgb(247, 247, 247));
    EXPECT_EQ(At(img, origin.x - base.x + cell.right + 50, origin.y - base.y + cell.top + 2), kWhite);
    // A new background derives the colour again.
    list->SetBkColor(plat::rgb(200, 100, 0));
    EXPECT_EQ(list->GetSortColumnColor(), plat::rgb(220, 110, 0));
}

TEST_F(ListDraw, TheBandOfTheSortColumnIsPaintedOutsideTheItems)
{
    list->ColorSortColumn(true, 2);
    plat::Bitmap bmp(400, 200);
    bmp.fill(plat::rgb(0, 0, 0));
    plat::Dc dc;
    dc.selectBitmap(bmp);
    ASSERT_TRUE(list->OnEraseBkgnd(dc));
    const QImage img = dc.targetImage()->copy();
    EXPECT_EQ(At(img, 150, 190), plat::rgb(247, 247, 247));
    EXPECT_EQ(At(img, 50, 190), kWhite);
    EXPECT_EQ(At(img, 250, 190), kWhite);
    list->ColorSortColumn(false);
    EXPECT_FALSE(list->OnEraseBkgnd(dc));
}

}  // namespace listbasedrawtest_local
using namespace listbasedrawtest_local;

namespace listbasedrawtest_local {

TEST_F(ListDraw, ThePostPaintOfAListThatDrawsItsRowsRepaintsTheStateImage)
{
    Make(0);
    const plat::ImageList states = StateImages();
    list->SetImageList(&states, plat::LVSIL_STATE);
    list->SetExtendedStyle(plat::LVS_EX_CHECKBOXES, plat::LVS_EX_CHECKBOXES);
    ASSERT_TRUE(list->setCheck(2, true));
    const QImage img = plat::test::renderWindow(owner);
    plat::Rect stateRect;
    ASSERT_TRUE(list->GetStateIconRect(2, &stateRect));
    const plat::Point origin = list->clientToScreen(plat::Point{0, 0});
    const plat::Point base = owner.clientToScreen(plat::Point{0, 0});
    EXPECT_EQ(At(img, origin.x - base.x + stateRect.left + 3, origin.y - base.y + stateRect.top + 3), kGreen);
    ASSERT_TRUE(list->GetStateIconRect(1, &stateRect));
    EXPECT_EQ(At(img, origin.x - base.x + stateRect.left + 3, origin.y - base.y + stateRect.top + 3), kRed);
}

TEST_F(ListDraw, AColumnMenuCommandTogglesAHideableColumn)
{
    list->EnableColumnHiding(2, true);
    EXPECT_TRUE(list->OnCommand(2));
    EXPECT_FALSE(list->IsColumnVisible(2));
    EXPECT_TRUE(list->OnCommand(2));
    EXPECT_TRUE(list->IsColumnVisible(2));
    EXPECT_TRUE(list->OnCommand(1));  // not hideable: handled, nothing changes
    EXPECT_TRUE(list->IsColumnVisible(1));
    EXPECT_TRUE(list->OnCommand(57600));
    // Disabling the hiding shows the column first.
    list->OnCommand(2);
    list->EnableColumnHiding(2, false);
    EXPECT_TRUE(list->IsColumnVisible(2));
    EXPECT_EQ(list->m_nColumnHidingAllowed, 0);
}

}  // namespace listbasedrawtest_local

namespace listbasedrawtest_local {

TEST_F(ListDraw, AnOwnerDrawnListMeasuresItsRowsFromItsFont)
{
    plat::LogFont lf = list->font().logFont();
    lf.height = -15;
    list->SetFont(plat::Font(lf));
    plat::Rect r0, r1;
    ASSERT_TRUE(list->getItemRect(0, &r0));
    ASSERT_TRUE(list->getItemRect(1, &r1));
    EXPECT_EQ(r1.top - r0.top, 30);
    lf.height = 18;
    list->SetFont(plat::Font(lf));
    ASSERT_TRUE(list->getItemRect(0, &r0));
    ASSERT_TRUE(list->getItemRect(1, &r1));
    EXPECT_EQ(r1.top - r0.top, 18);
}

}  // namespace listbasedrawtest_local

namespace listbasedrawtest_local {

// Runs the event loop until pred holds or the time is up; whether it held.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 2000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return pred();
        plat::App::processEvents(5);
    }
    return true;
}

// Counts the rows it draws.
class CountingList : public CListCtrlEx {
public:
    int rows = 0;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override
    {
        if (msg == plat::WM_DRAWITEM) ++rows;
        return CListCtrlEx::onReflect(msg, w, l, result);
    }
};

TEST_F(ListDraw, TheOverlayLiesOverTheListsBarAndFollowingItPaintsNoMore)
{
    CountingList l;
    ASSERT_TRUE(l.Create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_OWNERDRAWFIXED, {10, 10, 310, 190}, owner, 11));
    LvColumn col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 120;
    l.InsertColumn(0, col);
    for (int r = 0; r < 60; ++r) {
        LvItemEx item;
        item.mask = plat::LVIF_TEXT;
        item.iItem = r;
        item.text = "row";
        l.InsertItem(item);
    }
    ASSERT_TRUE(l.CreateScrollBarEx());
    EXPECT_FALSE(l.CreateScrollBarEx());  // once
    plat::test::renderWindow(owner);
    plat::ScrollBarInfo info;
    ASSERT_TRUE(WaitFor([&] {
        plat::test::renderWindow(owner);
        return plat::getScrollBarInfo(l, plat::OBJID_VSCROLL, &info) && info.visible;
    }));
    plat::test::renderWindow(owner);
    ASSERT_NE(l.GetScrollBarEx(), nullptr);
    EXPECT_EQ(l.GetScrollBarEx()->rectInParent(), owner.screenToClient(info.rcScrollBar));
    // Moving the overlay after each row does not make the list paint again and again.
    const int before = l.rows;
    ASSERT_GT(before, 0);
    WaitFor([] { return false; }, 300);
    const int settled = l.rows;
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(l.rows, settled);
}

}  // namespace listbasedrawtest_local
