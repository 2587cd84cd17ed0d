#include "chart/right/DrawSpread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/objects/KtRequest.h"
#include "chart/right/LastAveragePrice.h"
#include "chart/right/RightTableText.h"
#include "chart/right/RightViewLinks.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawSpread> g_registration("CDrawSpread");

constexpr int kRowHeight = 18;
constexpr int kColumnWidth = 36;
constexpr int kMinGridHeight = 54;
constexpr int kMinGridWidth = 72;
constexpr int kScaleGap = 9;
constexpr int kLevelGrowStep = 100;
constexpr int kLiveRequestSize = 28;
constexpr int kHistoryRequestSize = 44;
constexpr int kTickCountAt = 16;
constexpr int kTicksAt = 20;
constexpr int kPushItemsAt = 20;
constexpr int kPushCountAt = 8;
constexpr int kPushTicksAt = 12;
constexpr int kSpreadItemRecordAt = 32;
constexpr int kPushItemCountAt = 16;
constexpr std::int32_t kPageStyleNotHongKong = 0x1;
constexpr std::uint16_t kHongKongCategory = 0x2000;

plat::Color ColourOf(const char* name, plat::Color fallback = 0)
{
    const ColorProperty* c = righttext::Colour(name);
    return c ? c->crColor : fallback;
}

const plat::Font* FontOf(const char* name)
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(name) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

using righttext::PutU16;
using righttext::PutU32;


std::vector<StockTick> ReadTicks(const std::uint8_t* p, int length, int at, int count)
{
    std::vector<StockTick> ticks;
    ticks.reserve(std::size_t(std::max(0, count)));
    StockTick tick;
    for (int i = 0; i < count && ReadStockTick(p, length, at + i * StockTick::kSize, tick); ++i)
        ticks.push_back(tick);
    return ticks;
}

// Line positions from the start towards the end, the running sum in single precision.
std::vector<int> SplitLines(int start, int end, int count)
{
    std::vector<int> lines(std::size_t(count + 1));
    lines[0] = start;
    const float step = float(end - start) / float(count);
    float sum = float(start);
    for (int i = 1; i < count; ++i) {
        sum += step;
        lines[std::size_t(i)] = int(sum + 0.5f);
    }
    lines[std::size_t(count)] = end;
    return lines;
}

int Pow10(int n)
{
    int v = 1;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return v;
}

} // namespace

CDrawSpread::CDrawSpread(const plat::Rect& rect, const plat::Rect& insets) : CKtDrawObj(rect), m_insets(insets)
{
    SetHelpID("[商品-右小图价]");
    m_levels.reserve(kLevelGrowStep);
    ComputeGrid(rect);
    if (!m_pStock)
        m_pStock = std::make_unique<StockUserInfo>();
    CPublicData* data = GetPublicData();
    if (data && !data->TestStyleFlag(kPageStyleNotHongKong))
        RemoveStyle(kStyleNotHongKong);
}

CDrawSpread::~CDrawSpread() = default;

void CDrawSpread::ComputeGrid(const plat::Rect& rect)
{
    m_grid = {rect.left + m_insets.left, rect.top + m_insets.top, rect.right - m_insets.right,
              rect.bottom - m_insets.bottom};
    if (m_grid.right < 0)
        m_grid.left = m_grid.right = 0;
    if (m_grid.bottom < 0)
        m_grid.top = m_grid.bottom = 0;
}

bool CDrawSpread::IsHongKong() const
{
    return m_pStock && (GetMarketKind(m_pStock->key.market) & 0xF000) == kHongKongCategory;
}

void CDrawSpread::SetStockInfo(const StockUserInfo* record)
{
    if (!record)
        return;
    CKtDrawObj::SetStockInfo(record);
    m_nPriceUnit = GetBourseUnitOfCode(&m_pStock->key);
    m_nDecimals = GetDecimalsOfRecord(m_pStock.get());
    m_nLotSize = GetHandUnitOfCode(&m_pStock->key, 0);
    if (IsHongKong())
        RemoveStyle(kStyleNotHongKong);
    else
        AddStyle(kStyleNotHongKong);
}

