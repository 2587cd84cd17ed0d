// The index pages: the index trend page's cursor, keys and info mines, the breadth page, the
// Shanghai/Shenzhen page and the category page.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/objects/InfoPushDecoder.h"
#include "chart/intraday/CutMajorIndexADLBBI.h"
#include "chart/intraday/CutMajorIndexTrend.h"
#include "chart/intraday/CutMulIndex.h"
#include "chart/intraday/CutSHSZIndex.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTMajorIndexADL.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/TrendPageTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/UpdateProgramThread.h"
#include "common/settings/PublicData.h"
#include "host/InfoBrowserRequest.h"
#include "platform/base/Archive.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

namespace {

using namespace trendpagetest;

// One day record of the index answers: value, cumulative volume and the type's extra fields.
struct Day {
    std::int32_t value = 0;
    std::uint32_t total = 0;
    std::int32_t x = 0, y = 0;  // ADL / buying and selling / lead / counts A and B
    std::int16_t a = 0, b = 0;
};

// A view that keeps the data tips it is asked to show.
class TipView : public PageView {
public:
    int HandleRequest(std::uint32_t command, void* record) override
    {
        if (command == 30010 && record)
            tips.push_back(*static_cast<DataTipInfo*>(record));
        return 1;
    }
    std::vector<DataTipInfo> tips;
};

class IndexPages : public TrendPageFixture {
protected:
    void SetUp() override
    {
        TrendPageFixture::SetUp();
        using instrtest::WireMarket;
        ASSERT_NE(instrtest::Load(WireMarket("深圳", 0x1200, kDate, 1, {{"指数", 0x1200, 10, 0, 1000}},
                                             {{"深证成指", 0x1200, "2A01  ", 1000000, 0},
                                              {"成份A指", 0x1200, "2A02  ", 1100000, 0},
                                              {"成份B指", 0x1200, "2A03  ", 1200000, 0},
                                              {"深证综指", 0x1200, "2C01  ", 500000, 0},
                                              {"深证新指", 0x1200, "2D01  ", 510000, 0},
                                              {"深证工业", 0x1200, "2C02  ", 520000, 0},
                                              {"深证商业", 0x1200, "2C03  ", 530000, 0},
                                              {"深证地产", 0x1200, "2C04  ", 540000, 0},
                                              {"深证公用", 0x1200, "2C05  ", 550000, 0},
                                              {"深证金融", 0x1200, "2C06  ", 560000, 0}})),
                  nullptr);
        tipView.window = &window;
        tipView.SetKind(kTrendSubNone);
        GetPublicData()->ClearOptions(kOptionCrossActive, 0);
    }
    static std::vector<std::uint8_t> Answer(std::uint16_t type, std::uint32_t owner, const CodeInfo& code,
                                            const std::vector<Day>& days, int claimed = -1)
    {
        const std::size_t size = type == 0x0703 ? 8 : (type == 0x0704 ? 12 : 16);
        std::vector<std::uint8_t> b = AnswerHead(100 + size * days.size(), type, owner, code);
        Put16(b, 96, std::uint16_t(claimed >= 0 ? claimed : int(days.size())));
        for (std::size_t i = 0; i < days.size(); ++i) {
            const std::size_t at = 100 + size * i;
            Put32(b, at, std::uint32_t(days[i].value));
            Put32(b, at + 4, days[i].total);
            if (type == 0x0704) {
                Put32(b, at + 8, std::uint32_t(days[i].x));
            } else if (type == 0x0706) {
                Put32(b, at + 8, std::uint32_t(days[i].x));
                Put32(b, at + 12, std::uint32_t(days[i].y));
            } else if (size == 16) {
                Put16(b, at + 8, std::uint16_t(days[i].x));
                Put16(b, at + 10, std::uint16_t(days[i].a));
                Put16(b, at + 12, std::uint16_t(days[i].b));
            }
        }
        return b;
    }
    // A 0x0A01 push of index items (code, minute, 80-byte body with the breadth fields).
    struct PushItem {
        CodeInfo code;
        int minute = 0;
        std::int32_t value = 0;
        std::uint32_t total = 0;
        std::int32_t buying = 0, selling = 0, adl = 0;
        std::int16_t a = 0, b = 0;
    };
    static std::vector<std::uint8_t> Push(const std::vector<PushItem>& items)
    {
        std::vector<std::uint8_t> p(20, 0);
        Put16(p, 0, 0x0A01);
        Put32(p, 16, std::uint32_t(items.size()));
        for (const PushItem& item : items) {
            const std::size_t at = p.size();
            p.resize(at + 32 + 80, 0);
            item.code.toBytes(p.data() + at);
            Put16(p, at + 8, std::uint16_t(item.minute));
            const std::size_t body = at + 32;
            Put32(p, body + 12, std::uint32_t(item.value));
            Put32(p, body + 16, item.total);
            Put32(p, body + 32, std::uint32_t(item.buying));
            Put32(p, body + 36, std::uint32_t(item.selling));
            Put16(p, body + 44, std::uint16_t(item.a));
            Put16(p, body + 46, std::uint16_t(item.b));
            Put32(p, body + 60, std::uint32_t(item.adl));
        }
        return p;
    }
    static void Send(CKtBase& page, const std::vector<std::uint8_t>& bytes, CKtView* view, int received = -1)
    {
        CommEventRecord record;
        record.word4 = 4;
        record.total = int(bytes.size());
        record.received = received >= 0 ? received : int(bytes.size());
        record.data = bytes.data();
        page.OnReceiveData(&record, view);
    }
    // The trend page of 1A0001 on the tip view, laid out and filled with n minutes.
    std::unique_ptr<CCutMajorIndexTrend> TrendPage(int n, int kind = 0)
    {
        tipView.GetCurrentCode()->first = kind;
        auto page = std::make_unique<CCutMajorIndexTrend>(plat::Rect{}, Stock(0x1100, "1A0001"), &tipView);
        const plat::Rect rect{0, 0, 480, 300};
        page->SetRect(&rect, &tipView);
        std::vector<Day> days;
        for (int i = 0; i < n; ++i)
            days.push_back({3000000 + 1000 * i, std::uint32_t(100 * (i + 1)), 0, 0, std::int16_t(10 + i), 5});
        Send(*page, Answer(kind ? 0x0702 : 0x0703, page->GetHandle(), page->GetStock()->key, days), &tipView);
        return page;
    }
    // Info items handed to the page as an info push: times hhmmss and titles.
    static void GiveInfo(CCutMajorIndexTrend& page, CKtView* view,
                         const std::vector<std::pair<std::int32_t, std::string>>& items)
    {
        SetInfoPushDecoder([items](const std::uint8_t*, int, InfoIndexSubList* list) {
            list->days.push_back({kDate, {}});
            for (const auto& [time, title] : items) {
                InfoIndexSubList::Item item;
                item.setSecondKey(time);
                const std::string gbk = plat::toGbk(title);
                std::memcpy(item.bytes.data() + 11, gbk.data(), std::min<std::size_t>(gbk.size(), 200));
                list->days.back().items.push_back(item);
            }
            return true;
        });
        std::vector<std::uint8_t> push(24, 0);
        Put16(push, 0, 0x0103);
        push[2] = charttest::AskWithInfoPath(page, static_cast<charttest::RecordingView&>(*view));
        CommEventRecord record;
        record.word4 = 4;
        record.total = record.received = int(push.size());
        record.data = push.data();
        page.OnDataNotify(&record, view);
        SetInfoPushDecoder(nullptr);
    }
    struct CtrlHeld {
        explicit CtrlHeld(plat::Window& w) : window(w) { plat::test::injectKey(window, plat::WM_KEYDOWN, plat::VK_CONTROL); }
        ~CtrlHeld() { plat::test::injectKey(window, plat::WM_KEYUP, plat::VK_CONTROL); }
        plat::Window& window;
    };

