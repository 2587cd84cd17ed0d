#include "chart/intraday/CutMajorIndexTrend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/drawing/DrawTip.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/intraday/InfoItemTitle.h"
#include "host/CommandIds.h"
#include "host/InfoBrowserRequest.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "common/UpdateProgramThread.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/ToptextType.h"
#include "common/BusyCounterGuard.h"
#include "platform/base/Archive.h"
#include "common/InfoIndexReply.h"
#include "common/instruments/TradingMinutes.h"
#include "info/InfoIndexSubList.h"
#include "chart/objects/InfoPushDecoder.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/StockProvider.h"
#include "host/PaneHost.h"

namespace {

constexpr int kIndexLeadKindSh = 18;
constexpr int kIndexLeadKindSz = 27;
constexpr std::uint32_t kIndexLeadState = 0x20000;
constexpr std::uint32_t kIndexSplitterId = 0x10000;
constexpr int kIndexTrendRecord = 8;
constexpr int kIndexLeadRecord = 16;
constexpr int kIndexBodyRead = 48;
constexpr int kIndexInfoKind = 96;
constexpr int kIndexInfoNear = 3;
constexpr const char* kIndexInfoPathKey = "%s分时资讯路径";
constexpr const char* kIndexInfoPathFile = "infopath.ini";
constexpr const char* kIndexInfoTipTitle = "大盘信息地雷";
// The mode bytes '-' and 0.
constexpr int kIndexInfoBrowserMode = '-';
constexpr std::uint32_t kIndexKeyShift = 0x10;
constexpr std::uint32_t kIndexKeyControl = 0x11;

// "1A0001" and "2A01" of an index market shown as "000001" and "399001".
CodeInfo IndexDisplayCodeOf(const CodeInfo& code)
{
    const std::uint16_t m = code.market;
    const int type = m & 0x000F;
    if ((m & 0xF000) != 0x1000 || (m & 0x0F00) == 0 || (type != 0 && type != 14))
        return code;
    const std::string text = code.codeText();
    if (text == "1A0001")
        return CodeInfo(m, "000001");
    if (text == "2A01")
        return CodeInfo(m, "399001");
    return code;
}

} // namespace

CCutMajorIndexTrend::CCutMajorIndexTrend() { SetHelpID("[大盘-分时走势]"); }

CCutMajorIndexTrend::CCutMajorIndexTrend(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view)
    : CCutIndexMinutePage(rect, view, stock)
{
    SetHelpID("[大盘-分时走势]");
    AddStyle(1);
    TakeInstrument(stock);
    BuildFigures(view);
    if (!stock || TakeMarket()) {
        AllocMinuteArrays(kMinuteSlots);
        if (m_pStock) {
            m_nPrevClose = m_pStock->preClose;
            m_pTrend->SetPrevClose(m_nPrevClose);
        }
    }
    m_rectSaved = m_rect;
}

CCutMajorIndexTrend::~CCutMajorIndexTrend() = default;

void CCutMajorIndexTrend::TakeInstrument(const StockUserInfo* stock)
{
    if (stock) {
        SetStockInfo(stock);
        m_displayCode = IndexDisplayCodeOf(stock->key);
    } else {
        m_pStock.reset();
        m_displayCode = CodeInfo{};
    }
}

bool CCutMajorIndexTrend::IsLeadMode() const
{
    PaneHost* view = GetView();
    const formula::FormulaParamInfo* code = view ? view->GetCurrentCode() : nullptr;
    return code && (code->first == kIndexLeadKindSh || code->first == kIndexLeadKindSz);
}

