// The T-quote's list, header and check tree: numbers, out-of-range cells, the placeholder of an
// empty list, the dotted line of odd rows, fixed column widths and checks of whole subtrees.
#include "dialogs/blocks/TorListCtrl.h"
#include "dialogs/blocks/TorTreeCtrl.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Color.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A top window that keeps the WM_NOTIFY codes its children send.
class TorHost : public plat::Window {
public:
    bool Make()
    {
        plat::CreateParams p;
        p.style = plat::WS_OVERLAPPEDWINDOW;
        p.rect = plat::Rect{40, 40, 540, 440};
        p.text = "host";
        if (!create(p)) return false;
        show();
        return true;
    }
    std::vector<int> codes;

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override
    {
        codes.push_back(h->code);
        return false;
    }
};

// The application comes before the fixture's controls: they read the system colours when made.
struct AppBeforeControls {
    AppBeforeControls() { ctltest::EnsureApp(); }
};

class TorListTest : public ::testing::Test, private AppBeforeControls {
protected:
    void SetUp() override
    {
        ctltest::EnsureApp();
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT, plat::Rect{0, 0, 400, 300}, host, 2001, 0));
        for (int c = 0; c < 3; ++c) list.insertColumn(c, "列", plat::LVCFMT_LEFT, 80);
    }
    void TearDown() override
    {
        list.destroy();
        host.destroy();
    }
    // Pixels of a row of the image in the colour.
    static int CountPixels(const QImage& img, int y, int x0, int x1, plat::Color c)
    {
        int n = 0;
        for (int x = x0; x < x1 && x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (plat::toPixel(c) & 0xFFFFFF)) ++n;
        return n;
    }
    TorHost host;
    CTorListCtrl list;
};

TEST_F(TorListTest, NumbersTakeTheirDecimalsAndCellsOutOfRangeChangeNothing)
{
    ASSERT_EQ(list.InsertRow(0, "a"), 0);
    EXPECT_EQ(list.SetCellNumber(0, 1, 12.345f, 2), 1);
    EXPECT_EQ(list.getItemText(0, 1), "12.35");
    list.SetCellNumber(0, 2, 12.345f, 0);
    EXPECT_EQ(list.getItemText(0, 2), "12");
    list.SetCellNumber(0, 2, 0.5f, 3);
    EXPECT_EQ(list.getItemText(0, 2), "0.500");

    const struct {
        int row, col;
    } outside[] = {{1, 0}, {-1, 0}, {0, 3}, {0, -1}};
    for (const auto& c : outside) {
        EXPECT_EQ(list.SetCellText(c.row, c.col, "x"), 0) << c.row << "," << c.col;
        plat::Rect r;
        EXPECT_EQ(list.GetCellRect(c.row, c.col, plat::LVIR_BOUNDS, &r), 0);
    }
    EXPECT_EQ(list.getItemText(0, 0), "a");
    EXPECT_EQ(list.getItemCount(), 1);
    EXPECT_EQ(list.InsertRow(-1, "b"), -1);
}

TEST_F(TorListTest, RowsGetDefaultStylesAndColumnZeroEndsAtColumnOne)
{
    list.InsertRow(0, "a");
    ASSERT_NE(list.GetCellStyle(0, 2), nullptr);
    EXPECT_EQ(list.GetCellStyle(0, 3), nullptr);
    const ListCellStyle& s = *list.GetCellStyle(0, 0);
    EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(s.image, -1);
    EXPECT_EQ(s.bold, 0);
    plat::Rect c0, c1;
    ASSERT_EQ(list.GetCellRect(0, 0, plat::LVIR_BOUNDS, &c0), 1);
    ASSERT_EQ(list.GetCellRect(0, 1, plat::LVIR_BOUNDS, &c1), 1);
    EXPECT_EQ(c0.right, c1.left);
    list.DeleteAllRows();
    EXPECT_EQ(list.getItemCount(), 0);
    EXPECT_EQ(list.GetCellStyle(0, 0), nullptr);
}

TEST_F(TorListTest, AnEmptyListShowsThePlaceholderAndNoSeparators)
{
    plat::App::processEvents(5);
    const QImage img = plat::test::renderWindow(list);
    const int top = list.headerHeight() + 10;
    int ink = 0;
    for (int y = top; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            if (p != (plat::toPixel(plat::getSysColor(plat::COLOR_WINDOW)) & 0xFFFFFF)) ++ink;
            EXPECT_NE(p, plat::toPixel(kTorListSeparatorColor) & 0xFFFFFF);
        }
    EXPECT_GT(ink, 20);  // the text
    // Rows take the placeholder away.
    list.InsertRow(0, "");
    const QImage filled = plat::test::renderWindow(list);
    int after = 0;
    for (int y = top + 30; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x)
            if ((filled.pixel(x, y) & 0xFFFFFF) != (plat::toPixel(plat::getSysColor(plat::COLOR_WINDOW)) & 0xFFFFFF)) ++after;
    EXPECT_LT(after, ink);
}