    TipView tipView;
};

TEST_F(IndexPages, TheCursorKeysOfTheIndexTrendPage)
{
    auto page = TrendPage(10);
    ASSERT_EQ(page->GetCount(), 10);
    ASSERT_EQ(page->GetTrendFigure()->GetStartIndex(), 0);
    EXPECT_EQ(page->OnToolKey(plat::VK_RIGHT, 1, 0, &tipView), 1);
    EXPECT_TRUE(GetPublicData()->HasOptions(kOptionCrossActive, 0)) << "Right with the cursor off turns it on";
    EXPECT_EQ(page->GetCursorIndex(), 0) << "at the first visible minute";
    EXPECT_EQ(page->m_nCrossMode, 1);
    ASSERT_EQ(page->GetDataWindowTexts().size(), 4u);
    const std::string label = page->FormatTime(nullptr, 0, {}, 1);
    EXPECT_EQ(page->GetDataWindowTexts()[0], "+" + label.substr(6)) << "the trading day's minutes show their clock";
    EXPECT_EQ(page->OnToolKey(plat::VK_LEFT, 1, 0, &tipView), 0) << "Left at 0 with the first visible bar 0";
    EXPECT_EQ(page->GetCursorIndex(), 0);
    page->OnToolKey(plat::VK_RIGHT, 1, 0, &tipView);
    page->OnToolKey(plat::VK_RIGHT, 1, 0, &tipView);
    EXPECT_EQ(page->GetCursorIndex(), 2);
    {
        CtrlHeld ctrl(window);
        page->OnToolKey(plat::VK_RIGHT, 1, 0, &tipView);
        EXPECT_EQ(page->GetCursorIndex(), 9) << "a quarter of the visible minutes, cut to the last filled one";
    }
    EXPECT_EQ(page->OnToolKey(plat::VK_ESCAPE, 1, 0, &tipView), 1) << "consumed in cross-cursor mode";
    EXPECT_FALSE(GetPublicData()->HasOptions(kOptionCrossActive, 0));

    page->MoveCrossCursor(-1, -1, &tipView);
    EXPECT_EQ(page->m_nCrossMode, 0);
    EXPECT_EQ(page->OnToolKey(plat::VK_LEFT, 1, 0, &tipView), 1);
    EXPECT_EQ(page->GetCursorIndex(), 9) << "Left with the cursor off starts at the last minute";
    page->MoveCrossCursor(-1, -1, &tipView);
    EXPECT_EQ(page->OnToolKey(plat::VK_END, 1, 0, &tipView), 1);
    EXPECT_EQ(page->GetCursorIndex(), -1);
    EXPECT_EQ(page->OnToolKey(plat::VK_HOME, 1, 0, &tipView), 1);
}

TEST_F(IndexPages, InfoMinesOfTheIndexTrendPage)
{
    auto page = TrendPage(20);
    const int before = InfoBrowserRequestCount();
    {
        CtrlHeld ctrl(window);
        EXPECT_EQ(page->OnToolKey(plat::VK_RETURN, 1, 0, &tipView), 2);
        EXPECT_EQ(InfoBrowserRequestCount(), before) << "without a list nothing opens";
    }
    // 09:35 is minute 5; 20:00 lies outside the trading segments.
    GiveInfo(*page, &tipView, {{93500, "  沪指收涨 "}, {200000, "夜间公告"}});
    ASSERT_NE(page->GetInfoMineList(), nullptr);
    EXPECT_EQ(page->Minutes()[5].flags & 1, 1);
    EXPECT_EQ(page->Minutes()[0].flags & 1, 1) << "an item outside the segments marks minute 0";
    // The title is trimmed; a line break follows every item but the group's last.
    EXPECT_EQ(page->InfoMineText(5), "1、沪指收涨\r\n");

    page->OnToolKey(plat::VK_RIGHT, 1, 0, &tipView);
    page->OnToolKey(plat::VK_RIGHT, 1, 0, &tipView);
    ASSERT_EQ(page->GetCursorIndex(), 1);
    {
        CtrlHeld ctrl(window);
        EXPECT_EQ(page->OnToolKey(plat::VK_RETURN, 1, 0, &tipView), 2);
    }
    ASSERT_EQ(InfoBrowserRequestCount(), before + 1);
    const InfoBrowserRequest* asked = LastInfoBrowserRequest();
    EXPECT_EQ(asked->item, nullptr) << "no info mine at the cursor: the browser opens without an item";
    EXPECT_EQ(asked->list, page->GetInfoMineList());
    EXPECT_EQ(asked->pathKey, "%s分时资讯路径");
    EXPECT_EQ(asked->iniFile, "infopath.ini");
    EXPECT_EQ(page->OnToolKey(plat::VK_RETURN, 1, 0, &tipView), 1) << "Enter alone is consumed";

    // A hover two minutes off the marked minute shows its items.
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page->Draw(&dc, nullptr);
    CDrawTMajorIndexTrend* trend = page->GetTrendFigure();
    const plat::Rect plot = trend->GetLinear()->GetDrawRect();
    const int x = trend->GetBarXAbs(7);
    ASSERT_TRUE(plot.contains({x, plot.top + 5}));
    ASSERT_EQ(trend->GetBarNumberAt({x, plot.top + 5}, true), 8) << "bar numbers count from 1";
    EXPECT_EQ(page->ShowInfoMine(0, x, plot.top + 5, 0, 0), 1);
    ASSERT_EQ(tipView.tips.size(), 1u);
    EXPECT_EQ(tipView.tips[0].title, "大盘信息地雷");
    EXPECT_EQ(tipView.tips[0].text, "1、沪指收涨\r\n");
    EXPECT_EQ(page->ShowInfoMine(0, plot.right + 50, plot.top + 5, 0, 0), 0) << "outside the plot";

    // The double click opens the item of the marked minute near the cursor.
    page->MoveCrossCursor(4, 0, &tipView);
    EXPECT_TRUE(page->OnLButtonDblClk(0, x, plot.top + 5, &tipView));
    ASSERT_EQ(InfoBrowserRequestCount(), before + 2);
    ASSERT_NE(LastInfoBrowserRequest()->item, nullptr);
    EXPECT_EQ(LastInfoBrowserRequest()->item->time(), 93500);
}

TEST_F(IndexPages, ALeadPageDrawsTheIndexTheLeadLineAndTheLongShortBars)
{
    auto page = TrendPage(60, 18);
    ASSERT_TRUE(page->IsLeadMode());
    EXPECT_EQ(page->GetDisplayMode(), 1) << "a lead page answers display mode 1";
    page->SetDisplayMode(0);
    EXPECT_EQ(page->GetDisplayMode(), 1) << "and ignores a new one";
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page->Draw(&dc, nullptr);
    const plat::Color leadColour = GetPublicData()->FindColorEntry("均线")->crColor;
    const plat::Color lineColour = GetPublicData()->FindColorEntry("分时图, 价格线")->crColor;
    int lead = 0, line = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const plat::Color c = plat::fromPixel(image.pixel(x, y));
            lead += c == leadColour;
            line += c == lineColour;
        }
    EXPECT_GT(lead, 20) << "the lead line";
    EXPECT_GT(line, 20) << "the index line";
}

