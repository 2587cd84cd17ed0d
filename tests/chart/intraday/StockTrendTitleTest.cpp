// The intraday page's title line, info marks, text export, commands, line menu and page file.
#include "chart/intraday/IntradayTestSupport.h"

#include <QImage>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "chart/figures/TechAnalysisObj.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/intraday/DrawTVolume.h"
#include "common/FolderBuilder.h"
#include "common/UpdateProgramThread.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "host/pagefile/PageFile.h"
#include "host/InfoBrowserRequest.h"
#include "info/InfoIndexSubList.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "view/pagefile/PaneChartRecord.h"

namespace stocktrendtitle_local {

using namespace intradaytest;

// A view that records its requests and the data tips it was asked to show.
class TitleView : public TrendView {
public:
    int HandleRequest(std::uint32_t command, void* record) override
    {
        commands.push_back(command);
        if (command == 30010 && record)
            tips.push_back(*static_cast<DataTipInfo*>(record));
        return 7;
    }
    bool IsSpecialState() override { return special; }
    int TrackPopup(const void*, int, int, plat::Menu* menu, plat::Window*, int, void*) override
    {
        if (menu)
            tracked = *menu;
        return 1;
    }
    std::optional<plat::Menu> tracked;
    int TestState(int mask) override { return 0; }
    std::vector<std::uint32_t> commands;
    std::vector<DataTipInfo> tips;
    bool special = false;
};

class TrendTitle : public IntradayFixture {
protected:
    void SetUp() override
    {
        IntradayFixture::SetUp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return 1;
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
    }
    void Load(std::uint16_t market, const char* code, std::uint32_t style = 0x3000, int kind = kTrendSubNone)
    {
        stock = Stock(market, code);
        ASSERT_NE(stock, nullptr) << code;
        page = std::make_unique<CCutStockTrend>(plat::Rect{0, 0, 480, 300}, &titleView, stock, int(style));
        page->SetSubChart(kind);
    }
    void Answer(const Quote& q, const std::vector<Item>& items)
    {
        Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, q, items, kDate), &titleView);
    }
    std::vector<std::string> Texts(CCutStockTrend::TitleForm* form)
    {
        std::vector<std::string> out;
        for (const CToptextType& item : page->BuildTitleItems(form))
            out.push_back(item.strText);
        return out;
    }
    static plat::Color Entry(const char* name) { return GetPublicData()->FindColorEntry(name)->crColor; }
    // The page laid out on 480 x 300 and drawn once, so its figures know their bar positions.
    QImage LayOutAndDraw()
    {
        const plat::Rect rect{0, 0, 640, 300};
        page->SetPageRect(&rect, &titleView, 0);
        QImage image = paintertest::BlackImage(640, 300);
        plat::Dc dc{image};
        page->Draw(&dc, nullptr);
        return image;
    }

    TitleView titleView;
    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutStockTrend> page;
    std::vector<std::string> boxes;
};

TEST_F(TrendTitle, TitleItemsOfEachPage)
{
    using Form = CCutStockTrend::TitleForm;
    struct Case {
        std::uint32_t style;
        int kind;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0x3000, kTrendSubVolumeRatio, {"浦发银行 600000", "分时", "均线", "成交量", "量比指标"}},
        {0x3000, kTrendSubBuySell, {"浦发银行 600000", "分时", "均线", "成交量", "买卖力道"}},
        {0x3000 | kTrendStyleTick, kTrendSubNone, {"浦发银行 600000", "TICK图", "均线", "成交量"}},
        {0x3000 | kTrendStyleCompact, kTrendSubNone, {}},
    };
    for (const Case& c : cases) {
        Load(0x1101, "600000", c.style, c.kind);
        Form form = Form::None;
        EXPECT_EQ(Texts(&form), c.texts) << std::hex << c.style << " " << std::dec << c.kind;
        EXPECT_EQ(form, c.texts.empty() ? Form::None : Form::Page);
    }
    // Each item in its colour entry.
    Load(0x1101, "600000", 0x3000, kTrendSubVolumeRatio);
    Form form = Form::None;
    const std::vector<CToptextType> items = page->BuildTitleItems(&form);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].clrText, Entry("背景") ^ 0xFFFFFFu);
    EXPECT_EQ(items[1].clrText, Entry("分时图, 价格线"));
    EXPECT_EQ(items[2].clrText, Entry("均线"));
    EXPECT_EQ(items[3].clrText, Entry("成交量纵坐标文本"));
    EXPECT_EQ(items[4].clrText, Entry("量比纵坐标文本"));
    // Two overlays follow in map order, each name in its overlay's colour entry.
    CDrawTStockTrendAdd* first = page->AddOverlay(Stock(0x1101, "600004"), &titleView);
    CDrawTStockTrendAdd* second = page->AddOverlay(Stock(0x1100, "1A0001"), &titleView);
    ASSERT_TRUE(first && second);
    std::vector<std::string> expected = {"浦发银行 600000", "分时", "均线", "成交量", "量比指标"};
    std::map<std::string, plat::Color> colours;
    for (CDrawTStockTrendAdd* overlay : page->Overlays()) {
        ASSERT_NE(overlay->GetColorEntry(), nullptr);
        expected.push_back(overlay->GetStock()->GetName());
        colours[overlay->GetStock()->GetName()] = overlay->GetColorEntry()->crColor;
    }
    const std::vector<CToptextType> withOverlays = page->BuildTitleItems(&form);
    ASSERT_EQ(withOverlays.size(), 7u);
    for (std::size_t i = 0; i < withOverlays.size(); ++i)
        EXPECT_EQ(withOverlays[i].strText, expected[i]) << i;
    EXPECT_EQ(withOverlays[5].clrText, colours[withOverlays[5].strText]);
    EXPECT_EQ(withOverlays[6].clrText, colours[withOverlays[6].strText]);
    EXPECT_NE(colours["白云机场"], colours["上证指数"]);
}

