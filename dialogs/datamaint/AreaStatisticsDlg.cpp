#include "dialogs/datamaint/AreaStatisticsDlg.h"

#include "controls/ControlHost.h"
#include "chart/KLineData.h"
#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/SubMarket.h"
#include "common/instruments/TradingMinutes.h"
#include "common/settings/PublicData.h"
#include "host/DialogOpeners.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/BinaryRecord.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/SpinButton.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr const char* kAreaStatCaption = "区间统计";
constexpr const char* kAreaStatCaptionSuffix = " 区间统计";
constexpr int kLargeTradeOption = 26177;
constexpr int kDefaultThreshold = 500;
constexpr int kKLineTextCount = 10;
constexpr int kTickTextCount = 18;
constexpr const char* kStatBuyText = "主买";
constexpr const char* kStatSellText = "主卖";
constexpr const char* kShareSample = "188%";
constexpr std::int32_t kNoFinanceValue = std::numeric_limits<std::int32_t>::min();
constexpr int kStockServerKind = 1;
constexpr int kHongKongServerKind = 5;
constexpr const char* kStatClassNames[CAreaStatisticsDlg::kClassCount] = {"主买大单", "主买小单", "主卖大单", "主卖小单",
                                                                      "不明成交"};
constexpr plat::Color kStatClassColours[CAreaStatisticsDlg::kClassCount] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                                                        0xFFFF00};
constexpr plat::Color kStatPieFrame = 0xFFFFFF;
constexpr double kStatPi = 3.14159265358979323846;

const char* const kKLineLabels[kKLineTextCount] = {"开盘价:", "最高价:", "最低价:", "收盘价:", "成交量:",
                                                   "成交额:", "加权均价:", "涨跌幅:", "振幅:", "换手率:"};
const char* const kTickLabels[kTickTextCount] = {"起始时间:", "终止时间:", "分钟数:", "开盘价:", "最高价:",
                                                 "最低价:", "收盘价:", "均价:", "每笔均量:", "涨跌幅:",
                                                 "振幅:", "区间内盘:", "区间外盘:", "成交笔数:", "总成交量:",
                                                 "大单成交:", "主买大单:", "主卖大单:"};

void StatAddButtons(plat::DialogTemplate& tpl, int y)
{
    tpl.pushButton("阶段排序", CAreaStatisticsDlg::kPhaseSortId, {96, y, 56, 14});
    tpl.defPushButton("关闭", plat::IDCANCEL, {160, y, 50, 14});
}

plat::DialogTemplate StatKLineTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CAreaStatisticsDlg::kKLineFormId;
    tpl.caption = kAreaStatCaption;
    tpl.rect = {0, 0, 220, 200};
    tpl.ltext("起始时间:", plat::IDC_STATIC, {8, 10, 40, 10});
    tpl.ltext("", CAreaStatisticsDlg::kStartLabelId, {50, 10, 90, 10});
    tpl.editText(CAreaStatisticsDlg::kStartEditId, {50, 8, 90, 13}, plat::ES_READONLY);
    tpl.add(plat::DlgItemKind::Spin, CAreaStatisticsDlg::kStartSpinId, {}, {142, 8, 10, 13});
    tpl.ltext("终止时间:", plat::IDC_STATIC, {8, 26, 40, 10});
    tpl.ltext("", CAreaStatisticsDlg::kEndLabelId, {50, 26, 90, 10});
    tpl.editText(CAreaStatisticsDlg::kEndEditId, {50, 24, 90, 13}, plat::ES_READONLY);
    tpl.add(plat::DlgItemKind::Spin, CAreaStatisticsDlg::kEndSpinId, {}, {142, 24, 10, 13});
    tpl.ltext("K线数:", plat::IDC_STATIC, {156, 10, 28, 10});
    tpl.ltext("", CAreaStatisticsDlg::kBarCountId, {184, 10, 30, 10});
    for (int i = 0; i < kKLineTextCount; ++i) {
        const int y = 44 + i * 13;
        tpl.ltext(kKLineLabels[i], plat::IDC_STATIC, {8, y, 50, 10});
        tpl.ltext("", CAreaStatisticsDlg::kFirstTextId + i, {60, y, 150, 10});
    }
    StatAddButtons(tpl, 180);
    return tpl;
}

