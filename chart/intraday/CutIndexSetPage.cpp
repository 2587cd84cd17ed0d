#include "chart/intraday/CutIndexSetPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/drawing/SplitterDrag.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "chart/painter/KtLinear.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/RequestChannel.h"
#include "platform/base/Archive.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kSetSendFlags = 1;
constexpr int kSetBodyRead = 20;
constexpr int kSetRecordSize = 8;
constexpr double kSetValueScale = 1000.0;
constexpr int kSetTitleDecimals = 2;
constexpr std::uint32_t kSetKeyEsc = 27;
constexpr std::uint32_t kSetKeyEnd = 35;
constexpr std::uint32_t kSetKeyHome = 36;
constexpr std::uint32_t kSetKeyLeft = 37;
constexpr std::uint32_t kSetKeyUp = 0x26;
constexpr std::uint32_t kSetKeyRight = 39;
constexpr std::uint32_t kSetKeyDown = 0x28;
constexpr std::uint32_t kSetKeyControl = 0x11;

} // namespace

CCutIndexSetPage::CCutIndexSetPage(int slots, bool withVolumes)
    : m_nSlots(slots), m_bWithVolumes(withVolumes), m_trends(std::size_t(slots), nullptr),
      m_volumeFigures(std::size_t(slots), nullptr), m_series(std::size_t(slots)), m_titles(std::size_t(slots))
{
    m_nCrossBarIndex = -1;
}

CCutIndexSetPage::CCutIndexSetPage(int slots, bool withVolumes, const plat::Rect& rect, PaneHost* view,
                                   const StockUserInfo* stock)
    : CCutPane(rect, view, stock), m_nSlots(slots), m_bWithVolumes(withVolumes),
      m_trends(std::size_t(slots), nullptr), m_volumeFigures(std::size_t(slots), nullptr),
      m_series(std::size_t(slots)), m_titles(std::size_t(slots))
{
    m_nCrossBarIndex = -1;
}

CCutIndexSetPage::~CCutIndexSetPage() = default;

const StockUserInfo* CCutIndexSetPage::Record(int slot) const
{
    return slot >= 0 && std::size_t(slot) < m_records.size() ? m_records[std::size_t(slot)].get() : nullptr;
}

CDrawTMajorIndexTrend* CCutIndexSetPage::AddTrend(int slot, const plat::Rect& margin, std::uint32_t style,
                                                  PaneHost* view)
{
    auto made = std::make_unique<CDrawTMajorIndexTrend>(plat::Rect{}, margin, style);
    CDrawTMajorIndexTrend* figure = made.get();
    figure->SetParent(this);
    figure->SetView(view);
    AddOwnedFigure(std::move(made), true);
    m_trends[std::size_t(slot)] = figure;
    return figure;
}

CDrawTVolume* CCutIndexSetPage::AddVolume(int slot, const plat::Rect& margin, std::uint32_t style, PaneHost* view)
{
    auto made = std::make_unique<CDrawTVolume>(plat::Rect{}, margin, style);
    CDrawTVolume* figure = made.get();
    figure->SetParent(this);
    figure->SetView(view);
    figure->SetIndexMinutes(true);
    AddOwnedFigure(std::move(made), true);
    m_volumeFigures[std::size_t(slot)] = figure;
    return figure;
}

void CCutIndexSetPage::AddSplitter(std::unique_ptr<CKtDrawObj> splitter, std::uint32_t id, std::uint8_t axis,
                                   PaneHost* view)
{
    splitter->SetView(view);
    splitter->SetMinSize(2, 2);
    splitter_drag::PlaceAtNeighbours(splitter.get());
    splitter->SetFixedId(id, axis);
    AddOwnedSplitter(std::move(splitter), true);
}

void CCutIndexSetPage::PlaceSplitter(std::uint32_t id, const plat::Rect& strip)
{
    if (CKtBase* splitter = FindChildById(std::int32_t(id))) {
        splitter->MoveTo(strip);
        splitter_drag::PlaceAtNeighbours(splitter);
    }
}