TEST_F(TrendTitle, AFiveDayPageNamesItsDays)
{
    const std::string folder = GetUserDataPath(kFolderSetting) + "UserSeting/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(plat::profile::writeInt("多日分时", "多日分时参数", 4, folder + "UserSeting.ini"));
    Load(0x1101, "600000", 0x3000 | kTrendStyleMultiDay);
    page->ReadMultiDaySetting();
    ASSERT_EQ(page->GetDays(), 4);
    CCutStockTrend::TitleForm form{};
    const std::vector<std::string> texts = Texts(&form);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], "最近5日分时");
}

TEST_F(TrendTitle, TheCompactSummaryWithoutTrade)
{
    titleView.special = true;
    Load(0x1101, "600000");
    CCutStockTrend::TitleForm form{};
    const std::vector<std::string> texts = Texts(&form);
    EXPECT_EQ(form, CCutStockTrend::TitleForm::Compact);
    EXPECT_EQ(texts, (std::vector<std::string>{"浦发银行", " -", " -%", " 高:", " -", " 低:", " -"}));
}

// An unchanged share shows a dash for its change and one for its percentage, as a share without
// trade does; a moved one shows both values.
TEST_F(TrendTitle, TheCompactSummaryOfATradedShare)
{
    struct Case {
        std::int32_t latest;
        std::string change, percent;
        double changeValue, percentValue;
    };
    const Case cases[] = {
        {10000, " - -", "", 0.0, 0.0},
        {10060, " ", " ", 0.06, 0.6},
        {9940, " ", " ", -0.06, -0.6},
    };
    titleView.special = true;
    for (const Case& c : cases) {
        Load(0x1101, "600000");
        Answer({10000, 10100, 9900, c.latest, 600}, {{10010, 100}, {c.latest, 300}});
        CCutStockTrend::TitleForm form{};
        const std::vector<CToptextType> items = page->BuildTitleItems(&form);
        EXPECT_EQ(form, CCutStockTrend::TitleForm::Compact);
        ASSERT_EQ(items.size(), 6u) << c.latest;
        EXPECT_EQ(items[1].strText, c.change) << c.latest;
        EXPECT_NEAR(items[1].dValue, c.changeValue, 1e-9) << c.latest;
        EXPECT_EQ(items[2].strText, c.percent) << c.latest;
        EXPECT_NEAR(items[2].dValue, c.percentValue, 1e-9) << c.latest;
        EXPECT_EQ(items[3].strText, "%");
    }
}

TEST_F(TrendTitle, TheDrawnTitleEndsWhereThePainterSays)
{
    Load(0x1101, "600000", 0x3000, kTrendSubVolumeRatio);
    Answer({10000, 10100, 9900, 10060, 600}, {{10010, 100}, {10040, 300}});
    CDrawTStockTrendAdd* overlay = page->AddOverlay(Stock(0x1101, "600004"), &titleView);
    ASSERT_TRUE(overlay && overlay->GetColorEntry());
    QImage image = LayOutAndDraw();
    plat::Dc dc{image};
    page->DrawTitleText(&dc, 0);
    EXPECT_GT(page->GetTitleEndX(), 0);
    // The 均线 item's colour is in the title band, and so is the overlay's at its name's end.
    const plat::Rect band{0, 0, page->GetTitleEndX(), 20};
    EXPECT_TRUE(paintertest::AnyPixel(image, band, [&](plat::Color c) { return c == Entry("均线"); }));
    EXPECT_TRUE(paintertest::AnyPixel(image, band, [&](plat::Color c) { return c == Entry("量比纵坐标文本"); }));
    const plat::Color overlayColour = overlay->GetColorEntry()->crColor;
    for (const char* other : {"均线", "量比纵坐标文本", "成交量纵坐标文本", "分时图, 价格线"})
        ASSERT_NE(overlayColour, Entry(other)) << other;
    const plat::Rect nameEnd{page->GetTitleEndX() - 30, 0, page->GetTitleEndX(), 20};
    EXPECT_TRUE(paintertest::AnyPixel(image, nameEnd, [&](plat::Color c) { return c == overlayColour; }));
}

