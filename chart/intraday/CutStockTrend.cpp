// The intraday page object: construction, figures, splitters and buttons, loading an
// instrument and the minute arrays.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cstdio>

#include "controls/DrawBitBut.h"
#include "chart/drawing/DrawTip.h"
#include "chart/drawing/DrawYSplitter.h"
#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/LastAveragePrice.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/ValueFormat.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/RequestChannel.h"
#include "info/InfoIndexSubList.h"
#include "common/DateHelpers.h"
#include "platform/controls/MessageBox.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kTopButtonSection = "分时-顶部标签按钮";
constexpr const char* kHistoryHelpText = "[历史分时走势]";
constexpr const char* kVolumeButton = "gggl.bmp,0,1";
constexpr const char* kLeftButton = "Left.bmp,0,23,1,,隐藏/显示左视图";
constexpr const char* kRightButton = "Right.bmp,0,16,,,隐藏/显示右小图";
constexpr const char* kRightButtonPlain = "Right.bmp,0,3,,,隐藏/显示右小图";
constexpr const char* kOverlayPeriodText = "请叠加相同交易周期内商品!";
constexpr const char* kOverlayPeriodTitle = "提示: ";
constexpr const char* kZoomButton = "放大.bmp,0,15,,,放大/缩小本视图";
constexpr std::uint32_t kTrendSplitterFirstId = 0x10000;
constexpr std::uint32_t kTrendSplitterSecondId = 0x10001;
constexpr std::uint32_t kOptionValuesRight = 0x800;
constexpr std::uint32_t kVolumeOption = 0x88080;
constexpr std::uint32_t kNewsOption = 0x88080;
constexpr std::uint16_t kTrendForex = 0x8000;
constexpr int kFullDayMinutes = 1440;
constexpr int kLastDaySecond = 59;
constexpr int kTrendViewStateSplit = 2;

} // namespace

