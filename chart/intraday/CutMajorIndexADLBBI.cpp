#include "chart/intraday/CutMajorIndexADLBBI.h"

#include <algorithm>

#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTMajorIndexADL.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/ToptextType.h"
#include "common/BusyCounterGuard.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Archive.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kBreadthVolumeLoses = 0x88080;
constexpr std::uint32_t kBreadthIndicatorGains = 0xA8080;
constexpr std::uint32_t kBreadthFirstSplitter = 0x10000;
constexpr std::uint32_t kBreadthSecondSplitter = 0x10001;
constexpr int kBreadthBodyRead = 64;

// The record size of a day's answer by type; 0 for a type the page does not read.
int BreadthRecordSize(std::uint16_t type)
{
    switch (type) {
    case indexpage::kTrendRequest: return 8;
    case CCutMajorIndexADLBBI::kAdlRequest: return 12;
    case CCutMajorIndexADLBBI::kLongShortRequest:
    case CCutMajorIndexADLBBI::kBuySellRequest: return 16;
    default: return 0;
    }
}

} // namespace

CCutMajorIndexADLBBI::CCutMajorIndexADLBBI()
{
    SetHelpID("[大盘-分时走势]");
    m_bQuietCursor = true;
    m_bFigureHitTest = false;
}

CCutMajorIndexADLBBI::CCutMajorIndexADLBBI(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock,
                                           int kind)
    : CCutIndexMinutePage(rect, view, stock), m_nKind(kind)
{
    SetHelpID("[大盘-分时走势]");
    m_bQuietCursor = true;
    m_bFigureHitTest = false;
    AddStyle(1);
    BuildFigures(view);
    if (!m_pIndicator) {
        // Another kind keeps the two upper panes only, without an instrument.
        m_pStock.reset();
        return;
    }
    OpenStock(stock);
}

CCutMajorIndexADLBBI::~CCutMajorIndexADLBBI() = default;

void CCutMajorIndexADLBBI::BuildFigures(PaneHost* view)
{
    if (m_pTrend)
        return;
    BuildTrendAndVolume(view);
    switch (m_nKind) {
    case 21:
    case 30:
        m_pAdl = AddIndexFigure(std::make_unique<CDrawTMajorIndexADL>(plat::Rect{}, plat::Rect{}), view);
        m_pIndicator = m_pAdl;
        m_nRequestType = kAdlRequest;
        break;
    case 22:
    case 31:
        m_pBbi = AddIndexFigure(std::make_unique<CDrawTBBI>(plat::Rect{}, plat::Rect{}), view);
        m_pIndicator = m_pBbi;
        m_nRequestType = kLongShortRequest;
        break;
    case 23:
    case 32:
        m_pBuySell = AddIndexFigure(std::make_unique<CDrawTBuySellPower>(plat::Rect{}, plat::Rect{}), view);
        m_pIndicator = m_pBuySell;
        m_nRequestType = kBuySellRequest;
        break;
    default:
        return;
    }
    if (CKtLinear* painter = m_pVolume->GetLinear())
        painter->RemoveState(kBreadthVolumeLoses);
    if (CKtLinear* painter = m_pIndicator->GetLinear())
        painter->AddState(kBreadthIndicatorGains);
    AddSplitter(m_pTrend, m_pVolume, kBreadthFirstSplitter, view, true);
    AddSplitter(m_pVolume, m_pIndicator, kBreadthSecondSplitter, view, false);
}

void CCutMajorIndexADLBBI::Serialize(plat::Archive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeI32(m_nKind);
        return;
    }
    std::int32_t kind = 0;
    if (!ar.readI32(kind))
        return;
    // A loaded page builds the figures of its stored kind before it is used.
    if (!m_pTrend) {
        m_nKind = kind;
        BuildFigures(GetView());
        ReopenOwnStock();
    }
}