// An info item record: its time at byte 7, its GBK title from byte 11.
InfoIndexSubList::Item InfoItem(std::int32_t hhmmss, const std::string& title, bool toTheEnd = false)
{
    InfoIndexSubList::Item item;
    item.setSecondKey(hhmmss);
    const std::string gbk = plat::toGbk(title);
    if (toTheEnd) {
        std::fill(item.bytes.begin() + 11, item.bytes.end(), std::uint8_t('A'));
    } else {
        std::memcpy(item.bytes.data() + 11, gbk.data(), std::min<std::size_t>(gbk.size(), 244));
    }
    return item;
}

TEST_F(TrendTitle, InfoMarksTipsAndTheBrowser)
{
    Load(0x1101, "600000");
    std::vector<Item> minutes;
    for (int i = 0; i < 30; ++i)
        minutes.push_back({10000 + i, std::uint32_t(100 * (i + 1))});
    Answer({10000, 10100, 9900, 10029, 3000}, minutes);
    ASSERT_EQ(page->GetFilled(), 30);
    auto list = std::make_unique<InfoIndexSubList>();
    list->days.push_back({kDate, {InfoItem(94500, " 公司公告 "), InfoItem(100000, "", true)}});
    page->SetInfoList(std::move(list));
    const int marked = MinuteIndexOfTime(0x1101, 945);
    ASSERT_EQ(marked, 15);
    EXPECT_EQ(page->Minutes()[15].flags & kTrendMinuteInfoMine, kTrendMinuteInfoMine);
    EXPECT_EQ(page->Minutes()[14].flags & kTrendMinuteInfoMine, 0);

    QImage image = LayOutAndDraw();
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const plat::Rect plot = trend->GetLinear()->GetDrawRect();
    const int x = trend->GetBarXAbs(16);
    ASSERT_GT(x, 0);
    // Two minutes away, in the top band: the tip lists the item.
    EXPECT_EQ(page->ShowInfoMine(0, x, plot.top + 5, 0, 0), 7);
    ASSERT_EQ(titleView.tips.size(), 1u);
    EXPECT_EQ(titleView.tips[0].title, "个股信息地雷");
    EXPECT_EQ(titleView.tips[0].text, "1、公司公告\r\n");
    // Below the band nothing shows.
    EXPECT_EQ(page->ShowInfoMine(0, x, plot.top + 40, 0, 0), 0);
    EXPECT_EQ(titleView.tips.size(), 1u);
    // The search starts at the point's bar number (its minute + 1): from three before it up to,
    // not including, three after; so minutes 12 to 17 reach the mark at 15.
    struct Reach {
        int minute;
        bool shown;
    };
    for (const Reach r : {Reach{17, true}, Reach{18, false}, Reach{12, true}, Reach{11, false}}) {
        const std::size_t before = titleView.tips.size();
        EXPECT_EQ(page->ShowInfoMine(0, trend->GetBarXAbs(r.minute), plot.top + 5, 0, 0), r.shown ? 7 : 0)
            << r.minute;
        EXPECT_EQ(titleView.tips.size(), before + (r.shown ? 1 : 0)) << r.minute;
    }

    const InfoIndexSubList::Item* opened = nullptr;
    SetInfoBrowserHandler([&](const InfoBrowserRequest& request) {
        EXPECT_EQ(request.pathKey, "%s分时资讯路径");
        EXPECT_EQ(request.iniFile, "infopath.ini");
        EXPECT_EQ(request.code, page->GetStock()->key);
        EXPECT_EQ(request.mode, 2);
        opened = request.item;
        return true;
    });
    EXPECT_TRUE(page->OnLButtonDblClk(0, x, plot.top + 5, &titleView));
    SetInfoBrowserHandler(nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->time(), 94500);
    EXPECT_NE(std::find(titleView.commands.begin(), titleView.commands.end(), 17u), titleView.commands.end());
}