void CCutMajorIndexTrend::BuildFigures(PaneHost* view)
{
    if (m_pTrend)
        return;
    BuildTrendAndVolume(view);
    // The figures share one mark rectangle through the page's child list.
    if (CKtLinear* painter = m_pTrend->GetLinear())
        painter->SetLinkedFigures(&m_subObjects, nullptr);
    if (CKtLinear* painter = m_pTrend->GetLinear()) {
        if (IsLeadMode()) {
            painter->AddState(kIndexLeadState);
            const formula::FormulaParamInfo* code = view->GetCurrentCode();
            m_pTrend->SetFigureName(code->first == kIndexLeadKindSh ? "上证领先" : "深证领先");
        } else {
            painter->RemoveState(kIndexLeadState);
            if (m_pStock)
                m_pTrend->SetFigureName(m_pStock->GetName());
        }
    }
    if (view && m_pStock)
        view->SetLinkedStock(m_pStock.get());
    AddSplitter(m_pTrend, m_pVolume, kIndexSplitterId, view, true);
}

bool CCutMajorIndexTrend::TakeMarket()
{
    if (!m_pStock)
        return false;
    const CKtBourseInfo* bourse = FindBourseOfMarket(m_pStock->key.market & 0x1300);
    if (!bourse)
        bourse = FindBourseOfMarket(m_pStock->key.market);
    if (!bourse || bourse->record().date <= 0)
        return false;
    m_pTrend->SetValueUnit(GetPriceUnit(&m_pStock->key), GetPriceDecimals(&m_pStock->key), false);
    m_pVolume->SetValueUnit(1, 0, false);
    return true;
}

void CCutMajorIndexTrend::AllocMinuteArrays(int minutes)
{
    m_nCount = 0;
    const int size = minutes > 0 ? minutes : m_nCapacity;
    m_minutes.assign(std::size_t(size), IndexMinute{});
    m_volumes.assign(std::size_t(size), 0);
    if (!m_longShort.empty())
        m_longShort.assign(std::size_t(size), 0);
    if (!m_lead.empty())
        m_lead.assign(std::size_t(size), 0);
    m_nCapacity = size;
    if (m_pTrend)
        m_pTrend->SetDataCount(size);
    if (m_pVolume)
        m_pVolume->SetDataCount(size);
    ShowWholeDay();
}

void CCutMajorIndexTrend::Serialize(plat::Archive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.isStoring() || m_pTrend)
        return;
    // A page made empty and loaded from a page file gets its figures before it is used.
    BuildFigures(GetView());
    ReopenOwnStock();
}

int CCutMajorIndexTrend::OpenStock(const StockUserInfo* stock)
{
    if (stock != m_pStock.get())
        TakeInstrument(stock);
    PaneHost* view = GetView();
    BuildFigures(view);
    if (CKtLinear* painter = m_pTrend->GetLinear()) {
        if (IsLeadMode()) {
            painter->AddState(kIndexLeadState);
            m_pTrend->SetFigureName(view->GetCurrentCode()->first == kIndexLeadKindSh ? "上证领先" : "深证领先");
        } else {
            painter->RemoveState(kIndexLeadState);
            if (m_pStock)
                m_pTrend->SetFigureName(m_pStock->GetName());
        }
    }
    if (view) {
        view->SetLinkedStock(m_pStock.get());
        view->OnStockChanged(m_pStock.get());
    }
    if (m_pStock && !TakeMarket())
        return 0;
    AllocMinuteArrays(kMinuteSlots);
    if (m_pStock) {
        m_nPrevClose = m_pStock->preClose;
        m_pTrend->SetPrevClose(m_nPrevClose);
    }
    m_dLastTotal = 0.0;
    TrendDataRecord trend;
    trend.base = m_nPrevClose;
    trend.arrays = 1;
    trend.pArrays[0] = m_minutes.data();
    m_pTrend->OnUpdate(&trend, GetView());
    TrendDataRecord volume;
    volume.arrays = 2;
    volume.pArrays[0] = m_volumes.data();
    volume.pArrays[1] = m_minutes.data();
    m_pVolume->SetVolumeData(volume, GetView());
    m_rectSaved = m_rect;
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
    if (m_pTimeTip)
        m_pTimeTip->SetText({});
    if (m_pValueTip)
        m_pValueTip->SetText({});
    m_rcTimeLabel = {};
    m_rcValueLabel = {};
    m_bInfoRequested = 0;
    m_pInfoList.reset();
    return 0;
}

