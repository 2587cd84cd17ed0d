// The intraday page's overlay instruments: adding and removing them within their limits, their
// numbering and colours, the swap when the page switches to an overlaid instrument, the
// overlay menu of the title line and the overlays' own answers and pushes.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cstring>

#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/intraday/TrendScaleMode.h"
#include "chart/objects/KtRequest.h"
#include "chart/painter/KtLinear.h"
#include "common/settings/PublicData.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kOverlayRefusedStyles = 0x684000;  // TICK, multi-day, caption, compact
constexpr std::uint32_t kOverlayFlag = 0x40000;
constexpr std::uint32_t kOverlayPainterState = 64;
constexpr int kOverlayLimit = 3;
constexpr int kOverlayLimitWhileSwapping = 2;
constexpr int kOverlayFirstColor = 7;
constexpr int kAddObjectAny = 4096;
constexpr int kAddObjectNone1 = 4118;
constexpr int kAddObjectNone2 = 4120;
constexpr const char* kOverlayDeleteText = "删除叠加(Del键删除所有叠加)";
constexpr const char* kOverlayLimitText = "超出最大叠加支数，不能再叠加！";
constexpr const char* kOverlayLimitTitle = "叠加提示";
constexpr const char* kOverlayDateText = "请叠加相同交易周期内商品!";
constexpr const char* kOverlayDateTitle = "提示: ";
constexpr int kOverlayAnswerItemsAt = 156;
constexpr int kOverlayAnswerItemSize = 8;
constexpr int kOverlayAnswerHighAt = 48;
constexpr int kOverlayAnswerLowAt = 52;
constexpr int kOverlayPushMinuteAt = 8;
constexpr int kOverlayPushQuoteAt = 32;
constexpr int kOverlayQuoteHigh = 4;
constexpr int kOverlayQuoteLow = 8;
constexpr int kOverlayQuoteLatest = 12;

std::int32_t OverlayI32(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t OverlayU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::string OverlayKey(const CodeInfo& code)
{
    std::string text;
    GetPublicData()->GetCodeText(text, &code);
    return text;
}

// The colour of an overlay index: its indicator-line colour, else the stand-in entry.
ColorProperty* OverlayColorOf(int index)
{
    if (ColorProperty* entry = GetPublicData()->GetIndicatorLineColor(index + kOverlayFirstColor))
        return entry;
    static ColorProperty fallback;
    return &fallback;
}

// The page's figure list owns the figure.
bool OwnsFigure(const std::vector<std::unique_ptr<CKtDrawObj>>& figures, const CKtDrawObj* figure)
{
    return std::any_of(figures.begin(), figures.end(), [figure](const auto& owned) { return owned.get() == figure; });
}

bool SameInstrumentRecord(const StockUserInfo& a, const StockUserInfo& b)
{
    return a.key == b.key && a.name == b.name && std::memcmp(a.pinyin, b.pinyin, sizeof a.pinyin) == 0 &&
           a.preClose == b.preClose && a.volumeBase == b.volumeBase;
}

} // namespace

std::vector<CDrawTStockTrendAdd*> CCutStockTrend::Overlays() const
{
    std::vector<CDrawTStockTrendAdd*> out;
    for (const auto& [key, figure] : m_mapOverlays)
        if (auto* overlay = dynamic_cast<CDrawTStockTrendAdd*>(figure))
            out.push_back(overlay);
    return out;
}

CDrawTStockTrendAdd* CCutStockTrend::FindOverlayFigure(const CodeInfo& code) const
{
    const auto it = m_mapOverlays.find(OverlayKey(code));
    return it == m_mapOverlays.end() ? nullptr : dynamic_cast<CDrawTStockTrendAdd*>(it->second);
}

std::uint32_t CCutStockTrend::OverlayOwner(const CodeInfo& code) const
{
    const CDrawTStockTrendAdd* overlay = FindOverlayFigure(code);
    return overlay ? overlay->GetHandle() : GetHandle();
}

CDrawTStockTrendAdd* CCutStockTrend::FindOverlayFigure(const StockUserInfo* stock) const
{
    return stock ? FindOverlayFigure(stock->key) : nullptr;
}