plat::DialogTemplate StatTickTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CAreaStatisticsDlg::kTickFormId;
    tpl.caption = kAreaStatCaption;
    tpl.rect = {0, 0, 330, 290};
    tpl.add(plat::DlgItemKind::Tab, CAreaStatisticsDlg::kTabId, {}, {4, 4, 322, 256});
    tpl.ltext("大单门限(手):", plat::IDC_STATIC, {8, 268, 52, 10});
    tpl.editText(CAreaStatisticsDlg::kThresholdEditId, {62, 266, 40, 13}, plat::ES_NUMBER);
    tpl.pushButton("修改", CAreaStatisticsDlg::kModifyId, {106, 266, 36, 14});
    tpl.add(plat::DlgItemKind::ListView, CAreaStatisticsDlg::kListId, {}, {8, 22, 314, 234},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL, plat::WS_EX_CLIENTEDGE);
    for (int i = 0; i < kTickTextCount; ++i) {
        const int y = 24 + i * 13;
        tpl.ltext(kTickLabels[i], plat::IDC_STATIC, {10, y, 44, 10});
        tpl.ltext("", CAreaStatisticsDlg::kFirstTextId + i, {56, y, 100, 10});
    }
    tpl.ltext("区间统计:", plat::IDC_STATIC, {166, 24, 40, 10});
    tpl.ltext("", CAreaStatisticsDlg::kLegendId, {166, 36, 150, 70});
    tpl.ltext("", CAreaStatisticsDlg::kPieId, {166, 110, 150, 140});
    tpl.pushButton("阶段排序", CAreaStatisticsDlg::kPhaseSortId, {206, 266, 56, 14});
    tpl.defPushButton("关闭", plat::IDCANCEL, {270, 266, 50, 14});
    return tpl;
}

std::string StatPrintf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string StatPrintInt(const char* format, long long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "%d-%02d-%02d" of a YYYYMMDD date (two-digit year, as the dialog has always shown it).
std::string StatDayText(int date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date / 10000 % 100, date / 100 % 100, date % 100);
    return text;
}

std::string StatDayTimeText(const char* format, int date, int hhmm)
{
    char text[48];
    std::snprintf(text, sizeof text, format, date / 10000 % 100, date / 100 % 100, date % 100, hhmm / 100,
                  hhmm % 100);
    return text;
}

std::int32_t StatReadI32(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

void StatPutCode(plat::RecordWriter& out, const CodeInfo& code)
{
    std::uint8_t bytes[CodeInfo::kImageSize] = {};
    code.toBytes(bytes);
    out.bytes(bytes, sizeof bytes);
}

int StatHandUnit(const CodeInfo& code)
{
    const int hand = GetHandUnitOfCode(&code, 0);
    return hand < 1 ? 100 : hand;
}

} // namespace

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockUserInfo* stock, const AnalisysObjData* bars, int periodClass,
                                       plat::Window* parent)
    : COstBaseDialog(StatKLineTemplate(), parent), m_nFormId(kKLineFormId), m_pBars(bars), m_nPeriodClass(periodClass)
{
    if (stock) {
        m_pStock = std::make_unique<StockUserInfo>();
        m_pStock->CopyFrom(stock);
    }
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockUserInfo* stock, COstBaseDialog** ownerSlot, plat::Window* parent)
    : COstBaseDialog(StatTickTemplate(), parent), m_nFormId(kTickFormId), m_ppOwnerSlot(ownerSlot)
{
    bindControl(kThresholdEditId, m_thresholdEdit);
    bindControl(kTabId, m_tab);
    bindControl(kListId, m_list);
    if (stock) {
        m_pStock = std::make_unique<StockUserInfo>();
        m_pStock->CopyFrom(stock);
        const int market = stock->key.market;
        if (FindBourse(MarketClassOf(market))) {
            if (const MarketTypeEntry* type = GetMarketTypeEntry(market)) m_nTradingMinutes = type->minutes;
            GetTimeOfMinuteIndex(&m_dayFirst, market, 0, false);
            GetTimeOfMinuteIndex(&m_dayLast, market, m_nTradingMinutes, true);
        }
    }
    m_nThreshold = kDefaultThreshold;
    if (CPublicData* settings = GetPublicData())
        if (OstSettingProperty* option = settings->LookupSetting(kLargeTradeOption))
            m_nThreshold = std::atoi(option->strValue.c_str());
    m_bRefillList = true;
    if (ownerSlot) {
        SetOwnerSlot(ownerSlot);
        *ownerSlot = this;
        if (createModeless(parent)) show(plat::SW_SHOW);
    }
}

CAreaStatisticsDlg::~CAreaStatisticsDlg() = default;

