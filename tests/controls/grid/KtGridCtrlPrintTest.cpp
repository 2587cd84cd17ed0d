// Printing a grid to PDF page by page, and writing it out as text, CSV or a picture.
#include "tests/controls/grid/InteractionTestSupport.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "controls/PrintSettings.h"
#include "platform/base/Path.h"
#include "platform/controls/FileDialog.h"
#include "platform/frame/Print.h"
#include "platform/ui/ModalHook.h"
#include "tests/common/WriteAccessTestSupport.h"
#include "tests/platform/frame/PdfTestSupport.h"

namespace ktgridctrlprinttest_local {

using namespace gridtest;

// Notes what each printed page drew.
class PrintGrid : public InstrumentGrid {
public:
    PrintGrid() { printer = std::make_unique<Recorder>(*this); }
    bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax, float scaleMin, bool erase,
                  int mode, qzTableColume* column, std::int32_t* format, const plat::Font* font,
                  const plat::Font* linkFont, const GridFrameColours* frame) override
    {
        if (printing) cells.back().push_back({row, col});
        return CKtGridCtrl::DrawCell(dc, row, col, rect, scaleMax, scaleMin, erase, mode, column, format, font,
                                     linkFont, frame);
    }
    bool printing = false;
    std::vector<std::vector<std::pair<int, int>>> cells;  // per page: the body cells drawn
    std::vector<std::pair<int, int>> footers;

private:
    class Recorder : public GridPrinter {
    public:
        explicit Recorder(PrintGrid& grid) : GridPrinter(grid), m_owner(grid) {}
        void OnPrint(plat::Dc* dc, plat::PrintInfo* info) override
        {
            m_owner.printing = true;
            m_owner.cells.emplace_back();
            GridPrinter::OnPrint(dc, info);
            m_owner.printing = false;
        }
        void PrintFooter(plat::Dc* dc, plat::PrintInfo* info) override
        {
            m_owner.footers.push_back({info->curPage, info->maxPage});
            GridPrinter::PrintFooter(dc, info);
        }
        std::string GetTitleTipText() override { return "2026-12-15"; }

    private:
        PrintGrid& m_owner;
    };
};

// Answers the save dialog of a print job with the file it proposes.
int KeepProposedFile(const plat::ModalRequest&)
{
    auto* dialog = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
    if (dialog) dialog->setAnswer(plat::withSlash(dialog->initialDir()) + dialog->fileName());
    return plat::IDOK;
}

class GridPrint : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Settings();
        GetPrintSettings() = PrintSettings{};
        ASSERT_NE(grid.Create({0, 0, 360, 250}, &host, 5), 0u);
        FillGrid(grid, 3);
        // Two short rows fill page 1; the third, taller than any page body, page 2.
        grid.sizes.SetRowHeights(10, 1, grid.GetRowCount());
        grid.sizes.SetRowHeight(3, 3000);
        plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
        plat::pushModalAnswer(KeepProposedFile);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        GridFixture::TearDown();
    }
    // Counts the pages of the grid for a printer page of A4 at 150 dpi.
    plat::PrintInfo Begin()
    {
        plat::PrintInfo info;
        const plat::Size page = plat::pageSizeInDeviceUnits(plat::PrintSettings{});
        info.drawRect = {0, 0, page.cx, page.cy};
        image = QImage(page.cx, page.cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        dc = std::make_unique<plat::Dc>(image);
        grid.printer->OnBeginPrinting(dc.get(), &info);
        return info;
    }
    std::string Pdf() { return box.dir() + "Print/报价表.pdf"; }

    RecordingHost host;
    PrintGrid grid;
    QImage image;
    std::unique_ptr<plat::Dc> dc;
};

TEST_F(GridPrint, TwoPagesPrintWithTheirNumbersAndTheRowsOfEach)
{
    grid.printer->Print();
    ASSERT_EQ(frametest::pdfPageCount(Pdf()), 2);
    ASSERT_EQ(grid.footers.size(), 2u);
    EXPECT_EQ(grid.footers[0], (std::pair<int, int>{1, 2}));
    EXPECT_EQ(grid.footers[1], (std::pair<int, int>{2, 2}));
    ASSERT_EQ(grid.cells.size(), 2u);
    auto rowsOf = [&](int page) {
        std::set<int> rows;
        for (auto [r, c] : grid.cells[page]) rows.insert(r);
        return rows;
    };
    EXPECT_EQ(rowsOf(0), (std::set<int>{1, 2}));
    EXPECT_EQ(rowsOf(1), (std::set<int>{3}));
}

