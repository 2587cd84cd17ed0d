// The star-field page: axis commands and menu checks, building stars from answers, pushes,
// the request it sends and the text export.
#include "chart/figures/CutStarField.h"

#include <cctype>
#include <cstring>
#include <set>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>
#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/drawing/DrawTip.h"
#include "chart/resources/ChartFigureResources.h"
#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"
#include "common/instruments/RealTimeRecordSize.h"

namespace starfieldpagetest_local {

using namespace paintertest;

class StarFieldPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings();
        dir = std::filesystem::temp_directory_path() / ("starfield_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        app.SetProfileFile((dir / "Brannock.ini").string());
        page = std::make_unique<CCutStarField>(plat::Rect{0, 0, 400, 300}, &view, nullptr);
    }
    void TearDown() override
    {
        page.reset();
        std::filesystem::remove_all(dir);
    }
    // Stocks of market 0x1101 with codes 60000i, previous close 1000.
    void MakeStocks(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto s = std::make_unique<StockUserInfo>();
            s->key = CodeInfo(0x1101, "60000" + std::to_string(i));
            s->setName("股票" + std::to_string(i));
            s->preClose = 1000;
            page->StockList().push_back(s.get());
            stocks.push_back(std::move(s));
        }
    }

    std::filesystem::path dir;
    CKtControlApp app;
    charttest::RecordingView view;
    std::unique_ptr<CCutStarField> page;
    std::vector<std::unique_ptr<StockUserInfo>> stocks;
};

TEST_F(StarFieldPage, ConstructionSeedsTheChoicesAndReadsTheDefaults)
{
    int x = 0, y = 0;
    page->GetAxisColumns(&x, &y);
    EXPECT_EQ(x, kStarColumnFloatA);
    EXPECT_EQ(y, kStarColumnPrice);
    EXPECT_EQ(app.GetProfileInt(kStarSectionX, "29190", 0), 11151);
    EXPECT_EQ(app.GetProfileInt(kStarSectionY, "29214", 0), 10057);
    EXPECT_EQ(page->HelpText(), "[星空图]");
    ASSERT_NE(page->GetFigure(), nullptr);
    EXPECT_EQ(page->OverlayGroups().size(), 1u);
}