void CCutIndexSetPage::FinishLayout(PaneHost* view)
{
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CCutIndexSetPage::TakeRecords(const std::vector<const StockUserInfo*>& records)
{
    m_records.clear();
    for (int k = 0; k < m_nSlots; ++k) {
        auto record = std::make_unique<StockUserInfo>();
        record->Clear();
        if (std::size_t(k) < records.size() && records[std::size_t(k)])
            record->CopyFrom(records[std::size_t(k)]);
        m_records.push_back(std::move(record));
    }
    m_bActive = 1;
    // The page's instrument is its first index.
    SetStockInfo(m_records.front().get());
}

void CCutIndexSetPage::Serialize(plat::Archive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.isStoring()) {
        for (int k = 0; k < m_nSlots; ++k) {
            StockUserInfo empty;
            empty.Clear();
            const StockUserInfo* record = m_bActive ? Record(k) : nullptr;
            (record ? *record : empty).Serialize(ar.writer());
        }
        return;
    }
    std::vector<std::unique_ptr<StockUserInfo>> read;
    for (int k = 0; k < m_nSlots; ++k) {
        auto record = std::make_unique<StockUserInfo>();
        record->Clear();
        if (!record->Serialize(ar.reader()))
            return;  // a short part leaves the page as it was
        read.push_back(std::move(record));
    }
    if (!m_trends.front())
        BuildPage(GetView());
    std::vector<const StockUserInfo*> records;
    for (const auto& record : read)
        records.push_back(record.get());
    TakeRecords(records);
    SetupIndexes();
}

void CCutIndexSetPage::SetupIndexes()
{
    PaneHost* view = GetView();
    if (!m_bActive || !RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return;
    for (int k = 0; k < m_nSlots && std::size_t(k) < m_records.size(); ++k) {
        const StockUserInfo& record = *m_records[std::size_t(k)];
        IndexMinuteSeries& s = m_series[std::size_t(k)];
        CDrawTMajorIndexTrend* trend = m_trends[std::size_t(k)];
        CDrawTVolume* volume = m_volumeFigures[std::size_t(k)];
        if (!trend)
            return;
        s.prevClose = record.preClose;
        trend->SetValueUnit(GetPriceUnit(&record.key), GetPriceDecimals(&record.key), false);
        // An index without a market type entry ends the set-up: later ones stay unset too.
        const MarketTypeEntry* entry = HasCode(&record) ? GetMarketTypeEntry(record.key.market) : nullptr;
        if (!entry)
            return;
        const int n = entry->minutes + 1;
        trend->SetDataCount(n);
        if (volume)
            volume->SetDataCount(n);
        // The whole day is shown at the page's bar width.
        indexpage::ApplyBarWidth({trend, volume}, std::max(m_nBarLevel, 0), view, n);
        if (n != s.capacity) {
            s.minutes.assign(std::size_t(n), IndexMinute{});
            if (m_bWithVolumes)
                s.volumes.assign(std::size_t(n), 0);
            s.capacity = n;
        }
        s.count = 0;
        s.lastTotal = 0;
        TrendDataRecord data;
        data.base = s.prevClose;
        data.arrays = 1;
        data.pArrays[0] = s.minutes.data();
        trend->OnUpdate(&data, view);
        trend->SetPrevClose(s.prevClose);
        if (volume) {
            TrendDataRecord volumes = data;
            volumes.pArrays[0] = s.volumes.data();
            volume->SetVolumeData(volumes, view);
        }
    }
}

bool CCutIndexSetPage::SetRect(const plat::Rect* rect, PaneHost* view)
{
    const bool taken = CKtDrawObj::SetRect(rect, view);
    if (!taken || !rect)
        return false;
    SetPageRect(rect, view, 0);
    return taken;
}

bool CCutIndexSetPage::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    if (key != kSetKeyUp && key != kSetKeyDown)
        return false;
    if (!indexpage::StepBarWidth(&m_nBarLevel, key == kSetKeyUp ? 1 : -1))
        return false;
    PaneHost* view = GetView();
    for (int k = 0; k < m_nSlots; ++k) {
        const int capacity = m_series[std::size_t(k)].capacity;
        indexpage::ApplyBarWidth({m_trends[std::size_t(k)], m_volumeFigures[std::size_t(k)]}, m_nBarLevel, view,
                                 capacity);
    }
    FinishLayout(view);
    return false;
}

