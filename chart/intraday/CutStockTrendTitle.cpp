// The intraday page's title line, the info mines on its minutes and the day's text export.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/intraday/InfoItemTitle.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/ToptextType.h"
#include "common/UpdateProgramThread.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "common/instruments/MarketTypes.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "host/InfoBrowserRequest.h"
#include "info/InfoIndexSubList.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint16_t kTitleForex = 0x8000;
constexpr int kTitleCompactState = 2;
constexpr int kInfoHotBand = 17;
constexpr int kInfoReach = 3;
constexpr std::uint32_t kInfoDoubleClickRequest = 17;
constexpr int kExportBaseMode = 2;
constexpr const char* kTitleInfoPathKey = "%s分时资讯路径";
constexpr const char* kTitleInfoPathFile = "infopath.ini";
constexpr int kTitleInfoBrowserMode = 2;
constexpr plat::Color kTitleCurrentName = 0xFFFFFF;
constexpr double kTitleTiny = 0.0001;

plat::Color TitleColor(const char* name) { return gfx_support::EntryColor(gfx_support::NamedColor(name)); }

plat::Color TitleInverseBackground() { return gfx_support::InverseBackColor(); }

std::int32_t TitleQuoteValue(const StockHistoryTendHeadEx& head, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, head.quote.data() + at, sizeof v);
    return v;
}

struct EtfLineTitle {
    std::int16_t id;
    std::string name;
};

// The registered line ids of the order-book lines and their names.
const std::vector<EtfLineTitle>& EtfLineTitles()
{
    static const std::vector<EtfLineTitle> titles = [] {
        static const char* const kLevels[] = {"一", "二", "三", "四", "五"};
        std::vector<EtfLineTitle> out;
        const struct {
            std::int16_t first;
            const char* side;
        } groups[] = {{2, "ETF买盘价"}, {7, "ETF卖盘价"}, {12, "买盘价"}, {17, "卖盘价"}};
        for (const auto& g : groups)
            for (int i = 0; i < 5; ++i)
                out.push_back({std::int16_t(g.first + i), std::string(g.side) + kLevels[i]});
        out.push_back({26, "IOPV曲线"});
        return out;
    }();
    return titles;
}

plat::Color EtfLineColor(int k)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->GetIndicatorLineColor(k) : nullptr;
    return entry ? entry->crColor : TitleColor("分时图, 价格线");
}

constexpr std::size_t kTitleQuoteHigh = 4;
constexpr std::size_t kTitleQuoteLow = 8;
constexpr std::size_t kTitleQuoteLatest = 12;

} // namespace

int CCutStockTrend::DrawTitleText(plat::Dc* dc, int)
{
    CKtLinear* painter = m_pTrend ? m_pTrend->GetLinear() : nullptr;
    if (!dc || !painter)
        return 0;
    painter->BeginDraw(dc);
    const int answer = DrawTitleText(painter, nullptr);
    painter->EndDraw();
    return answer;
}

int CCutStockTrend::DrawTitleText(CKtLinear* painter, const std::vector<const CToptextType*>* extra)
{
    if (!painter || !m_pStock)
        return 0;
    TitleForm form = TitleForm::None;
    const std::vector<CToptextType> items = BuildTitleItems(&form);
    std::vector<const CToptextType*> list;
    for (const CToptextType& item : items)
        list.push_back(&item);
    switch (form) {
    case TitleForm::Compact: ::DrawTitleItems(painter, list); break;
    case TitleForm::Lines: painter->DrawTitleTexts(list); break;
    case TitleForm::Page:
        if (extra)
            list.insert(list.end(), extra->begin(), extra->end());
        m_nTitleRight = std::int16_t(painter->DrawTitleTexts(list));
        break;
    case TitleForm::None: break;
    }
    return 0;
}