std::uint8_t* CCutMajorIndexTrend::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int,
                                                  int, std::vector<std::uint8_t*>* buffers,
                                                  std::vector<std::uint16_t>* lengths)
{
    StockUserInfo* own = stock && *stock ? *stock : GetStock();
    // Until the first info answer the day's info index is asked for as well.
    if (!m_bInfoRequested && buffers && lengths && own && GetView()) {
        std::vector<std::vector<std::uint8_t>> info;
        std::vector<std::int16_t> infoLengths;
        GetView()->GetInfoPath(own, serial, kIndexInfoKind, &info, &infoLengths);
        if (!info.empty()) m_infoRequests.Asked(serial);
        for (std::vector<std::uint8_t>& request : info) {
            if (request.empty())
                continue;
            m_requests.push_back(std::move(request));
            buffers->push_back(m_requests.back().data());
            lengths->push_back(std::uint16_t(m_requests.back().size()));
        }
    }
    std::vector<std::uint8_t> b =
        indexpage::BuildRequest(IsLeadMode() ? kIndexLeadRequest : kIndexTrendRequest, serial, GetHandle(), own ? &own->key : nullptr);
    if (outLength)
        *outLength = indexpage::kRequestSize;
    m_requests.push_back(std::move(b));
    return m_requests.back().data();
}

void CCutMajorIndexTrend::AskData()
{
    PaneHost* view = GetView();
    if (!view || !GetStock())
        return;
    const std::uint8_t serial = NextRequestSerial(1);
    m_requests.clear();
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> bufferLengths;
    int length = 0;
    const std::uint8_t* own = GetRequestData(nullptr, serial, &length, 0, 0, &buffers, &bufferLengths);
    std::vector<KtRequestBuffer> packets;
    std::vector<std::uint16_t> lengths;
    if (own && length > 0) {
        packets.emplace_back(own, own + length);
        lengths.push_back(std::uint16_t(length));
    }
    for (std::size_t i = 0; i < buffers.size() && i < bufferLengths.size(); ++i) {
        packets.emplace_back(buffers[i], buffers[i] + bufferLengths[i]);
        lengths.push_back(bufferLengths[i]);
    }
    SendIndexRound(serial, std::move(packets), std::move(lengths));
    m_requests.clear();
}

std::int32_t CCutMajorIndexTrend::LeadValue(std::int16_t lead, std::int32_t prevClose) const
{
    // (lead / 10000 + 1) x previous close, with the product taken first so that whole
    // results (lead 150 on 300000: 304500) are not cut one short by rounding.
    return std::int32_t(std::trunc(double(prevClose) * (10000.0 + lead) / 10000.0));
}

void CCutMajorIndexTrend::OnReceiveData(const CommEventRecord* record, PaneHost*)
{
    if (record && record->word4 == 4 && record->data) {
        // The info index answers the page's own info request, whatever serials others drew since.
        const int received = std::max(0, std::min(record->total, record->received));
        if (m_infoRequests.Answers(record->data, std::size_t(received)) && OnInfoAnswer(record->data, received))
            return;
    }
    int length = 0;
    const std::uint8_t* p = indexpage::CurrentData(record, &length);
    if (!p)
        return;
    if (IsReplyType(p, length, 0)) {
        OnPush(p, length);
        return;
    }
    const std::uint16_t type = indexpage::U16(p, kRequestTypeAt);
    if ((type == kIndexTrendRequest || type == kIndexLeadRequest) && IsReplyForStock(p, length, nullptr) &&
        IsOwnReply(p, length))
        OnFullAnswer(p, length, type);
}