TEST_F(TrendTitle, AnInfoTitleRunningToTheRecordsEndIsCutThere)
{
    Load(0x1101, "600000");
    std::vector<Item> minutes;
    for (int i = 0; i < 40; ++i)
        minutes.push_back({10000 + i, std::uint32_t(100 * (i + 1))});
    Answer({10000, 10100, 9900, 10039, 4000}, minutes);
    auto list = std::make_unique<InfoIndexSubList>();
    list->days.push_back({kDate, {InfoItem(100000, "", true)}});
    page->SetInfoList(std::move(list));
    QImage image = LayOutAndDraw();
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const int minute = MinuteIndexOfTime(0x1101, 1000);
    ASSERT_LT(minute, 40);
    page->ShowInfoMine(0, trend->GetBarXAbs(minute), trend->GetLinear()->GetDrawRect().top + 3, 0, 0);
    ASSERT_EQ(titleView.tips.size(), 1u);
    EXPECT_EQ(titleView.tips[0].text, "1、" + std::string(245, 'A'));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The last tab-separated field before the line's closing tab, as a number.
long LastField(const std::string& line)
{
    const std::size_t end = line.size() - 1;
    const std::size_t start = line.rfind('\t', end - 1) + 1;
    return std::strtol(line.substr(start, end - start).c_str(), nullptr, 10);
}

TEST_F(TrendTitle, ExportOfAThreeMinuteDay)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int mode;
        std::string header;
        std::vector<long> volumes;
        // The second minute's price, change and average.
        std::string prices;
    };
    const Case cases[] = {
        {0x1101, "600000", 0, "股票名称:浦发银行\t股票代码:600000", {1, 2, 3}, "+10.02\t+0.02\t+10.02\t"},
        {0x1101, "600000", 1, "股票名称:\t浦发银行\t股票代码:\t600000", {1, 2, 3}, "+10.02\t+0.02\t+10.02\t"},
        {0x1100, "1A0001", 0, "股票名称:上证指数\t股票代码:1A0001", {100, 200, 300}, "-10.02\t-2989.98\t-10.02\t"},
    };
    for (const Case& c : cases) {
        Load(c.market, c.code);
        Answer({10000, 10100, 9900, 10030, 600}, {{10010, 100}, {10020, 300}, {10030, 600}});
        const std::string path = box.dir() + "export.txt";
        ASSERT_EQ(page->ExportData(path, c.mode, nullptr), 1) << c.code;
        const std::string text = ReadAll(path);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), 6u) << text;
        EXPECT_EQ(lines[0], c.header);
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], "时间\t最新价\t涨跌幅\t均价\t量\t");
        for (int i = 0; i < 3; ++i) {
            const std::string& line = lines[std::size_t(3 + i)];
            EXPECT_EQ(line.substr(0, line.find('\t')), page->FormatTime(nullptr, i, {}, 0)) << line;
            EXPECT_EQ(LastField(line), c.volumes[std::size_t(i)]) << c.code << " " << line;
        }
        const std::string volume = "+" + std::to_string(c.volumes[1]) + "\t";
        EXPECT_EQ(lines[4], page->FormatTime(nullptr, 1, {}, 0) + "\t" + c.prices + volume) << c.code;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TrendTitle, AFailedExportKeepsTheOldFile)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10030, 600}, {{10010, 100}, {10020, 300}, {10030, 600}});
    // A folder that is a plain file can never take the export.
    const std::string blocker = box.dir() + "blocker";
    { std::ofstream(blocker) << "x"; }
    EXPECT_EQ(page->ExportData(blocker + "/out.txt", 0, nullptr), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "保存失败");
}

TEST_F(TrendTitle, AnExportIntoAReadOnlyFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10030, 600}, {{10010, 100}, {10020, 300}, {10030, 600}});
    const std::filesystem::path folder = box.dir() + "locked";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "old.txt").string();
    { std::ofstream(path, std::ios::binary) << "old bytes\r\n"; }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(page->ExportData(path, 0, nullptr), -1);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadAll(path), "old bytes\r\n");
    EXPECT_EQ(boxes, std::vector<std::string>{"保存失败"});
}

TEST_F(TrendTitle, TheTenPercentCommandWithoutOverlays)
{
    Load(0x1101, "600000");
    EXPECT_FALSE(page->OnCommand(29881, 29881));
    page->OnCommand(29881, 2);
    EXPECT_EQ(page->GetScaleMode(), 2);
    EXPECT_DOUBLE_EQ(page->GetTrendRange(), 0.1);
    EXPECT_TRUE(page->OnCommand(29881, 29881)) << "the menu check";
    page->OnCommand(29881, 2);
    EXPECT_EQ(page->GetScaleMode(), 0);
    EXPECT_DOUBLE_EQ(page->GetTrendRange(), 0.0);
}

TEST_F(TrendTitle, TheTenPercentCommandWithOverlays)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10060, 600}, {{10010, 100}, {10040, 300}});
    ASSERT_NE(page->AddOverlay(Stock(0x1101, "600004"), &titleView), nullptr);
    ASSERT_EQ(page->GetScaleMode(), 1) << "the overlays' percentage scale";
    const double overlaysRange = page->GetTrendRange();
    page->OnCommand(29881, 2);
    EXPECT_EQ(page->GetScaleMode(), 2);
    EXPECT_DOUBLE_EQ(page->GetTrendRange(), 0.1);
    EXPECT_TRUE(page->OnCommand(29881, 29881));
    // Back to the overlays' scale and its range, not to the normal scale.
    page->OnCommand(29881, 2);
    EXPECT_EQ(page->GetScaleMode(), 1);
    EXPECT_DOUBLE_EQ(page->GetTrendRange(), overlaysRange);
    EXPECT_FALSE(page->OnCommand(29881, 29881));
}

// Whether a sent round asks the line sets (0x0306) with the id among its ids.
bool AsksLine(const std::vector<charttest::SentPacket>& sent, std::int16_t id)
{
    for (const charttest::SentPacket& packet : sent)
        for (const std::vector<std::uint8_t>& part : SubRequests(packet.bytes)) {
            if (part.size() < 30 || charttest::U16At(part, 0) != kTrendLineSetRequest)
                continue;
            const int n = charttest::U16At(part, 28);
            for (int i = 0; i < n && 30 + 2 * std::size_t(i) + 2 <= part.size(); ++i)
                if (std::int16_t(charttest::U16At(part, 30 + 2 * std::size_t(i))) == id)
                    return true;
        }
    return false;
}