std::vector<CToptextType> CCutStockTrend::BuildTitleItems(TitleForm* form)
{
    *form = TitleForm::None;
    std::vector<CToptextType> items;
    if (!m_pStock)
        return items;
    PaneHost* view = m_pView;
    const std::uint16_t market = StockMarket();
    const auto add = [&items](std::string text, plat::Color colour, double value = 0.0, std::int16_t decimals = 0,
                              std::uint8_t flags = 0) {
        CToptextType item;
        item.strText = std::move(text);
        item.clrText = colour;
        item.dValue = value;
        item.nDecimals = decimals;
        item.bFlags = flags;
        items.push_back(std::move(item));
    };
    if (view && view->IsSpecialState() && !view->TestState(kTitleCompactState)) {
        if (!RequestHasProvider(view->GetViewWnd()))
            return items;
        const std::int32_t reference = m_pReference && *m_pReference != 0 ? *m_pReference : m_pStock->preClose;
        const double unit = std::max(1, GetPriceUnit(&m_pStock->key));
        const std::int16_t d = std::int16_t(GetPriceDecimals(&m_pStock->key));
        const std::int32_t latest = TitleQuoteValue(m_head, kTitleQuoteLatest);
        const std::int32_t high = TitleQuoteValue(m_head, kTitleQuoteHigh);
        const std::int32_t low = TitleQuoteValue(m_head, kTitleQuoteLow);
        const auto colourOf = [reference](std::int32_t v) {
            return TitleColor(v > reference ? "上涨" : (v < reference ? "下跌" : "平盘"));
        };
        if (view->IsCurrentView())
            add(m_pStock->GetName(), kTitleCurrentName, 0.0, 0, kToptextBlueBack);
        else
            add(m_pStock->GetName(), TitleInverseBackground());
        if (latest == 0) {
            const plat::Color plain = TitleInverseBackground();
            for (const char* text : {" -", " -%", " 高:", " -", " 低:", " -"})
                add(text, plain);
        } else {
            const double change = (latest - reference) / unit;
            const double percent = reference != 0 ? (latest - reference) * 100.0 / reference : 0.0;
            // An unchanged share dashes both its change and its percentage, as one without trade.
            std::string changeText = " ";
            if (std::fabs(change) <= kTitleTiny)
                changeText += "-";
            if (std::fabs(percent) <= kTitleTiny)
                changeText += " -";
            add(changeText, colourOf(latest), change, d, kToptextArrow);
            add(std::fabs(percent) <= kTitleTiny ? "" : " ", colourOf(latest), percent, 2);
            add("%", colourOf(latest));
            add(" 高:", colourOf(high), high / unit, d);
            add(" 低:", colourOf(low), low / unit, d);
        }
        *form = TitleForm::Compact;
        return items;
    }

    if (m_nSubKind == kTrendSubEtf) {
        int k = 0;
        for (const EtfLineTitle& line : EtfLineTitles())
            if (m_lineMain.HasSet(line.id))
                add(line.name, EtfLineColor(k++));
        *form = TitleForm::Lines;
        return items;
    }
    if (HasStyle(kTrendStyleNoButtons))
        return items;
    std::string code;
    if (CPublicData* data = GetPublicData())
        data->GetCodeText(code, &m_pStock->key);
    add(m_pStock->GetName() + " " + code, TitleInverseBackground());
    const plat::Color kindColour = TitleColor("分时图, 价格线");
    if (HasStyle(kTrendStyleMultiDay))
        add("最近" + std::to_string(m_nDays + 1) + "日分时", kindColour);
    else if (HasStyle(kTrendStyleTick))
        add("TICK图", kindColour);
    else
        add("分时", kindColour);
    if ((market & 0xF000) != kTitleForex && !IsPriceOnlyMarket(market))
        add("均线", TitleColor("均线"));
    add("成交量", TitleColor("成交量纵坐标文本"));
    switch (m_nSubKind) {
    case kTrendSubBuySell: add("买卖力道", TitleColor("买卖力道纵坐标文本")); break;
    case kTrendSubVolumeRatio: add("量比指标", TitleColor("量比纵坐标文本")); break;
    case kTrendSubHolding: add("总持指标", TitleColor("成交量纵坐标文本")); break;
    default: break;
    }
    for (CDrawTStockTrendAdd* overlay : Overlays())
        if (overlay && overlay->GetStock())
            add(overlay->GetStock()->GetName(), overlay->GetColorEntry() ? overlay->GetColorEntry()->crColor
                                                                         : TitleInverseBackground());
    *form = TitleForm::Page;
    return items;
}

void CCutStockTrend::SetInfoList(std::unique_ptr<InfoIndexSubList> list)
{
    m_pInfoList = std::move(list);
    if (!m_pMinutes.empty())
        ApplyInfoMines(m_pMinutes.data(), std::min<int>(m_nMinuteCount, int(m_pMinutes.size())));
}

void CCutStockTrend::ApplyInfoMines(TrendMinute* minutes, int count)
{
    if (!m_pInfoList || !minutes || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        minutes[i].flags = 0;
        minutes[i].dayEntry = nullptr;
    }
    const int market = StockMarket();
    for (const InfoIndexSubList::DayEntry& day : m_pInfoList->days)
        for (const InfoIndexSubList::Item& item : day.items) {
            const int i = m_pStock ? MinuteIndexOfTime(market, item.time() / 100) : 0;
            if (i >= 0 && i < count) {
                minutes[i].flags = std::int16_t(minutes[i].flags | kTrendMinuteInfoMine);
                minutes[i].dayEntry = &day;
            }
        }
    if (m_pView)
        m_pView->InvalidateObject(this);
}

int CCutStockTrend::FindInfoMineNear(int x, int y, int start) const
{
    if (!m_pView || !m_pTrend || m_pMinutes.empty())
        return -1;
    CKtLinear* painter = m_pTrend->GetLinear();
    if (!painter)
        return -1;
    plat::Rect band = painter->GetDrawRect();
    band.bottom = std::min(band.bottom, band.top + kInfoHotBand);
    if (!band.contains({x, y}))
        return -1;
    const int last = std::min({start + kInfoReach, int(m_nFilled), int(m_pMinutes.size())});
    for (int i = std::max(start - kInfoReach, 0); i < last; ++i)
        if (m_pMinutes[std::size_t(i)].dayEntry)
            return (m_pMinutes[std::size_t(i)].flags & kTrendMinuteInfoMine) ? i : -1;
    return -1;
}