void CCutMajorIndexTrend::OnFullAnswer(const std::uint8_t* p, int length, std::uint16_t type)
{
    if (m_minutes.empty() || length < indexpage::kAnswerRecordsAt)
        return;
    const bool lead = type == kIndexLeadRequest;
    const int size = lead ? kIndexLeadRecord : kIndexTrendRecord;
    // The claimed count is cut to the whole records received and to the capacity.
    const int n = indexpage::AnswerRecordCount(p, length, size, m_nCapacity);
    const std::int32_t firstValue = indexpage::I32(p, indexpage::kAnswerFirstValueAt);
    const std::int32_t prevClose = m_pStock ? m_pStock->preClose : 0;
    if (lead) {
        m_longShort.assign(std::size_t(m_nCapacity), 0);
        m_lead.assign(std::size_t(m_nCapacity), 0);
    }
    m_nCount = n;
    m_dLastTotal = 0.0;
    std::int16_t previousLead = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* r = p + indexpage::kAnswerRecordsAt + i * size;
        const std::int32_t value = indexpage::I32(r, 0);
        const std::uint32_t cumulative = indexpage::U32(r, 4);
        std::int32_t volume = 0;
        // A cumulative volume below the last total gives 0 and keeps the total (both types).
        const std::int64_t d = std::int64_t(cumulative) - std::int64_t(m_dLastTotal);
        if (cumulative > 0 && d >= 0) {
            volume = std::int32_t(std::min<std::int64_t>(d, kChartNoValue - 1));
            m_dLastTotal = cumulative;
        }
        m_volumes[std::size_t(i)] = volume;
        if (volume > 0 || value > 0)
            m_minutes[std::size_t(i)] = IndexMinute{value};
        else if (i == 0)
            m_minutes[0] = IndexMinute{firstValue > 0 ? firstValue : prevClose};
        else
            m_minutes[std::size_t(i)] = m_minutes[std::size_t(i - 1)];
        if (lead) {
            std::int16_t l = indexpage::I16(r, 8);
            if (l == 0 && i > 0)
                l = previousLead;
            previousLead = l;
            m_lead[std::size_t(i)] = LeadValue(l, prevClose);
            m_longShort[std::size_t(i)] = std::int32_t(indexpage::I16(r, 10)) - indexpage::I16(r, 12);
        }
    }
    m_nPrevClose = prevClose;
    HandToFigures(0, lead);
}

void CCutMajorIndexTrend::HandToFigures(int first, bool lead)
{
    TrendDataRecord trend;
    trend.count = std::uint32_t(m_nCount);
    trend.first = first;
    trend.base = m_nPrevClose;
    trend.arrays = 1;
    trend.pArrays[0] = m_minutes.data();
    if (lead && !m_lead.empty()) {
        trend.arrays = 3;
        trend.pArrays[1] = m_lead.data();
        trend.pArrays[2] = m_longShort.data();
    }
    m_pTrend->OnUpdate(&trend, GetView());
    TrendDataRecord volume;
    volume.count = std::uint32_t(m_nCount);
    volume.first = first;
    volume.arrays = 2;
    volume.pArrays[0] = m_volumes.data();
    volume.pArrays[1] = m_minutes.data();
    m_pVolume->SetVolumeData(volume, GetView());
}