void CAreaStatisticsDlg::SetRange(AreaStatRange range)
{
    m_range = range;
    if (m_nFormId == kTickFormId) {
        m_nStartMinuteTime = range.startMinuteTime;
        m_nEndMinuteTime = range.endMinuteTime;
        return;
    }
    m_nStartDate = range.start;
    m_nEndDate = range.end;
    if (range.startTime == -1) {
        m_strStart = StatDayText(m_nStartDate);
        m_strEnd = StatDayText(m_nEndDate);
    } else {
        m_strStart = StatDayTimeText("%d-%02d-%02d %02d:%02d", m_nStartDate, range.startTime);
        m_strEnd = StatDayTimeText("%02d-%02d-%02d %02d:%02d", m_nEndDate, range.endTime);
    }
}

double CAreaStatisticsDlg::FormatUnitValue(std::string& out, int value, int scale, bool amount)
{
    float v = float(value);
    const float s = float(scale < 1 ? 1 : scale);
    double shown = 0.0;
    double unit = 1.0;
    if (!amount) {
        if (v >= 100000000.0f / s) {
            shown = v / (100000000.0f / s);
            out = StatPrintf("%.2f亿", shown);
            unit = 1e8;
        } else if (v >= 10000.0f / s) {
            shown = v / (10000.0f / s);
            out = StatPrintf("%.2f万", shown);
            unit = 10000;
        } else if (s == 1.0f) {
            shown = v;
            out = StatPrintf("%.f", shown);
        } else {
            v *= s;
            if (v >= 10000.0f) {
                shown = v / 10000.0f;
                out = StatPrintf("%.2f万", shown);
                unit = 10000;
            } else {
                shown = v;
                out = StatPrintf("%.f", shown);
            }
        }
    } else {
        if (v >= 100000000.0f / s) {
            shown = v / (100000000.0f / s);
            out = StatPrintf("%.2f千亿", shown);
            unit = 1e11;
        } else if (v >= 100000.0f / s) {
            shown = v / (100000.0f / s);
            out = StatPrintf("%.2f亿", shown);
            unit = 1e8;
        } else {
            if (s != 1.0f) v *= s;
            if (v >= 10.0f) {
                shown = v / 10.0f;
                out = StatPrintf("%.2f万", shown);
                unit = 10000;
            } else {
                shown = double(v) * 1000.0;
                out = StatPrintf("%.2f", shown);
            }
        }
    }
    return std::floor((shown + 0.005) * 100.0 + 1e-15) * unit / 100.0;
}

std::string CAreaStatisticsDlg::PriceText(double raw) const
{
    if (!m_pStock) return StatPrintf("%.2f", raw);
    const int unit = std::max(GetPriceUnit(&m_pStock->key), 1);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", std::max(GetPriceDecimals(&m_pStock->key), 0));
    return StatPrintf(format, raw / unit);
}

std::vector<std::uint8_t> CAreaStatisticsDlg::BuildTickRequest() const
{
    if (!m_pStock) return {};
    plat::RecordWriter out;
    out.u16(kTickRequest);
    out.u8(NextRequestSerial(1));
    out.u8(0);
    out.u32(GetOwnerWord());
    CodeInfo copied;
    const StockUserInfo* record = m_pStock.get();
    CopyStockCode(copied, &record);
    StatPutCode(out, copied);
    out.i16(-16);
    out.i16(0);
    StatPutCode(out, m_pStock->key);
    out.i16(-1);
    out.i16(0);
    out.i32(0);
    return out.data();
}

void CAreaStatisticsDlg::SendTickRequest()
{
    std::vector<std::uint8_t> request = BuildTickRequest();
    if (request.empty()) return;
    if (!WorkspaceHasFrame()) return;
    const int kind = IsMarketCategory(m_pStock->key.market, 0x2000) ? kHongKongServerKind : kStockServerKind;
    RequestSend(request.data(), int(request.size()), nullptr, kind, 0, nullptr, 0);
}