void CCutIndexSetPage::BuildRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>* packets,
                                     std::vector<CodeInfo>* instruments) const
{
    for (int k = 0; k < m_nSlots; ++k) {
        const StockUserInfo* record = Record(k);
        const CDrawTMajorIndexTrend* trend = m_trends[std::size_t(k)];
        if (!trend)
            continue;
        // An empty slot is asked with a zero code; its answer finds no minutes.
        packets->push_back(indexpage::BuildRequest(indexpage::kTrendRequest, serial, trend->GetHandle(),
                                                   record ? &record->key : nullptr));
        if (instruments && record && HasCode(record))
            instruments->push_back(record->key);
    }
}

std::uint8_t* CCutIndexSetPage::GetRequestData(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
                                               std::vector<std::uint8_t*>* buffers,
                                               std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    if (!buffers || !lengths)
        return nullptr;
    std::vector<std::vector<std::uint8_t>> packets;
    BuildRequests(serial, &packets, nullptr);
    // The page keeps the packets until its next round.
    m_requests.clear();
    for (auto& packet : packets) {
        m_requests.push_back(std::move(packet));
        buffers->push_back(m_requests.back().data());
        lengths->push_back(std::uint16_t(m_requests.back().size()));
    }
    return nullptr;
}

void CCutIndexSetPage::AskData()
{
    PaneHost* view = GetView();
    if (!view || !m_bActive)
        return;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::vector<std::uint8_t>> made;
    std::vector<CodeInfo> instruments;
    BuildRequests(serial, &made, &instruments);
    std::vector<KtRequestBuffer> packets;
    std::vector<std::uint16_t> lengths;
    for (auto& packet : made) {
        lengths.push_back(std::uint16_t(packet.size()));
        packets.emplace_back(packet.begin(), packet.end());
    }
    if (m_bPageCodes)
        indexpage::AddPageCodes(view, &instruments);
    SendBatchedRequests(serial, packets, lengths, instruments, kSetSendFlags);
}

void CCutIndexSetPage::HandToFigures(int slot, int first)
{
    PaneHost* view = GetView();
    IndexMinuteSeries& s = m_series[std::size_t(slot)];
    TrendDataRecord data;
    data.count = std::uint32_t(s.count);
    data.first = first;
    data.base = s.prevClose;
    data.arrays = 1;
    data.pArrays[0] = s.minutes.data();
    m_trends[std::size_t(slot)]->OnUpdate(&data, view);
    if (CDrawTVolume* volume = m_volumeFigures[std::size_t(slot)]) {
        TrendDataRecord volumes = data;
        volumes.arrays = 2;
        volumes.pArrays[0] = s.volumes.data();
        volumes.pArrays[1] = s.minutes.data();
        volume->SetVolumeData(volumes, view);
    }
}

void CCutIndexSetPage::ApplyPush(int slot, const std::uint8_t* p, int length)
{
    const StockUserInfo* record = Record(slot);
    IndexMinuteSeries& s = m_series[std::size_t(slot)];
    if (!record || !HasCode(record) || !m_trends[std::size_t(slot)])
        return;
    indexpage::PushedItem pushed;
    if (!indexpage::FindPushedItem(p, length, record->key, kSetBodyRead, &pushed))
        return;
    const int m = pushed.minute;
    if (m >= s.capacity || s.minutes.empty() || s.count <= 0)
        return;
    const std::int32_t value = indexpage::I32(pushed.body, indexpage::kBodyValue);
    std::int32_t volume = 0;
    if (m_bWithVolumes) {
        std::int64_t total = std::uint32_t(s.lastTotal);
        volume = indexpage::VolumeStep(indexpage::U32(pushed.body, indexpage::kBodyVolume), &total);
        s.lastTotal = std::int32_t(std::min<std::int64_t>(total, 0x7FFFFFFF));
    }
    const int first = s.count - 1;
    if (m < s.count) {
        s.minutes[std::size_t(m)].value = value;
        if (m_bWithVolumes)
            s.volumes[std::size_t(m)] =
                std::int32_t(std::min<std::int64_t>(std::int64_t(s.volumes[std::size_t(m)]) + volume, 0x7FFFFFFE));
    } else {
        while (s.count < m) {
            const std::size_t at = std::size_t(s.count);
            s.minutes[at] = s.minutes[at - 1];
            if (m_bWithVolumes)
                s.volumes[at] = 0;
            ++s.count;
        }
        s.minutes[std::size_t(m)].value = value;
        if (m_bWithVolumes)
            s.volumes[std::size_t(m)] = volume;
        ++s.count;
    }
    HandToFigures(slot, std::max(first, 0));
}