int CCutStockTrend::ShowInfoMine(int, int x, int y, int, int)
{
    if (!m_pTrend || !m_pView)
        return 0;
    const int s = m_pTrend->GetBarNumberAt({x, y}, true);
    int i = FindInfoMineNear(x, y, s);
    if (i < 0)
        return 0;
    const auto* day = static_cast<const InfoIndexSubList::DayEntry*>(m_pMinutes[std::size_t(i)].dayEntry);
    if (HasStyle(kTrendStyleMultiDay))
        i %= m_nDayMinutes + 1;
    const int market = StockMarket();
    std::string text;
    int number = 0;
    for (std::size_t k = 0; k < day->items.size(); ++k) {
        const InfoIndexSubList::Item& item = day->items[k];
        if (MinuteIndexOfTime(market, item.time() / 100) != i)
            continue;
        text += std::to_string(++number) + "、" + InfoItemTitle(item);
        if (k + 1 < day->items.size())
            text += "\r\n";
    }
    if (text.empty())
        return 0;
    DataTipInfo tip;
    tip.title = "个股信息地雷";
    tip.text = text;
    return m_pView->HandleRequest(kShowDataTipCommand, &tip);
}

bool CCutStockTrend::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (view && (view->TestState(kTitleCompactState) || view->IsViewActive()) && view->IsSpecialState())
        return false;
    if (CCutBase::OnLButtonDblClk(flags, x, y, view))
        return true;
    if (!view)
        return false;
    view->HandleRequest(kInfoDoubleClickRequest, nullptr);
    int s = m_nCrossBarIndex;
    if (s < 0 || s >= m_nFilled || std::size_t(s) >= m_pMinutes.size() || !m_pMinutes[std::size_t(s)].dayEntry)
        s = m_pTrend ? FindInfoMineNear(x, y, m_pTrend->GetBarNumberAt({x, y}, true)) : -1;
    if (s < 0)
        return false;
    const auto* day = static_cast<const InfoIndexSubList::DayEntry*>(m_pMinutes[std::size_t(s)].dayEntry);
    if (!day || day->items.empty())
        return false;
    plat::Window* window = view->GetViewWnd();
    return ::OpenInfoBrowser(window ? window->id() : 0, kTitleInfoPathKey, &day->items.front(),
                             m_pStock ? &m_pStock->key : nullptr, m_pInfoList.get(), {}, {}, {}, kTitleInfoPathFile,
                             kTitleInfoBrowserMode);
}

std::string CCutStockTrend::BuildExportText(int mode)
{
    if (!m_pStock)
        return {};
    const std::int32_t prev = m_pStock->preClose;
    const int unit = GetPriceUnit(&m_pStock->key);
    const std::int16_t d = std::int16_t(GetPriceDecimals(&m_pStock->key));
    std::string code;
    if (CPublicData* data = GetPublicData())
        data->GetCodeText(code, &m_pStock->key);
    const std::string name = m_pStock->GetName();
    std::string text = mode == 0 ? "股票名称:" + name + "\t股票代码:" + code + "\r\n\r\n"
                                 : "股票名称:\t" + name + "\t股票代码:\t" + code + "\r\n\r\n";
    text += "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
    const int divisor = VolumeDivisor();
    std::string zero;
    FormatIntValue(0, 0, 0, 0, zero, 0);
    const int n = std::min<int>(m_nFilled, int(m_pMinutes.size()));
    for (int i = 0; i < n; ++i) {
        const std::size_t at = std::size_t(i);
        const std::int32_t price = m_pMinutes[at].price;
        std::string cell;
        text += FormatTime(nullptr, i, {}, 0) + "\t";
        FormatIntValue(price, prev, unit, d, cell, 0);
        text += cell + "\t";
        if (price > 0)
            FormatIntValue(price - prev, 0, unit, d, cell, 0);
        else
            cell = zero;
        text += cell + "\t";
        FormatIntValue(at < m_pAvgPrices.size() ? m_pAvgPrices[at] : 0, prev, unit, d, cell, 0);
        text += cell + "\t";
        FormatIntValue((at < m_pVolumes.size() ? m_pVolumes[at] : 0) / divisor, 0, 1, 0, cell, 0);
        text += cell + "\t\r\n";
    }
    return text;
}

int CCutStockTrend::ExportData(const std::string& path, int kind, plat::Window* window)
{
    if (kind == kExportBaseMode)
        return CCutPane::ExportData(path, kind, window);
    plat::Window* owner = window ? window : (m_pView ? m_pView->GetViewWnd() : nullptr);
    if (!m_pStock || !RequestHasProvider(m_pView ? m_pView->GetViewWnd() : nullptr)) {
        plat::messageBox(owner, "保存失败", {}, plat::MB_OK);
        return -1;
    }
    // The file is replaced whole or not at all.
    if (!plat::writeFileAtomic(path, BuildExportText(kind))) {
        plat::messageBox(owner, "保存失败", {}, plat::MB_OK);
        return -1;
    }
    return 1;
}