void CDrawSpread::ClearLevels()
{
    const bool had = !m_levels.empty();
    m_levels.clear();
    m_levels.reserve(kLevelGrowStep);
    if (had && m_pView)
        m_pView->InvalidateObject(this);
}

int CDrawSpread::FindLevel(std::int32_t price, int* insertAt) const
{
    // Descending prices: the first level not above the price.
    auto at = std::lower_bound(m_levels.begin(), m_levels.end(), price,
                               [](const std::unique_ptr<PriceVolumeEntry>& e, std::int32_t p) { return e->price > p; });
    const int index = int(at - m_levels.begin());
    if (insertAt)
        *insertAt = index;
    return at != m_levels.end() && (*at)->price == price ? index : -1;
}

void CDrawSpread::RebuildArrays()
{
    m_levelPrices.clear();
    m_bidVolumes.clear();
    m_askVolumes.clear();
    for (const auto& level : m_levels) {
        m_levelPrices.push_back(level->price);
        m_bidVolumes.push_back(level->bidVolume);
        m_askVolumes.push_back(level->askVolume);
    }
}

void CDrawSpread::ApplyTicks(const SpreadTickBlock& block, PaneHost* view, std::int32_t reference)
{
    if (block.count < 1 || !block.ticks || !FrameOfView(view) || !m_pStock)
        return;
    m_nPriceUnit = GetPriceUnit(&m_pStock->key);
    m_nDecimals = GetPriceDecimals(&m_pStock->key);
    m_nCentre = reference != 0 ? reference : m_pStock->preClose;
    if (block.type == 0x0601) {
        m_nLastVolume = 0;
        ClearLevels();
    }
    const bool hongKong = IsHongKong();
    for (int i = 0; i < block.count; ++i) {
        const StockTick& tick = block.ticks[i];
        if (tick.volume == 0)
            continue;
        const std::int64_t grown = hongKong ? std::int64_t(tick.volume) : std::int64_t(tick.volume) - m_nLastVolume;
        if (grown < 1) {
            m_nLastVolume = tick.volume;
            continue;
        }
        const auto c = std::int32_t(std::min<std::int64_t>(grown, INT32_MAX));
        int insertAt = 0;
        int index = FindLevel(tick.price, &insertAt);
        if (index < 0) {
            auto made = std::make_unique<PriceVolumeEntry>();
            made->price = tick.price;
            if (m_levels.size() == m_levels.capacity())
                m_levels.reserve(m_levels.size() + kLevelGrowStep);
            m_levels.insert(m_levels.begin() + insertAt, std::move(made));
            index = insertAt;
        }
        PriceVolumeEntry& level = *m_levels[std::size_t(index)];
        if (tick.price == tick.bid) {
            level.bidVolume += c;
        } else if (tick.price == tick.ask) {
            level.askVolume += c;
        } else {
            const std::int64_t toBid = std::llabs(std::int64_t(tick.price) - tick.bid);
            const std::int64_t toAsk = std::llabs(std::int64_t(tick.price) - tick.ask);
            if (toBid < toAsk) {
                level.bidVolume += c;
            } else if (toAsk < toBid) {
                level.askVolume += c;
            } else {
                level.bidVolume += c / 2;
                level.askVolume += c / 2;
            }
        }
        m_nLastVolume = tick.volume;
    }
    RebuildArrays();
    if (m_levels.empty())
        return;
    std::int32_t half = 0;
    if (m_nDecimals < 1)
        half = m_nRowCount / 2;
    else
        half = std::int32_t(std::lround(m_nCentre + double(m_nRowCount / 2) * m_nPriceUnit / Pow10(m_nDecimals))) -
               m_nCentre;
    m_nMaxVolume = 0;
    m_nHalfRange = 0;
    for (std::size_t i = 0; i < m_levelPrices.size(); ++i) {
        m_nMaxVolume = std::max({m_nMaxVolume, m_bidVolumes[i], m_askVolumes[i]});
        m_nHalfRange = std::max(m_nHalfRange, std::abs(m_levelPrices[i] - m_nCentre));
    }
    m_nHalfRange = std::max(m_nHalfRange, half);
    RecalcGrid();
    if (view)
        view->InvalidateObject(this);
}