TEST_F(GridPrint, TheFooterHoldsTheDateLineAndTheTitleSitsOnTop)
{
    const plat::PrintInfo info = Begin();
    grid.printer->OnPrint(dc.get(), const_cast<plat::PrintInfo*>(&info));
    // Ink in the top band (title) and in the bottom band (page number and date).
    const int h = image.height();
    EXPECT_FALSE(Ink(image, {0, 0, image.width(), h / 12}, 0xFFFFFF).empty());
    EXPECT_FALSE(Ink(image, {0, h - h / 12, image.width(), h}, 0xFFFFFF).empty());
    EXPECT_EQ(info.drawRect, (plat::Rect{0, 0, image.width(), h}));  // given back as it came
}

TEST_F(GridPrint, APrinterThatCantBeLoadedIsReported)
{
    plat::writeFileAtomic(box.dir() + "Print", "not a folder");
    plat::clearModalAnswers();
    std::vector<std::string> said;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) said.push_back(r.text);
        return KeepProposedFile(r);
    });
    grid.printer->Print();
    plat::setModalHook(nullptr);
    EXPECT_EQ(said, std::vector<std::string>{"装入打印机失败！"});
    EXPECT_TRUE(grid.footers.empty());
}

TEST_F(GridPrint, TheSaveDialogProposesTheGridsNameAndTheChosenFileIsWritten)
{
    plat::clearModalAnswers();
    std::string proposed, caption;
    const std::string chosen = box.dir() + "elsewhere/表.pdf";
    plat::makeDirs(box.dir() + "elsewhere");
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
        if (!dialog) return plat::IDCANCEL;
        caption = r.caption;
        proposed = plat::withSlash(dialog->initialDir()) + dialog->fileName();
        dialog->setAnswer(chosen);
        return plat::IDOK;
    });
    grid.printer->Print();
    EXPECT_EQ(caption, "另存为");
    EXPECT_EQ(proposed, Pdf());
    EXPECT_EQ(frametest::pdfPageCount(chosen), 2);
    EXPECT_FALSE(plat::fileExists(Pdf()));
}

TEST_F(GridPrint, CancelledInTheSaveDialogNothingIsPrinted)
{
    plat::clearModalAnswers();
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    grid.printer->Print();
    EXPECT_TRUE(grid.footers.empty());
    EXPECT_FALSE(plat::fileExists(Pdf()));
}