TEST_F(TrendTitle, TheLineMenuTogglesALine)
{
    charttest::RecordingSender sender;
    TrendBatchTimers timers;
    Load(0x1101, "600000", 0x3000, kTrendSubEtf);
    std::vector<bool> checkedWhenShown;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        checkedWhenShown.push_back(menu.getMenuState(12, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
        return std::uint32_t(12);
    });
    EXPECT_EQ(page->TrackPopupMenu(0, 0, 0), -100);
    EXPECT_TRUE(page->GetLineMain().HasSet(12));
    // The chosen line's data are asked at once.
    timers.Fire();
    EXPECT_TRUE(AsksLine(sender.sent, 12));
    sender.sent.clear();
    EXPECT_EQ(page->TrackPopupMenu(0, 0, 0), -100);
    EXPECT_FALSE(page->GetLineMain().HasSet(12));
    timers.Fire();
    EXPECT_FALSE(sender.sent.empty());
    EXPECT_FALSE(AsksLine(sender.sent, 12));
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(checkedWhenShown, (std::vector<bool>{false, true}));
    // Only the registered lines are named in the title: the page starts with the IOPV line.
    const auto named = [&](const char* name) {
        CCutStockTrend::TitleForm form{};
        const std::vector<std::string> texts = Texts(&form);
        EXPECT_EQ(form, CCutStockTrend::TitleForm::Lines);
        return std::find(texts.begin(), texts.end(), name) != texts.end();
    };
    ASSERT_TRUE(page->GetLineMain().HasSet(26));
    EXPECT_TRUE(named("IOPV曲线"));
    EXPECT_FALSE(named("买盘价一"));
    plat::setMenuTrackHook([](const plat::Menu&) { return std::uint32_t(26); });
    page->TrackPopupMenu(0, 0, 0);
    plat::setMenuTrackHook(nullptr);
    EXPECT_FALSE(page->GetLineMain().HasSet(26));
    EXPECT_FALSE(named("IOPV曲线"));
    // Other kinds leave the menu to the view.
    Load(0x1101, "600000", 0x3000, kTrendSubNone);
    EXPECT_EQ(page->TrackPopupMenu(0, 0, 0), 24300);
    Load(0x1101, "600000", 0x3000 | kTrendStyleCompact, kTrendSubNone);
    EXPECT_EQ(page->TrackPopupMenu(0, 0, 0), -1);
}

// A formula of a kind and name.
class NamedFormula : public formula::CExpression {
public:
    NamedFormula(std::uint8_t kind, const std::string& name)
    {
        SetKind(kind);
        SetName(name);
        Compile("1;");
    }
};

class HeldFormula : public formula::CExpValue {
public:
    explicit HeldFormula(formula::CExpression* f) { SetFormula(f); }
    ~HeldFormula() override { SetFormula(nullptr); }
};

class TrendArchive : public TrendTitle {
protected:
    void TearDown() override
    {
        SetPageFileVersion(kPageFileVersion);
        TrendTitle::TearDown();
    }
    std::vector<std::uint8_t> Store(CCutStockTrend& source, int version)
    {
        SetPageFileVersion(version);
        plat::Archive out;
        source.Serialize(out);
        EXPECT_TRUE(out.ok());
        return out.take();
    }
};

TEST_F(TrendArchive, LineIdsAndFiguresFormulas)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    NamedFormula macd(1, "MACDX");
    HeldFormula held(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &held);
    NamedFormula gone(1, "GONEX");

    Load(0x1101, "600000", 0x3000, kTrendSubEtf);
    plat::setMenuTrackHook([](const plat::Menu&) { return std::uint32_t(12); });
    page->TrackPopupMenu(0, 0, 0);
    plat::setMenuTrackHook(nullptr);
    ASSERT_TRUE(page->GetLineMain().HasSet(12));
    page->GetTrendFigure()->EnsureTechAnalysisObj()->SetExpression(&macd);
    page->GetVolumeFigure()->EnsureTechAnalysisObj()->SetExpression(&gone);
    std::unique_ptr<CCutStockTrend> source = std::move(page);

    for (int version : {2, 3}) {
        const std::vector<std::uint8_t> bytes = Store(*source, version);
        Load(0x1101, "600000", 0x3000, kTrendSubEtf);
        plat::Archive in{std::span<const std::uint8_t>(bytes)};
        page->Serialize(in);
        EXPECT_TRUE(in.ok()) << version;
        EXPECT_TRUE(page->GetLineMain().HasSet(12)) << version;
        CTechAnalysisObj* trendTech = page->GetTrendFigure()->GetTechAnalysisObj();
        CTechAnalysisObj* volumeTech = page->GetVolumeFigure()->GetTechAnalysisObj();
        EXPECT_EQ(trendTech ? trendTech->GetExpression() : nullptr, version >= 3 ? &macd : nullptr) << version;
        EXPECT_EQ(volumeTech ? volumeTech->GetExpression() : nullptr, nullptr) << "missing from the store";
        if (version >= 3) {
            EXPECT_EQ(page->GetTrendFigure()->GetDataSource(), page->GetDataSource()) << "lines recomputed from the page";
        }
    }
    data->GetVarMap1()->RemoveKey(FormulaTypedName(&macd));
}