void CDrawSpread::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    const bool history = HasStyle(kStyleHistory) != 0;
    if (IsReplyType(p, length, 0)) {
        if (history || IsHongKong())
            return;
        const std::uint8_t* item = nullptr;
        if (FindReplyItem(p, length, &item, stock, nullptr) < 0 || !item)
            return;
        if (length < kPushItemCountAt + 4 || righttext::ReadI32(p + kPushItemCountAt) < 1)
            return;
        StockRealTimeRecord rec;
        if (!ReadStockRealTime(p, length, int(item - p) + kSpreadItemRecordAt, rec))
            return;
        StockTick tick;
        tick.price = rec.last;
        tick.volume = rec.totalVolume;
        tick.bid = rec.bid[0].price;
        tick.ask = rec.ask[0].price;
        ApplyTicks({1, kReplyQuotePush, &tick}, view, 0);
        return;
    }
    if (!IsReplyForStock(p, length, stock))
        return;
    if (IsInitReply(p, length)) {
        if (history)
            return;
        const int offset = FindReplyOffset(p, length, stock);
        if (offset < 0)
            return;
        const int at = kPushItemsAt + offset;
        const int count = WholeTickCount(p, length, at + kPushCountAt, at + kPushTicksAt);
        if (count < 1)
            return;
        const std::vector<StockTick> ticks = ReadTicks(p, length, at + kPushTicksAt, count);
        ApplyTicks({int(ticks.size()), kReplyQuotePush, ticks.data()}, view, 0);
        return;
    }
    const std::uint16_t type = righttext::ReadU16(p);
    if ((type != 0x0601 && type != 0x0604) || !FrameOfView(view))
        return;
    if (history && type != 0x0604)
        return;
    const std::int32_t reference = history ? HistoryPreClose() : 0;
    ClearLevels();
    const int count = WholeTickCount(p, length, kTickCountAt, kTicksAt);
    const std::vector<StockTick> ticks = ReadTicks(p, length, kTicksAt, count);
    ApplyTicks({int(ticks.size()), 0x0601, ticks.data()}, view, reference);
}

std::uint8_t* CDrawSpread::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int, int,
                                          std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    StockUserInfo* own = GetStock();
    if (stock && !*stock)
        *stock = own;
    const bool history = HasStyle(kStyleHistory) != 0;
    const std::uint16_t type = history ? 0x0604 : 0x0601;
    m_request.assign(std::size_t(history ? kHistoryRequestSize : kLiveRequestSize), 0);
    std::uint8_t* p = m_request.data();
    PutU16(p + kRequestTypeAt, type);
    p[kRequestSerialAt] = serial;
    PutU32(p + kRequestOwnerAt, GetHandle());
    if (own) {
        own->key.toBytes(p + kRequestCodeAt);
        own->key.toBytes(p + kRequestCodesAt);
    }
    if (history) {
        m_levels.clear();
        PutU16(p + kRequestCountAt, 3);
        PutU16(p + 28, 0xFFFF);
        PutU16(p + 30, 0);
        PutU32(p + 32, std::uint32_t(ShownIntradayDate(m_pView)));
    } else {
        PutU16(p + kRequestCountAt, 1);
    }
    if (outLength)
        *outLength = int(m_request.size());
    if (!history && m_pView)
        m_pView->RequestPageData();
    return m_request.data();
}

bool CDrawSpread::SetRect(const plat::Rect* rect, PaneHost* view)
{
    const bool result = CKtDrawObj::SetRect(rect, view);
    if (!result)
        return false;
    ComputeGrid(m_rect);
    m_rectSaved = m_rect;
    RecalcGrid();
    return result;
}