void CCutMajorIndexTrend::OnPush(const std::uint8_t* p, int length)
{
    if (m_nCount <= 0 || m_minutes.empty() || !m_pStock)
        return;
    indexpage::PushedItem pushed;
    if (!indexpage::FindPushedItem(p, length, m_pStock->key, kIndexBodyRead, &pushed))
        return;
    const int m = pushed.minute;
    if (m >= m_nCapacity)
        return;
    const std::uint8_t* body = pushed.body;
    const std::int32_t value = indexpage::I32(body, indexpage::kBodyValue);
    const std::uint32_t cumulative = indexpage::U32(body, indexpage::kBodyVolume);
    const std::int16_t lead = indexpage::I16(body, indexpage::kBodyLead);
    const std::int32_t longShort = std::int32_t(indexpage::I16(body, indexpage::kBodyCountA)) - indexpage::I16(body, indexpage::kBodyCountB);
    BusyCounterGuard busy;
    busy.Add(1);
    const int first = m_nCount - 1;
    // A falling cumulative volume gives 0 and keeps the last total.
    std::int64_t d = std::int64_t(cumulative) - std::int64_t(m_dLastTotal);
    if (d < 0)
        d = 0;
    else
        m_dLastTotal = cumulative;
    const std::int32_t leadValue = lead != 0 ? LeadValue(lead, m_pStock->preClose) : 0;
    if (m < m_nCount) {
        m_minutes[std::size_t(m)].value = value;
        m_volumes[std::size_t(m)] = std::int32_t(std::min<std::int64_t>(m_volumes[std::size_t(m)] + d, kChartNoValue - 1));
        if (!m_longShort.empty())
            m_longShort[std::size_t(m)] = longShort;
        if (!m_lead.empty() && lead != 0)
            m_lead[std::size_t(m)] = leadValue;
    } else {
        while (m_nCount < m) {
            const std::size_t i = std::size_t(m_nCount);
            m_minutes[i] = m_minutes[i - 1];
            m_volumes[i] = 0;
            if (!m_longShort.empty())
                m_longShort[i] = 0;
            if (!m_lead.empty())
                m_lead[i] = m_lead[i - 1];
            ++m_nCount;
        }
        m_minutes[std::size_t(m)] = IndexMinute{value};
        m_volumes[std::size_t(m)] = std::int32_t(std::min<std::int64_t>(d, kChartNoValue - 1));
        if (!m_longShort.empty())
            m_longShort[std::size_t(m)] = longShort;
        if (!m_lead.empty())
            m_lead[std::size_t(m)] = lead != 0 ? leadValue : (m > 0 ? m_lead[std::size_t(m - 1)] : 0);
        ++m_nCount;
    }
    HandToFigures(std::max(first, 0), !m_lead.empty());
}

bool CCutMajorIndexTrend::SetPageRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!rect || !m_pTrend || !m_pVolume)
        return true;
    const int h = rect->height();
    plat::Rect oldTrend{}, oldVolume{};
    m_pTrend->GetRect(&oldTrend);
    m_pVolume->GetRect(&oldVolume);
    const int whole = std::max(oldTrend.bottom, oldVolume.bottom) - std::min(oldTrend.top, oldVolume.top);
    const int trendHeight = indexpage::KeptShare(h, oldTrend.height(), whole, !oldTrend.isEmpty(), mode, (h / 3) * 2);
    indexpage::SetFigureRect(m_pTrend, {rect->left, rect->top, rect->right, rect->top + trendHeight}, view);
    plat::Rect trend{};
    m_pTrend->GetRect(&trend);
    indexpage::SetFigureRect(m_pVolume, {rect->left, trend.bottom, rect->right, rect->bottom}, view);
    PlaceSplitter(kIndexSplitterId, rect->left, rect->right, trend.bottom);
    FinishLayout(*rect, view);
    return true;
}

bool CCutMajorIndexTrend::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    PaneHost* view = GetView();
    switch (key) {
    case 0x21:
    case 0x22: {
        if (IsLeadMode() || !view)
            return false;
        StockUserInfo* next = view->StepCode(GetStock(), key == 0x22 ? 1 : 0);
        if (!next)
            return false;
        OpenStock(next);
        AskData();
        return true;
    }
    case 0x26:
    case 0x28:
        StepBarWidthKey(key);
        return false;
    default:
        return false;
    }
}