int CCutMajorIndexADLBBI::OpenStock(const StockUserInfo* stock)
{
    if (!stock || !m_pTrend)
        return 0;
    if (stock != m_pStock.get())
        SetStockInfo(stock);
    m_nPrevClose = m_pStock->preClose;
    if (PaneHost* view = GetView()) {
        view->SetLinkedStock(m_pStock.get());
        view->OnStockChanged(m_pStock.get());
    }
    m_pTrend->SetValueUnit(GetPriceUnit(&m_pStock->key), GetPriceDecimals(&m_pStock->key), false);
    m_pVolume->SetValueUnit(1, 0, false);
    const int market = m_pStock->key.market;
    if (!FindBourse(market & 0xFFF0))
        return 0;
    AllocArrays(GetMarketTypeMinutes(market));
    m_nCrossMode = 0;
    m_nCrossBarIndex = -1;
    m_nLastTotal = 0;
    m_nCount = 0;
    if (m_pBuySell)
        m_pBuySell->SetValueUnit(100, 0, false);
    else if (m_pIndicator)
        m_pIndicator->SetValueUnit(1, 0, false);
    HandToFigures(0);
    m_pTrend->SetFigureName(m_pStock->GetName());
    m_pTrend->SetPrevClose(m_nPrevClose);
    m_rectSaved = m_rect;
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
    return 0;
}

void CCutMajorIndexADLBBI::AllocArrays(int minutes)
{
    m_nCount = 0;
    if (minutes > 0)
        m_nCapacity = minutes;
    const std::size_t n = std::size_t(std::max(m_nCapacity, 0));
    m_minutes.assign(n, IndexMinute{});
    m_volumes.assign(n, 0);
    m_adl.clear();
    m_longShort.clear();
    m_buying.clear();
    m_selling.clear();
    if (m_pBbi)
        m_longShort.assign(n, 0);
    else if (m_pAdl)
        m_adl.assign(n, 0);
    else if (m_pBuySell) {
        m_buying.assign(n, 0);
        m_selling.assign(n, 0);
    }
    for (CKtMinuteFigure* figure : {static_cast<CKtMinuteFigure*>(m_pIndicator),
                                    static_cast<CKtMinuteFigure*>(m_pTrend), static_cast<CKtMinuteFigure*>(m_pVolume)})
        if (figure)
            figure->SetDataCount(int(n));
    ShowWholeDay();
}

void CCutMajorIndexADLBBI::HandToFigures(int first)
{
    PaneHost* view = GetView();
    TrendDataRecord trend;
    trend.count = std::uint32_t(m_nCount);
    trend.first = first;
    trend.base = m_nPrevClose;
    trend.arrays = 1;
    trend.pArrays[0] = m_minutes.data();
    m_pTrend->OnUpdate(&trend, view);
    TrendDataRecord volume = trend;
    volume.arrays = 2;
    volume.pArrays[0] = m_volumes.data();
    volume.pArrays[1] = m_minutes.data();
    m_pVolume->SetVolumeData(volume, view);
    TrendDataRecord series = trend;
    series.arrays = 1;
    if (m_pAdl) {
        series.pArrays[0] = m_adl.data();
        m_pAdl->SetSeriesData(series, view);
    } else if (m_pBbi) {
        series.pArrays[0] = m_longShort.data();
        m_pBbi->SetSeriesData(series, view);
    } else if (m_pBuySell) {
        series.arrays = 2;
        series.pArrays[0] = m_buying.data();
        series.pArrays[1] = m_selling.data();
        m_pBuySell->SetPowerData(series, view);
    }
}

std::uint8_t* CCutMajorIndexADLBBI::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int,
                                                   int, std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    StockUserInfo* own = stock && *stock ? *stock : GetStock();
    if (outLength)
        *outLength = 0;
    if (!m_nRequestType)
        return nullptr;
    m_requests.push_back(indexpage::BuildRequest(m_nRequestType, serial, GetHandle(), own ? &own->key : nullptr));
    if (outLength)
        *outLength = indexpage::kRequestSize;
    return m_requests.back().data();
}

void CCutMajorIndexADLBBI::AskData()
{
    PaneHost* view = GetView();
    if (!view || !GetStock() || !m_nRequestType)
        return;
    const std::uint8_t serial = NextRequestSerial(1);
    m_requests.clear();
    int length = 0;
    const std::uint8_t* own = GetRequestData(nullptr, serial, &length, 0, 0, nullptr, nullptr);
    std::vector<KtRequestBuffer> packets;
    std::vector<std::uint16_t> lengths;
    if (own && length > 0) {
        packets.emplace_back(own, own + length);
        lengths.push_back(std::uint16_t(length));
    }
    SendIndexRound(serial, std::move(packets), std::move(lengths));
    m_requests.clear();
}

void CCutMajorIndexADLBBI::OnReceiveData(const CommEventRecord* record, PaneHost*)
{
    int length = 0;
    const std::uint8_t* p = indexpage::CurrentData(record, &length);
    if (!p || !m_pIndicator)
        return;
    if (IsReplyType(p, length, 0)) {
        OnPush(p, length);
        return;
    }
    const std::uint16_t type = indexpage::U16(p, kRequestTypeAt);
    if (BreadthRecordSize(type) > 0 && IsReplyForStock(p, length, nullptr) && IsOwnReply(p, length))
        OnFullAnswer(p, length, type);
}