void CDrawSpread::RecalcGrid()
{
    m_rowLines.clear();
    m_columnLines.clear();
    const int width = m_grid.width();
    const int height = m_grid.height();
    if (m_bFixedColumns) {
        if (m_nColumnCount > 0)
            m_nColumnWidth = width / m_nColumnCount;
    } else if (m_nColumnWidth > 0) {
        m_nColumnCount = width / m_nColumnWidth;
    }
    if (m_nColumnCount <= 0)
        return;
    if (m_bFixedRows) {
        if (m_nRowCount > 0)
            m_nRowHeight = height / m_nRowCount;
    } else if (m_nRowHeight > 0) {
        m_nRowCount = height / m_nRowHeight;
    }
    if (m_nRowCount <= 0)
        return;
    m_columnLines = SplitLines(m_grid.left, m_grid.right, m_nColumnCount);
    m_rowLines = SplitLines(m_grid.bottom, m_grid.top, m_nRowCount);
}

void CDrawSpread::MakeEven()
{
    if (m_rowLines.empty() || m_columnLines.empty() || m_nRowCount == 0 || m_nColumnCount == 0)
        return;
    if (m_nRowCount % 2) {
        ++m_nRowCount;
        m_bFixedRows = true;
    } else {
        m_nRowHeight = kRowHeight;
        m_bFixedRows = false;
    }
    RecalcGrid();
    if (m_nColumnCount % 2) {
        ++m_nColumnCount;
        m_bFixedColumns = true;
    } else {
        m_nColumnWidth = kColumnWidth;
        m_bFixedColumns = false;
    }
    RecalcGrid();
}

void CDrawSpread::SetGridInsets()
{
    if (m_grid.height() < kMinGridHeight) {
        m_grid.bottom = m_grid.top + kMinGridHeight;
        m_rect.top = m_grid.top - m_insets.top;
        m_rect.bottom = m_grid.bottom + m_insets.bottom;
    }
    if (m_grid.width() < kMinGridWidth) {
        m_grid.right = m_grid.left + kMinGridWidth;
        m_rect.left = m_grid.left - m_insets.left;
        m_rect.right = m_grid.left + kMinGridWidth + m_insets.right;
    }
}

int CDrawSpread::PickBarThickness(int gridHeight)
{
    const int t = std::max(1, gridHeight / 140);
    for (int step : {1, 2, 3, 5, 7})
        if (step >= t)
            return step;
    return t;
}

std::string CDrawSpread::PriceLabel(std::int32_t price, std::int32_t unit, int decimals)
{
    char buffer[48];
    if (unit <= 0)
        unit = 1;
    if (decimals <= 0) {
        std::snprintf(buffer, sizeof buffer, "%ld", long(price / unit));
        return buffer;
    }
    // Past nine places the fraction of a 32-bit price no longer fits its 64-bit product.
    decimals = std::min(decimals, 9);
    const std::int64_t fraction = std::llabs(std::int64_t(price) % unit) * Pow10(decimals) / unit;
    std::snprintf(buffer, sizeof buffer, "%ld.%0*lld", long(price / unit), decimals, (long long)fraction);
    return buffer;
}

void CDrawSpread::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    const plat::Rect area = clip ? *clip : m_rect;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const std::uint32_t frame = HasStyle(kFrameMask);
    if (frame == kFramePane) {
        SetGridInsets();
        if (m_pView)
            m_pView->EraseRect(dc, m_rect);
        else
            dc->fillSolidRect(m_rect, ColourOf("背景"));
    }
    auto done = [&] { dc->setBkMode(oldMode); };
    if (m_levels.empty()) {
        AddStyle(kStyleEmpty);
        return done();
    }
    RemoveStyle(kStyleEmpty);
    if (area.intersected(m_rect).isEmpty())
        return done();
    if (frame == kFrameBoxed) {
        SetGridInsets();
        dc->fillSolidRect(m_rect, ColourOf("背景"));
        plat::PenSelect pen(*dc, plat::Pen(plat::PS_SOLID, 2, ColourOf("图形边框线")));
        dc->moveTo(m_rect.left, m_rect.top);
        dc->lineTo(m_rect.right, m_rect.top);
        dc->lineTo(m_rect.right, m_rect.bottom);
        dc->lineTo(m_rect.left, m_rect.bottom);
        dc->lineTo(m_rect.left, m_rect.top);
    }
    m_nRowHeight = kRowHeight;
    m_nColumnWidth = kColumnWidth;
    m_bFixedRows = m_bFixedColumns = false;
    RecalcGrid();
    if (m_rowLines.empty() || m_columnLines.empty())
        return done();
    MakeEven();
    m_rectSaved = m_rect;
    const double unitStep = double(m_nPriceUnit) / Pow10(std::max(0, m_nDecimals));
    m_dPricePerRow = std::max(2.0 * m_nHalfRange / m_nRowCount, unitStep);
    m_nTopPrice = std::int32_t(m_nCentre + (m_nRowCount / 2) * m_dPricePerRow + 0.5);
    m_nBottomPrice = std::int32_t(m_nCentre - (m_nRowCount / 2) * m_dPricePerRow + 0.5);
    m_nBarThickness = PickBarThickness(m_grid.height());
    m_dVolumePerColumn = 2.0 * m_nMaxVolume / m_nColumnCount;
    DrawGrid(*dc);
    FillRowPrices();
    DrawPriceScale(*dc, &area);
    DrawVolumeScale(*dc);
    DrawBars(*dc);
    DrawCursorLine(*dc);
    DrawInfoStrip(*dc, &area);
    done();
}