bool CCutIndexSetPage::ApplyAnswer(const std::uint8_t* p, int length)
{
    const std::uint32_t owner = indexpage::U32(p, kRequestOwnerAt);
    const CodeInfo code = CodeInfo::fromBytes(p + kRequestCodeAt);
    int slot = -1;
    for (int k = 0; k < m_nSlots; ++k)
        if (m_trends[std::size_t(k)] && m_trends[std::size_t(k)]->GetHandle() == owner && Record(k) &&
            Record(k)->key == code)
            slot = k;
    if (slot < 0)
        return false;
    IndexMinuteSeries& s = m_series[std::size_t(slot)];
    const StockUserInfo& record = *m_records[std::size_t(slot)];
    const int n = indexpage::AnswerRecordCount(p, length, kSetRecordSize, s.capacity);
    s.count = std::min<int>(n, int(s.minutes.size()));
    if (CDrawTVolume* volume = m_volumeFigures[std::size_t(slot)])
        volume->SetValueUnit(GetHandUnitOfCode(&record.key, indexpage::U16(p, indexpage::kAnswerHandUnitAt)), 0,
                             false);
    std::int64_t total = 0;
    for (int j = 0; j < s.count; ++j) {
        const std::size_t at = std::size_t(j);
        const std::uint8_t* r = p + indexpage::kAnswerRecordsAt + j * kSetRecordSize;
        const std::int32_t value = indexpage::I32(r, 0);
        std::int32_t volume = 0;
        if (m_bWithVolumes) {
            const std::uint32_t cumulative = indexpage::U32(r, 4);
            volume = cumulative != 0 ? indexpage::VolumeStep(cumulative, &total) : 0;
            s.volumes[at] = volume;
        } else {
            s.minutes[at].flags = 0;
        }
        const bool takes = m_bWithVolumes ? (volume != 0 || value != 0) : value > 0;
        if (takes)
            s.minutes[at].value = value;
        else if (j == 0)
            s.minutes[0] = IndexMinute{record.preClose};
        else
            s.minutes[at] = s.minutes[at - 1];
    }
    s.lastTotal = std::int32_t(std::min<std::int64_t>(total, 0x7FFFFFFF));
    HandToFigures(slot, 0);
    return true;
}

void CCutIndexSetPage::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = indexpage::CurrentData(record, &length);
    if (!p || !m_bActive)
        return;
    if (IsReplyType(p, length, 0)) {
        for (int k = 0; k < m_nSlots; ++k)
            ApplyPush(k, p, length);
    } else if (indexpage::U16(p, kRequestTypeAt) == indexpage::kTrendRequest) {
        // An answer that matches no index is dropped without a redraw.
        if (!ApplyAnswer(p, length))
            return;
    }
    OnFormulaChanged(GetView(), nullptr, 0);
}

void CCutIndexSetPage::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (!dc)
        return;
    indexpage::DrawFigures(*this, dc);
    DrawTitles(dc);
}