TEST_F(IndexPages, TheBreadthPagesSeriesFromAnswersAndPushes)
{
    StockUserInfo* index = Stock(0x1100, "1A0001");
    CCutMajorIndexADLBBI adl(plat::Rect{}, &tipView, index, 21);
    ASSERT_NE(adl.GetIndicatorFigure(), nullptr);
    EXPECT_EQ(adl.GetRequestType(), 0x0704);
    ASSERT_EQ(adl.GetCapacity(), 241);
    int length = 0;
    const std::uint8_t* r = adl.GetRequestData(nullptr, 9, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(charttest::U16At(std::vector<std::uint8_t>(r, r + 28), 0), 0x0704);

    Send(adl, Answer(0x0704, adl.GetHandle(), index->key, {{3001000, 100, 7}, {3002000, 300, 9}, {3003000, 200, 0}}),
         &tipView);
    ASSERT_EQ(adl.GetCount(), 3);
    EXPECT_EQ(adl.Adl()[2], 9) << "an ADL of 0 repeats the one before";
    EXPECT_EQ(adl.Volumes()[2], 0) << "a falling cumulative volume gives 0";
    Send(adl, Answer(0x0703, adl.GetHandle(), index->key, {{3001500, 100}, {3002500, 300}}), &tipView);
    EXPECT_EQ(adl.GetCount(), 2);
    EXPECT_EQ(adl.Minutes()[1].value, 3002500);
    EXPECT_EQ(adl.Adl()[2], 9) << "a trend answer leaves the ADL series";
    Send(adl, Push({{index->key, 3, 3004000, 250, 0, 0, 44}}), &tipView);
    EXPECT_EQ(adl.GetCount(), 4);
    EXPECT_EQ(adl.Adl()[2], adl.Adl()[1]) << "a gap repeats the ADL";
    EXPECT_EQ(adl.Adl()[3], 44);
    EXPECT_EQ(adl.Volumes()[3], 0) << "below the last total";
    EXPECT_EQ(adl.GetLastTotal(), 300);

    CCutMajorIndexADLBBI bbi(plat::Rect{}, &tipView, index, 31);
    Send(bbi, Answer(0x0705, bbi.GetHandle(), index->key, {{3001000, 100, 0, 0, 9, 4}, {3002000, 200, 0, 0, 3, 8}}),
         &tipView);
    EXPECT_EQ(bbi.LongShorts()[0], 5);
    EXPECT_EQ(bbi.LongShorts()[1], -5);
    Send(bbi, Push({{index->key, 1, 3002100, 260, 0, 0, 0, 7, 1}}), &tipView);
    EXPECT_EQ(bbi.LongShorts()[1], 0) << "a pushed minute's long/short waits for the next day answer";
    EXPECT_EQ(bbi.Volumes()[1], 160);

    CCutMajorIndexADLBBI power(plat::Rect{}, &tipView, index, 23);
    Send(power, Answer(0x0706, power.GetHandle(), index->key, {{3001000, 100, 50, 60}, {3002000, 200, 0, 70}}),
         &tipView);
    EXPECT_EQ(power.Buying()[1], 50);
    EXPECT_EQ(power.Selling()[1], 70);
    Send(power, Answer(0x0706, power.GetHandle() + 1, index->key, {{1, 1, 1, 1}}), &tipView);
    EXPECT_EQ(power.GetCount(), 2) << "another owner";

    CCutMajorIndexADLBBI none(plat::Rect{}, &tipView, index, 40);
    EXPECT_EQ(none.GetIndicatorFigure(), nullptr);
    EXPECT_EQ(none.GetStock(), nullptr) << "another kind keeps no instrument";
    EXPECT_EQ(none.GetCapacity(), 0);
}

TEST_F(IndexPages, TheBreadthPageLayoutKeysAndTitle)
{
    StockUserInfo* index = Stock(0x1100, "1A0001");
    CCutMajorIndexADLBBI page(plat::Rect{}, &tipView, index, 22);
    const plat::Rect rect{0, 0, 400, 200};
    page.SetRect(&rect, &tipView);
    plat::Rect trend{}, volume{}, indicator{};
    page.GetTrendFigure()->GetRect(&trend);
    page.GetVolumeFigure()->GetRect(&volume);
    page.GetIndicatorFigure()->GetRect(&indicator);
    EXPECT_EQ(trend, (plat::Rect{0, 0, 400, 100}));
    EXPECT_EQ(volume, (plat::Rect{0, 100, 400, 150}));
    EXPECT_EQ(indicator, (plat::Rect{0, 150, 400, 200}));
    plat::Rect splitter{};
    page.FindChildById(0x10001)->GetRect(&splitter);
    EXPECT_EQ(splitter.top, 150);

    EXPECT_FALSE(page.OnKeyDown(0x28, 0, 0));
    EXPECT_EQ(page.GetBarWidthLevel(), 0);
    page.OnKeyDown(0x28, 0, 0);
    EXPECT_EQ(page.GetBarWidthLevel(), 0) << "Down at 0";
    page.SetBarWidthLevel(7);
    page.OnKeyDown(0x26, 0, 0);
    EXPECT_EQ(page.GetBarWidthLevel(), 7) << "Up at 7";

    QImage image = paintertest::BlackImage(400, 200);
    plat::Dc dc{image};
    page.DrawTitleText(&dc, 0);
    EXPECT_EQ(page.LastTitleTexts(), (std::vector<std::string>{index->GetName(), "分时", "成交量", "多空指标"}));
}

TEST_F(IndexPages, TheShanghaiShenzhenPageRequestsAndFillsBothIndexes)
{
    CCutSHSZIndex page(plat::Rect{}, nullptr, &tipView);
    ASSERT_TRUE(page.IsActive());
    ASSERT_EQ(page.Record(0)->key, CodeInfo(0x1100, "1A0001"));
    ASSERT_EQ(page.Record(1)->key, CodeInfo(0x1200, "2A01  "));
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = -1;
    EXPECT_EQ(page.GetRequestData(nullptr, 3, &length, 0, 0, &buffers, &lengths), nullptr);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(buffers.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const std::vector<std::uint8_t> b(buffers[std::size_t(k)], buffers[std::size_t(k)] + lengths[std::size_t(k)]);
        ASSERT_EQ(b.size(), 28u);
        EXPECT_EQ(charttest::U16At(b, 0), 0x0703);
        EXPECT_EQ(charttest::U32At(b, 4), page.TrendFigure(k)->GetHandle()) << "each index's trend figure";
        EXPECT_EQ(CodeInfo::fromBytes(b.data() + 8), page.Record(k)->key);
        EXPECT_EQ(CodeInfo::fromBytes(b.data() + 20), page.Record(k)->key);
    }

    const CodeInfo sz = page.Record(1)->key;
    const std::int32_t prev = page.Record(1)->preClose;
    Send(page, Answer(0x0703, page.TrendFigure(1)->GetHandle(), sz, {{0, 0}, {1001000, 100}, {0, 0}, {0, 150}}),
         &tipView);
    const IndexMinuteSeries& s = page.Series(1);
    ASSERT_EQ(s.count, 4);
    EXPECT_EQ(s.minutes[0].value, prev) << "an empty first record starts at the previous close";
    EXPECT_EQ(s.minutes[2].value, 1001000) << "a later empty record repeats the minute before";
    EXPECT_EQ(s.minutes[3].value, 0) << "a value of 0 with a volume is kept";
    EXPECT_EQ(page.Series(0).count, 0) << "the other index is untouched";
    Send(page, Push({{sz, 7, 1002000, 120}}), &tipView);
    EXPECT_EQ(s.count, 8) << "minute count + 3: three copies and the minute";
    EXPECT_EQ(s.minutes[6].value, s.minutes[3].value);
    EXPECT_EQ(s.volumes[5], 0);
    EXPECT_EQ(s.volumes[7], 0) << "a falling cumulative volume gives 0";
    Send(page, Answer(0x0703, page.TrendFigure(0)->GetHandle(), sz, {{1, 1}}), &tipView);
    EXPECT_EQ(s.count, 8) << "the owner and code must match one index";

    // A value at the previous close: name and value, the value in the level colour, no change.
    Send(page, Answer(0x0703, page.TrendFigure(1)->GetHandle(), sz, {{prev, 100}}), &tipView);
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page.Draw(&dc, nullptr);
    const std::vector<CToptextType>& title = page.LastTitleItems(1);
    ASSERT_EQ(title.size(), 3u);
    EXPECT_EQ(title[0].strText, page.Record(1)->GetName());
    EXPECT_DOUBLE_EQ(title[1].dValue, prev / 1000.0);
    EXPECT_EQ(title[1].clrText, GetPublicData()->FindColorEntry("平盘")->crColor);
    EXPECT_DOUBLE_EQ(title[2].dValue, 0.0) << "no change written";
    EXPECT_EQ(title[2].bFlags, 0) << "no arrow: the colour gives the direction";
    EXPECT_EQ(page.LastTitleItems(0).size(), 1u) << "an index without minutes shows its name only";
}

TEST_F(IndexPages, TheShanghaiShenzhenLayoutAndKeys)
{
    CCutSHSZIndex page(plat::Rect{}, nullptr, &tipView);
    const plat::Rect rect{0, 0, 400, 100};
    page.SetRect(&rect, &tipView);
    const int heights[4] = {32, 16, 32, 20};
    CKtBase* panes[4] = {page.TrendFigure(0), page.VolumeFigure(0), page.TrendFigure(1), page.VolumeFigure(1)};
    int top = 0;
    for (int i = 0; i < 4; ++i) {
        plat::Rect r{};
        panes[i]->GetRect(&r);
        EXPECT_EQ(r.top, top) << i;
        EXPECT_EQ(r.height(), heights[i]) << i;
        top = r.bottom;
    }
    plat::Rect splitter{};
    page.FindChildById(0x10002)->GetRect(&splitter);
    EXPECT_EQ(splitter.top, 80);

    page.OnKeyDown(0x28, 0, 0);
    EXPECT_EQ(page.GetBarWidthLevel(), 0);
    page.OnKeyDown(0x28, 0, 0);
    EXPECT_EQ(page.GetBarWidthLevel(), 0);
    page.SetBarWidthLevel(7);
    page.OnKeyDown(0x26, 0, 0);
    EXPECT_EQ(page.GetBarWidthLevel(), 7);

    Send(page, Answer(0x0703, page.TrendFigure(0)->GetHandle(), page.Record(0)->key, {{3000100, 1}, {3000200, 2}}),
         &tipView);
    EXPECT_EQ(page.OnToolKey(plat::VK_HOME, 1, 0, &tipView), 1);
    ASSERT_EQ(page.GetCursorIndex(), 0);
    EXPECT_EQ(page.OnToolKey(plat::VK_LEFT, 1, 0, &tipView), 0) << "Left at 0 with the first visible bar 0";
    EXPECT_EQ(page.GetCursorIndex(), 0);
    EXPECT_EQ(page.OnToolKey(plat::VK_END, 1, 0, &tipView), 1);
    EXPECT_EQ(page.GetCursorIndex(), 1);
    EXPECT_EQ(page.TrendFigure(1)->GetCursorIndex(), 1) << "every figure follows";
}

TEST_F(IndexPages, TheCategoryPageChoosesSixIndexesAndLaysThemOut)
{
    StockUserInfo* market = Stock(0x1200, "2A01  ");
    ASSERT_NE(market, nullptr);
    CCutMulIndex page(plat::Rect{}, market, &tipView);
    ASSERT_TRUE(page.IsActive());
    const char* expected[6] = {"2C01  ", "2C02  ", "2C03  ", "2C04  ", "2C05  ", "2C06  "};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(page.Record(k)->key, CodeInfo(0x1200, expected[k])) << "2D01 is passed over, slot " << k;

    const plat::Rect rect{10, 20, 310, 220};
    page.SetRect(&rect, &tipView);
    plat::Rect r[6];
    for (int k = 0; k < 6; ++k)
        page.TrendFigure(k)->GetRect(&r[k]);
    EXPECT_EQ(r[0], (plat::Rect{10, 20, 110, 120}));
    EXPECT_EQ(r[1], (plat::Rect{110, 20, 210, 120}));
    EXPECT_EQ(r[2].width(), 98);
    EXPECT_EQ(r[3].top, 120);
    EXPECT_EQ(r[5].bottom, 220);
    plat::Rect columns[2];
    page.FindChildById(0x11000)->GetRect(&columns[0]);
    page.FindChildById(0x11001)->GetRect(&columns[1]);
    EXPECT_EQ(columns[0].left, 110);
    EXPECT_EQ(columns[1].left, 210);

    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    page.GetRequestData(nullptr, 3, nullptr, 0, 0, &buffers, &lengths);
    ASSERT_EQ(buffers.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(CodeInfo::fromBytes(buffers[std::size_t(k)] + 8), CodeInfo(0x1200, expected[k])) << k;

    const IndexMinuteSeries& s = page.Series(2);
    Send(page, Answer(0x0703, page.TrendFigure(2)->GetHandle(), page.Record(2)->key, {{530500, 10}, {0, 20}}),
         &tipView);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s.minutes[1].value, 530500) << "a value of 0 repeats the minute before, volume or not";

    page.SwitchStock(Stock(0x1100, "1A0001"));
    EXPECT_EQ(page.Record(0)->key, CodeInfo(0x1200, "2C01  ")) << "another instrument keeps the six indexes";
    EXPECT_EQ(s.count, 0) << "set up again";
}

TEST_F(IndexPages, LoadedPagesBuildTheirFiguresAndKeepTheirIndexes)
{
    const auto store = [](CKtBase& page) {
        plat::Archive out;
        page.Serialize(out);
        EXPECT_TRUE(out.ok());
        return out.take();
    };
    StockUserInfo* index = Stock(0x1100, "1A0001");
    {
        CCutMajorIndexADLBBI source(plat::Rect{}, &tipView, index, 23);
        const std::vector<std::uint8_t> bytes = store(source);
        CCutMajorIndexADLBBI loaded;
        loaded.SetView(&tipView);
        plat::Archive in{std::span<const std::uint8_t>(bytes)};
        loaded.Serialize(in);
        EXPECT_EQ(loaded.GetKind(), 23);
        ASSERT_NE(loaded.GetIndicatorFigure(), nullptr) << "the stored kind's figures";
        EXPECT_NE(dynamic_cast<CDrawTBuySellPower*>(loaded.GetIndicatorFigure()), nullptr);
        EXPECT_EQ(loaded.GetCapacity(), 241);
        EXPECT_EQ(loaded.GetStock()->key, index->key);
    }
    {
        CCutMajorIndexTrend source(plat::Rect{}, index, &tipView);
        const std::vector<std::uint8_t> bytes = store(source);
        CCutMajorIndexTrend loaded;
        loaded.SetView(&tipView);
        plat::Archive in{std::span<const std::uint8_t>(bytes)};
        loaded.Serialize(in);
        ASSERT_NE(loaded.GetTrendFigure(), nullptr);
        EXPECT_NE(loaded.FindChildById(0x10000), nullptr) << "and its splitter";
        EXPECT_EQ(loaded.GetCapacity(), 241);
    }
    {
        CCutMulIndex source(plat::Rect{}, Stock(0x1200, "2A01  "), &tipView);
        const std::vector<std::uint8_t> bytes = store(source);
        CCutMulIndex loaded;
        loaded.SetView(&tipView);
        plat::Archive in{std::span<const std::uint8_t>(bytes)};
        loaded.Serialize(in);
        ASSERT_TRUE(loaded.IsActive());
        ASSERT_NE(loaded.TrendFigure(5), nullptr);
        EXPECT_EQ(loaded.Record(5)->key, CodeInfo(0x1200, "2C06  "));
        EXPECT_EQ(loaded.Series(5).capacity, 241) << "set up";
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 10);
        CCutMulIndex shortened;
        shortened.SetView(&tipView);
        plat::Archive part{std::span<const std::uint8_t>(cut)};
        shortened.Serialize(part);
        EXPECT_FALSE(shortened.IsActive()) << "a short part leaves the page as it was";
    }
}

} // namespace
