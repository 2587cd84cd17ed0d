// The finance and value panels' grid: the rows, the value panel's requests, answers and pushes.
#include "quote/right/GridFinance.h"

#include "common/FinanceFigureText.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/grid/GridFlags.h"
#include "data/comm/RequestHeader.h"
#include "data/store/PacketBytes.h"
#include "host/TopWindows.h"
#include "quote/AnswerWalk.h"
#include "quote/GridTableInfo.h"
#include "quote/right/DefRightBase.h"
#include "quote/right/DefRightChartValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t kLimitPartAt = 20;
constexpr std::size_t kLimitUpAt = 8;
constexpr std::size_t kLimitDownAt = 12;
constexpr int kEarningsId = 11195;
// The pushed stock body's cumulative amount (float).
constexpr std::size_t kBodyAmountAt = 20;

std::string Formatted(double value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals,
                      std::uint16_t flags)
{
    std::string text;
    FormatDoubleValue(value, reference, divisor, decimals, text, flags);
    return text;
}
std::string Printf(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
std::string PrintInt(long long value)
{
    return std::to_string(value);
}
} // namespace

std::int32_t ValuePanelRecord::I32(std::size_t at) const { return pkt::I32(bytes, at); }
void ValuePanelRecord::PutI32(std::size_t at, std::int32_t value) { pkt::Put<std::int32_t>(bytes, at, value); }
float ValuePanelRecord::Amount() const
{
    float amount = 0;
    std::memcpy(&amount, bytes + kAmountAt, sizeof amount);
    return amount;
}

std::string FormatFinanceValue(double value, double divisor, const std::string& unit)
{
    if (value == 0) return std::string();
    const double v = value / divisor;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%16.5f", v);
    std::string text = buffer;
    text.erase(0, text.find_first_not_of(' '));
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text == "0.") {
        text.clear();
    } else if (!text.empty() && text.back() == '.') {
        text.pop_back();
    } else if (v * 100 > 1 || v * 100 < -1) {
        // Cut, not rounded: two decimals.
        const std::size_t point = text.find('.');
        if (point != std::string::npos && text.size() > point + 3) text = CutFinanceDecimals(v, 2);
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
    }
    if (v < 0) text = " " + text;
    if (v != 0 && !text.empty()) text += unit;
    return text;
}

CGridFinance::CGridFinance()
{
    SetHelpID(kHelpId);
    SetFlags(kDisplayMode, false);
}

CGridFinance::~CGridFinance() { RemoveTopWindow(this); }

std::unique_ptr<CGridFinance> CGridFinance::MakePanelGrid(plat::Window& host, std::uint32_t id, const char* helpId)
{
    auto grid = std::make_unique<CGridFinance>();
    grid->SetHelpID(helpId);
    if (!grid->Create(plat::Rect{0, 0, 10, 10}, &host, id)) return nullptr;
    GridTableInfo info;
    info.rows = 0;
    info.fixedRows = 0;
    info.countWord = 1;
    grid->SetupTable(&info);
    return grid;
}

int CGridFinance::OnCreate()
{
    if (CGridRightBase::OnCreate() < 0) return -1;
    SetFlags(kDisplayMode, false);
    // The value panel's answers reach the grid as one of the top windows; only a made window
    // can join them.
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData2(0, &record); });
    return 0;
}

void CGridFinance::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    AddColumn(financecol::kField);
    AddColumn(financecol::kData);
    CGridRightBase::LoadColumns(layoutName);
}

StockUserInfo* CGridFinance::GetFocusRowData()
{
    auto* host = dynamic_cast<CDefRightBase*>(parent());
    return host ? host->GetStock() : nullptr;
}

bool CGridFinance::UnderValueHost() const { return dynamic_cast<CDefRightChartValue*>(parent()) != nullptr; }

void CGridFinance::SetNameValueRow(int row, const std::string& name, const std::string& value)
{
    if (row < 0) return;
    // Rows missing before this one are added empty, so that an answer coming first keeps
    // its rows in place for the other.
    while (m_nRowCount <= row)
        if (AddRowAt(m_nRowCount == row ? name : std::string(), -1) < 0) return;
    SetCellMarkupText(row, financecol::kField, name, kCellById, nullptr);
    SetCellMarkupText(row, financecol::kData, value, kCellById, nullptr);
}