void CCutStockTrend::RegisterOverlay(const StockUserInfo* stock, CDrawTStockTrendAdd* overlay)
{
    if (stock && overlay)
        m_mapOverlays.emplace(OverlayKey(stock->key), overlay);
}

int CCutStockTrend::AddObject(int kind, std::intptr_t record)
{
    if (HasStyle(kOverlayRefusedStyles))
        return 0;
    if (kind == kAddObjectAny)
        return record ? 1 : 0;
    if (kind == kAddObjectNone1 || kind == kAddObjectNone2 || !record)
        return 0;
    const auto* asked = reinterpret_cast<const TrendObjectRecord*>(record);
    if (asked->kind == TrendObjectRecord::kFormula)
        return AttachFormula(reinterpret_cast<const FormulaAttachRecord*>(record));
    if (asked->kind != TrendObjectRecord::kOverlay)
        return 0;
    PaneHost* view = GetView();
    if (!asked->stock || !RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return 0;
    StockUserInfo* stock = FindStockByCodeInfo(&asked->stock->key, false);
    if (!stock)
        return 0;
    if (GetTradingDate() != GetTradingDate(stock)) {
        plat::messageBox(static_cast<plat::Window*>(nullptr), kOverlayDateText, kOverlayDateTitle, plat::MB_OK);
        return 0;
    }
    if (AddOverlay(stock, view) && view) {
        view->RemoveAllDrawObjects();
        AttachToView(view, true);
        view->RecalcPageLayout(plat::Rect{}, -1);
        AskData();
    }
    return 0;
}

CDrawTStockTrendAdd* CCutStockTrend::AddOverlay(StockUserInfo* stock, PaneHost* view)
{
    if (!stock || (m_pStock && SameInstrumentRecord(*m_pStock, *stock)))
        return nullptr;
    if (!m_pSwapStock || !(m_pSwapStock->key == stock->key)) {
        const int limit = m_pSwapStock ? kOverlayLimitWhileSwapping : kOverlayLimit;
        if (int(m_mapOverlays.size()) >= limit) {
            plat::messageBox(static_cast<plat::Window*>(nullptr), kOverlayLimitText, kOverlayLimitTitle,
                             plat::MB_ICONWARNING);
            return nullptr;
        }
    }
    SetTrendScaleMode(&m_dTrendRange, &m_nScaleMode, 1);
    if (CDrawTStockTrendAdd* found = FindOverlayFigure(stock))
        return found;
    auto made = std::make_unique<CDrawTStockTrendAdd>(plat::Rect{}, plat::Rect{0, 0, m_bNarrow, 0}, 0);
    CDrawTStockTrendAdd* overlay = made.get();
    overlay->SetParent(this);
    if (CKtLinear* painter = overlay->GetLinear())
        painter->AddState(kOverlayPainterState);
    AddOwnedFigure(std::move(made), true);
    overlay->SetView(view);
    overlay->AddFlags(kOverlayFlag);
    overlay->SetStockInfo(stock);
    const int index = int(m_mapOverlays.size());
    overlay->SetColorEntry(OverlayColorOf(index));
    overlay->SetIndex(std::int16_t(index));
    RegisterOverlay(stock, overlay);
    m_nRangeStep = -1;
    ResetVisibleRange(0, view);
    return overlay;
}

void CCutStockTrend::DeleteOverlayFigure(CKtDrawObj* figure)
{
    if (!figure)
        return;
    if (m_pActiveChild == figure)
        m_pActiveChild = nullptr;
    if (m_pView)
        m_pView->RemoveDrawObject(figure);
    m_subObjects.erase(std::remove(m_subObjects.begin(), m_subObjects.end(), figure), m_subObjects.end());
    const auto it = std::find_if(m_figures.begin(), m_figures.end(),
                                 [figure](const std::unique_ptr<CKtDrawObj>& owned) { return owned.get() == figure; });
    if (it != m_figures.end())
        m_figures.erase(it);
}

void CCutStockTrend::RenumberOverlays()
{
    int index = 0;
    for (CDrawTStockTrendAdd* overlay : Overlays()) {
        overlay->SetIndex(std::int16_t(index));
        overlay->SetColorEntry(OverlayColorOf(index));
        ++index;
    }
}

void CCutStockTrend::RemoveOverlays(std::intptr_t which, int request)
{
    const bool all = which == -1;
    if (all) {
        m_pSwapStock = nullptr;
        m_nNewStock = 0;
    }
    const bool had = !m_mapOverlays.empty();
    PaneHost* view = GetView();
    if (had) {
        if (view)
            view->RemoveAllDrawObjects();
        for (auto it = m_mapOverlays.begin(); it != m_mapOverlays.end();) {
            auto* overlay = dynamic_cast<CDrawTStockTrendAdd*>(it->second);
            bool match = false;
            if (overlay && OwnsFigure(m_figures, overlay))
                match = all || (which == 1 ? overlay->IsSelected()
                                           : overlay->GetStock() == reinterpret_cast<StockUserInfo*>(which));
            if (!match) {
                ++it;
                continue;
            }
            CDrawTStockTrendAdd::SetSelectedIndex(-1);
            it = all ? std::next(it) : m_mapOverlays.erase(it);
            DeleteOverlayFigure(overlay);
        }
        // With all removed the map only holds freed figures: emptied before anything reads it.
        if (all)
            m_mapOverlays.clear();
        RenumberOverlays();
        // The scale leaves the overlays' mode; with none removed the user's scale stands (it was
        // reset to an empty range by a Delete on a page without an overlay).
        SetTrendScaleMode(&m_dTrendRange, &m_nScaleMode, 0);
    }
    if (had && view) {
        AttachToView(view, true);
        view->RecalcPageLayout(plat::Rect{}, -1);
        if (request && !HasStyle(kTrendStyleTick | kTrendStyleMultiDay))
            AskData();
    }
}

void CCutStockTrend::RemoveOverlay(const StockUserInfo* stock)
{
    if (!stock)
        return;
    const auto it = m_mapOverlays.find(OverlayKey(stock->key));
    if (it == m_mapOverlays.end())
        return;
    CKtDrawObj* figure = it->second;
    if (!OwnsFigure(m_figures, figure) || !figure->HasStyle(kOverlayFlag))
        return;
    CDrawTStockTrendAdd::SetSelectedIndex(-1);
    m_mapOverlays.erase(it);
    DeleteOverlayFigure(figure);
}

void CCutStockTrend::Release()
{
    m_mapOverlays.clear();
    m_pSwapStock = nullptr;
    m_nNewStock = 0;
    m_pActiveChild = nullptr;
    CCutPane::Release();
}

void CCutStockTrend::RemoveOwnOverlay()
{
    if (m_pStock)
        RemoveOverlay(m_pStock.get());
}

bool CCutStockTrend::DropMismatchedOverlays()
{
    if (!m_pStock)
        return false;
    const std::string own = OverlayKey(m_pStock->key);
    const std::int32_t date = GetTradingDate();
    bool otherCode = false;
    for (CDrawTStockTrendAdd* overlay : Overlays()) {
        StockUserInfo* stock = overlay->GetStock();
        if (!stock)
            continue;
        const bool same = OverlayKey(stock->key) == own;
        if (!same && GetTradingDate(stock) == date)
            continue;
        otherCode = !same;
        RemoveOverlay(stock);
    }
    return otherCode;
}

void CCutStockTrend::ChangeStock(StockUserInfo* stock)
{
    PaneHost* view = GetView();
    if (!stock || !view)
        return;
    CDrawTStockTrendAdd* overlay = FindOverlayFigure(stock);
    if (!overlay)
        return;
    StockUserInfo* record = stock;
    if (RequestHasProvider(view->GetViewWnd()))
        record = FindStockByCodeInfo(&stock->key, false);
    m_pSwapStock = record;
    m_nNewStock = record ? 1 : 0;
    RemoveOverlays(reinterpret_cast<std::intptr_t>(overlay->GetStock()), 0);
}

void CCutStockTrend::InitFigures()
{
    if (!m_pSwapStock)
        return;
    PaneHost* view = GetView();
    // The pending instrument may be the page's own now: the own copy steps aside meanwhile.
    StockUserInfo saved;
    if (m_pStock) {
        saved.CopyFrom(m_pStock.get());
        m_pStock->Clear();
    }
    CDrawTStockTrendAdd* overlay = AddOverlay(m_pSwapStock, view);
    if (m_pStock)
        m_pStock->CopyFrom(&saved);
    m_pSwapStock = nullptr;
    m_nNewStock = 0;
    if (overlay && view) {
        view->RemoveAllDrawObjects();
        AttachToView(view, true);
        view->RecalcPageLayout(plat::Rect{}, -1);
    }
}

bool CCutStockTrend::OnOverlayAnswer(const CommEventRecord* record, PaneHost* view)
{
    if (!record || record->word4 != 4 || !record->data || m_mapOverlays.empty())
        return false;
    const int length = std::max(0, std::min(record->total, record->received));
    const std::uint8_t* p = record->data;
    if (length < kRequestHeaderSize)
        return false;
    const std::uint16_t pageMarket = StockMarket();
    if (IsReplyType(p, length, 0)) {
        if (!RequestHasProvider(view ? view->GetViewWnd() : nullptr))
            return false;
        for (CDrawTStockTrendAdd* overlay : Overlays()) {
            StockUserInfo* own = overlay->GetStock();
            StockUserInfo* stock = own ? FindStockByCodeText(own->key.codeText(), 0, kFindByCode, true) : nullptr;
            if (!stock)
                continue;
            if (overlay->Elements().empty() || overlay->GetOverlayFilled() == 0)
                return false;
            const std::uint8_t* item = nullptr;
            if (FindReplyItem(p, length, &item, own, nullptr) < 0 || !item)
                return false;
            std::int64_t t = 0;
            if (!GetTimeOfMinuteIndex(&t, own->key.market, OverlayU16(item + kOverlayPushMinuteAt), false))
                return false;
            const int minutes = GetMarketTypeMinutes(pageMarket);
            int m = -1;
            for (int i = 0; i < minutes; ++i) {
                std::int64_t ti = 0;
                if (GetTimeOfMinuteIndex(&ti, pageMarket, i, false) && ti == t) {
                    m = i;
                    break;
                }
            }
            if (m < 0 || m >= int(overlay->Elements().size()))
                return false;
            const std::uint8_t* quote = item + kOverlayPushQuoteAt;
            overlay->Elements()[std::size_t(m)].price = OverlayI32(quote + kOverlayQuoteLatest);
            const int previous = std::max(overlay->GetOverlayFilled(), 0);
            overlay->SetOverlayFilled(m);
            TrendDataRecord data;
            data.count = std::uint32_t(m);
            data.first = previous;
            data.base = own->preClose;
            data.highest = OverlayI32(quote + kOverlayQuoteHigh);
            data.lowest = OverlayI32(quote + kOverlayQuoteLow);
            data.arrays = overlay->SecondArray().empty() ? 1 : 2;
            data.pArrays[0] = overlay->Elements().data();
            data.pArrays[1] = overlay->SecondArray().data();
            overlay->SetTrendData(data, &m_dTrendRange, view, 0);
        }
        return false;
    }
    if (OverlayU16(p) != kTrendOverlayRequest)
        return false;
    const CodeInfo code = CodeInfo::fromBytes(p + kRequestCodeAt);
    CDrawTStockTrendAdd* overlay = FindOverlayFigure(code);
    std::uint32_t owner = 0;
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (!overlay || !FindStockInfo(&code) || owner != overlay->GetHandle())
        return false;
    StockUserInfo* own = overlay->GetStock();
    // Only the whole items inside the answer are read.
    int n = std::max<int>(0, std::int16_t(OverlayU16(p + kRequestCountAt)));
    if (length < kOverlayAnswerItemsAt)
        n = 0;
    else
        n = std::min(n, (length - kOverlayAnswerItemsAt) / kOverlayAnswerItemSize);
    overlay->SetOverlayFilled(n);
    overlay->FreeData();
    const std::uint16_t market = own ? own->key.market : code.market;
    if (GetMarketTypeEntry(market) && GetMarketTypeEntry(pageMarket)) {
        overlay->AllocData(m_nMinuteCount);
        overlay->SetDataCount(m_nMinuteCount);
    }
    overlay->ClearScale();
    std::vector<std::int64_t> pageTimes(std::size_t(std::max(m_nFilled, 0)), -1);
    for (int m = 0; m < m_nFilled; ++m) {
        std::int64_t t = 0;
        if (GetTimeOfMinuteIndex(&t, pageMarket, m, false))
            pageTimes[std::size_t(m)] = t;
    }
    int filled = 0;
    for (int k = 0; k < n; ++k) {
        std::int64_t t = 0;
        const bool known = GetTimeOfMinuteIndex(&t, market, k, false) != 0;
        int m = 0;
        while (m < m_nFilled && !(known && pageTimes[std::size_t(m)] == t))
            ++m;
        filled = m;
        if (m < m_nFilled && m < int(overlay->Elements().size()))
            overlay->Elements()[std::size_t(m)].price =
                OverlayI32(p + kOverlayAnswerItemsAt + kOverlayAnswerItemSize * k);
    }
    if (n > 0)
        overlay->SetOverlayFilled(filled);
    m_nDecimals = GetPriceDecimals(&code);
    m_fPriceUnit = float(GetPriceUnit(&code));
    overlay->SetValueUnit(std::int32_t(m_fPriceUnit), m_nDecimals, false);
    TrendDataRecord data;
    data.count = std::uint32_t(overlay->GetOverlayFilled());
    data.first = 0;
    data.base = own ? own->preClose : 0;
    data.highest = length >= kOverlayAnswerLowAt + 4 ? OverlayI32(p + kOverlayAnswerHighAt) : 0;
    data.lowest = length >= kOverlayAnswerLowAt + 4 ? OverlayI32(p + kOverlayAnswerLowAt) : 0;
    data.arrays = 2;
    data.pArrays[0] = overlay->Elements().data();
    data.pArrays[1] = overlay->SecondArray().data();
    overlay->SetTrendData(data, &m_dTrendRange, view, 0);
    if (view)
        view->InvalidateObject(this);
    return true;
}

void CCutStockTrend::SetOverlayCursors(int index, PaneHost* view, plat::Dc*)
{
    for (CDrawTStockTrendAdd* overlay : Overlays())
        overlay->SetCursorIndex(index, view, nullptr);
}

void CCutStockTrend::SetOverlayVisibleCount(int step, PaneHost* view, int count)
{
    for (CDrawTStockTrendAdd* overlay : Overlays())
        overlay->SetBarWidthLevel(step, view, nullptr, count);
}

void CCutStockTrend::SetOverlayRects(int left, int top, int right, int bottom)
{
    for (CDrawTStockTrendAdd* overlay : Overlays())
        overlay->MoveTo(plat::Rect{left, top, right, bottom});
}

void CCutStockTrend::FlipOverlays()
{
    for (CDrawTStockTrendAdd* overlay : Overlays())
        overlay->Flip();
}

bool CCutStockTrend::OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra)
{
    if (OnOverlayRButtonUp(flags, x, y, view))
        return true;
    // The callers ask for the period-statistics menu with 38.
    constexpr std::uint32_t kPeriodStatsMenuAsk = 38;
    if (flags == kPeriodStatsMenuAsk)
        return ShowPeriodStatisticsMenu(x, y, view);
    return CCutBase::OnRButtonUp(flags, x, y, view, extra);
}

