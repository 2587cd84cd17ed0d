// Printing a report list: rows per page, the page count, the header images and a PDF job.
#include "ListsTestSupport.h"

#include "controls/lists/GfxListCtrl.h"
#include "platform/base/Path.h"
#include "platform/frame/Print.h"
#include "platform/paint/Dc.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace GfxListCtrlPrintTest_local {

using namespace liststest;

class GfxListCtrlPrintTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                                plat::Rect{0, 0, 400, 200}, owner, 7, 0));
        auto columns = MakeColumns(3, 80);
        list.SetupList(columns, "", true, 17, false);
    }
    void AddRows(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int row = list.InsertItemEx(i, i);
            list.SetItemInt(row, 1, i);
            list.SetItemString(row, 2, "行" + std::to_string(i));
        }
    }
    // The two line heights of the print fonts on a Dc.
    static void LineHeights(plat::Dc& dc, int* bold, int* normal)
    {
        plat::LogFont lf;
        lf.height = -(9 * dc.getDeviceCaps(plat::LOGPIXELSY) + 36) / 72;
        lf.faceName = "Arial";
        dc.selectFont(plat::Font(lf));
        *normal = dc.getTextExtent("XX").cy;
        lf.weight = plat::FW_BOLD;
        dc.selectFont(plat::Font(lf));
        *bold = dc.getTextExtent("XX").cy;
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(GfxListCtrlPrintTest, TwentyFiveRowsAtTenAPageArePagesOneToThree)
{
    AddRows(25);
    plat::Dc probe;
    int bold = 0, normal = 0;
    LineHeights(probe, &bold, &normal);
    ASSERT_GT(normal, 0);
    plat::Bitmap page(600, bold + 10 * normal + normal / 2);
    plat::Dc dc;
    dc.selectBitmap(page);
    plat::PrintInfo info;
    list.BeginPrinting(dc, info);
    EXPECT_EQ(list.GetRowsPerPage(), 10);
    EXPECT_EQ(info.minPage, 1);
    EXPECT_EQ(info.maxPage, 3);
    // Each text cell of the page's rows is offered to the owner first.
    owner.requests.clear();
    info.curPage = 3;
    list.PrintPage(dc, info);
    std::set<int> rows;
    for (const auto& r : owner.requests)
        rows.insert(r.row);
    EXPECT_EQ(rows, (std::set<int>{20, 21, 22, 23, 24}));
    list.EndPrinting(dc, info);
}

TEST_F(GfxListCtrlPrintTest, APageTooSmallForARowStillPrintsOneRowAPage)
{
    AddRows(4);
    plat::Bitmap page(300, 3);
    plat::Dc dc;
    dc.selectBitmap(page);
    plat::PrintInfo info;
    list.BeginPrinting(dc, info);
    EXPECT_EQ(list.GetRowsPerPage(), 1);
    EXPECT_EQ(info.maxPage, 5);
    info.curPage = 2;
    list.PrintPage(dc, info);
    list.m_rcPrintMargins = plat::Rect{500, 500, 500, 500};  // margins wider than the page
    list.BeginPrinting(dc, info);
    EXPECT_EQ(list.GetRowsPerPage(), 1);
}

TEST_F(GfxListCtrlPrintTest, AnEmptyListPrintsItsHeaderOnly)
{
    plat::Bitmap page(400, 300);
    plat::Dc dc;
    dc.selectBitmap(page);
    plat::PrintInfo info;
    list.BeginPrinting(dc, info);
    EXPECT_EQ(info.maxPage, 1);
    info.curPage = 1;
    list.PrintPage(dc, info);
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(GfxListCtrlPrintTest, AHeaderTitledWithAnImageNumberPrintsThatImage)
{
    const plat::Color colours[] = {plat::rgb(200, 0, 0), plat::rgb(0, 200, 0), plat::rgb(0, 0, 200),
                                   plat::rgb(200, 0, 200)};
    plat::ImageList images(4, 4);
    for (plat::Color c : colours) {
        plat::Bitmap b(4, 4);
        b.fill(c);
        images.add(plat::Image(b));
    }
    list.SetHeaderImageList(&images);
    list.SetHeaderImage(1, 3);
    ASSERT_EQ(list.getColumnText(1), "3_");
    AddRows(2);
    plat::Bitmap page(800, 400);
    plat::Dc dc;
    dc.selectBitmap(page);
    plat::PrintInfo info;
    list.BeginPrinting(dc, info);
    info.curPage = 1;
    list.PrintPage(dc, info);
    int three = 0, two = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 800; ++x) {
            const plat::Color c = dc.getPixel(x, y);
            three += c == colours[3];
            two += c == colours[2];
        }
    EXPECT_GE(three, 4 * 16);  // stretched by a whole factor of at least 2
    EXPECT_EQ(two, 0);
    list.EndPrinting(dc, info);
}

TEST_F(GfxListCtrlPrintTest, AJobToPdfPrintsEveryPage)
{
    AddRows(25);
    plat::PrintSettings settings;
    settings.outputFile = path("list.pdf");
    settings.dpi = 72;
    plat::PrinterDc printer;
    ASSERT_TRUE(printer.begin(settings));
    plat::PrintInfo info;
    info.settings = settings;
    list.BeginPrinting(printer.dc(), info);
    ASSERT_GE(info.maxPage, 1);
    for (int p = info.minPage; p <= info.maxPage; ++p) {
        ASSERT_TRUE(printer.startPage());
        info.curPage = p;
        list.PrintPage(printer.dc(), info);
        ASSERT_TRUE(printer.endPage());
    }
    list.EndPrinting(printer.dc(), info);
    ASSERT_TRUE(printer.end());
    EXPECT_EQ(printer.pagesPrinted(), info.maxPage);
    std::string bytes;
    ASSERT_TRUE(plat::readFile(settings.outputFile, bytes));
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

} // namespace GfxListCtrlPrintTest_local