std::unique_ptr<std::uint8_t[]> CGridFinance::BuildOneRequest(std::uint16_t type, const StockUserInfo& stock,
                                                              int index)
{
    static_assert(kRequestSize == RequestPacket::kSize + CodeInfo::kImageSize);
    auto bytes = std::make_unique<std::uint8_t[]>(kRequestSize);
    std::fill_n(bytes.get(), kRequestSize, std::uint8_t(0));
    RequestPacket packet(bytes.get(), kRequestSize);
    packet.Reset();
    packet.Put<std::uint16_t>(RequestPacket::kTypeAt, type);
    bytes[RequestPacket::kSerialAt] = static_cast<std::uint8_t>(index & 0xFF);
    bytes[RequestPacket::kKindAt] = 0;
    packet.Put<std::uint32_t>(RequestPacket::kOwnerAt, GetOwnerWord());
    stock.key.toBytes(bytes.get() + RequestPacket::kCodeAt);
    packet.Put<std::uint16_t>(RequestPacket::kCountAt, 1);
    packet.Put<std::uint16_t>(RequestPacket::kWordAt, 0);
    stock.key.toBytes(bytes.get() + RequestPacket::kSize);
    return bytes;
}

std::unique_ptr<std::uint8_t[]> CGridFinance::BuildRequest(StockUserInfo** stockOut, int index, std::uint16_t* length,
                                                           std::vector<std::vector<std::uint8_t>>* packets,
                                                           std::vector<std::uint16_t>* lengths)
{
    if (length) *length = 0;
    StockUserInfo* stock = GetFocusRowData();
    if (stockOut) *stockOut = stock;
    if (!stock) return nullptr;
    if (packets && lengths) {
        auto limits = BuildOneRequest(kLimitRequest, *stock, index);
        packets->emplace_back(limits.get(), limits.get() + kRequestSize);
        lengths->push_back(kRequestSize);
    }
    auto values = BuildOneRequest(kValueRequest, *stock, index);
    if (length) *length = kRequestSize;
    return values;
}

ValuePanelRecord& CGridFinance::ValueRecord()
{
    if (!m_pValueRecord) m_pValueRecord = std::make_unique<ValuePanelRecord>();
    return *m_pValueRecord;
}

void CGridFinance::OnQuoteTableAnswer(const std::uint8_t* answer, const std::uint8_t*, int,
                                      const CommEventRecord* event)
{
    if (!answer || !UnderValueHost()) return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    const std::size_t length = end && end > answer ? std::size_t(end - answer) : 0;
    const std::uint16_t type = pkt::U16(answer, RequestPacket::kTypeAt);
    // Only this grid's answers of its own instrument (the index tab's chart asks its index under
    // the same owner), and only whole ones (the base checked the owner).
    if (!IsOwnPacket(answer, length) || !IsPacketForCurrentStock(answer, length, nullptr)) return;
    if (type == kLimitRequest) {
        if (length < kLimitAnswerSize) return;
        FillLimitPrices(answer + kLimitPartAt);
    } else if (type == kValueRequest) {
        if (length < ValuePanelRecord::kSize) return;
        ValuePanelRecord& record = ValueRecord();
        std::memcpy(record.bytes, answer, ValuePanelRecord::kSize);
        FillValueRows(record);
    } else {
        return;
    }
    RedrawVisibleCells();
}

void CGridFinance::FillLimitPrices(const std::uint8_t* at)
{
    StockUserInfo* stock = GetFocusRowData();
    if (!at || !stock) return;
    const int unit = GetPriceUnit(&stock->key);
    const int decimals = GetPriceDecimals(&stock->key);
    std::string text;
    FormatDoubleValue(pkt::I32(at, kLimitUpAt), stock->preClose, unit, static_cast<std::int16_t>(decimals), text, 0);
    SetNameValueRow(0, "涨停价", text);
    FormatDoubleValue(pkt::I32(at, kLimitDownAt), stock->preClose, unit, static_cast<std::int16_t>(decimals), text, 0);
    SetNameValueRow(1, "跌停价", text);
}