TEST_F(TorListTest, OddRowsEndInADottedLine)
{
    for (int r = 0; r < 4; ++r) list.InsertRow(r, "");
    plat::App::processEvents(5);
    const QImage img = plat::test::renderWindow(list);
    for (int r = 0; r < 4; ++r) {
        plat::Rect cell;
        ASSERT_EQ(list.GetCellRect(r, 1, plat::LVIR_BOUNDS, &cell), 1);
        const int y = cell.bottom - 2 + 1;
        const int dots = CountPixels(img, y, cell.left, cell.right, kTorListSeparatorColor);
        // Right of the last column, up to the list's edge.
        plat::Rect last;
        ASSERT_EQ(list.GetCellRect(r, 2, plat::LVIR_BOUNDS, &last), 1);
        const int right = list.clientRect().right;
        ASSERT_GT(right - last.right, 40);
        const int beyond = CountPixels(img, y, last.right, right, kTorListSeparatorColor);
        if (r % 2 == 1) {
            EXPECT_GT(dots, cell.width() / 4) << r;
            EXPECT_LT(dots, cell.width()) << r;  // dotted, not solid
            EXPECT_GT(beyond, (right - last.right) / 4) << r;
        } else {
            EXPECT_EQ(dots, 0) << r;
            EXPECT_EQ(beyond, 0) << r;
        }
    }
    // One cell drawn again alone keeps the line under it, in the same dots.
    list.SetCellText(1, 1, "12.50");
    plat::App::processEvents(5);
    const QImage again = plat::test::renderWindow(list);
    plat::Rect cell;
    ASSERT_EQ(list.GetCellRect(1, 1, plat::LVIR_BOUNDS, &cell), 1);
    const int y = cell.bottom - 2 + 1;
    for (int x = 0; x < list.clientRect().right; ++x)
        EXPECT_EQ(again.pixel(x, y) & 0xFFFFFF, img.pixel(x, y) & 0xFFFFFF) << x;
}

TEST_F(TorListTest, CellsShowTheirStyleAndADisabledRowIsGrey)
{
    list.InsertRow(0, "");
    list.GetCellStyle(0, 1)->backColor = plat::rgb(10, 200, 30);
    list.GetCellStyle(0, 1)->textColor = plat::rgb(200, 0, 0);
    list.SetCellText(0, 1, "8888");
    plat::App::processEvents(5);
    plat::Rect cell;
    list.GetCellRect(0, 1, plat::LVIR_BOUNDS, &cell);
    QImage img = plat::test::renderWindow(list);
    EXPECT_EQ(img.pixel(cell.right - 2, cell.top + 1) & 0xFFFFFF, plat::toPixel(plat::rgb(10, 200, 30)) & 0xFFFFFF);
    int red = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 120) ++red;
    EXPECT_GT(red, 5);
    // The first cell's enabled flag greys the whole row's text.
    list.GetCellStyle(0, 0)->enabled = 0;
    list.invalidate();
    img = plat::test::renderWindow(list);
    red = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 120) ++red;
    EXPECT_EQ(red, 0);
}

TEST_F(TorListTest, DraggingADividerKeepsTheWidth)
{
    plat::test::renderWindow(host);
    QHeaderView* header = list.treeWidget()->header();
    QWidget* vp = header->viewport();
    const int y = header->height() / 2;
    auto send = [&](QEvent::Type t, int x, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(x, y), vp->mapToGlobal(QPointF(x, y)), b, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, 79, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 140, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 140, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list.getColumnWidth(0), 80);
    // The program's own widths still pass.
    list.setColumnWidth(0, 50);
    EXPECT_EQ(list.getColumnWidth(0), 50);
    // With the flag cleared the user may resize.
    list.GetHeader().m_bFixedWidths = 0;
    send(QEvent::MouseButtonPress, 49, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 90, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 90, Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(list.getColumnWidth(0), 50);
}

TEST_F(TorListTest, TheHeaderDrawsBlueTextOnButtonFace)
{
    plat::App::processEvents(5);
    const QImage img = plat::test::renderWindow(list);
    int blue = 0;
    for (int y = 0; y < list.headerHeight(); ++y)
        for (int x = 0; x < 240; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0x0000FF) ++blue;
    EXPECT_GT(blue, 5);
    EXPECT_EQ(img.pixel(2, 2) & 0xFFFFFF, plat::toPixel(plat::getSysColor(plat::COLOR_BTNFACE)) & 0xFFFFFF);
}

TEST_F(TorListTest, ScrollingSidewaysTellsTheParent)
{
    for (int c = 3; c < 10; ++c) list.insertColumn(c, "列", plat::LVCFMT_LEFT, 80);
    list.InsertRow(0, "a");
    host.codes.clear();
    list.scroll(60, 0);
    int notices = 0;
    for (int code : host.codes)
        if (code == kTorListHScrollCode) ++notices;
    EXPECT_EQ(notices, 1);
}

// --- check tree -----------------------------------------------------------------------------

class TorTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::EnsureApp();
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(tree.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::TVS_CHECKBOXES | plat::TVS_HASBUTTONS | plat::TVS_LINESATROOT,
                                plat::Rect{0, 0, 300, 300}, host, 2002));
        root = tree.insertItem("root");
        a = tree.insertItem("a", -1, -1, root);
        a1 = tree.insertItem("a1", -1, -1, a);
        b = tree.insertItem("b", -1, -1, root);
        tree.expand(root, plat::TVE_EXPAND);
        tree.expand(a, plat::TVE_EXPAND);
    }
    void TearDown() override
    {
        tree.destroy();
        host.destroy();
    }
    plat::Point BoxOf(plat::TreeItem item)
    {
        plat::Rect r;
        EXPECT_TRUE(tree.getItemRect(item, &r, false));
        const int y = (r.top + r.bottom) / 2;
        for (int x = 0; x < 300; ++x) {
            std::uint32_t flags = 0;
            if (tree.hitTest(plat::Point{x, y}, &flags) == item && (flags & plat::TVHT_ONITEMSTATEICON)) return plat::Point{x + 2, y};
        }
        ADD_FAILURE() << "no box";
        return {};
    }
    void Click(plat::Point p)
    {
        QWidget* vp = tree.treeWidget()->viewport();
        const QPoint local = vp->mapFrom(tree.treeWidget(), QPoint(p.x, p.y));
        QMouseEvent down(QEvent::MouseButtonPress, local, vp->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, local, vp->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &up);
    }
    TorHost host;
    CTorTreeCtrl tree;
    plat::TreeItem root = 0, a = 0, a1 = 0, b = 0;
};

