// Printing, print preview and picture export of views.
#include "common/BitmapExport.h"
#include "common/MarketClassName.h"
#include "controls/OstPrintWnd.h"
#include "controls/PrintSettings.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/controls/FileDialog.h"
#include "platform/frame/Print.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"
#include "view/ViewTestSupport.h"
#include "view/core/BaseViewTestSupport.h"

#include <gtest/gtest.h>

#include "../../platform/frame/PdfTestSupport.h"

#include <regex>
#include <string>
#include <vector>

namespace ktbaseviewprinttest_local {

// A Shanghai intraday page that records the texts its header and footer draw.
class PrintProbePage : public CViewCutPage {
public:
    PrintProbePage()
    {
        stock.key = CodeInfo(0x1100, "600000");
        stock.name = "浦发银行";
        SetViewKind(3);
    }
    ~PrintProbePage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override { return &stock; }
    int GetPeriod() const override { return period; }
    std::vector<std::string> texts;
    StockUserInfo stock;
    int period = 6;  // the day period, "日线"

protected:
    int DrawPrintText(plat::Dc* dc, const std::string& text, plat::Rect& rc, unsigned format) override
    {
        texts.push_back(text);
        return CKtBaseView::DrawPrintText(dc, text, rc, format);
    }
};

// A view of 200 x 100 logical units with a red block over its top-left 100 x 50.
class PictureView : public CKtBaseView {
public:
    ~PictureView() override { destroy(); }
    void GetViewRect(plat::Rect* rc) override { *rc = plat::Rect{0, 0, 200, 100}; }
    void DrawView(plat::Dc* dc) override { dc->fillRect(plat::Rect{0, 0, 100, 50}, plat::Brush::solid(plat::rgb(255, 0, 0))); }
};

class BaseViewPrintTest : public viewtest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::clearModalAnswers();
        GetPrintSettings() = PrintSettings{};
        viewtest::ProgramDirTest::TearDown();
    }
    int PrintDirect(CKtBaseView& view, const std::string& file)
    {
        plat::PrintInfo info;
        info.direct = true;
        info.settings.outputFile = file;
        return view.print(info);
    }
};

TEST_F(BaseViewPrintTest, APagePrintsOnePageWithItsTitleFooterAndTime)
{
    PrintProbePage page;
    ASSERT_TRUE(baseviewtest::CreateTestView(page, m_top));
    const std::string file = m_dir.string() + "/page.pdf";
    ASSERT_EQ(PrintDirect(page, file), 1);
    EXPECT_EQ(frametest::pdfPageCount(file), 1);
    ASSERT_EQ(page.texts.size(), 4u);
    EXPECT_EQ(page.texts[0], " 浦发银行-600000 上证分时走势 ");
    EXPECT_EQ(page.texts[1], "");  // the bold right-hand text is empty in every view
    EXPECT_EQ(page.texts[2], "第 1 页,共 1 页");
    EXPECT_TRUE(std::regex_match(page.texts[3], std::regex(R"(\d{4}/\d{2}/\d{2}-\d{2}:\d{2}:\d{2})")))
        << page.texts[3];
    EXPECT_GT(page.GetPrintCharSize().cx, 0);
}

TEST_F(BaseViewPrintTest, APageTitleFollowsItsViewKind)
{
    struct Case {
        int kind;
        const char* text;
    };
    const Case cases[] = {{1, "上证报价表"},  {2, "上证排名报价表"}, {3, "上证分时走势"},  {4, "上证日线"},
                          {5, "大盘日线"},    {6, "大盘分时走势"},   {7, "大盘ADM分时走势"}, {9, "大盘分时走势"},
                          {15, "星空图"},     {8, "上证"}};
    PrintProbePage page;
    for (const Case& c : cases) {
        page.SetViewKind(c.kind);
        std::string title;
        page.GetPrintTitle(&title);
        EXPECT_EQ(title, std::string(" 浦发银行-600000 ") + c.text + " ") << c.kind;
    }
}