// A page file of two intraday pages; the second page's chart record is `chart`, its content
// item 42, and the frame's placement follows.
std::vector<std::uint8_t> TwoTrendPages(const std::vector<std::uint8_t>& chart, std::size_t* chartAt = nullptr)
{
    plat::Archive out;
    out.writeU16(2);
    out.writeU16(std::uint16_t(kPageFileVersion));
    SetPageFileVersion(kPageFileVersion);
    for (int page = 0; page < 2; ++page) {
        PageFileNode node;
        node.pageClass = "CViewCutPage";
        node.viewKind = kViewKindStockTrend;
        plat::Archive record;
        EXPECT_TRUE(SerializePageRecord(record, node, {}));
        std::vector<std::uint8_t> bytes = record.take();
        // The record without chart: kind, mode, code, class, flag, chart flag, item, table, unit.
        if (page == 1) {
            const std::size_t chartFlagAt = bytes.size() - 2 - 1 - 4 - 1;
            bytes[chartFlagAt] = 1;
            bytes.insert(bytes.begin() + std::ptrdiff_t(chartFlagAt + 1), chart.begin(), chart.end());
            if (chartAt)
                *chartAt = out.data().size() + chartFlagAt + 1;
            const std::size_t itemAt = chartFlagAt + 1 + chart.size();
            bytes[itemAt] = 42;
            bytes[itemAt + 1] = bytes[itemAt + 2] = bytes[itemAt + 3] = 0;
        }
        out.writeBytes(bytes);
    }
    FramePlacement placement;
    placement.left = 17;
    SerializeFramePlacement(out, placement);
    return out.take();
}

TEST_F(TrendArchive, AFigureFormulaComesBackThroughThePageFile)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    NamedFormula macd(1, "MACDP");
    HeldFormula held(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &held);

    Load(0x1101, "600000");
    page->GetVolumeFigure()->EnsureTechAnalysisObj()->SetExpression(&macd);
    EXPECT_EQ(CPaneChartRecord::ForPane(page.get(), kViewKindStockTech), nullptr)
        << "an intraday pane is never stored for a K-line page";
    std::vector<PageFileNode> nodes(1);
    nodes[0].pageClass = "CViewCutPage";
    nodes[0].viewKind = kViewKindStockTrend;
    nodes[0].data.contentItem = 42;
    nodes[0].data.chart = CPaneChartRecord::ForPane(page.get(), kViewKindStockTrend);
    ASSERT_NE(nodes[0].data.chart, nullptr);
    plat::Archive out;
    FramePlacement placement;
    placement.left = 17;
    ASSERT_TRUE(StorePageDocument(out, nodes, &placement));
    const std::vector<std::uint8_t> bytes = out.take();

    std::vector<PageFileNode> read(1);
    read[0].pageClass = "CViewCutPage";
    std::optional<FramePlacement> frame;
    PageFileHooks hooks;
    hooks.makeChart = CPaneChartRecord::ForNode;
    plat::Archive in{std::span<const std::uint8_t>(bytes)};
    ASSERT_EQ(LoadPageDocument(in, read, &frame, hooks), PageDocumentRead::Ok);
    EXPECT_EQ(read[0].data.contentItem, 42) << "the fields after the chart record stay in step";
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->left, 17);

    Load(0x1101, "600000");
    EXPECT_EQ(page->GetVolumeFigure()->GetTechAnalysisObj(), nullptr);
    const auto* chart = dynamic_cast<const CPaneChartRecord*>(read[0].data.chart.get());
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->ApplyTo(page.get()));
    CTechAnalysisObj* tech = page->GetVolumeFigure()->GetTechAnalysisObj();
    EXPECT_EQ(tech ? tech->GetExpression() : nullptr, &macd) << "the volume figure holds the formula again";
    EXPECT_EQ(page->GetTrendFigure()->GetTechAnalysisObj(), nullptr);
    data->GetVarMap1()->RemoveKey(FormulaTypedName(&macd));
}