void CDrawSpread::DrawGrid(plat::Dc& dc)
{
    const plat::Color colour = ColourOf("横线");
    plat::PenSelect solid(dc, plat::Pen(plat::PS_SOLID, m_nPenWidth, colour));
    for (int y : m_rowLines) {
        dc.moveTo(m_grid.left, y);
        dc.lineTo(m_grid.right, y);
    }
    for (int y : {m_grid.top - kScaleGap, m_grid.bottom + kScaleGap}) {
        dc.moveTo(m_grid.left, y);
        dc.lineTo(m_grid.right, y);
    }
    const int centre = CentreColumn();
    const plat::Pen solidPen(plat::PS_SOLID, m_nPenWidth, colour);
    const plat::Pen dotPen(plat::PS_DOT, 1, colour);
    for (int i = 0; i <= m_nColumnCount; ++i) {
        dc.selectPen(i == centre || i % 2 == 0 ? solidPen : dotPen);
        dc.moveTo(m_columnLines[std::size_t(i)], m_grid.top - kScaleGap);
        dc.lineTo(m_columnLines[std::size_t(i)], m_grid.bottom + kScaleGap);
    }
    dc.selectPen(solidPen);
    const int x = m_columnLines[std::size_t(centre)];
    for (int dx : {-m_nPenWidth, m_nPenWidth}) {
        dc.moveTo(x + dx, m_grid.top - kScaleGap);
        dc.lineTo(x + dx, m_grid.bottom + kScaleGap);
    }
}

// Row prices are made at every pass: the bars stand on them whether or not the labels show.
void CDrawSpread::FillRowPrices()
{
    m_rowPrices.assign(std::size_t(m_nRowCount + 1), 0);
    double value = m_nCentre - m_nRowCount * m_dPricePerRow / 2;
    for (int i = 0; i <= m_nRowCount; ++i, value += m_dPricePerRow)
        m_rowPrices[std::size_t(i)] = int(value + 0.5);
}