TEST_F(BaseViewPrintTest, ATypedTitleIsPrintedUntilTheNextPreviewEmptiesIt)
{
    PrintProbePage page;
    ASSERT_TRUE(baseviewtest::CreateTestView(page, m_top));
    GetPrintSettings().title = "我的标题";
    ASSERT_EQ(PrintDirect(page, m_dir.string() + "/a.pdf"), 1);
    EXPECT_EQ(page.texts.at(0), "我的标题");
    ASSERT_TRUE(page.DoPrintPreview(0, &page, true));
    COstPrintWnd* frame = page.GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetPrintSettings().title, "");
    // A second preview command shows the frame there is.
    ASSERT_TRUE(page.DoPrintPreview(0, &page, true));
    EXPECT_EQ(page.GetPreviewFrame(), frame);
    page.texts.clear();
    ASSERT_EQ(PrintDirect(page, m_dir.string() + "/b.pdf"), 1);
    EXPECT_EQ(page.texts.at(0), " 浦发银行-600000 上证分时走势 ");
    frame->destroy();
    plat::App::processEvents(10);
    EXPECT_EQ(page.GetPreviewFrame(), nullptr);
}

TEST_F(BaseViewPrintTest, ThePrintMessageWithNoArgumentsDoesNothing)
{
    PrintProbePage page;
    ASSERT_TRUE(baseviewtest::CreateTestView(page, m_top));
    EXPECT_EQ(page.send(plat::registerMessage(kPrintDoneMessage), 0, 0), 0);
    EXPECT_TRUE(page.texts.empty());
    // With a device and print information the same message prints one page on them.
    plat::Bitmap sheet = plat::Bitmap::create(850, 1100);
    plat::Dc dc;
    dc.selectBitmap(sheet);
    plat::PrintInfo info;
    info.drawRect = plat::Rect{0, 0, 850, 1100};
    EXPECT_EQ(page.send(plat::registerMessage(kPrintDoneMessage), plat::WParam(&dc), plat::LParam(&info)), 0);
    ASSERT_EQ(page.texts.size(), 4u);
    EXPECT_EQ(page.texts[2], "第 1 页,共 1 页");
}

TEST_F(BaseViewPrintTest, PrintingOffersThePdfUnderThePagesTitleAndWritesWhereChosen)
{
    PrintProbePage page;
    ASSERT_TRUE(baseviewtest::CreateTestView(page, m_top));
    std::vector<std::string> asked;
    std::string proposed;
    const std::string chosen = m_dir.string() + "/chosen.pdf";
    auto answer = [&](const std::string& path) {
        return [&, path](const plat::ModalRequest& r) {
            asked.push_back(r.caption);
            auto* dialog = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
            if (!dialog) return plat::IDOK;  // the printer as offered
            proposed = plat::withSlash(dialog->initialDir()) + dialog->fileName();
            if (path.empty()) return plat::IDCANCEL;
            dialog->setAnswer(path);
            return plat::IDOK;
        };
    };
    plat::pushModalAnswer(answer({}));
    plat::pushModalAnswer(answer(chosen));
    page.OnFilePrint();
    EXPECT_EQ(asked, (std::vector<std::string>{"打印", "另存为"}));
    EXPECT_EQ(proposed, plat::programDir() + "Print/浦发银行-600000 上证分时走势.pdf");
    EXPECT_EQ(frametest::pdfPageCount(chosen), 1);
    EXPECT_FALSE(plat::fileExists(proposed));

    // Cancelled in the save dialog: no page is printed, no file written.
    asked.clear();
    page.texts.clear();
    plat::pushModalAnswer(answer({}));
    plat::pushModalAnswer(answer({}));
    page.OnFilePrint();
    EXPECT_EQ(asked, (std::vector<std::string>{"打印", "另存为"}));
    EXPECT_TRUE(page.texts.empty());
    EXPECT_FALSE(plat::fileExists(proposed));
}

TEST_F(BaseViewPrintTest, WithoutAPrinterTheJobIsRefusedWithTheMessage)
{
    PrintProbePage page;
    ASSERT_TRUE(baseviewtest::CreateTestView(page, m_top));
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    plat::PrintInfo info;
    info.direct = true;
    EXPECT_EQ(page.print(info), -1);
    EXPECT_EQ(shown, "指定的打印机不能打开，请检查打印机安装是否正确！");
    EXPECT_TRUE(page.texts.empty());
}