bool CAreaStatisticsDlg::OnTickAnswer(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < kTickAnswerHead) return false;
    const std::uint8_t* data = event->data;
    const std::size_t received = std::size_t(event->received);
    if (!IsOwnAnswer(data, received)) return false;
    if (std::uint16_t(data[0] | (data[1] << 8)) != kTickRequest) return false;
    const std::int32_t count = StatReadI32(data + 16);
    // A count past the bytes received is a damaged answer: dropped whole.
    if (count <= 0 || std::int64_t(count) > std::int64_t(received - kTickAnswerHead) / AreaTick::kSize) return false;
    m_ticks.clear();
    plat::RecordReader in(data + kTickAnswerHead, std::size_t(count) * AreaTick::kSize);
    for (std::int32_t i = 0; i < count; ++i) {
        auto tick = std::make_unique<AreaTick>();
        std::uint16_t spare = 0;
        in.i16(tick->minuteIndex);
        in.u16(spare);
        in.i32(tick->price);
        in.i32(tick->volume);
        in.i32(tick->bid);
        in.i32(tick->ask);
        in.i32(tick->openInterest);
        m_ticks.push_back(std::move(tick));
    }
    m_bRefillList = true;
    if (exists()) invalidate();
    return true;
}

std::vector<std::string> CAreaStatisticsDlg::ComputeTexts()
{
    return m_nFormId == kTickFormId ? ComputeTickTexts() : ComputeKLineTexts();
}

std::vector<std::string> CAreaStatisticsDlg::ComputeKLineTexts()
{
    if (!m_pBars) return {};
    const std::vector<StockDay>& bars = m_pBars->Bars();
    const int count = int(bars.size());
    const int first = m_range.startIndex, past = m_range.endIndex;
    if (count <= 0 || first < 0 || past < 1 || past > count || first >= past) return {};
    if (m_nStartDate < 1) m_nStartDate = std::int32_t(bars.front().date);
    if (m_nEndDate < 1) m_nEndDate = std::int32_t(bars.back().date);
    const CodeInfo code = m_pStock ? m_pStock->key : m_pBars->GetCode();
    std::int32_t open = bars[std::size_t(first)].open, close = bars[std::size_t(past - 1)].close;
    std::int32_t high = 0, low = 999999999;
    // The sums are 64-bit; a sum past 32 bits is shown in thousands (scale 1000).
    std::int64_t volume = 0, amount = 0;
    for (int i = first; i < past; ++i) {
        const StockDay& bar = bars[std::size_t(i)];
        high = std::max(high, bar.high);
        low = std::min(low, bar.low);
        volume += bar.volume;
        amount += bar.amount;
    }
    m_strBarCount = StatPrintInt("%lld个", past - first);
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    // The bars hold money in yuan, the amount is shown from thousands of yuan.
    const std::int64_t thousands = amount / 1000;
    const int volumeScale = volume > kInt32Max ? 1000 : 1;
    const int amountScale = thousands > kInt32Max ? 1000 : 1;
    std::vector<std::string> texts(kKLineTextCount);
    texts[0] = PriceText(open);
    texts[1] = PriceText(high);
    texts[2] = PriceText(low);
    texts[3] = PriceText(close);
    FormatUnitValue(texts[4], int(volume / volumeScale), volumeScale, false);
    FormatUnitValue(texts[5], int(thousands / amountScale), amountScale, true);
    const int hand = StatHandUnit(code);
    double average = volume > 0 ? double(amount) / double(hand) / double(volume) : 0.0;
    if (IsMarketCategory(code.market, 0x2000)) {
        average /= 1000.0;
    } else if (IsMarketCategory(code.market, 0x1000)) {
        if (GetSubMarket(code.market) == 3) average /= 10.0;
        else if (GetSubMarket(code.market) == 10) average /= 10000.0;
    }
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", std::max(GetPriceDecimals(&code), 0));
    texts[6] = StatPrintf(format, average);
    const int unit = std::max(GetPriceUnit(&code), 1);
    const double gain = double(close - open) / unit;
    texts[7] = StatPrintf(format, gain) + StatPrintf("(%.2f%%)", open ? 100.0 * (close - open) / open : 0.0);
    const double swing = double(high - low) / unit;
    texts[8] = StatPrintf(format, swing) + StatPrintf("(%.2f%%)", low ? 100.0 * (high - low) / low : 0.0);
    texts[9] = "0";
    if (const HisFinanceData* finance = FindFinanceData(&code)) {
        double capital = GetFinanceFieldValueEx(finance, &code);
        if (capital == double(kNoFinanceValue) || capital == kInvalidFinanceValue * 100.0) capital = 0;
        const double traded = double((volume / 1000) * 1000);
        double turnover = 0.0;
        if (capital > 10000) turnover = traded / (capital / 10000.0 * hand);
        else if (capital != 0) turnover = traded / (capital * hand);
        texts[9] = StatPrintf("%.2f%%", turnover);
    }
    if (IsStockMarketCode(code.market)) {
        texts[6].clear();
        texts[9].clear();
    }
    return texts;
}