bool CCutStockTrend::OnOverlayRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (HasStyle(kTrendStyleMultiDay) || m_mapOverlays.empty() || !view || !m_pStock)
        return false;
    plat::Window* window = view->GetViewWnd();
    if (!window)
        return false;
    int w = 0;
    {
        plat::ClientDc client(*window);
        view->PrepareDC(&client.dc(), 0);
        FontProperty* entry = GetPublicData()->FindFontEntry("图元顶部标题");
        plat::Font* font = entry ? entry->GetFont() : nullptr;
        const plat::Font old = client->selectFont(font ? *font : plat::Font());
        w = client->getTextExtent(m_pStock->GetName()).cx;
        client->selectFont(old);
    }
    const std::vector<CDrawTStockTrendAdd*> overlays = Overlays();
    const int x0 = m_nTitleRight - w * int(overlays.size());
    bool hit = false;
    for (std::size_t i = 0; i < overlays.size() && !hit; ++i) {
        const int left = x0 + w * int(i);
        if (left < 0 || w <= 0)
            continue;
        hit = overlays[i]->HitTitle(std::uint32_t(w) * 65536u + std::uint32_t(left & 0xFFFF), x, y) != 0;
    }
    if (!hit)
        return false;
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kCmdDelete, kOverlayDeleteText);
    view->TrackPopup(this, x, y, &menu, window, int(flags));
    return true;
}