TEST_F(GridPrint, APagesPaddedTitleNamesTheFileWithoutItsBlanks)
{
    const std::string folder = box.dir() + "Print/";
    const std::pair<const char*, const char*> cases[] = {
        {" 股票007-600007 上证报价表 ", "股票007-600007 上证报价表.pdf"},
        {"报价表", "报价表.pdf"},
        {"   ", "打印.pdf"},
        {"a/b", "打印.pdf"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(GetPrintOutputFile(name), folder + file) << "name \"" << name << "\"";
}

TEST_F(GridPrint, OnlyHeaderRowsPrintNothing)
{
    grid.SetRowCount(1);
    plat::PrintInfo info = Begin();
    EXPECT_EQ(info.maxPage, plat::kUnknownLastPage);
    grid.printer->Print();
    EXPECT_TRUE(grid.footers.empty());
}

TEST_F(GridPrint, ARowTallerThanThePageBodyHasAPageOfItsOwn)
{
    grid.sizes.SetRowHeight(3, 10);
    grid.sizes.SetRowHeight(2, 3000);
    EXPECT_EQ(Begin().maxPage, 3);
    grid.sizes.SetRowHeight(1, 3000);  // even the first row
    grid.sizes.SetRowHeight(2, 10);
    EXPECT_EQ(Begin().maxPage, 2);
    grid.printer->Print();
    ASSERT_EQ(grid.cells.size(), 2u);
    EXPECT_FALSE(grid.cells[0].empty());  // the tall row is printed, cut at the page
}

TEST_F(GridPrint, ThePrintedColumnsAreTheVisibleOnes)
{
    grid.sizes.SetColWidth(1, 150);  // columns 1-4 no longer fit 360 px
    grid.ResetScrollBars();
    grid.bodyScroll.Horz(plat::SB_LINERIGHT, 0, nullptr);
    const GridCellRange visible = grid.GetVisibleNonFixedCellRange();
    ASSERT_GT(visible.minCol, 1);
    plat::PrintInfo info = Begin();
    grid.printer->OnPrint(dc.get(), &info);
    std::set<int> cols;
    for (auto [r, c] : grid.cells.back()) cols.insert(c);
    std::set<int> expected;
    for (int c = visible.minCol; c <= visible.maxCol; ++c) expected.insert(c);
    EXPECT_EQ(cols, expected);
}

class GridExport : public GridPrint {
protected:
    std::string Read(const std::string& path)
    {
        std::string s;
        plat::readFile(path, s);
        return s;
    }
    std::string File(const std::string& name) { return box.dir() + name; }
};

TEST_F(GridExport, TextHasATabAfterEveryCellAndCrLfAfterEveryLine)
{
    grid.SetRowCount(3);
    if (qzTableColume* column = grid.GetColumnRecord(1)) column->text = "名称";
    EXPECT_EQ(grid.exporter.SaveAsText(File("grid.txt"), 1), 1);
    const std::string header = grid.GetDisplayText(0, 0) + "\t名称\t" + grid.GetDisplayText(0, 2) + "\t" +
                               grid.GetDisplayText(0, 3) + "\t" + grid.GetDisplayText(0, 4) + "\t\r\n";
    EXPECT_EQ(Read(File("grid.txt")), header + "1,0\t1,1\t1,2\t1,3\t1,4\t\r\n2,0\t2,1\t2,2\t2,3\t2,4\t\r\n");
    EXPECT_EQ(grid.exporter.SaveAsText(File("no/such/grid.txt"), 1), 0);
}

TEST_F(GridExport, CsvQuotesWhatWouldShiftTheColumnsAndAsksBeforeOverwriting)
{
    grid.SetRowCount(2);
    grid.SetItemText(1, 2, "1,5");
    grid.SetItemText(1, 3, "say \"hi\"");
    grid.SetItemText(1, 4, "平");
    EXPECT_TRUE(grid.exporter.SaveAsCsv(File("grid.csv")));
    const std::string text = Read(File("grid.csv"));
    EXPECT_EQ(text.substr(text.find("\r\n") + 2), "\"1,0\",\"1,1\",\"1,5\",\"say \"\"hi\"\"\",平\r\n");
    // Answered No: the file stays as it was.
    plat::clearModalAnswers();
    std::string asked;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        asked = r.text;
        return plat::IDNO;
    });
    grid.SetItemText(1, 0, "changed");
    EXPECT_FALSE(grid.exporter.SaveAsCsv(File("grid.csv")));
    EXPECT_EQ(Read(File("grid.csv")), text);
    EXPECT_EQ(asked, "文件\"" + File("grid.csv") + "\"已经存在，确定覆盖吗(Y/N)？");
    plat::pushModalAnswer([&](const plat::ModalRequest&) { return plat::IDYES; });
    EXPECT_TRUE(grid.exporter.SaveAsCsv(File("grid.csv")));
    EXPECT_NE(Read(File("grid.csv")).find("changed"), std::string::npos);
}

TEST_F(GridExport, APictureSavesAsBmpOrReportsTheFailure)
{
    EXPECT_EQ(grid.exporter.SaveAsText(File("grid.bmp"), 2), 0);
    const std::string bmp = Read(File("grid.bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_TRUE(grid.exporter.SaveAsBitmap(File("again.bmp")));

    // A folder that can't be written: -1 after the message, the old picture whole.
    const std::string folder = File("locked");
    plat::makeDirs(folder);
    plat::writeFileAtomic(folder + "/grid.bmp", "old");
    for (std::filesystem::path p = box.dir(); p != p.root_path(); p = p.parent_path())
        if (geteuid() == 0) chmod(p.c_str(), 0755);
    chmod((folder + "/grid.bmp").c_str(), 0644);
    plat::clearModalAnswers();
    const int code = testsupport::RunWithoutWriteAccess(folder, [&]() -> int {
        std::string said;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            said = r.text;
            return plat::IDOK;
        });
        const int result = grid.exporter.SaveAsText(folder + "/grid.bmp", 2);
        plat::setModalHook(nullptr);
        return (result == -1 ? 0 : 1) | (said == "保存失败" ? 0 : 2);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(folder + "/grid.bmp"), "old");
}

} // namespace ktgridctrlprinttest_local