std::vector<std::string> CAreaStatisticsDlg::ComputeTickTexts()
{
    m_bigTicks.clear();
    m_shares = {};
    if (m_ticks.empty() || !m_pStock) return {};
    const CodeInfo& code = m_pStock->key;
    const int market = code.market;
    const bool hongKong = IsMarketCategory(market, 0x2000);
    const int hand = StatHandUnit(code);
    const int divisor = std::max(GetPriceUnit(&code), 1);
    const bool ranged = m_nStartMinuteTime > 0;
    std::int64_t windowFrom = 0, windowTo = 0;
    if (ranged) {
        const MarketDateTime a = MarketTimeToParts(m_dayFirst), b = MarketTimeToParts(m_dayLast);
        windowFrom = MarketTimeFromParts(a.year, a.month, a.day, m_nStartMinuteTime / 100, m_nStartMinuteTime % 100, 0);
        windowTo = MarketTimeFromParts(b.year, b.month, b.day, m_nEndMinuteTime / 100, m_nEndMinuteTime % 100, 0);
    }
    int trades = 0, minutes = 0, lastMinute = -1;
    std::int32_t firstPrice = 0, lastPrice = 0, high = 0, low = 0;
    std::int64_t total = 0, previousField = 0;
    bool counted = false;
    double priceVolume = 0.0;
    std::int64_t largeBuy = 0, smallBuy = 0, largeSell = 0, smallSell = 0;
    int largeBuyCount = 0, largeSellCount = 0;
    for (const auto& tick : m_ticks) {
        std::int64_t at = 0;
        GetTimeOfMinuteIndex(&at, market, tick->minuteIndex, false);
        if (ranged && (at < windowFrom || at > windowTo)) continue;
        ++trades;
        if (tick->minuteIndex != lastMinute) ++minutes;
        lastMinute = tick->minuteIndex;
        if (firstPrice == 0) firstPrice = tick->price;
        lastPrice = tick->price;
        high = std::max(high, tick->price);
        low = low == 0 ? tick->price : std::min(low, tick->price);
        std::int64_t volume = hongKong ? tick->volume : tick->volume - (counted ? previousField : 0);
        previousField = tick->volume;
        counted = true;
        volume /= hand;
        total += volume;
        priceVolume += double(tick->price) * double(volume);
        const bool buy = tick->price == tick->bid;
        if (volume < m_nThreshold) {
            (buy ? smallBuy : smallSell) += volume;
            continue;
        }
        (buy ? largeBuy : largeSell) += volume;
        ++(buy ? largeBuyCount : largeSellCount);
        auto big = std::make_unique<BigTick>();
        std::snprintf(big->direction, sizeof big->direction, "%s", buy ? kStatBuyText : kStatSellText);
        big->price = tick->price;
        big->volume = std::int32_t(std::min<std::int64_t>(volume, std::numeric_limits<std::int32_t>::max()));
        big->divisor = divisor;
        const MarketDateTime when = MarketTimeToParts(at);
        std::snprintf(big->date, sizeof big->date, "%02u/%02u", unsigned(when.month) % 100, unsigned(when.day) % 100);
        std::snprintf(big->time, sizeof big->time, "%02u:%02u", unsigned(when.hour) % 100, unsigned(when.minute) % 100);
        m_bigTicks.push_back(std::move(big));
    }
    std::vector<std::string> texts(kTickTextCount);
    const MarketDateTime a = MarketTimeToParts(m_dayFirst), b = MarketTimeToParts(m_dayLast);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", a.month, a.day, ranged ? m_nStartMinuteTime / 100 : a.hour,
                  ranged ? m_nStartMinuteTime % 100 : a.minute);
    texts[0] = text;
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", b.month, b.day, ranged ? m_nEndMinuteTime / 100 : b.hour,
                  ranged ? m_nEndMinuteTime % 100 : b.minute);
    texts[1] = text;
    texts[2] = StatPrintInt("%lld个", ranged ? minutes : m_nTradingMinutes + 1);
    texts[3] = PriceText(firstPrice);
    texts[4] = PriceText(high);
    texts[5] = PriceText(low);
    texts[6] = PriceText(lastPrice);
    texts[7] = PriceText(priceVolume > 0 && total > 0 ? priceVolume / double(total) : double(firstPrice));
    texts[8] = StatPrintInt("%lld", trades ? total / trades : 0);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", std::max(GetPriceDecimals(&code), 0));
    const std::int32_t d = lastPrice - firstPrice;
    texts[9] = StatPrintf(format, double(d) / divisor) + StatPrintf("(%.2f%%)", firstPrice ? 100.0 * d / firstPrice : 0.0);
    texts[10] = StatPrintf(format, double(high - low) / divisor) + StatPrintf("(%.2f%%)", low ? 100.0 * (high - low) / low : 0.0);
    auto clamp32 = [](std::int64_t v) { return int(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max())); };
    const double inner = FormatUnitValue(texts[11], clamp32(largeBuy + smallBuy), 1, false);
    const double outer = FormatUnitValue(texts[12], clamp32(largeSell + smallSell), 1, false);
    texts[13] = StatPrintInt("%lld", trades);
    const double both = inner + outer;
    if (both > 1e8) FormatUnitValue(texts[14], int(both / 1000.0), 1000, false);
    else FormatUnitValue(texts[14], int(both), 1, false);
    FormatUnitValue(texts[15], clamp32(largeBuy + largeSell), 1, false);
    texts[15] += StatPrintInt("[%lld个]", largeBuyCount + largeSellCount);
    FormatUnitValue(texts[16], clamp32(largeBuy), 1, false);
    texts[16] += StatPrintInt("[%lld个]", largeBuyCount);
    FormatUnitValue(texts[17], clamp32(largeSell), 1, false);
    texts[17] += StatPrintInt("[%lld个]", largeSellCount);
    // Nothing traded: every share 0 and no pie.
    if (total > 0) {
        const std::int64_t parts[4] = {largeBuy, smallBuy, largeSell, smallSell};
        int sum = 0;
        for (int i = 0; i < 4; ++i) sum += m_shares[std::size_t(i)] = int(parts[i] * 100 / total);
        m_shares[4] = std::max(100 - sum, 0);
    }
    return texts;
}