void CCutIndexSetPage::DrawTitles(plat::Dc* dc)
{
    for (auto& titles : m_titles)
        titles.clear();
    if (!m_bActive)
        return;
    using indexpage::NamedEntryColor;
    for (int k = 0; k < m_nSlots; ++k) {
        const StockUserInfo* record = Record(k);
        CDrawTMajorIndexTrend* trend = m_trends[std::size_t(k)];
        CKtLinear* painter = trend ? trend->GetLinear() : nullptr;
        if (!record || !HasCode(record) || !painter)
            continue;
        const IndexMinuteSeries& s = m_series[std::size_t(k)];
        std::vector<CToptextType>& items = m_titles[std::size_t(k)];
        items.push_back(indexpage::TitleItem(record->GetName(), NamedEntryColor("名称文本")));
        if (!s.minutes.empty() && s.count > 0) {
            const std::int32_t v = s.minutes[std::size_t(s.count - 1)].value;
            const std::int32_t prev = s.prevClose;
            // The colour gives the direction; the change is its absolute size, without an arrow.
            const plat::Color colour = NamedEntryColor(v < prev ? "下跌" : (v == prev ? "平盘" : "上涨"));
            items.push_back(indexpage::TitleItem({}, colour, v / kSetValueScale, kSetTitleDecimals));
            items.push_back(indexpage::TitleItem({}, colour, std::abs(double(v) - prev) / kSetValueScale,
                                                 kSetTitleDecimals));
        }
        std::vector<const CToptextType*> list;
        for (const CToptextType& item : items)
            list.push_back(&item);
        painter->BeginDraw(dc);
        ::DrawTitleItems(painter, list);
        painter->EndDraw();
    }
}

CDrawTechKLine* CCutIndexSetPage::GetMainFigure() const { return m_trends.empty() ? nullptr : m_trends.front(); }

void CCutIndexSetPage::MoveCrossCursor(int index, int, PaneHost* view)
{
    if (index == m_nCrossBarIndex)
        return;
    if (!view)
        view = GetView();
    const std::unique_ptr<plat::ClientDc> client = indexpage::PreparedDc(view);
    plat::Dc* dc = client ? &client->dc() : nullptr;
    m_nCrossBarIndex = index;
    if (index < 0)
        return;
    for (int k = 0; k < m_nSlots; ++k) {
        if (m_trends[std::size_t(k)])
            m_trends[std::size_t(k)]->SetCursorIndex(index, view, dc);
        if (m_volumeFigures[std::size_t(k)])
            m_volumeFigures[std::size_t(k)]->SetCursorIndex(index, view, dc);
    }
}

int CCutIndexSetPage::OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view)
{
    if (m_pKeyFigure)
        if (const int r = m_pKeyFigure->OnToolKey(key, repeat, flags, view))
            return r;
    CDrawTMajorIndexTrend* lead = m_trends.empty() ? nullptr : m_trends.front();
    const int first = lead ? lead->GetStartIndex() : 0;
    const int visible = lead ? lead->GetVisibleCount() : 0;
    const int last = lead ? lead->GetEndIndex() - 1 : 0;
    const int n = m_series.empty() ? 0 : m_series.front().count;
    const bool ctrl = plat::getKeyState(kSetKeyControl) < 0;
    int i = m_nCrossBarIndex;
    switch (key) {
    case kSetKeyEsc:
        MoveCrossCursor(-1, -1, view);
        return CKtDrawObj::OnToolKey(key, repeat, flags, view);
    case kSetKeyEnd:
        i = ctrl ? n - 1 : std::min(last, n - 1);
        break;
    case kSetKeyHome:
        i = ctrl ? 0 : first;
        break;
    case kSetKeyLeft:
        i -= ctrl ? visible / 4 : 1;
        if (i < 0) {
            if (first == 0)
                return 0;
            i = 0;
        }
        break;
    case kSetKeyRight:
        i += ctrl ? visible / 4 : 1;
        if (i >= n)
            i = n - 1;
        break;
    default:
        return CKtDrawObj::OnToolKey(key, repeat, flags, view);
    }
    MoveCrossCursor(i, -1, view);
    if (lead && lead->GetStartIndex() != first)
        FinishLayout(view ? view : GetView());
    return 1;
}