TEST_F(TrendArchive, ABadChartRecordLeavesThatPageItsDefaultAndKeepsThePagesBefore)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    NamedFormula macd(1, "MACDQ");
    HeldFormula held(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &held);
    Load(0x1101, "600000");
    SetPageFileVersion(kPageFileVersion);
    // The chart record's base part (object head and instrument), then the page's own tail.
    const std::vector<std::uint8_t> plain = Store(*page, kPageFileVersion);
    const std::vector<std::uint8_t> base(plain.begin(), plain.end() - 28);
    const auto chart = [&](const std::function<void(plat::Archive&)>& tail) {
        plat::Archive out;
        tail(out);
        std::vector<std::uint8_t> bytes = base;
        const std::vector<std::uint8_t> more = out.take();
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    const auto formulaOnVolume = [](const char* name, std::int32_t flag) {
        return [=](plat::Archive& out) {
            out.writeI32(0);
            out.writeI32(5);
            for (int k = 0; k < 5; ++k) {
                out.writeI32(k == 1 ? flag : 0);
                if (k == 1 && flag == 1) {
                    out.writeString(name);
                    out.writeI32(1);
                }
            }
        };
    };
    const std::vector<std::uint8_t> good = chart(formulaOnVolume("MACDQ", 1));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> chart;
        std::size_t cut;      // the file ends this many bytes into the chart record (0: whole)
        bool parsed;          // the record reads whole: the page after it is read too
        bool volumeFormula;   // the volume figure takes MACDQ
    };
    const Case cases[] = {
        {"the stored record", good, 0, true, true},
        {"a formula the store doesn't have", chart(formulaOnVolume("NOSUCH", 1)), 0, true, false},
        {"a figure flag that is neither 0 nor 1", chart(formulaOnVolume("MACDQ", 7)), 0, true, false},
        {"the file ends in the object head", good, 20, false, false},
        {"the file ends in the instrument", good, 52, false, false},
        {"the file ends in the formula name", good, good.size() - 6, false, false},
        {"a negative line count", chart([](plat::Archive& out) { out.writeI32(-3); }), 0, false, false},
        {"a line count past the data", chart([](plat::Archive& out) { out.writeI32(0x7FFFFFFF); }), 0, false, false},
        {"a negative figure count", chart([](plat::Archive& out) {
             out.writeI32(0);
             out.writeI32(-1);
         }), 0, false, false},
    };
    for (const Case& c : cases) {
        std::size_t chartAt = 0;
        std::vector<std::uint8_t> file = TwoTrendPages(c.chart, &chartAt);
        if (c.cut)
            file.resize(chartAt + c.cut);
        std::vector<PageFileNode> read(2);
        for (PageFileNode& node : read)
            node.pageClass = "CViewCutPage";
        std::optional<FramePlacement> frame;
        PageFileHooks hooks;
        hooks.makeChart = CPaneChartRecord::ForNode;
        plat::Archive in{std::span<const std::uint8_t>(file)};
        ASSERT_EQ(LoadPageDocument(in, read, &frame, hooks), PageDocumentRead::Ok) << c.what;
        EXPECT_EQ(read[0].viewKind, std::uint32_t(kViewKindStockTrend)) << c.what << ": the page before stays";
        EXPECT_FALSE(read[0].unread) << c.what;
        EXPECT_EQ(read[1].viewKind, std::uint32_t(kViewKindStockTrend)) << c.what << ": its own kind is kept";
        EXPECT_EQ(read[1].data.chart != nullptr, c.parsed) << c.what;
        EXPECT_EQ(read[1].data.contentItem, c.parsed ? 42 : kNoContentItem) << c.what;
        EXPECT_EQ(frame.has_value(), c.parsed) << c.what;

        Load(0x1101, "600000");
        if (const auto* record = dynamic_cast<const CPaneChartRecord*>(read[1].data.chart.get()))
            record->ApplyTo(page.get());
        CTechAnalysisObj* tech = page->GetVolumeFigure()->GetTechAnalysisObj();
        EXPECT_EQ(tech ? tech->GetExpression() : nullptr, c.volumeFormula ? &macd : nullptr) << c.what;
        EXPECT_NE(page->GetStock(), nullptr) << c.what << ": the page shows its instrument";
    }
    data->GetVarMap1()->RemoveKey(FormulaTypedName(&macd));
}

TEST_F(TrendArchive, EntriesBeyondTheFiveFiguresAreSkippedAndAShortCountFails)
{
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    NamedFormula macd(1, "MACDY");
    HeldFormula held(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &held);

    Load(0x1101, "600000");
    // The page's own tail of version 3 without lines or formulas: 4 + 4 + 5 x 4 bytes.
    const std::vector<std::uint8_t> plain = Store(*page, 3);
    ASSERT_GE(plain.size(), 28u);
    const std::vector<std::uint8_t> base(plain.begin(), plain.end() - 28);
    const auto withTail = [&](const std::function<void(plat::Archive&)>& tail) {
        plat::Archive out;
        tail(out);
        std::vector<std::uint8_t> bytes = base;
        const std::vector<std::uint8_t> more = out.take();
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    // Seven entries: the sixth names a formula, which no figure takes; the loading reads on.
    const std::vector<std::uint8_t> seven = withTail([](plat::Archive& out) {
        out.writeI32(0);
        out.writeI32(7);
        out.writeI32(1);
        out.writeString("MACDY");
        out.writeI32(1);
        for (int k = 1; k < 7; ++k) {
            out.writeI32(k == 5 ? 1 : 0);
            if (k == 5) {
                out.writeString("MACDY");
                out.writeI32(1);
            }
        }
    });
    Load(0x1101, "600000");
    {
        plat::Archive in{std::span<const std::uint8_t>(seven)};
        page->Serialize(in);
        EXPECT_TRUE(in.ok());
        EXPECT_EQ(in.remaining(), 0u);
    }
    CTechAnalysisObj* tech = page->GetTrendFigure()->GetTechAnalysisObj();
    EXPECT_EQ(tech ? tech->GetExpression() : nullptr, &macd);

    // A line count past the data fails the load.
    const std::vector<std::uint8_t> tooMany = withTail([](plat::Archive& out) {
        out.writeI32(1000000);
        out.writeI16(12);
    });
    Load(0x1101, "600000");
    plat::Archive in{std::span<const std::uint8_t>(tooMany)};
    page->Serialize(in);
    EXPECT_FALSE(in.ok());
    data->GetVarMap1()->RemoveKey(FormulaTypedName(&macd));
}

} // namespace stocktrendtitle_local