void CDrawSpread::DrawPriceScale(plat::Dc& dc, const plat::Rect* clip)
{
    const plat::Rect strip{m_rect.left, m_rect.top, m_grid.left, m_rect.bottom};
    if (m_nCentre <= 0 || (clip && strip.intersected(*clip).isEmpty()))
        return;
    plat::FontSelect font(dc, FontOf("横向坐标"));
    const int middle = (m_nRowCount + 1) / 2;
    const int height = dc.getTextExtent("0").cy;
    for (int i = 0; i <= m_nRowCount; ++i) {
        const std::int32_t price = m_rowPrices[std::size_t(i)];
        if (price < 0)
            continue;
        const std::string label = PriceLabel(price, m_nPriceUnit, m_nDecimals);
        const int gap = m_nDecimals <= 0 ? 2 : 3;
        const int y = m_rowLines[std::size_t(i)];
        plat::Rect r{m_rect.left, y - height / 2 - 1, m_grid.left - gap, y + height / 2 + 1};
        plat::TextColorSelect colour(dc, ColourOf(i < middle ? "下跌" : i == middle ? "平盘" : "上涨"));
        dc.drawText(label, r, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
}

void CDrawSpread::DrawVolumeScale(plat::Dc& dc)
{
    plat::FontSelect font(dc, FontOf("横向坐标"));
    const int centre = CentreColumn();
    const int lot = std::max(1, m_nLotSize);
    for (int i = 0; i <= m_nColumnCount; i += 2) {
        double value = std::fabs(i * m_dVolumePerColumn - m_nMaxVolume);
        if (i == 0 || i == m_nColumnCount)
            value = m_nMaxVolume;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%ld", long(std::lround(value / lot)));
        const int x = m_columnLines[std::size_t(i)];
        const plat::Size size = dc.getTextExtent(buffer);
        plat::Rect r{x - size.cx / 2 - 1, m_grid.bottom + 13, x + size.cx / 2 + 2, m_grid.bottom + 13 + size.cy};
        plat::TextColorSelect colour(dc, i == centre ? plat::Color(0xFFFFFF) : ColourOf("图元内顶部标题文本"));
        dc.drawText(buffer, r, plat::DT_CENTER | plat::DT_SINGLELINE);
    }
}

plat::Point CDrawSpread::LevelToPoint(std::int32_t price, std::int32_t volume, bool bidSide) const
{
    plat::Point point{0, m_grid.bottom};
    if (m_rowPrices.size() < 2 || m_rowLines.size() != m_rowPrices.size())
        return point;
    // The line nearest the price among the pair that encloses it; a tie takes the lower one.
    int k = 0;
    for (std::size_t i = 0; i + 1 < m_rowPrices.size(); ++i) {
        if (price >= m_rowPrices[i] && price <= m_rowPrices[i + 1]) {
            k = price - m_rowPrices[i] <= m_rowPrices[i + 1] - price ? int(i) : int(i) + 1;
            break;
        }
        if (price > m_rowPrices[i + 1])
            k = int(i) + 1;
    }
    const int d = m_rowPrices[std::size_t(k)] - price;
    int y = 0;
    if (k == 0)
        y = d == 0 ? m_rowLines[0] : (m_rowLines[0] + m_rowLines[1]) / 2;
    else
        y = m_rowLines[std::size_t(k)] +
            int(std::lround((m_rowLines[std::size_t(k - 1)] - m_rowLines[std::size_t(k)]) * double(d) / m_dPricePerRow));
    if (y < m_grid.top)
        y = m_grid.top + m_nPenWidth;
    if (y > m_grid.bottom)
        y = m_grid.bottom - m_nPenWidth;
    const int w = m_nMaxVolume > 0 ? int(double(m_grid.width()) * volume / (2.0 * m_nMaxVolume)) : 0;
    const int centreX = m_columnLines.empty() ? m_grid.left : m_columnLines[std::size_t(CentreColumn())];
    point = {bidSide ? centreX + w + 2 : centreX - w - 2, y};
    return point;
}

void CDrawSpread::DrawBars(plat::Dc& dc)
{
    const int centreX = m_columnLines[std::size_t(CentreColumn())];
    const plat::Color bidColour = ColourOf("下跌");
    const plat::Color askColour = ColourOf("上涨");
    m_barPositions.assign(m_levels.size(), 0);
    m_drawnPrices.assign(m_levels.size(), 0);
    int lastMiddle = m_grid.bottom;
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        const PriceVolumeEntry& level = *m_levels[i];
        bool drawn = false;
        for (bool bid : {true, false}) {
            const std::int32_t volume = bid ? level.bidVolume : level.askVolume;
            if (volume == 0)
                continue;
            const plat::Point pt = LevelToPoint(level.price, volume, bid);
            plat::Rect bar = bid ? plat::Rect{centreX + 2, 0, pt.x - 2, 0} : plat::Rect{pt.x + 2, 0, centreX - 2, 0};
            bar.top = pt.y - m_nBarThickness / 2;
            bar.bottom = bar.top + m_nBarThickness;
            bar.normalize();
            if (bar.width() <= 0)
                bar.right = bar.left + 1;
            if (bar.height() <= 0)
                bar.bottom = bar.top + 1;
            const plat::Color colour = bid ? bidColour : askColour;
            plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, colour));
            plat::BrushSelect brush(dc, plat::Brush(colour));
            dc.rectangle(bar);
            dc.moveTo(bar.left, bar.top);
            dc.lineTo(bar.right, bar.top);
            lastMiddle = (bar.top + bar.bottom) / 2;
            drawn = true;
        }
        // A level without bars stands at its own price, so the cursor line can stand on it.
        m_barPositions[i] = drawn ? lastMiddle : LevelToPoint(level.price, 0, true).y;
        m_drawnPrices[i] = level.price;
    }
    m_nLastIndex = int(m_levels.size()) - 1;
}