void CCutMajorIndexADLBBI::OnFullAnswer(const std::uint8_t* p, int length, std::uint16_t type)
{
    if (m_minutes.empty())
        return;
    const int size = BreadthRecordSize(type);
    const int n = indexpage::AnswerRecordCount(p, length, size, m_nCapacity);
    const std::int32_t firstValue = indexpage::I32(p, indexpage::kAnswerFirstValueAt);
    const std::int32_t prevClose = m_pStock ? m_pStock->preClose : 0;
    m_nCount = n;
    std::int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = std::size_t(i);
        const std::uint8_t* r = p + indexpage::kAnswerRecordsAt + i * size;
        const std::int32_t value = indexpage::I32(r, 0);
        const std::uint32_t cumulative = indexpage::U32(r, 4);
        m_volumes[at] = cumulative > 0 ? indexpage::VolumeStep(cumulative, &total) : 0;
        if (m_volumes[at] > 0 || value > 0)
            m_minutes[at] = IndexMinute{value};
        else if (i == 0)
            m_minutes[0] = IndexMinute{firstValue > 0 ? firstValue : prevClose};
        else
            m_minutes[at] = m_minutes[at - 1];
        // No info mines on this page.
        m_minutes[at].flags = 0;
        if (type == kLongShortRequest && !m_longShort.empty()) {
            m_longShort[at] = std::int32_t(indexpage::I16(r, 10)) - indexpage::I16(r, 12);
        } else if (type == kAdlRequest && !m_adl.empty()) {
            const std::int32_t adl = indexpage::I32(r, 8);
            m_adl[at] = adl == 0 && i > 0 ? m_adl[at - 1] : adl;
        } else if (type == kBuySellRequest && m_pBuySell) {
            const std::int32_t buying = indexpage::I32(r, 8);
            const std::int32_t selling = indexpage::I32(r, 12);
            m_buying[at] = buying == 0 && i > 0 ? m_buying[at - 1] : buying;
            m_selling[at] = selling == 0 && i > 0 ? m_selling[at - 1] : selling;
        }
    }
    m_nLastTotal = std::int32_t(std::min<std::int64_t>(total, 0x7FFFFFFF));
    m_nPrevClose = prevClose;
    HandToFigures(0);
    m_rectSaved = m_rect;
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
}

void CCutMajorIndexADLBBI::OnPush(const std::uint8_t* p, int length)
{
    if (m_nCount <= 0 || m_minutes.empty() || !m_pStock)
        return;
    indexpage::PushedItem pushed;
    if (!indexpage::FindPushedItem(p, length, m_pStock->key, kBreadthBodyRead, &pushed))
        return;
    const int m = pushed.minute;
    if (m >= m_nCapacity)
        return;
    const std::uint8_t* body = pushed.body;
    const std::int32_t value = indexpage::I32(body, indexpage::kBodyValue);
    const std::uint32_t cumulative = indexpage::U32(body, indexpage::kBodyVolume);
    BusyCounterGuard busy;
    busy.Add(1);
    const int first = m_nCount - 1;
    std::int64_t total = std::uint32_t(m_nLastTotal);
    const std::int32_t volume = indexpage::VolumeStep(cumulative, &total);
    m_nLastTotal = std::int32_t(std::min<std::int64_t>(total, 0x7FFFFFFF));
    const auto series = [&](std::size_t at) {
        if (!m_longShort.empty())
            m_longShort[at] = 0;
        else if (m_pBuySell) {
            m_buying[at] = indexpage::I32(body, indexpage::kBodyBuying);
            m_selling[at] = indexpage::I32(body, indexpage::kBodySelling);
        } else if (!m_adl.empty()) {
            m_adl[at] = indexpage::I32(body, indexpage::kBodyAdl);
        }
    };
    if (m < m_nCount) {
        const std::size_t at = std::size_t(m);
        m_minutes[at].value = value;
        m_volumes[at] = std::int32_t(std::min<std::int64_t>(std::int64_t(m_volumes[at]) + volume, 0x7FFFFFFE));
        series(at);
    } else {
        while (m_nCount < m) {
            const std::size_t at = std::size_t(m_nCount);
            m_minutes[at] = m_minutes[at - 1];
            m_volumes[at] = 0;
            if (!m_longShort.empty())
                m_longShort[at] = 0;
            if (m_pBuySell) {
                m_buying[at] = 0;
                m_selling[at] = 0;
            }
            if (!m_adl.empty())
                m_adl[at] = m_adl[at - 1];
            ++m_nCount;
        }
        const std::size_t at = std::size_t(m);
        m_minutes[at].value = value;
        m_volumes[at] = volume;
        series(at);
        ++m_nCount;
    }
    HandToFigures(std::max(first, 0));
    m_rectSaved = m_rect;
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
}