void CGridFinance::FillValueRows(ValuePanelRecord& record)
{
    StockUserInfo* stock = GetFocusRowData();
    const int unit = stock ? std::max(1, GetPriceUnit(&stock->key)) : 1;
    const std::int16_t decimals = static_cast<std::int16_t>(stock ? GetPriceDecimals(&stock->key) : 2);

    double earnings = 0;
    double shares = kInvalidFinanceValue;
    if (stock) {
        if (const HisFinanceData* finance = FindFinanceData(&stock->key)) {
            const double e = GetFinanceFieldValue(finance, kEarningsId);
            if (e != kInvalidFinanceValue && e != 0) earnings = e;
            shares = GetFinanceFieldValueEx(finance, &stock->key);
        }
    }
    earnings *= unit;
    const std::int32_t last = record.Last();
    const std::uint32_t volume = record.Volume();
    const float amount = record.Amount();
    const std::int32_t trades = record.Trades();
    const bool invalidShares = shares == kInvalidFinanceValue;

    SetNameValueRow(2, "市盈率",
                    earnings > 0 && last != 0 ? Formatted(last / earnings * unit, 0, unit, 2, kFmtNoPlus)
                                              : GetEmptyValueText());

    double turnover = invalidShares || !(shares > 0.0001) ? 0 : shares;
    if (turnover > 10000)
        turnover = volume / (turnover / 10000);
    else if (turnover > 0)
        turnover = volume / turnover;
    SetNameValueRow(3, "换手率", Formatted(turnover, 0, 10000, 2, kFmtNoPlus | kFmtPercent));

    std::string circulating = GetEmptyValueText();
    if (!invalidShares) {
        circulating = shares > 10000 ? Formatted(shares, 0, 1000000, 2, kFmtNoPlus) + "亿"
                                     : Formatted(shares * 1000, 0, 1000, 2, kFmtNoPlus) + "万";
    }
    SetNameValueRow(4, "流通盘", circulating);
    SetNameValueRow(5, "总金额", Printf("%.2f", amount / 10000) + "万");
    SetNameValueRow(6, "成交笔数", PrintInt(trades) + "笔");
    const std::uint32_t tradeCount = static_cast<std::uint32_t>(trades);
    SetNameValueRow(7, "每笔均量", (trades != 0 ? PrintInt(volume / tradeCount / 100) : std::string("0")) + "手");
    SetNameValueRow(8, "每笔均额",
                    (trades != 0 ? Printf("%.2f", double(amount / float(trades) / 10000.0f)) : std::string("0")) + "万");

    if (record.Minutes() < 1 && stock) record.PutI32(ValuePanelRecord::kMinutesAt, GetMarketTypeMinuteBase(stock->key.market));
    const std::int32_t minutes = record.Minutes();
    const std::uint32_t perMinute = minutes == -1 ? volume : volume / std::uint32_t(minutes + 1);
    SetNameValueRow(9, "分钟均量", PrintInt(perMinute / 100) + "手");
    const double amountPerMinute = minutes == -1 ? amount : amount / double(minutes + 1);
    SetNameValueRow(10, "分钟均额", Printf("%.2f", amountPerMinute / 10000) + "万");

    static const char* const kLongNames[] = {"10天均值", "20天均值", "50天均值", "一个月最高",
                                             "一个月最低", "一年最高", "一年最低"};
    for (int i = 0; i < 7; ++i) {
        std::string text = "0";
        if (trades != 0)
            FormatLongValue(record.I32(ValuePanelRecord::kAveragesAt + 4 * std::size_t(i)), last, unit, decimals, text,
                            0);
        SetNameValueRow(11 + i, kLongNames[i], text);
    }
}

void CGridFinance::OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* records, int count,
                                const CommEventRecord* event)
{
    if (!answer || !records || count <= 0 || !UnderValueHost()) return;
    StockUserInfo* stock = GetFocusRowData();
    const std::uint8_t* end = AnswerEnd(answer, event);
    if (!stock || !end) return;
    // The stock's own record, read only when whole inside the packet.
    const std::uint8_t* found = nullptr;
    int size = 0;
    const std::uint8_t* record = records;
    for (int i = 0; i < count && !found; ++i) {
        const int bodySize = WholeRecordBody(record, end, 0, nullptr);
        if (bodySize == 0) break;
        if (CodeInfo::fromBytes(record) == stock->key) found = record, size = bodySize;
        record += kRealTimeHeadSize + std::size_t(bodySize);
    }
    if (!found || size < int(kBodyAmountAt + 4)) return;
    record = found;
    const std::uint8_t* body = record + kRealTimeHeadSize;
    ValuePanelRecord& value = ValueRecord();
    const std::uint32_t cumulative = pkt::Get<std::uint32_t>(body, kBodyTotalVolume);
    // An older push than the data shown.
    if (cumulative < value.Volume()) return;
    const std::uint32_t before = value.Volume();
    value.PutI32(ValuePanelRecord::kTradesAt, value.Trades() + 1);
    value.PutI32(ValuePanelRecord::kVolumeAt, static_cast<std::int32_t>(cumulative));
    // A share's body (an index's, a Hong Kong share's) keeps its money there; a contract's keeps its
    // open interest and a pair's its ask, so theirs adds the deals since at the last price.
    const int category = GetMarketCategory(stock->key.market);
    const std::int32_t last = pkt::I32(body, kBodyLast);
    if (category == kCategoryStock || category == kCategoryHongKong) {
        std::memcpy(value.bytes + ValuePanelRecord::kAmountAt, body + kBodyAmountAt, 4);
    } else {
        const double deals = double(cumulative - before) * last / std::max(1, GetPriceUnit(&stock->key));
        const float amount = static_cast<float>(value.Amount() + deals);
        std::memcpy(value.bytes + ValuePanelRecord::kAmountAt, &amount, 4);
    }
    value.PutI32(ValuePanelRecord::kLastAt, last);
    value.PutI32(ValuePanelRecord::kMinutesAt, GetMarketTypeMinuteBase(stock->key.market));
    FillValueRows(value);
    RedrawVisibleCells();
}