void CDrawSpread::DrawCursorLine(plat::Dc& dc)
{
    if (!m_bCursor || m_barPositions.empty())
        return;
    m_nSelected = std::clamp(m_nSelected, 0, std::min(m_nLastIndex, int(m_barPositions.size()) - 1));
    int style = plat::PS_SOLID;
    int width = 1;
    plat::Color colour = 0xFFFFFF;
    if (const ColorProperty* entry = righttext::Colour("移动光标线")) {
        style = entry->nPenStyle >= 0 ? entry->nPenStyle : plat::PS_SOLID;
        width = entry->nPenWidth;
        colour = entry->crColor;
    }
    const int oldRop = dc.setRop2(plat::R2_XORPEN);
    {
        plat::PenSelect pen(dc, plat::Pen(style, width, colour));
        const int y = m_barPositions[std::size_t(m_nSelected)];
        dc.moveTo(m_grid.left + 1, y);
        dc.lineTo(m_grid.right - 1, y);
    }
    dc.setRop2(oldRop);
}

void CDrawSpread::DrawInfoStrip(plat::Dc& dc, const plat::Rect* clip)
{
    if ((clip && clip->intersected(m_rect).isEmpty()) || m_rect.top >= m_grid.top)
        return;
    const std::uint32_t frame = HasStyle(kFrameMask);
    const int left = frame == kFramePane ? m_rect.left + 10 : m_grid.left;
    const int right = frame == kFramePane ? m_rect.right : m_grid.right;
    const int bottom = m_grid.top - kScaleGap;
    const int third = (right - left) / 3;
    const char* const* labels = nullptr;
    static const char* const kPaneLabels[] = {"价:", "卖:", "买:"};
    static const char* const kBoxLabels[] = {"价位:", "买量:", "卖量:"};
    if (frame == kFramePane)
        labels = kPaneLabels;
    else if (frame == kFrameBoxed)
        labels = kBoxLabels;
    const plat::Color fixedColour = ColourOf("固定文本");
    if (labels) {
        plat::FontSelect font(dc, FontOf("固定文本"));
        plat::TextColorSelect colour(dc, fixedColour);
        for (int i = 0; i < 3; ++i) {
            plat::Rect r{left + i * third, m_rect.top, left + (i + 1) * third, bottom};
            dc.drawText(labels[i], r, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);
        }
    }
    if (!m_bCursor || m_nSelected < 0 || m_nSelected >= int(m_drawnPrices.size()))
        return;
    const std::int32_t price = m_drawnPrices[std::size_t(m_nSelected)];
    const int index = FindLevel(price, nullptr);
    const std::int32_t ask = index >= 0 ? m_levels[std::size_t(index)]->askVolume : 0;
    const std::int32_t bid = index >= 0 ? m_levels[std::size_t(index)]->bidVolume : 0;
    const int middle = (m_rect.top + m_grid.top - kScaleGap) / 2;
    const int unit = std::max(1, m_nPriceUnit);
    const long shown = long(100.0 * price / unit);
    const long centre = long(100.0 * m_nCentre / unit);
    const int lot = std::max(1, m_nLotSize);
    auto write = [&](int slot, const std::string& text, plat::Color colour, const char* fontName, int gap) {
        plat::FontSelect font(dc, FontOf(fontName));
        plat::TextColorSelect c(dc, colour);
        const int h = dc.getTextExtent("0").cy;
        plat::Rect r{left + slot * third, middle - h, left + (slot + 1) * third - gap, middle + h};
        dc.drawText(text, r, plat::DT_RIGHT | plat::DT_SINGLELINE | plat::DT_VCENTER);
    };
    const plat::Color priceColour = ColourOf(shown > centre ? "上涨" : shown < centre ? "下跌" : "平盘");
    if (m_nDecimals > 0)
        write(0, PriceLabel(price, m_nPriceUnit, m_nDecimals), priceColour, "固定文本", 4);
    else
        write(0, PriceLabel(price, m_nPriceUnit, 0), priceColour, "横向坐标", 2);
    write(1, std::to_string(ask / lot), ColourOf("上涨"), "横向坐标", 4);
    write(2, std::to_string(bid / lot), ColourOf("下跌"), "横向坐标", 4);
}