plat::Rect CAreaStatisticsDlg::ItemClientRect(int id) const
{
    plat::Window* control = item(id);
    return control ? screenToClient(control->windowRect()) : plat::Rect{};
}

void CAreaStatisticsDlg::DrawTexts(plat::Dc& dc, const std::vector<std::string>& texts, const std::vector<int>& blank)
{
    const int sampleHeight = dc.getTextExtent(kShareSample).cy;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int id = kFirstTextId + int(i);
        if (std::find(blank.begin(), blank.end(), id) != blank.end()) continue;
        plat::Rect r = ItemClientRect(id);
        r.top += (r.height() - sampleHeight) / 2;
        r.right -= 3;
        dc.drawText(texts[i], r, plat::DT_RIGHT | plat::DT_SINGLELINE);
    }
}

void CAreaStatisticsDlg::DrawLegend(plat::Dc& dc)
{
    const plat::Rect area = ItemClientRect(kLegendId);
    const int lineHeight = dc.getTextExtent(kShareSample).cy;
    const int shareWidth = dc.getTextExtent(kShareSample).cx;
    int y = area.top;
    for (int i = 0; i < kClassCount; ++i) {
        const int labelWidth = dc.getTextExtent(kStatClassNames[i]).cx;
        plat::Rect label{area.left, y, area.left + labelWidth, y + lineHeight};
        dc.drawText(kStatClassNames[i], label, plat::DT_LEFT | plat::DT_SINGLELINE);
        plat::Rect share{label.right + 2, y, label.right + 2 + shareWidth, y + lineHeight};
        dc.drawText(StatPrintInt("%lld%%", m_shares[std::size_t(i)]), share, plat::DT_RIGHT | plat::DT_SINGLELINE);
        const int boxTop = y + (lineHeight - 9) / 2;
        const plat::Rect box{share.right + 5, boxTop, share.right + 14, boxTop + 9};
        dc.fillSolidRect(box, kStatClassColours[i]);
        plat::Pen white(plat::PS_SOLID, 1, kStatPieFrame);
        plat::Pen old = dc.selectPen(white);
        plat::Brush hollow = plat::Brush::null();
        plat::Brush oldBrush = dc.selectBrush(hollow);
        dc.rectangle(box);
        dc.selectBrush(oldBrush);
        dc.selectPen(old);
        y += lineHeight + 1;
    }
}