int CCutMajorIndexTrend::DrawTitleText(plat::Dc* dc, int)
{
    CKtLinear* painter = m_pTrend ? m_pTrend->GetLinear() : nullptr;
    if (!m_pStock || !painter || !dc)
        return 0;
    std::vector<CToptextType> items;
    const auto add = [&](const std::string& text, plat::Color colour) {
        CToptextType item;
        item.strText = text;
        item.clrText = colour;
        items.push_back(item);
    };
    using gfx_support::EntryColor;
    using gfx_support::NamedColor;
    add(m_pStock->GetName(), EntryColor(NamedColor("背景")) ^ 0xFFFFFFu);
    add("分时", EntryColor(NamedColor("分时图, 价格线")));
    if (IsLeadMode()) {
        add("领先", EntryColor(NamedColor("均线")));
        add("多空", EntryColor(NamedColor("上涨")));
    }
    add("成交量", EntryColor(NamedColor("成交量纵坐标文本")));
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

CDrawTechKLine* CCutMajorIndexTrend::GetSecondFigure() const { return m_pVolume; }

bool CCutMajorIndexTrend::OnInfoAnswer(const std::uint8_t* p, int length)
{
    if (!m_pStock || length < kRequestCodeAt + CodeInfo::kImageSize)
        return false;
    const CodeInfo code = CodeInfo::fromBytes(p + kRequestCodeAt);
    if (!IsSameCode(&code, &m_displayCode) && !IsSameCode(&code, &m_pStock->key))
        return false;
    auto list = std::make_unique<InfoIndexSubList>();
    if (!ParseInfoIndexReply(p, length, kIndexInfoKind, list.get()))
        return false;
    m_bInfoRequested = 1;
    m_pInfoList = std::move(list);
    MarkInfoMines();
    return true;
}

void CCutMajorIndexTrend::MarkInfoMines()
{
    if (!m_pInfoList || m_minutes.empty() || m_nCapacity <= 0)
        return;
    const int market = m_pStock ? m_pStock->key.market : 0;
    for (const InfoIndexSubList::DayEntry& day : m_pInfoList->days)
        for (const InfoIndexSubList::Item& item : day.items) {
            // A time outside the trading segments marks minute 0.
            const int i = std::max(m_pStock ? MinuteIndexOfTime(market, item.time() / 100) : 0, 0);
            if (i < m_nCapacity && std::size_t(i) < m_minutes.size()) {
                m_minutes[std::size_t(i)].flags |= 1;
                m_minutes[std::size_t(i)].group = &day;
            }
        }
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
}

int CCutMajorIndexTrend::GetDisplayMode() const { return IsLeadMode() ? 1 : m_nDisplayMode; }

void CCutMajorIndexTrend::OnDataNotify(const CommEventRecord* record, PaneHost*)
{
    if (!record || record->word4 != 4 || !record->data)
        return;
    const int length = std::max(0, std::min(record->total, record->received));
    const std::uint8_t* p = record->data;
    if (!m_infoRequests.Answers(p, std::size_t(length)))
        return;
    const std::uint16_t type = indexpage::U16(p, kRequestTypeAt);
    if ((type & 0x000F) != 3 || (type & 0x0F00) != 0x0100)
        return;
    auto list = std::make_unique<InfoIndexSubList>();
    if (!DecodeInfoPush(p, length, list.get()))
        return;
    m_pInfoList = std::move(list);
    MarkInfoMines();
}

int CCutMajorIndexTrend::FindInfoMineNear(int from) const
{
    const int end = std::min(from + kIndexInfoNear, m_nCount);
    for (int i = std::max(from - kIndexInfoNear, 0); i < end; ++i)
        if (std::size_t(i) < m_minutes.size() && m_minutes[std::size_t(i)].group)
            return i;
    return -1;
}

std::string CCutMajorIndexTrend::InfoMineText(int minute) const
{
    if (minute < 0 || std::size_t(minute) >= m_minutes.size())
        return {};
    const auto* day = static_cast<const InfoIndexSubList::DayEntry*>(m_minutes[std::size_t(minute)].group);
    if (!day)
        return {};
    const int market = m_pStock ? m_pStock->key.market : 0;
    std::string text;
    int number = 0;
    for (std::size_t k = 0; k < day->items.size(); ++k) {
        const InfoIndexSubList::Item& item = day->items[k];
        const int at = std::max(m_pStock ? MinuteIndexOfTime(market, item.time() / 100) : 0, 0);
        if (at != minute)
            continue;
        text += std::to_string(++number) + "、" + InfoItemTitle(item);
        if (k + 1 < day->items.size())
            text += "\r\n";
    }
    return text;
}

int CCutMajorIndexTrend::ShowInfoMine(int, int x, int y, int, int)
{
    PaneHost* view = GetView();
    CKtLinear* painter = m_pTrend ? m_pTrend->GetLinear() : nullptr;
    if (!view || !painter || m_minutes.empty() || !painter->GetDrawRect().contains({x, y}))
        return 0;
    const int n = m_pTrend->GetBarNumberAt({x, y}, true);
    const int near = FindInfoMineNear(n);
    const int minute = near >= 0 ? near : n;
    if (minute < 0 || std::size_t(minute) >= m_minutes.size() || !m_minutes[std::size_t(minute)].group ||
        !m_pInfoList || !(m_minutes[std::size_t(minute)].flags & 1))
        return 0;
    const std::string text = InfoMineText(minute);
    if (text.empty())
        return 0;
    DataTipInfo tip;
    tip.title = kIndexInfoTipTitle;
    tip.text = text;
    m_lastTipTitle = tip.title;
    return view->HandleRequest(kShowDataTipCommand, &tip);
}

bool CCutMajorIndexTrend::OpenInfoItem(int minute, PaneHost* view)
{
    if (!view || !m_pInfoList || minute < 0 || minute >= m_nCount || std::size_t(minute) >= m_minutes.size())
        return false;
    const IndexMinute& at = m_minutes[std::size_t(minute)];
    const auto* day = static_cast<const InfoIndexSubList::DayEntry*>(at.group);
    if (!day || !(at.flags & 1) || day->items.empty())
        return false;
    plat::Window* window = view->GetViewWnd();
    // The item is asked for whether or not a browser window is there to show it.
    ::OpenInfoBrowser(window ? window->id() : 0, kIndexInfoPathKey, &day->items.front(),
                      m_pStock ? &m_pStock->key : nullptr, m_pInfoList.get(), {}, {}, {}, kIndexInfoPathFile,
                      kIndexInfoBrowserMode);
    return true;
}

bool CCutMajorIndexTrend::OnLButtonDblClk(std::uint32_t, int, int, PaneHost* view)
{
    if (!view)
        view = GetView();
    if (!view || !m_pTrend || m_minutes.empty())
        return false;
    int minute = m_nCrossBarIndex;
    if (minute < 0 || minute >= m_nCount || !m_minutes[std::size_t(minute)].group)
        minute = FindInfoMineNear(m_nCrossBarIndex);
    return OpenInfoItem(minute, view);
}

int CCutMajorIndexTrend::OnEnterKey(std::uint32_t, PaneHost* view)
{
    if (plat::getKeyState(kIndexKeyShift) < 0) {
        CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr);
        if (plat::Window* child = ProviderChildFrame(manager))
            child->send(plat::WM_COMMAND, plat::makeWParam(kCmdShowInfoBar, 0), 0);
        return 1;
    }
    if (plat::getKeyState(kIndexKeyControl) < 0) {
        // With a list the browser opens, with the cursor minute's item when it has one.
        if (m_pInfoList && view) {
            const int i = m_nCrossBarIndex;
            const bool has = i >= 0 && i < m_nCount && std::size_t(i) < m_minutes.size() &&
                             m_minutes[std::size_t(i)].group && (m_minutes[std::size_t(i)].flags & 1);
            if (!has || !OpenInfoItem(i, view)) {
                plat::Window* window = view->GetViewWnd();
                ::OpenInfoBrowser(window ? window->id() : 0, kIndexInfoPathKey, nullptr,
                                  m_pStock ? &m_pStock->key : nullptr, m_pInfoList.get(), {}, {}, {},
                                  kIndexInfoPathFile, kIndexInfoBrowserMode);
            }
        }
        return 2;
    }
    return 1;
}