TEST_F(TorTreeTest, CheckingANodeWithPartlyCheckedChildrenChecksTheWholeSubtree)
{
    tree.setCheck(a1, true);
    tree.SetCheckTree(root, true, true);
    for (plat::TreeItem i : {root, a, a1, b}) EXPECT_TRUE(tree.getCheck(i));
    tree.SetCheckTree(root, false, true);
    for (plat::TreeItem i : {root, a, a1, b}) EXPECT_FALSE(tree.getCheck(i));
    // Without descendants only the item changes.
    tree.SetCheckTree(a, true, false);
    EXPECT_TRUE(tree.getCheck(a));
    EXPECT_FALSE(tree.getCheck(a1));
}

TEST_F(TorTreeTest, AClickOnTheBoxTogglesTheSubtreeOnceAndSpaceDoesTheSame)
{
    plat::App::processEvents(5);
    tree.setCheck(b, true);
    Click(BoxOf(root));
    EXPECT_EQ(tree.GetLastHitFlags(), plat::TVHT_ONITEMSTATEICON);
    for (plat::TreeItem i : {root, a, a1, b}) EXPECT_TRUE(tree.getCheck(i)) << i;
    EXPECT_EQ(tree.getSelectedItem(), root);
    // A click on the label leaves the checks alone.
    plat::Rect r;
    ASSERT_TRUE(tree.getItemRect(a, &r, true));
    std::uint32_t flags = 0;
    EXPECT_EQ(tree.hitTest(plat::Point{r.left + 3, (r.top + r.bottom) / 2}, &flags), a);
    EXPECT_EQ(flags, plat::TVHT_ONITEMLABEL);
    Click(plat::Point{r.left + 3, (r.top + r.bottom) / 2});
    EXPECT_TRUE(tree.getCheck(a));
    // Space on the selection toggles its subtree.
    tree.selectItem(a);
    tree.send(plat::WM_KEYDOWN, plat::VK_SPACE, 0);
    EXPECT_FALSE(tree.getCheck(a));
    EXPECT_FALSE(tree.getCheck(a1));
    EXPECT_TRUE(tree.getCheck(root));
}

// The box toggles on the press, as the window system delivers it to the rows' viewport, and the
// click that follows leaves it toggled once.
TEST_F(TorTreeTest, ThePressOnABoxTogglesItsSubtreeAndTheClickAfterItNotAgain)
{
    plat::App::processEvents(5);
    QWidget* vp = tree.treeWidget()->viewport();
    const plat::Point box = BoxOf(a);
    const QPoint local = vp->mapFrom(tree.treeWidget(), QPoint(box.x, box.y));
    QMouseEvent down(QEvent::MouseButtonPress, local, vp->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &down);
    EXPECT_TRUE(tree.getCheck(a));
    EXPECT_TRUE(tree.getCheck(a1));
    EXPECT_FALSE(tree.getCheck(root));
    EXPECT_EQ(tree.getSelectedItem(), a);
    QMouseEvent up(QEvent::MouseButtonRelease, local, vp->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &up);
    EXPECT_TRUE(tree.getCheck(a));
    EXPECT_TRUE(tree.getCheck(a1));
}

} // namespace