plat::Rect CDrawSpread::GetHandleRect(int handle, PaneHost* view)
{
    plat::Point pt;
    GetHandlePoint(&pt, handle);
    if (view)
        view->LPtoDPPoint(&pt);
    plat::Rect r{pt.x - 6, pt.y - 6, pt.x + 6, pt.y + 6};
    if (view)
        view->DPtoLPRect(&r);
    return r;
}

int CDrawSpread::PointToLevel(int y) const
{
    const int height = m_grid.height();
    if (height <= 0 || m_drawnPrices.empty())
        return -1;
    const auto price = std::int32_t(m_nBottomPrice + double(m_grid.bottom - y) / height * (m_nTopPrice - m_nBottomPrice));
    const int n = int(m_drawnPrices.size());
    if (price > m_drawnPrices[0])
        return -1;
    for (int i = 0; i + 1 < n; ++i) {
        const int high = m_drawnPrices[std::size_t(i)];
        const int low = m_drawnPrices[std::size_t(i + 1)];
        if (price <= high && price >= low)
            return high - price < price - low ? i : i + 1;
    }
    return n - 1;
}

int CDrawSpread::HitTest(int x, int y, PaneHost* view, int select, int)
{
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const plat::Rect r = GetHandleRect(handle, view);
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return handle;
    }
    if (select && x >= m_rect.left && x <= m_rect.right && y >= m_rect.top && y <= m_rect.bottom) {
        const int level = PointToLevel(y);
        // With a single level there is nothing to choose between.
        if (level >= 0 && m_nLastIndex > 0) {
            m_bCursor = true;
            SelectLevel(level, view);
        }
    }
    return 0;
}

void CDrawSpread::PressKey(std::uint32_t key) { OnToolKey(key, 1, 0, m_pView); }

int CDrawSpread::OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view)
{
    bool used = false;
    switch (key) {
    case plat::VK_ESCAPE:
        used = m_bCursor;
        m_bCursor = false;
        break;
    case plat::VK_END:
        if ((used = m_bCursor))
            m_nSelected = m_nLastIndex;
        break;
    case plat::VK_HOME:
        if ((used = m_bCursor))
            m_nSelected = 0;
        break;
    case plat::VK_UP:
        used = true;
        if (m_bCursor)
            m_nSelected = m_nSelected > 0 ? m_nSelected - 1 : m_nLastIndex;
        else if (m_nLastIndex > 0) {
            m_bCursor = true;
            m_nSelected = m_nLastIndex;
        }
        break;
    case plat::VK_DOWN:
        used = true;
        if (m_bCursor)
            m_nSelected = m_nSelected < m_nLastIndex ? m_nSelected + 1 : 0;
        else if (m_nLastIndex > 0) {
            m_bCursor = true;
            m_nSelected = 0;
        }
        break;
    default:
        break;
    }
    SelectLevel(m_nSelected, view);
    return used ? 1 : CKtDrawObj::OnToolKey(key, repeat, flags, view);
}

bool CDrawSpread::OnMouseWheel(std::uint32_t, short delta, int x, int y)
{
    if (!m_rect.contains({x, y}))
        return false;
    const int n = delta / 120;
    for (int i = 0; i < std::abs(n); ++i)
        PressKey(n > 0 ? plat::VK_UP : plat::VK_DOWN);
    return true;
}

void CDrawSpread::SelectLevel(int index, PaneCanvas* view)
{
    m_nSelected = index;
    if (view)
        view->InvalidateObject(this);
}