namespace stocktrendtitle_local {

TEST_F(TrendTitle, IntervalStatisticsOverTheVisibleDay)
{
    Load(0x1101, "600000");
    // The first minute shows the day's open.
    Answer({10005, 10100, 9900, 10030, 1000}, {{10010, 100}, {10050, 300}, {9950, 600}, {10030, 1000}});
    ASSERT_EQ(page->GetFilled(), 4);
    ASSERT_EQ(page->Minutes()[0].price, 10005);
    CCutStockTrend::IntervalStats none;
    EXPECT_FALSE(page->GetIntervalStats(&none)) << "no active figure yet";
    QImage image = LayOutAndDraw();
    const plat::Point at = page->GetTrendFigure()->PointOf(1, 10050);
    page->HitTest(at.x, at.y, &titleView, 0, 0);

    CCutStockTrend::IntervalStats stats;
    ASSERT_TRUE(page->GetIntervalStats(&stats));
    EXPECT_EQ(stats.count, 4);
    EXPECT_EQ(stats.firstIndex, 0);
    EXPECT_EQ(stats.endIndex, 4);
    EXPECT_EQ(stats.open, 10005);
    EXPECT_EQ(stats.high, 10050);
    EXPECT_EQ(stats.low, 9950);
    EXPECT_EQ(stats.close, 10030);
    EXPECT_EQ(stats.previous, 10000) << "the previous close before the first minute";
    EXPECT_DOUBLE_EQ(stats.volume, 1000.0);
    EXPECT_EQ(stats.highTime, page->MinuteToDateTime(1));
    EXPECT_EQ(stats.lowTime, page->MinuteToDateTime(2));
    EXPECT_EQ(stats.firstTime, 930);

    // By times: minutes 1 to 2; the range never reaches past the filled minutes.
    CCutStockTrend::IntervalStats byTime;
    byTime.firstDate = byTime.lastDate = kDate;
    byTime.firstTime = 931;
    byTime.lastTime = 1400;
    ASSERT_TRUE(page->GetIntervalStats(&byTime));
    EXPECT_EQ(byTime.firstIndex, 1);
    EXPECT_EQ(byTime.count, 3);
    EXPECT_EQ(byTime.open, 10050);
    EXPECT_EQ(byTime.low, 9950);
    EXPECT_EQ(byTime.previous, 10005) << "the minute before the first";
}

TEST_F(TrendTitle, FormulaBarsFollowTheMinutes)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10030, 600}, {{10010, 100}, {10050, 300}, {10030, 600}});
    EXPECT_FALSE(page->RebuildFormulaBars(0, 0));
    EXPECT_FALSE(page->RebuildFormulaBars(3, -1));
    ASSERT_TRUE(page->RebuildFormulaBars(3, 0));
    const std::vector<StockDay>& bars = page->Bars();
    EXPECT_EQ(bars[1].open, 10050);
    EXPECT_EQ(bars[1].close, 10050);
    EXPECT_EQ(bars[1].volume, 200u);
    EXPECT_EQ(bars[1].date, std::strtoul(page->FormatTime(nullptr, 1, {}, 0).c_str(), nullptr, 10));
    ASSERT_NE(page->GetDataSource(), nullptr);
    EXPECT_EQ(page->GetDataSource()->GetBarCount(), 3);
}

TEST_F(TrendTitle, ThePeriodStatisticsMenuLeavesOnlyItsItem)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10030, 600}, {{10010, 100}, {10050, 300}});
    EXPECT_FALSE(page->ShowPeriodStatisticsMenu(0, 0, &titleView)) << "no figure under the mouse yet";
    QImage image = LayOutAndDraw();
    const plat::Point at = page->GetTrendFigure()->PointOf(1, 10050);
    page->HitTest(at.x, at.y, &titleView, 0, 0);
    EXPECT_TRUE(page->ShowPeriodStatisticsMenu(at.x, at.y, &titleView));
    ASSERT_TRUE(titleView.tracked.has_value());
    std::vector<std::uint32_t> ids;
    for (const plat::Menu::Item& item : titleView.tracked->items())
        ids.push_back(item.id);
    EXPECT_EQ(ids, std::vector<std::uint32_t>{28716});
}

} // namespace stocktrendtitle_local