TEST_F(StarFieldPage, RiseFieldCommandIsWrittenAndCheckedInTheNextMenu)
{
    EXPECT_TRUE(page->OnCommand(kStarCmdRiseField, 0));
    EXPECT_EQ(app.GetProfileInt(kStarSectionX, kStarCurrentKey, 0), 11157);
    EXPECT_EQ(app.GetProfileInt(kStarSectionY, kStarCurrentKey, 0), 10057);
    RegisterChartFigureResources();
    std::optional<plat::Menu> menu = plat::resources::menu(IDR_STARFIELD_MENU);
    ASSERT_TRUE(menu.has_value());
    plat::Menu* popup = menu->getSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(page->OnPrepareMenu(popup), nullptr);
    EXPECT_TRUE(popup->getMenuState(kStarCmdRiseField, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_FALSE(popup->getMenuState(kStarCmdPriceField, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
    EXPECT_FALSE(page->OnCommand(12345, 0));
}

TEST_F(StarFieldPage, AnswerSkipsUnusedRecordsWithoutAGap)
{
    MakeStocks(4);
    std::vector<std::uint8_t> answer(28, 0);
    answer[0] = 0x02;
    answer[1] = 0x02;
    answer[16] = 0x8;
    const std::uint16_t markets[] = {0x1101, 0x1101, 0x1100, 0x1101};
    for (int i = 0; i < 4; ++i) {
        std::uint8_t rec[12] = {};
        CodeInfo(markets[i], "60000" + std::to_string(i)).toBytes(rec);
        answer.insert(answer.end(), rec, rec + 12);
    }
    const std::uint32_t area = 48;
    std::memcpy(&answer[24], &area, 4);
    page->HandlePacket(answer.data(), int(answer.size()));
    int count = 0;
    ASSERT_NE(page->GetItems(&count), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(page->StockList().size(), 3u);
}

TEST_F(StarFieldPage, PushUpdatesEachMatchingStar)
{
    MakeStocks(3);
    page->BuildItems(nullptr, 0, 0, 0);
    const CodeInfo probe(0x1101, "600000");
    const int quoteSize = RealTimeRecordSize(&probe);
    ASSERT_GT(quoteSize, 16);
    const int recordSize = kQuoteRecordPrefix + quoteSize;
    std::vector<std::uint8_t> push(20 + 2 * recordSize, 0);
    push[0] = 0x01;
    push[1] = 0x0A;
    push[16] = 2;
    const int order[] = {2, 0};
    const std::int32_t prices[] = {900, 1100};
    for (int k = 0; k < 2; ++k) {
        std::uint8_t* rec = &push[20 + k * recordSize];
        CodeInfo(0x1101, "60000" + std::to_string(order[k])).toBytes(rec);
        std::memcpy(rec + kQuoteRecordPrefix + 12, &prices[k], 4);
    }
    page->HandlePacket(push.data(), int(push.size()));
    int count = 0;
    StarFieldItem* items = page->GetItems(&count);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        const std::string code = items[i].stock->key.codeText();
        if (code == "600002")
            EXPECT_EQ(items[i].state, 1);
        else if (code == "600000")
            EXPECT_EQ(items[i].state, 0);
        else
            EXPECT_EQ(items[i].state, 0) << "untouched";
    }
    // A push record cut short is not read.
    push.resize(push.size() - 4);
    EXPECT_EQ(ReadStarFieldPush(push.data(), int(push.size())).size(), 1u);
}

TEST_F(StarFieldPage, ListRequestCarriesThePageHandle)
{
    MakeStocks(3);
    page->Category().second = kStarCategoryList;
    int length = 0;
    std::uint8_t* request = page->GetRequestData(nullptr, 7, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(length, 68);
    EXPECT_EQ(request[2], 7);
    std::uint32_t owner = 0;
    std::memcpy(&owner, request + 4, 4);
    EXPECT_EQ(owner, page->GetHandle());
}

TEST_F(StarFieldPage, ExportWritesHeaderAndOneLinePerStar)
{
    const std::string path = (dir / "stars.txt").string();
    EXPECT_EQ(page->ExportData(path, 0, nullptr), -1);
    EXPECT_FALSE(std::filesystem::exists(path));
    MakeStocks(2);
    page->BuildItems(nullptr, 0, 0, 0);
    page->GetFigure()->SetFigureName("上证A股");
    EXPECT_EQ(page->ExportData(path, 0, nullptr), 1);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_EQ(s.rfind("标    题:星空图数据文本导出文件\r\n导出时间:", 0), 0u);
    EXPECT_NE(s.find("分类名称:上证A股; 总:2个\r\n"), std::string::npos);
    EXPECT_NE(s.find("代码   \t名称   \t\t横轴数值\t纵轴数值\r\n"), std::string::npos);
    EXPECT_NE(s.find("600000\t股票0\t0.00\t0.00\r\n"), std::string::npos);
    EXPECT_NE(s.find("600001\t股票1\t"), std::string::npos);
}

TEST_F(StarFieldPage, MarketCategoryNamesOfAllOfAType)
{
    formula::FormulaParamInfo record;
    record.market = 0x1141;
    const std::string name = page->CategoryName(record);
    EXPECT_EQ(name.rfind("所有", 0), 0u) << name;
    EXPECT_EQ(name.find("所有所有"), std::string::npos) << name;
}

// A view whose code list is the page's stocks, stepping with wrap-around.
class SteppingView : public charttest::RecordingView {
public:
    StockUserInfo* StepCode(StockUserInfo* current, int next) override
    {
        if (codes.empty())
            return nullptr;
        int at = 0;
        for (int i = 0; i < int(codes.size()); ++i)
            if (current && codes[i]->key == current->key)
                at = i;
        return codes[(at + next + int(codes.size())) % int(codes.size())];
    }
    std::vector<StockUserInfo*> codes;
};

TEST_F(StarFieldPage, PageDownAtTheLastCodeSelectsTheFirstStar)
{
    SteppingView stepping;
    page->SetView(&stepping);
    MakeStocks(3);
    stepping.codes = page->StockList();
    page->BuildItems(nullptr, 0, 0, 0);
    page->SelectStock(stocks[2].get(), nullptr);
    EXPECT_TRUE(page->OnKeyDown(0x22, 1, 0));
    ASSERT_NE(page->GetStock(), nullptr);
    EXPECT_EQ(page->GetStock()->key.codeText(), "600000");
    int count = 0;
    StarFieldItem* items = page->GetItems(&count);
    int selected = 0;
    for (int i = 0; i < count; ++i)
        if (items[i].flags & kStarSelected) {
            ++selected;
            EXPECT_EQ(items[i].stock, stocks[0].get());
        }
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(page->OnKeyDown('Q', 1, 0));
    page->SetView(&view);
}

TEST_F(StarFieldPage, CrossIsDrawnInsideThePlotAndKeptOutside)
{
    plat::Rect r;
    page->GetFigure()->GetPainterRect(&r);
    ASSERT_GT(r.right - r.left, 20);
    QImage image = BlackImage(400, 300);
    {
        plat::Dc dc(image);
        page->DrawCross(&dc, r.left + 10, r.top + 10);
    }
    EXPECT_NE(PixelAt(image, r.left + 10, r.top + 20), plat::rgb(0, 0, 0));
    EXPECT_EQ(page->CrossPoint().x, r.left + 10);
    QImage other = BlackImage(400, 300);
    {
        plat::Dc dc(other);
        page->DrawCross(&dc, 399, 299);
    }
    EXPECT_FALSE(AnyPixel(other, {0, 0, 400, 300}, [](plat::Color c) { return c != plat::rgb(0, 0, 0); }));
    EXPECT_EQ(page->CrossPoint().x, 399);
}

TEST_F(StarFieldPage, RisingStarShowsImage91AndTheSelectedOne94)
{
    const plat::ImageList* list = ChartImageList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 94);
    MakeStocks(2);
    page->BuildItems(nullptr, 0, 0, 0);
    int count = 0;
    StarFieldItem* items = page->GetItems(&count);
    ASSERT_EQ(count, 2);
    items[0].x = formula::DoubleValue(1.0);
    items[0].y = formula::DoubleValue(1.0);
    items[0].flags = 0;
    items[1].x = formula::DoubleValue(3.0);
    items[1].y = formula::DoubleValue(2.0);
    items[1].flags = kStarSelected;
    page->GetFigure()->SetRowHeight(0);
    std::vector<DrawnText> texts;
    RecordTexts(*page->GetFigure()->GetLinear(), texts);
    QImage image = BlackImage(400, 300);
    {
        plat::Dc dc(image);
        page->GetFigure()->Draw(&dc, nullptr);
    }
    const plat::Point rising = page->GetFigure()->ValueToPoint({1.0, 1.0});
    const plat::Point selected = page->GetFigure()->ValueToPoint({3.0, 2.0});
    EXPECT_TRUE(TileDrawnAt(image, *list, 91, rising.x - 8, rising.y - 8));
    EXPECT_TRUE(TileDrawnAt(image, *list, 94, selected.x - 8, selected.y - 8));
    bool counted = false;
    for (const DrawnText& t : texts)
        counted = counted || t.text.find("星星数： 2 个") != std::string::npos;
    EXPECT_TRUE(counted);
}

// The page keeps its figure in an overlay group; its scales still read the columns' values, not
// a per cent of a base the star field has not got (every label was "0.00%").
TEST_F(StarFieldPage, TheScalesShowTheColumnsValuesNotPerCent)
{
    MakeStocks(2);
    page->BuildItems(nullptr, 0, 0, 0);
    int count = 0;
    StarFieldItem* items = page->GetItems(&count);
    ASSERT_EQ(count, 2);
    items[0].x = formula::DoubleValue(1.0);
    items[0].y = formula::DoubleValue(-2.0);
    items[1].x = formula::DoubleValue(5.0);
    items[1].y = formula::DoubleValue(3.0);
    page->GetFigure()->SetRowHeight(0);
    std::vector<DrawnText> texts;
    RecordTexts(*page->GetFigure()->GetLinear(), texts);
    QImage image = BlackImage(400, 300);
    {
        plat::Dc dc(image);
        page->GetFigure()->Draw(&dc, nullptr);
    }
    std::set<std::string> seen;
    for (const DrawnText& t : texts) {
        seen.insert(t.text);
        EXPECT_FALSE(!t.text.empty() && t.text.back() == '%' && std::isdigit(static_cast<unsigned char>(t.text[0])))
            << t.text;
    }
    std::string all;
    for (const std::string& t : seen) all += t + "|";
    // The rows from the top (3) down past zero; the bottom row carries no text.
    for (const char* value : {"3.00", "0.00", "-1.50"}) EXPECT_TRUE(seen.count(value)) << value << " in " << all;
}

// On a small screen the page is narrow: the axes' names and the scale texts never cover each
// other, and none reaches past the figure (the last X value used to be cut at the right).
TEST_F(StarFieldPage, AxisNamesAndScaleTextsKeepClearOfEachOtherAndTheFigure)
{
    for (const int width : {300, 420, 640, 760, 1000}) {
        SCOPED_TRACE(width);
        page.reset();
        stocks.clear();
        page = std::make_unique<CCutStarField>(plat::Rect{0, 0, width, 620}, &view, nullptr);
        MakeStocks(3);
        page->BuildItems(nullptr, 0, 0, 0);
        int count = 0;
        StarFieldItem* items = page->GetItems(&count);
        ASSERT_EQ(count, 3);
        const double xs[] = {21388.0, 40591.5, 59795.0}, ys[] = {9.44, 30.0, 54.58};
        for (int i = 0; i < 3; ++i) {
            items[i].x = formula::DoubleValue(xs[i]);
            items[i].y = formula::DoubleValue(ys[i]);
        }
        page->GetFigure()->SetRowHeight(0);
        QImage image = BlackImage(width, 620);
        {
            plat::Dc dc(image);
            page->GetFigure()->Draw(&dc, nullptr);
        }
        CKtLinear* painter = page->GetFigure()->GetLinear();
        const plat::Rect figure = painter->GetFigureRect();
        const auto& labels = painter->GetAxisLabels();
        std::vector<std::string> notes;
        for (const auto& label : labels) {
            if (label.side == 4)
                continue;
            if (label.side == CGraphics::kNoteSide)
                notes.push_back(label.text);
            EXPECT_GE(label.box.left, figure.left) << label.text;
            EXPECT_LE(label.box.right, figure.right) << label.text;
        }
        // The X name, then the Y column's title (whatever the column dictionary calls it here).
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], "流通盘(万股)");
        EXPECT_FALSE(notes[1].empty());
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                if (labels[a].side == 4 || labels[b].side == 4)
                    continue;
                const plat::Rect& p = labels[a].box;
                const plat::Rect& q = labels[b].box;
                EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
                    << "'" << labels[a].text << "' over '" << labels[b].text << "'";
            }
    }
}

TEST_F(StarFieldPage, MouseMoveRepaintsTheLabelBands)
{
    view.invalidations.clear();
    EXPECT_TRUE(page->OnMouseMove(0, 100, 100, &view));
    EXPECT_EQ(view.invalidations.size(), 2u);
}

TEST_F(StarFieldPage, TitleShowsTheCategoryNameInItsColour)
{
    ColorProperty* entry = GetPublicData()->FindColorEntry("名称文本");
    ASSERT_NE(entry, nullptr);
    const plat::Color saved = entry->crColor;
    const plat::Color marked = plat::rgb(3, 251, 7);
    entry->crColor = marked;
    MakeStocks(1);
    page->BuildItems(nullptr, 0, 0, 0);
    // The title line along the figure's top, from the title strip's left.
    const plat::Rect title{page->GetFigure()->GetLinear()->GetTitleRect().left, 0, 400, 16};
    auto named = [&](const std::string& name) {
        page->GetFigure()->SetFigureName(name);
        QImage image = BlackImage(400, 300);
        {
            plat::Dc dc(image);
            page->GetFigure()->Draw(&dc, nullptr);
        }
        return AnyPixel(image, title, [&](plat::Color c) { return c == marked; });
    };
    EXPECT_TRUE(named("上海A股"));
    EXPECT_FALSE(named("")) << "only the category name takes that colour";
    entry->crColor = saved;
}

TEST_F(StarFieldPage, MouseMovePlacesTheAxisTipsByTheEdges)
{
    ASSERT_TRUE(page->AttachToView(&view, true));
    CDrawTip* time = page->GetTimeTip();
    CDrawTip* value = page->GetValueTip();
    ASSERT_NE(time, nullptr);
    ASSERT_NE(value, nullptr);
    const plat::Rect m = *page->GetFigure()->GetLinear()->GetMarginRef();
    plat::Rect f;
    page->GetFigure()->GetRect(&f);
    plat::Rect r;
    EXPECT_TRUE(page->OnMouseMove(0, f.right - 20, 50, &view));
    EXPECT_TRUE(time->HasStyle(kTipStyleAlignEnd));
    EXPECT_EQ(*time->GetRect(&r), (plat::Rect{f.right - 120, f.bottom - m.bottom + 1, f.right - 20, f.bottom}));
    EXPECT_EQ(*value->GetRect(&r), (plat::Rect{f.left, std::max(50, int(m.top)), f.left + m.left, std::max(50, int(m.top)) + 100}));
    EXPECT_TRUE(page->OnMouseMove(0, f.left + 1, 290, &view));
    EXPECT_FALSE(time->HasStyle(kTipStyleAlignEnd));
    EXPECT_EQ(time->GetRect(&r)->left, f.left + m.left) << "raised to the plot's left";
    const int bottom = 300 - m.bottom;
    EXPECT_EQ(*value->GetRect(&r), (plat::Rect{f.left, std::min(290, bottom), f.left + m.left, std::min(290, bottom) - 100}))
        << "near the bottom the value tip ends at y";
    EXPECT_TRUE(time->IsVisible());
}

TEST_F(StarFieldPage, HitTestPutsTheTipsAxisTextsIntoTheTips)
{
    ASSERT_TRUE(page->AttachToView(&view, true));
    MakeStocks(1);
    page->BuildItems(nullptr, 0, 0, 0);
    page->GetFigure()->SetRowHeight(0);
    QImage image = BlackImage(400, 300);
    {
        plat::Dc dc(image);
        page->GetFigure()->Draw(&dc, nullptr);
    }
    int count = 0;
    StarFieldItem* items = page->GetItems(&count);
    ASSERT_EQ(count, 1);
    const plat::Point p = page->GetFigure()->ValueToPoint({items[0].x.value, items[0].y.value});
    page->HitTest(p.x, p.y, &view, 0, 0);
    EXPECT_EQ(page->GetTimeTip()->GetText(), page->Tip().xText);
    EXPECT_EQ(page->GetValueTip()->GetText(), page->Tip().yText);
    page->OnMouseMove(0, p.x, p.y, &view);
    EXPECT_EQ(page->GetValueTip()->GetText(), page->Tip().yText) << "a mouse move keeps what the hit test found";
}

}  // namespace starfieldpagetest_local