bool CCutMajorIndexADLBBI::SetPageRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!rect || !m_pTrend || !m_pVolume)
        return true;
    const int h = rect->height();
    CKtBase* indicator = m_pAdl ? static_cast<CKtBase*>(m_pAdl)
                                : (m_pBuySell ? static_cast<CKtBase*>(m_pBuySell) : static_cast<CKtBase*>(m_pBbi));
    plat::Rect oldTrend{}, oldVolume{}, oldIndicator{};
    m_pTrend->GetRect(&oldTrend);
    m_pVolume->GetRect(&oldVolume);
    if (indicator)
        indicator->GetRect(&oldIndicator);
    const int whole = std::max(oldTrend.bottom, oldIndicator.bottom) - std::min(oldTrend.top, oldIndicator.top);
    const int trendHeight = indexpage::KeptShare(h, oldTrend.height(), whole, !oldTrend.isEmpty(), mode, h / 2);
    const int volumeHeight = indexpage::KeptShare(h, oldVolume.height(), whole, !oldVolume.isEmpty(), mode, h / 4);
    const plat::Rect trend{rect->left, rect->top, rect->right, rect->top + trendHeight};
    indexpage::SetFigureRect(m_pTrend, trend, view);
    const plat::Rect volume{rect->left, trend.bottom, rect->right, trend.bottom + volumeHeight};
    indexpage::SetFigureRect(m_pVolume, volume, view);
    if (indicator)
        indexpage::SetFigureRect(indicator, {rect->left, volume.bottom, rect->right, rect->bottom}, view);
    PlaceSplitter(kBreadthFirstSplitter, rect->left, rect->right, trend.bottom);
    PlaceSplitter(kBreadthSecondSplitter, rect->left, rect->right, volume.bottom);
    FinishLayout(*rect, view);
    return true;
}

bool CCutMajorIndexADLBBI::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    StepBarWidthKey(key);
    return false;
}

int CCutMajorIndexADLBBI::DrawTitleText(plat::Dc* dc, int)
{
    CKtLinear* painter = m_pTrend ? m_pTrend->GetLinear() : nullptr;
    if (!m_pStock || !painter || !dc)
        return 0;
    using indexpage::NamedEntryColor;
    std::vector<CToptextType> items = {
        indexpage::TitleItem(m_pStock->GetName(), NamedEntryColor("背景") ^ 0xFFFFFFu),
        indexpage::TitleItem("分时", NamedEntryColor("分时图, 价格线")),
        indexpage::TitleItem("成交量", NamedEntryColor("成交量纵坐标文本"))};
    if (m_pBuySell)
        items.push_back(indexpage::TitleItem("买卖力道", NamedEntryColor("买卖力道纵坐标文本")));
    else if (m_pBbi)
        items.push_back(indexpage::TitleItem("多空指标", NamedEntryColor("多空纵坐标文本")));
    else if (m_pAdl)
        items.push_back(indexpage::TitleItem("ADL 指标", NamedEntryColor("ＡＤＬ纵坐标文本")));
    m_titleTexts.clear();
    std::vector<const CToptextType*> list;
    for (const CToptextType& item : items) {
        list.push_back(&item);
        m_titleTexts.push_back(item.strText);
    }
    painter->BeginDraw(dc);
    const int answer = ::DrawTitleItems(painter, list);
    painter->EndDraw();
    return answer;
}

CDrawTechKLine* CCutMajorIndexADLBBI::GetSecondFigure() const { return m_pIndicator; }

std::string CCutMajorIndexADLBBI::GetHelpID(plat::Point point) const
{
    return m_pUnderMouse ? m_pUnderMouse->GetHelpID(point) : CCutIndexMinutePage::GetHelpID(point);
}

void CCutMajorIndexADLBBI::MoveExtraCursor(int index, PaneHost* view, plat::Dc* dc)
{
    if (m_pIndicator)
        m_pIndicator->SetCursor(index, view, dc);
}