std::vector<PieLabel> CAreaStatisticsDlg::DrawClassPie(plat::Dc& dc, const plat::Rect& rect,
                                                       const std::array<int, kClassCount>& shares)
{
    std::vector<PieLabel> labels;
    plat::Rect square = rect;
    square.left = square.right - square.height();
    const int r = square.width() / 2;
    if (r <= 0) return labels;
    const plat::Point c{square.left + r, square.top + r};
    plat::Rect circle{c.x - r, c.y - r, c.x + r, c.y + r};
    int lastSlice = -1;
    for (int i = 0; i < kClassCount; ++i)
        if (shares[std::size_t(i)] > 0) lastSlice = i;
    if (lastSlice < 0) return labels;
    plat::Pen white(plat::PS_SOLID, 1, kStatPieFrame);
    plat::Pen oldPen = dc.selectPen(white);
    int running = 0;
    double startAngle = 0.0;
    plat::Point from{c.x + r, c.y};
    for (int i = 0; i < kClassCount; ++i) {
        const int share = shares[std::size_t(i)];
        if (share <= 0) continue;
        running += share;
        const double endAngle = i == lastSlice ? 2 * kStatPi : 2 * kStatPi * running / 100.0;
        const plat::Point to = i == lastSlice ? plat::Point{c.x + r, c.y}
                                              : plat::Point{c.x + int(std::lround(std::cos(endAngle) * r)),
                                                            c.y - int(std::lround(std::sin(endAngle) * r))};
        plat::Brush fill(kStatClassColours[i]);
        plat::Brush oldBrush = dc.selectBrush(fill);
        dc.pie(circle, from, to);
        dc.selectBrush(oldBrush);
        const std::string text = StatPrintInt("%lld%%", share);
        const plat::Size size = dc.getTextExtent(text);
        const double chord = std::hypot(double(to.x - from.x), double(to.y - from.y));
        if (share >= 50 || chord >= 2.0 * size.cx) {
            const double middle = (startAngle + endAngle) / 2;
            const double cx = std::cos(middle), sy = std::sin(middle);
            const plat::Point at{c.x + int(std::lround(cx * r / 2)), c.y - int(std::lround(sy * r / 2))};
            plat::Rect box;
            if (std::fabs(cx) > std::fabs(sy)) {
                const int left = cx < 0 ? at.x - size.cx : at.x;
                box = {left, at.y - size.cy / 2, left + size.cx, at.y - size.cy / 2 + size.cy};
            } else {
                const int top = sy > 0 ? at.y - size.cy : at.y;
                box = {at.x - size.cx / 2, top, at.x - size.cx / 2 + size.cx, top + size.cy};
            }
            plat::Rect drawn = box;
            dc.drawText(text, drawn, plat::DT_LEFT | plat::DT_SINGLELINE);
            labels.push_back({i, box});
        }
        startAngle = endAngle;
        from = to;
    }
    dc.selectPen(oldPen);
    return labels;
}

void CAreaStatisticsDlg::FillBigTickList()
{
    if (!m_bRefillList || !m_list.exists()) return;
    m_list.deleteAllItems();
    for (const auto& big : m_bigTicks) {
        const int row = m_list.insertItem(m_list.getItemCount(), big->direction);
        m_list.setItemText(row, 1, StatPrintf("%.2f", double(big->price) / std::max(big->divisor, 1)));
        std::string volume;
        FormatUnitValue(volume, big->volume, 1, false);
        m_list.setItemText(row, 2, volume);
        m_list.setItemText(row, 3, big->date);
        m_list.setItemText(row, 4, big->time);
    }
    m_bRefillList = false;
}

void CAreaStatisticsDlg::onPaint(plat::Dc& dc)
{
    COstBaseDialog::onPaint(dc);
    const std::vector<std::string> texts = ComputeTexts();
    if (texts.empty()) return;
    plat::Font old = dc.selectFont(dialogFont());
    dc.setBkMode(plat::TRANSPARENT);
    if (m_nFormId == kKLineFormId) {
        setDlgItemText(kBarCountId, m_strBarCount);
        DrawTexts(dc, texts, {});
    } else {
        const bool listShown = m_tab.exists() && m_tab.getCurSel() == 1;
        if (!listShown) {
            DrawTexts(dc, texts, {});
            DrawLegend(dc);
            DrawClassPie(dc, ItemClientRect(kPieId), m_shares);
        }
        FillBigTickList();
    }
    dc.selectFont(old);
}