std::string CCutStockTrend::FormatDayCaption(std::int32_t date)
{
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    std::string weekday;
    if (year > 1970 && month >= 1 && month <= 12) {
        const MarketDateTime parts = MarketTimeToParts(MarketTimeFromParts(year, month, day, 12, 0, 0));
        GetWeekdayName(weekday, parts.weekday + 1);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %s", year, month, day, weekday.c_str());
    return text;
}

namespace {

template <typename Figure>
Figure* MakeTrendFigure(CCutStockTrend& page, PaneHost* view, std::unique_ptr<Figure> made)
{
    Figure* figure = made.get();
    figure->SetParent(&page);
    figure->SetView(view);
    page.AddOwnedFigure(std::move(made), true);
    return figure;
}

} // namespace

CCutStockTrend::CCutStockTrend()
{
    InitMembers();
    m_dwStyle |= kTrendStyleAlways;
}

CCutStockTrend::CCutStockTrend(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock, int flag)
    : CCutPane(rect, view, stock), m_nCreateFlag(flag)
{
    InitMembers();
    const std::uint32_t old = m_dwStyle;
    m_dwStyle |= kTrendStyleAlways | std::uint32_t(flag);
    m_bNarrow = ((old | std::uint32_t(flag)) & kTrendStyleNarrow) ? 1 : 0;
    CreateFigures(stock, view);
}

CCutStockTrend::~CCutStockTrend() = default;

void CCutStockTrend::InitMembers()
{
    m_nPriceSum = m_nHistPriceSum = m_nAltPriceSum = 0;
    m_nLastSumIndex = 0;
    m_nHistAmount = 0;
    m_nMinuteCount = 0;
    m_nFilled = 0;
    m_nBasePrice = 0;
    m_dLastTotal = m_dAmount = 0.0;
    m_nRangeStep = -1;
    m_nDayMinutes = 240;
    m_nHandUnit = 100;
    m_fPriceUnit = 1000.0f;
    m_nDecimals = 2;
    m_bBuySellAsked = m_bWantBuySell = m_bHoldingAsked = m_bWantHolding = 0;
    m_nDays = 0;
    m_nTickCount = 0;
    m_bReloadDays = 0;
    m_head = StockHistoryTendHeadEx{};
    m_bInfoLoaded = m_bInfoShown = 0;
    m_dTrendRange = 0.0;
    m_bIndexRatio = 0;
    m_nRollDate = 0;
    if (!m_source)
        m_source = std::make_unique<formula::CKtDataSource>(nullptr, formula::kDataSourceReferenceFlags);
    SetWantCrossTips(true);
    m_nCrossBarIndex = -1;
    for (plat::Point& p : m_crossPoints)
        p = {-1, -1};
}

void CCutStockTrend::CreateFigures(const StockUserInfo* stock, PaneHost* view)
{
    if (!view)
        return;
    const bool compact = HasStyle(kTrendStyleCompact) != 0;
    const bool multiDay = HasStyle(kTrendStyleMultiDay) != 0;
    const bool valuesRight = GetPublicData()->HasOptions(kOptionValuesRight, 0);
    m_nSubKind = compact ? kTrendSubNone : (std::uint32_t(view->GetCurrentCode()->second) & 0xFF);
    const plat::Rect margin{0, 0, m_bNarrow, 0};

    m_pTrend = MakeTrendFigure(*this, view, std::make_unique<CDrawTStockTrend>(plat::Rect{}, margin, 0));
    m_pTrend->SetScaleModeCell(&m_nScaleMode);
    if (view->IsViewMode(2))
        m_pTrend->SetFigureName(kHistoryHelpText);
    if (CKtLinear* painter = m_pTrend->GetLinear()) {
        if (compact) {
            painter->AddState(0x02020040);
            painter->RemoveState(0x00010010);
        } else if (multiDay) {
            painter->AddState(0x00020000);
            painter->RemoveState(0x00050000);
        } else {
            painter->AddState(0x00000040);
        }
        if (valuesRight) {
            painter->AddState(0x02060040);
            painter->RemoveState(0x00014010);
        }
    }
    m_pCurMain = m_pTrend;

    m_pVolume = MakeTrendFigure(*this, view, std::make_unique<CDrawTVolume>(plat::Rect{}, margin, kVolumeOption));
    if (!HasStyle(kTrendStyleNoButtons)) {
        auto bar = std::make_unique<CDrawBitBut>();
        bar->AddLabelButton(kVolumeButton);
        m_pVolume->SetButtonBar(std::move(bar));
    }
    if (CKtLinear* painter = m_pVolume->GetLinear()) {
        if (compact)
            painter->RemoveState(0x00010010);
        else if (multiDay)
            painter->RemoveState(0x00050000);
        if (valuesRight)
            painter->RemoveState(0x00010010);
    }
    m_pCurSecond = m_pVolume;

    m_pVolRatio = MakeTrendFigure(*this, view, std::make_unique<CDrawTVolumeRatio>(plat::Rect{}, margin));
    m_pHolding = MakeTrendFigure(*this, view, std::make_unique<CDrawTTotalHolding>(plat::Rect{}, margin));
    m_pNewsInfo = MakeTrendFigure(*this, view, std::make_unique<CDrawNewsInfo>(plat::Rect{}, margin, kNewsOption));
    m_pEtfTrend = MakeTrendFigure(*this, view, std::make_unique<CDrawTStockTrend>(plat::Rect{}, margin, 0));
    m_pBuySell = MakeTrendFigure(*this, view, std::make_unique<CDrawTBuySellPower>(plat::Rect{}, margin));

    for (std::uint32_t id : {kTrendSplitterFirstId, kTrendSplitterSecondId}) {
        auto splitter = std::make_unique<CDrawYSplitter>(plat::Rect{}, view, this);
        splitter->SetMinSize(2, 2);
        if (id == kTrendSplitterFirstId) {
            splitter->AddTopObj(m_pTrend);
            splitter->AddBottomObj(m_pVolume);
            splitter->PlaceAtNeighbours();
        }
        splitter->SetFixedId(id, kKtDragVertical);
        AddOwnedSplitter(std::move(splitter), true);
    }

    if (!HasStyle(kTrendStyleNoButtons)) {
        std::vector<std::string> keys;
        const std::string advance = GetAdvanceFilePath();
        if (IniGetKeyNames(kTopButtonSection, keys, advance))
            for (const std::string& key : keys) {
                std::string value;
                if (IniGetString(kTopButtonSection, key, value, advance) && !value.empty())
                    UpperButtons().AddLabelButton(value);
            }
        const bool active = view->TestState(kTrendViewStateSplit) || view->IsPageActive();
        if (active && !view->IsSpecialState()) {
            if (ObjectBitButtom* left = UpperButtons().AddLabelButton(kLeftButton)) {
                auto alternate = std::make_unique<plat::Bitmap>();
                if (LoadButtonPicture(*alternate, "Right.bmp"))
                    left->alternate = std::move(alternate);
            }
            if (ObjectBitButtom* right = UpperButtons().AddLabelButton(kRightButton)) {
                auto alternate = std::make_unique<plat::Bitmap>();
                if (LoadButtonPicture(*alternate, "Left.bmp"))
                    right->alternate = std::move(alternate);
            }
            LowerButtons().AddBitmapButton(kZoomButton);
        } else if (!active) {
            UpperButtons().AddLabelButton(kRightButtonPlain);
            LowerButtons().AddBitmapButton(kZoomButton);
        }
    }
    LoadStock(stock);
}

std::uint16_t CCutStockTrend::StockMarket() const { return m_pStock ? m_pStock->key.market : 0; }

int CCutStockTrend::LoadStock(const StockUserInfo* stock)
{
    if (!stock)
        return -1;
    PaneHost* view = GetView();
    if (view)
        view->SetMarketWord(std::uint16_t(stock->key.market & 0xFFF0));
    if (HasStyle(kTrendStyleTick))
        RemoveOverlays(-1, 1);
    if (!RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return 0;
    const int market = stock->key.market;
    const MarketTypeEntry* entry = GetMarketTypeEntry(market);
    const int minutes = entry ? entry->minutes : 0;
    m_nDayMinutes = minutes > 0 ? minutes + (minutes % 10 == 9 ? 1 : 0) : StockHistoryTendHeadEx::kDefaultCount;
    if (!HasStyle(kTrendStyleTick))
        m_nTickCount = 0;
    std::int64_t t = 0;
    m_tmDayStart = GetTimeOfMinuteIndex(&t, market, 0, false) ? t : 0;
    const bool fullDay = m_nDayMinutes >= kFullDayMinutes;
    t = 0;
    m_tmDayEnd = GetTimeOfMinuteIndex(&t, market, fullDay ? kFullDayMinutes - 1 : m_nDayMinutes, false) ? t : 0;
    if (fullDay && m_tmDayEnd)
        m_tmDayEnd += kLastDaySecond;
    if (!m_pStock)
        m_pStock = std::make_unique<StockUserInfo>();
    if (m_pStock.get() != stock)
        m_pStock->CopyFrom(stock);
    if (m_pReference)
        *m_pReference = 0;
    if (DropMismatchedOverlays())
        plat::messageBox(static_cast<plat::Window*>(nullptr), kOverlayPeriodText, kOverlayPeriodTitle, plat::MB_OK);
    if (view)
        view->OnStockChanged(m_pStock.get());
    if (m_pTrend) {
        m_pTrend->SetStockInfo(m_pStock.get());
        m_pTrend->SetReferencePrice(m_pReference.get());
    }
    // The cross cursor's tags named the instrument before: their texts go with their places.
    for (CDrawTip* tip : {m_pTimeTip.get(), m_pValueTip.get()})
        if (tip)
            tip->SetText({});
    m_rcTimeLabel = plat::Rect{};
    m_rcValueLabel = plat::Rect{};
    const int result = ResetForStock(m_pStock.get()) ? 1 : 0;
    if (PaneHost* linked = view ? view->GetLinkedView() : nullptr)
        if (CKtDrawObj* figure = linked->GetMainFigure(); figure && figure != this)
            if (auto* trend = dynamic_cast<CCutStockTrend*>(figure))
                trend->LoadStock(m_pStock.get());
    LastAveragePrice() = 0.0f;
    m_nPriceSum = 0;
    return result;
}

bool CCutStockTrend::ResetForStock(const StockUserInfo* stock)
{
    PaneHost* view = GetView();
    if (m_pStock && RequestHasProvider(view ? view->GetViewWnd() : nullptr)) {
        m_nDecimals = GetPriceDecimals(&m_pStock->key);
        m_fPriceUnit = float(GetPriceUnit(&m_pStock->key));
        m_nBasePrice = m_pStock->preClose;
        if (view)
            view->SetLinkedStock(m_pStock.get());
        for (CDrawTStockTrend* figure : {m_pTrend, m_pEtfTrend})
            if (figure)
                figure->SetValueUnit(std::int32_t(m_fPriceUnit), m_nDecimals, false);
    }
    if (!stock || !FindBourse(stock->key.market & 0xFFF0))
        return false;
    int count = GetMarketTypeMinutes(stock->key.market);
    if (count % 10 == 9)
        ++count;
    else if (count % 10 == 1)
        --count;
    SetMinuteCountAll(count);
    m_bCrossShown = 0;
    m_nCrossBarIndex = -1;
    ScrollFigures(0, 1);
    CKtBourseInfo* bourse = FindBourse(stock->key.market & 0xFFF0);
    if (HasStyle(kTrendStyleCompactOrCaption) && bourse) {
        m_head.date = bourse->record().date;
        m_strCaption = FormatDayCaption(m_head.date);
    }
    m_head.quote.fill(0);
    m_head.other.fill(0);
    if (!HasStyle(kTrendStyleCompact) && view && !view->IsViewMode(2))
        view->MoveCrossCursor(0);
    UpdateDataWindow(false, plat::Rect{});
    m_dAmount = 0.0;
    m_nFilled = 0;
    FreeHistory();
    std::fill(m_pMinutes.begin(), m_pMinutes.end(), TrendMinute{});
    m_lineMain.AddSets({0, 26});
    m_lineEtf.AddSets({27});
    m_lineEtf.SetIdRange(0, 26, -1, -1);
    m_lineMain.ResetData();
    m_lineEtf.ResetData();
    ReadBasePrice();
    HandToTrend(m_nBasePrice, 0, 0, 2);
    if (m_nSubKind == kTrendSubEtf && m_pEtfTrend) {
        TrendDataRecord etf;
        etf.base = m_nBasePrice;
        etf.arrays = 3;
        etf.pArrays[0] = m_pMinutes.data();
        etf.pArrays[1] = m_pAvgPrices.data();
        etf.pArrays[2] = &m_lineEtf;
        m_pEtfTrend->SetTrendData(etf, nullptr, view, 0);
    }
    HandToVolume();
    HandToVolRatio();
    HandToBuySell();
    if (m_pHolding) {
        TrendDataRecord holding;
        holding.arrays = 1;
        holding.pArrays[0] = m_pHoldings.data();
        m_pHolding->UpdateData(holding, view);
    }
    if (m_pNewsInfo && CanShowInfoMines()) {
        TrendDataRecord news;
        news.arrays = 1;
        news.pArrays[0] = m_pStock.get();
        m_pNewsInfo->UpdateData(news, view);
    }
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
    if (m_pTrend) {
        m_pTrend->SetTechName(stock->GetName());
        m_pTrend->SetBasePrice(m_nBasePrice);
    }
    if (m_pEtfTrend)
        m_pEtfTrend->SetBasePrice(0);
    m_bWantBuySell = 0;
    m_bWantHolding = 0;
    m_bInfoLoaded = m_bInfoShown = 0;
    m_pInfoList.reset();
    ResetVisibleRange();
    return true;
}

void CCutStockTrend::ForEachFigure(void (*apply)(CDrawTMinuteSeries*, int), int value)
{
    for (CDrawTMinuteSeries* figure : {static_cast<CDrawTMinuteSeries*>(m_pTrend),
                                       static_cast<CDrawTMinuteSeries*>(m_pVolume),
                                       static_cast<CDrawTMinuteSeries*>(m_pVolRatio),
                                       static_cast<CDrawTMinuteSeries*>(m_pHolding),
                                       static_cast<CDrawTMinuteSeries*>(m_pNewsInfo),
                                       static_cast<CDrawTMinuteSeries*>(m_pEtfTrend),
                                       static_cast<CDrawTMinuteSeries*>(m_pBuySell)})
        if (figure)
            apply(figure, value);
}

void CCutStockTrend::SetMinuteCountAll(int count)
{
    count = std::max(count, 0);
    m_nFilled = 0;
    m_nMinuteCount = count;
    FreeHistory();
    const std::size_t n = std::size_t(count);
    m_pMinutes.assign(n, TrendMinute{});
    for (std::vector<std::int32_t>* array :
         {&m_pVolumes, &m_pAvgPrices, &m_pVolRatios, &m_pBuyPower, &m_pSellPower, &m_pHoldings, &m_dayReferences})
        array->assign(n, 0);
    ResetFormulaBars(n);
    m_lineMain.Resize(count);
    m_lineEtf.Resize(count);
    if (HasStyle(kTrendStyleTick))
        ForEachFigure([](CDrawTMinuteSeries* f, int v) { f->SetTickCount(v); }, m_nTickCount);
    ForEachFigure([](CDrawTMinuteSeries* f, int v) { f->SetDataCount(v); }, count);
}

void CCutStockTrend::SetMinuteCount(int count)
{
    count = std::max(count, 0);
    if (count == m_nMinuteCount)
        return;
    SetMinuteCountAll(count);
    HandToTrend(m_nBasePrice, m_nBasePrice, m_nBasePrice, 2);
}

void CCutStockTrend::GrowMinuteArrays(int extra, int needed, int position, bool keepTail)
{
    if (m_nFilled + needed < m_nMinuteCount || extra < 1)
        return;
    const int oldCount = m_nMinuteCount;
    m_nMinuteCount += extra;
    const auto grow = [&](auto& array, bool tail) {
        using Array = std::decay_t<decltype(array)>;
        Array grown(static_cast<std::size_t>(m_nMinuteCount));
        const int kept = std::min<int>(int(array.size()), oldCount);
        if (position < 0) {
            std::copy_n(array.begin(), std::min(m_nFilled, kept), grown.begin());
        } else {
            const int head = std::clamp(position, 0, kept);
            std::copy_n(array.begin(), head, grown.begin());
            if (tail)
                std::copy(array.begin() + head, array.begin() + kept, grown.begin() + head + extra);
        }
        array = std::move(grown);
    };
    grow(m_pMinutes, keepTail);
    for (std::vector<std::int32_t>* array : {&m_pVolumes, &m_pAvgPrices, &m_pVolRatios, &m_pBuyPower, &m_pSellPower, &m_dayReferences})
        grow(*array, keepTail);
    grow(m_pHoldings, true);
    ResetFormulaBars(std::size_t(m_nMinuteCount));
    ForEachFigure([](CDrawTMinuteSeries* f, int v) { f->SetDataCount(v); }, m_nMinuteCount);
    if (m_pNewsInfo)
        m_pNewsInfo->SetDataCount(extra);
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
}

bool CCutStockTrend::CanShowInfoMines() const
{
    PaneHost* view = m_pView;
    if (view && view->IsSpecialState())
        return false;
    return !HasStyle(kTrendStyleCompact | kTrendStyleDated | kTrendStyleMultiDay | kTrendStyleCaption);
}

void CCutStockTrend::ShowAttachedWindow(int flag)
{
    if (m_pNewsInfo)
        m_pNewsInfo->ShowAttachedWindow(flag);
}

int CCutStockTrend::ScrollFigures(int step, int endScroll)
{
    if (endScroll == 0 && m_nCrossMode == 1)
        CCutBase::ExitCrossCursor();
    int sum = 0;
    for (int i = 0; i < GetFigureCount(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(GetFigure(i)))
            sum += figure->ScrollBars(step, endScroll);
    return sum;
}

CKtDrawObj* CCutStockTrend::SwitchStock(StockUserInfo* stock)
{
    CCutPane::SwitchStock(stock);
    if (stock)
        LoadStock(stock);
    return this;
}

void SetTrendSubChart(CCutStockTrend* pane, int mode, int redraw)
{
    if (pane)
        pane->SetSubChart(mode);
}