TEST_F(BaseViewPrintTest, APlainViewTakesTheFirstWindowTextAboveIt)
{
    plat::Window holder;
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.rect = {0, 0, 400, 300};
    p.parent = &m_top;
    ASSERT_TRUE(holder.create(p));
    m_top.setText("顶层");
    PictureView view;
    ASSERT_TRUE(baseviewtest::CreateTestView(view, holder));
    std::string title = "x";
    view.GetPrintTitle(&title);
    EXPECT_EQ(title, "顶层");
    holder.setText("中间");
    view.GetPrintTitle(&title);
    EXPECT_EQ(title, "中间");
    view.destroy();
    holder.destroy();
}

std::uint32_t U32At(const std::string& b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
        std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

TEST_F(BaseViewPrintTest, ExportWritesTheViewAsABmpOfItsLogicalSize)
{
    PictureView view;
    ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
    const std::string file = m_dir.string() + "/view.bmp";
    ASSERT_TRUE(view.ExportToFile(file, 2));
    std::string bytes;
    ASSERT_TRUE(plat::readFile(file, bytes, 1 << 20));
    ASSERT_GE(bytes.size(), 58u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(U32At(bytes, 2), bytes.size());
    EXPECT_EQ(U32At(bytes, 10), 58u);
    const int width = int(U32At(bytes, 18)), height = int(U32At(bytes, 22));
    ASSERT_EQ(width, 200);
    ASSERT_EQ(height, 100);
    EXPECT_EQ(bytes[28], 32);
    ASSERT_EQ(bytes.size(), 58u + 4u * 200u * 100u);
    // Rows run bottom-up, pixels as B, G, R, 0; the red block covers 100 x 50 units.
    plat::Point edge{100, 50};
    view.LPtoDPPoint(&edge);
    auto pixel = [&](int x, int y) {
        const std::size_t at = 58 + (std::size_t(height - 1 - y) * width + x) * 4;
        return plat::rgb(std::uint8_t(bytes[at + 2]), std::uint8_t(bytes[at + 1]), std::uint8_t(bytes[at]));
    };
    EXPECT_EQ(pixel(2, 2), plat::rgb(255, 0, 0));
    EXPECT_EQ(pixel(edge.x - 1, edge.y - 1), plat::rgb(255, 0, 0));
    EXPECT_NE(pixel(edge.x + 1, edge.y + 1), plat::rgb(255, 0, 0));
    EXPECT_NE(pixel(199, 99), plat::rgb(255, 0, 0));
}

TEST_F(BaseViewPrintTest, ExportIntoAnUnwritablePlaceFailsAndLeavesNoFile)
{
    PictureView view;
    ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
    // A plain file where the folder should be stops even a privileged writer.
    ASSERT_TRUE(plat::writeFileAtomic(m_dir.string() + "/blocker", "x"));
    const std::string file = m_dir.string() + "/blocker/view.bmp";
    EXPECT_FALSE(view.ExportToFile(file, 2));
    EXPECT_FALSE(plat::fileExists(file));
}

TEST(MarketClassNameTest, NamesByMarketWord)
{
    struct Case {
        std::uint16_t market;
        const char* name;
    };
    const Case cases[] = {{0x1100, "上证"}, {0x1101, "上证"}, {0x1104, "上证基金"}, {0x1103, "上证债券"},
                          {0x110A, "上证权证"}, {0x1200, "深证"}, {0x1203, "深证债券"}, {0x120A, "深证权证"},
                          {0x2100, "港股"}, {0x4100, "期货"}, {0x8100, "外汇"}, {0x3000, ""}};
    for (const Case& c : cases) {
        const CodeInfo code(c.market, "1");
        EXPECT_EQ(GetMarketClassName(&code), c.name) << std::hex << c.market;
    }
    EXPECT_EQ(GetMarketClassName(nullptr), "");
}

} // namespace ktbaseviewprinttest_local