bool CAreaStatisticsDlg::OnInitDialog()
{
    setText((m_pStock ? m_pStock->GetName() : std::string()) + kAreaStatCaptionSuffix);
    if (m_nFormId == kKLineFormId) {
        for (int id : {kStartLabelId, kEndLabelId})
            if (plat::Window* label = item(id)) label->show(plat::SW_HIDE);
        return true;
    }
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    const int w = m_list.clientRect().width();
    m_list.insertColumn(0, "方向", plat::LVCFMT_LEFT, w / 5);
    m_list.insertColumn(1, "成交价", plat::LVCFMT_LEFT, w / 5);
    m_list.insertColumn(2, "成交量", plat::LVCFMT_LEFT, w / 5 + 10);
    m_list.insertColumn(3, "日期", plat::LVCFMT_LEFT, w / 5 - 5);
    m_list.insertColumn(4, "时间", plat::LVCFMT_LEFT, w / 5 - 5);
    m_list.show(plat::SW_HIDE);
    m_tab.insertItem(0, "统计信息");
    m_tab.insertItem(1, "大单成交");
    m_tab.setCurSel(0);
    SendTickRequest();
    return true;
}

void CAreaStatisticsDlg::doDataExchange(plat::DataExchange& dx)
{
    if (m_nFormId == kKLineFormId) {
        plat::ddxText(dx, kStartEditId, m_strStart);
        plat::ddxText(dx, kEndEditId, m_strEnd);
        return;
    }
    plat::ddxText(dx, kThresholdEditId, m_nThreshold);
}

void CAreaStatisticsDlg::MoveSpin(bool startSpin, int delta)
{
    if (!m_pBars || (delta != 1 && delta != -1)) return;
    const std::vector<StockDay>& bars = m_pBars->Bars();
    const int count = int(bars.size());
    if (count <= 0) return;
    int moved = -1;
    if (startSpin) {
        const int next = delta == 1 ? std::max(m_range.startIndex - 1, 0) : std::min(m_range.startIndex + 1, m_range.endIndex - 1);
        m_range.startIndex = std::max(next, 0);
        moved = m_range.startIndex;
    } else {
        const int next = delta == 1 ? std::max(m_range.endIndex - 1, m_range.startIndex + 1) : std::min(m_range.endIndex + 1, count - 1);
        m_range.endIndex = std::min(next, count - 1);
        moved = m_range.endIndex;
    }
    if (moved < 0 || moved >= count) return;
    const std::uint32_t date = bars[std::size_t(moved)].date;
    const std::uint32_t firstDate = bars.front().date;
    std::string text;
    if (firstDate < 100000000) {
        text = StatDayText(int(date));
    } else if (firstDate / 100000000 >= 1 && firstDate / 100000000 <= 99) {
        const int hhmm = int(date % 10000);
        (startSpin ? m_range.startTime : m_range.endTime) = hhmm;
        text = StatDayTimeText("%d-%02d-%02d %02d:%02d", m_nStartDate, hhmm);
    }
    (startSpin ? m_strStart : m_strEnd) = text;
    setDlgItemText(startSpin ? kStartEditId : kEndEditId, text);
    ComputeTexts();
    invalidate();
}

bool CAreaStatisticsDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header) return COstBaseDialog::onNotify(w, header, result);
    const int id = int(header->idFrom);
    if (header->code == plat::UDN_DELTAPOS && (id == kStartSpinId || id == kEndSpinId)) {
        MoveSpin(id == kStartSpinId, reinterpret_cast<plat::NmUpDown*>(header)->iDelta);
        if (result) *result = 1;  // the spins keep no position of their own
        return true;
    }
    if (header->code == plat::TCN_SELCHANGING && id == kTabId) {
        m_list.show(m_tab.getCurSel() == 0 ? plat::SW_SHOW : plat::SW_HIDE);
        invalidate();
        if (result) *result = 0;
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

bool CAreaStatisticsDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kModifyId) && m_nFormId == kTickFormId) {
        updateData(true);
        m_bigTicks.clear();
        m_list.deleteAllItems();
        m_bRefillList = true;
        invalidate();
        updateWindow();
        return true;
    }
    if (id == std::uint32_t(kPhaseSortId)) {
        plat::Window* main = HostMainFrame();
        EndDialog(plat::IDCANCEL);
        RunPhaseSortFromStatistics(main);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CAreaStatisticsDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kCommDataMessageName)) {
        return OnTickAnswer(reinterpret_cast<const CommEventRecord*>(l)) ? 1 : 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CAreaStatisticsDlg::preTranslateMessage(plat::Msg& msg)
{
    // Only "关闭" closes the dialog.
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_ESCAPE || msg.wParam == plat::VK_RETURN)) return true;
    return COstBaseDialog::preTranslateMessage(msg);
}

void RunPhaseSortFromStatistics(plat::Window* owner)
{
    OpenDialog("CPhaseSortItem", owner, true);
}
