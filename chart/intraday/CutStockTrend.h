// The stock intraday page: one instrument's trading day minute by minute, its price and average
// lines, volume sticks and one companion figure, the day's minute arrays, the requests that ask
// for the day and the answers that fill it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/CutPane.h"
#include "common/instruments/StockDay.h"
#include "chart/intraday/LineSetMap.h"
#include "chart/intraday/StockHistoryTendHeadEx.h"
#include "chart/intraday/TrendMinute.h"
#include "chart/painter/ToptextType.h"
#include "common/instruments/CodeInfo.h"
#include "formula/data/KtDataSource.h"
#include "host/CommandIds.h"
#include "host/RequestSerials.h"
#include "host/pagefile/ChartRecord.h"

class CDrawTStockTrend;
class CDrawTVolume;
class CDrawTVolumeRatio;
class CDrawTBuySellPower;
class CDrawTTotalHolding;
class CDrawNewsInfo;
class CDrawTMinuteSeries;
class CKtLinear;
class CDrawTStockTrendAdd;
struct InfoIndexSubList;
class WicklowBinding;

// Page mode bits of the style word.
inline constexpr std::uint32_t kTrendStyleCompact = 0x00004000;
inline constexpr std::uint32_t kTrendStyleCaption = 0x00080000;
inline constexpr std::uint32_t kTrendStyleMultiDay = 0x00200000;
inline constexpr std::uint32_t kTrendStyleTick = 0x00400000;
inline constexpr std::uint32_t kTrendStyleDated = 0x00800000;
inline constexpr std::uint32_t kTrendStyleNarrow = 0x00204000;
inline constexpr std::uint32_t kTrendStyleNoButtons = 0x00804000;
inline constexpr std::uint32_t kTrendStyleCompactOrCaption = 0x00084000;

// Sub-figure kinds (the figure under the volume).
inline constexpr int kTrendSubNone = 48;
inline constexpr int kTrendSubBuySell = 49;
inline constexpr int kTrendSubVolumeRatio = 50;
inline constexpr int kTrendSubHolding = 51;
inline constexpr int kTrendSubEtf = 52;
inline constexpr int kTrendSubNews = 53;

// Request and answer types of the page.
inline constexpr std::uint16_t kTrendRequest = 0x0301;
inline constexpr std::uint16_t kTrendRequestEx = 0x0E06;
inline constexpr std::uint16_t kTrendOverlayRequest = 0x0302;
inline constexpr std::uint16_t kTrendBuySellRequest = 0x0303;
inline constexpr std::uint16_t kTrendHistoryRequest = 0x0304;
inline constexpr std::uint16_t kTrendTickRequest = 0x0305;
inline constexpr std::uint16_t kTrendLineSetRequest = 0x0306;
inline constexpr std::uint16_t kTrendLineSetRequestEx = 0x0308;
inline constexpr std::uint16_t kTrendIndexHistoryRequest = 0x0309;
inline constexpr std::uint16_t kTrendHoldingRequest = 0x060B;
inline constexpr std::uint16_t kTrendDayMinutesAnswer = 0x0703;
inline constexpr int kTrendInfoPathKind = 96;

class CCutStockTrend : public CCutPane {
public:
    // The creation flag the pane factory passes.
    static constexpr int kCreateFlag = kTrendCreateFlag;
    static constexpr int kMaxMultiDays = 10;

    // Run-time creation: the fields at their initial values, no figures.
    CCutStockTrend();
    CCutStockTrend(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock, int flag);
    ~CCutStockTrend() override;

    // --- overrides of the bases ---
    const char* GetRuntimeClass() const override { return "CCutStockTrend"; }
    bool IsThisKind() const override { return true; }
    void AskData() override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    void* OnPrepareMenu(plat::Menu* menu) override;

    // --- the page's own operations ---
    void InitMembers();
    void CreateFigures(const StockUserInfo* stock, PaneHost* view);
    // -1 without stock, 0 without a stock manager, else ResetForStock's answer.
    virtual int LoadStock(const StockUserInfo* stock);
    bool ResetForStock(const StockUserInfo* stock);
    void SetMinuteCount(int count);
    void SetMinuteCountAll(int count);
    void GrowMinuteArrays(int extra, int needed, int position, bool keepTail);
    bool CanShowInfoMines() const;
    void DrawExtra(plat::Dc* dc) {}
    void ShowAttachedWindow(int flag);
    // The figures scroll by step; with endScroll those showing earlier bars return. The sum of
    // the figures' answers.
    int ScrollFigures(int step, int endScroll);

    // The request of the history day: 0x0309 for the two composite indices, else 0x0304.
    std::uint16_t GetHistoryRequestType(const CodeInfo& code);
    // The line-set request of a map (full: 0x0306, else 0x0308); empty when there is nothing.
    std::vector<std::uint8_t> BuildLineSetRequest(const LineSetMap& map, std::uint8_t serial, bool full) const;

    // --- the stand-in's part the page switching relies on ---
    int GetCreateFlag() const { return m_nCreateFlag; }
    // The intraday sub-chart mode (48 to 53) set through SetTrendSubChart.
    int GetSubChart() const { return m_nSubKind; }
    void SetSubChart(int mode) { m_nSubKind = mode; }
    // Takes Setting/UserSeting/UserSeting.ini [多日分时] "多日分时参数" (else the main profile's):
    // 1 to 10 days show the multi-day chart, anything else the plain one.
    void ReadMultiDaySetting();
    int GetDays() const { return m_nDays; }
    bool IsMultiDay() const { return HasStyle(kTrendStyleMultiDay) != 0; }
    // Set by a list that switched the stock: the multi-day view drops and asks for all its days.
    void SetReloadAllDays(bool reload) { m_bReloadDays = reload ? 1 : 0; }
    bool IsReloadAllDays() const { return m_bReloadDays != 0; }

    // --- what the figures and the tests read ---
    int GetMinuteCount() const { return m_nMinuteCount; }
    int GetFilled() const { return m_nFilled; }
    int GetDayMinutes() const { return m_nDayMinutes; }
    int GetHandUnit() const { return m_nHandUnit; }
    std::int32_t GetBasePrice() const { return m_nBasePrice; }
    const std::vector<TrendMinute>& Minutes() const { return m_pMinutes; }
    // The lowest and highest price among the first count minutes held; {0, 0} without one.
    std::pair<std::int32_t, std::int32_t> HeldPriceRange(int count) const;
    const std::vector<std::int32_t>& Volumes() const { return m_pVolumes; }
    const std::vector<std::int32_t>& AvgPrices() const { return m_pAvgPrices; }
    const std::vector<std::int32_t>& VolRatios() const { return m_pVolRatios; }
    const std::vector<std::int32_t>& BuyPower() const { return m_pBuyPower; }
    const std::vector<std::int32_t>& SellPower() const { return m_pSellPower; }
    const std::vector<std::int32_t>& Holdings() const { return m_pHoldings; }
    double GetAmount() const { return m_dAmount; }
    double GetLastTotal() const { return m_dLastTotal; }
    std::int64_t GetDayStart() const { return m_tmDayStart; }
    std::int64_t GetDayEnd() const { return m_tmDayEnd; }
    int GetTickCount() const { return m_nTickCount; }
    void SetTickCount(int count) { m_nTickCount = count; }
    StockHistoryTendHeadEx& Head() { return m_head; }
    // The date the page shows (its head's), 0 before any answer.
    std::int32_t GetShownDate() const { return m_head.date; }
    const std::string& GetCaption() const { return m_strCaption; }
    bool IsIndexRatio() const { return m_bIndexRatio != 0; }
    std::int32_t GetRollDate() const { return m_nRollDate; }
    CDrawTStockTrend* GetTrendFigure() const { return m_pTrend; }
    CDrawTVolume* GetVolumeFigure() const { return m_pVolume; }
    CDrawTVolumeRatio* GetVolRatioFigure() const { return m_pVolRatio; }
    CDrawTBuySellPower* GetBuySellFigure() const { return m_pBuySell; }
    CDrawTTotalHolding* GetHoldingFigure() const { return m_pHolding; }
    CDrawTMinuteSeries* GetSecondFigureShown() const { return m_pCurSecond; }
    void SetWantBuySell(bool want) { m_bWantBuySell = want ? 1 : 0; }
    void SetWantHolding(bool want) { m_bWantHolding = want ? 1 : 0; }
    // The day's caption of compact and dated pages: "yyyy/mm/dd 周x".
    static std::string FormatDayCaption(std::int32_t date);
    // Short answers cut to their whole items so far (each logged once).
    static int ShortAnswerCount();

    // --- what the page's later parts hook in (overlays, multi-day days, info mines, formula
    // bars); each is harmless until its part is there ---
    // Drops the overlays of the instrument itself and of other trading dates; true when any went.
    bool DropMismatchedOverlays();
    // which: -1 all, 1 those of the selected overlay index, else a StockUserInfo pointer.
    void RemoveOverlays(std::intptr_t which, int request);
    CDrawTStockTrendAdd* FindOverlayFigure(const CodeInfo& code) const;
    // True when an overlay took the event.
    bool OnOverlayAnswer(const CommEventRecord* record, PaneHost* view);
    void MergeHistoryDay(const std::uint8_t* p, int length);
    void OnFormulaDataAnswer(const CommEventRecord* record) {}
    void SetLinkedPages(const std::vector<CCutBase*>& pages) { m_linkedPages = pages; }
    // The trading date (yyyymmdd) of the instrument's market, else the page's.
    std::int32_t GetTradingDate(const StockUserInfo* stock = nullptr) const;
    // Market time is past the day's end (of the market word, 0 the page's).
    bool IsAfterTradingDay(std::uint16_t market = 0);

    // --- pushed updates: the running minute follows the quote and minute pushes ---
    // A minute push (0x0A06, 0x0B09) and a real-time push (0x0A01); the length is what the event holds.
    void OnMinutePush(const std::uint8_t* p, int length);
    void OnRealTimePush(const std::uint8_t* p, int length);
    // Called before a real-time push is applied to a minute.
    virtual void OnMinuteGap(const std::uint8_t* item, int minute, int filled) {}
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override;
    const InfoIndexSubList* GetInfoList() const { return m_pInfoList.get(); }

    // --- cursor texts ---
    // The calendar date of a position of a night session: the date (market time) moved to the
    // day the session's clock minute falls on.
    std::int64_t AdjustNightSessionDate(std::int64_t dateTime, int index) const;
    // The market date-time of a position: 0 for a negative index or without instrument.
    std::int64_t MinuteToDateTime(int index) const;
    // Types: 0 export and data-window number, 1 cursor label, 2 to 4 axis texts.
    std::string FormatTime(std::string* out, int barIndex, const std::string& text, int kind) override;

    // Answer handlers, by type; the length is what the event holds.
    void OnTrendAnswer(const std::uint8_t* p, int length);
    void OnOverlayTrendAnswer(const std::uint8_t* p, int length);
    void OnBuySellAnswer(const std::uint8_t* p, int length);
    void OnHoldingAnswer(const std::uint8_t* p, int length);
    void OnHistoryAnswer(const std::uint8_t* p, int length);
    void OnTickAnswer(const std::uint8_t* p, int length);
    void OnDayMinutesAnswer(const std::uint8_t* p, int length);
    // The line figures read these answers themselves.
    void OnLineSetAnswer(const std::uint8_t* p, int length) {}
    void OnLineSetAnswerEx(const std::uint8_t* p, int length) {}

private:
    // Each request of a round is kept here until the round was handed over.
    std::uint8_t* KeepRequest(std::vector<std::uint8_t> request, int* outLength);
    std::vector<std::uint8_t> BuildCodeRequest(std::uint16_t type, std::uint8_t serial, std::uint32_t owner,
                                               const CodeInfo& code) const;
    std::vector<std::uint8_t> BuildHistoryRequest(std::uint8_t serial, const CodeInfo& code, std::int32_t day,
                                                  int length);
    void AppendRequest(std::vector<std::uint8_t> request, std::vector<std::uint8_t*>* buffers,
                       std::vector<std::uint16_t>* lengths);
    // The overlay figure of the instrument takes its answer, else the page.
    std::uint32_t OverlayOwner(const CodeInfo& code) const;
    bool IsOwned(const std::uint8_t* p, int length);
    // Owned, or addressed to the second figure of the outer view of a split or active view.
    bool IsOwnedOrLinked(const std::uint8_t* p, int length);
    std::uint16_t StockMarket() const;
    void FreeHistory() { m_arHistory.clear(); }
    void ApplyServerPrevClose(const std::uint8_t* other);
    // The shares per trading unit from the answer's quote block, also to the volume figures.
    void TakeHandUnit(const std::uint8_t* quote);
    // The volume ratio x 100 at minute i for the cumulative volume; 0 without a divisor.
    std::int32_t VolumeRatioAt(double total, int i) const;
    void ApplyReferencePrice(std::uint32_t reference);
    void ReadBasePrice();
    // Hands the day to the figures; trendArrays 2 with averages, 1 without.
    void HandToTrend(std::int32_t base, std::int32_t highest, std::int32_t lowest, int trendArrays, int first = 0);
    void HandToVolume(int first = 0);
    void HandToVolRatio(int first = 0);
    void HandToBuySell(int first = 0);
    void ResetVisibleRange()
    {
        m_nRangeStep = -1;
        ResetVisibleRange(0, GetView());
    }
    void ForEachFigure(void (*apply)(CDrawTMinuteSeries*, int), int value);
    // Shows the figures of the sub-figure kind and sets their painters' axis and margin states.
    void ApplyKindVisibility(PaneHost* view);
    void ApplyPainterStates(PaneHost* view);
    CDrawTMinuteSeries* ThirdFigure() const;
    bool IsFuturesOrForeignIndex() const;
    // Pushes: the figures get minutes from `first`; reReadBase re-reads the base price always.
    void HandOffAfterPush(int first, int minute, std::int32_t highest, std::int32_t lowest, bool reReadBase);
    // Copies minute F - 1 into F up to (not including) m; the power of m is cleared.
    void FillSkippedMinutes(int m);
    void OpenMinuteAsCopy(int m);
    // The minute volume of a cumulative total; a total below the day's keeps it and gives 0.
    std::int32_t TakeCumulativeVolume(double total);

    // --- fields in the page's order ---
    std::int64_t m_nPriceSum = 0;
    std::int64_t m_nHistPriceSum = 0;
    std::int64_t m_nAltPriceSum = 0;
    std::int32_t m_nLastSumIndex = 0;
    std::int64_t m_nHistAmount = 0;
    CDrawTStockTrend* m_pTrend = nullptr;
    CDrawTVolume* m_pVolume = nullptr;
    CDrawTVolumeRatio* m_pVolRatio = nullptr;
    CDrawTBuySellPower* m_pBuySell = nullptr;
    CDrawTTotalHolding* m_pHolding = nullptr;
    CDrawNewsInfo* m_pNewsInfo = nullptr;
    CDrawTStockTrend* m_pEtfTrend = nullptr;
    CDrawTMinuteSeries* m_pCurMain = nullptr;
    CDrawTMinuteSeries* m_pCurSecond = nullptr;
    std::map<std::string, CKtDrawObj*> m_mapOverlays;
    std::int32_t m_nMinuteCount = 0;
    std::vector<TrendMinute> m_pMinutes;
    std::vector<std::int32_t> m_pVolumes;
    std::vector<std::int32_t> m_pAvgPrices;
    std::vector<std::int32_t> m_pVolRatios;
    std::vector<std::int32_t> m_pBuyPower;
    std::vector<std::int32_t> m_pSellPower;
    std::vector<std::int32_t> m_pHoldings;
    // Each minute's day previous close on a multi-day page (0: the instrument's own).
    std::vector<std::int32_t> m_dayReferences;
    std::vector<StockDay> m_pBars;
    std::int32_t m_nFilled = 0;
    std::int32_t m_nBasePrice = 0;
    double m_dLastTotal = 0.0;
    double m_dAmount = 0.0;
    std::int32_t m_nRangeStep = -1;
    LineSetMap m_lineMain;
    LineSetMap m_lineEtf;
    std::int64_t m_tmDayStart = 0;
    std::int64_t m_tmDayEnd = 0;
    std::int32_t m_nDayMinutes = 240;
    std::int32_t m_nHandUnit = 100;
    float m_fPriceUnit = 1000.0f;
    std::int32_t m_nDecimals = 2;
    std::int32_t m_nSubKind = 0;
    std::int32_t m_bNarrow = 0;
    CKtDrawObj* m_pActiveChild = nullptr;
    std::string m_strCaption;
    std::int32_t m_nZoom = 0;
    std::int32_t m_bBuySellAsked = 0;
    std::int32_t m_bWantBuySell = 0;
    std::int32_t m_bHoldingAsked = 0;
    std::int32_t m_bWantHolding = 0;
    std::int32_t m_nDays = 0;
    std::int32_t m_nTickCount = 0;
    std::uint8_t m_bReloadDays = 0;
    StockHistoryTendHeadEx m_head;
    std::vector<std::unique_ptr<StockHistoryTendHeadEx>> m_arHistory;
    std::uint8_t m_bInfoLoaded = 0;
    // The serial of the last request that asked for the info index: its answer is the one taken.
    host::RequestSerials m_infoRequests;
    std::uint8_t m_bInfoShown = 0;
    std::unique_ptr<InfoIndexSubList> m_pInfoList;
    std::vector<CCutBase*> m_linkedPages;
    double m_dTrendRange = 0.0;
    std::uint8_t m_nScaleMode = 0;
    std::int16_t m_nTitleRight = 0;
    std::uint8_t m_bIndexRatio = 0;
    std::uint32_t m_nRequestTimer = 0;
    std::unique_ptr<formula::CKtDataSource> m_source;
    std::int32_t m_nRollDate = 0;

    // The reference price cell (previous settlement), made on first use; m_pTrend reads it.
    std::unique_ptr<std::int32_t> m_pReference;
    int m_nCreateFlag = 0;
    std::deque<std::vector<std::uint8_t>> m_requests;
    bool m_bAsking = false;  // a round is being collected: its requests all stay
    // --- drawing, mouse, cross cursor and cursor texts; title line, info mines, export,
    // commands, line menu and page file ---
public:
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawCrossLayer(plat::Dc* dc, int value) override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    int GetHandleCursor(int handle) const override;
    void ApplyProperty(int first, int second) override;
    // The views pass no view of their own here: the page's view stands for it.
    int OnToolCursor(int view, int action, int argument) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    int ExitCrossCursor() override;
    void MoveCrossCursor(int index, int y, PaneHost* view) override;
    int GetCursorIndex() const override { return m_nCrossBarIndex; }
    CDrawTechKLine* GetMainFigure() const override;
    CDrawTechKLine* GetSecondFigure() const override;
    CDrawTechKLine* GetKLineFigure() const override;
    int GetLastBarNumber() const override { return m_nFilled; }
    void GetCrossRect(plat::Rect* out) const override;
    bool GetCrossPointOfIndex(int index, plat::Point* out, CKtDrawObj* figure) override
    {
        return GetPointOfValue(index, out, figure);
    }
    // The view point of a figure's value at minute index; false outside the slots or for a
    // figure without values.
    bool GetPointOfValue(int index, plat::Point* out, CKtDrawObj* figure) const;
    // The instrument and price under a point.
    struct PriceAtPoint {
        double price = 0.0;
        std::int32_t zero = 0;
        CodeInfo code;
        std::string name;
        std::string pinyin;
        std::int32_t preClose = 0;
        std::uint32_t volumeBase = 0;
    };
    int GetPriceAtPoint(int x, int y, PaneHost* view, PriceAtPoint* out);
    // The period-statistics menu that the view's callers ask for with the first argument 38.
    bool ShowPeriodStatisticsMenu(int x, int y, PaneHost* view);
    // The data window at the cross cursor's minute.
    void UpdateCursorDataWindow(PaneHost* view, plat::Dc* dc);
    // The record the data window shows at a minute.
    struct CursorRecord {
        std::uint32_t time = 0;
        std::int32_t price = 0;
        std::int32_t average = 0;
        std::int32_t volume = 0;
        std::int32_t holding = 0;
        std::int32_t reference = 0;  // the day's previous close; 0: the instrument's
    };
    struct DataWindowRows {
        std::vector<std::string> rows;
        std::uint32_t flags = 0;
    };
    void BuildDataWindowRows(const CursorRecord& record);
    const DataWindowRows& GetDataWindowRows() const { return m_dataRows; }
    void DrawCursorDots(plat::Dc* dc, plat::Point point);
    CKtDrawObj* GetActiveChild() const { return m_pActiveChild; }

    // Title line, info mines and export.
    int DrawTitleText(plat::Dc* dc, int value) override;
    // The title items drawn on the painter (the extra items stay the caller's); 0.
    int DrawTitleText(CKtLinear* painter, const std::vector<const CToptextType*>* extra);
    int GetTitleEndX() const { return m_nTitleRight; }
    // The items of the title line and how they are drawn: the compact summary, the order-book
    // line names or the page's own line (none on compact and dated pages).
    enum class TitleForm { None, Compact, Lines, Page };
    std::vector<CToptextType> BuildTitleItems(TitleForm* form);
    void ApplyInfoMines(TrendMinute* minutes, int count);
    void SetInfoList(std::unique_ptr<InfoIndexSubList> list);
    int ShowInfoMine(int flags, int x, int y, int d, int e) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    int ExportData(const std::string& path, int kind, plat::Window* window) override;
    // The text the export writes (mode 0 or the tabbed header); empty without instrument.
    std::string BuildExportText(int mode);

    // Commands, line menu, page file, formula bars and interval statistics.
    void Serialize(plat::Archive& ar) override;
    static bool CopyRecord(plat::Archive& in, plat::Archive& out);
    // A figure's formula as the page file names it; an empty name: none.
    using FigureFormulaName = TrendFigureFormula;
    // Stores the page with these formulas on its five figures (price, volume, volume ratio,
    // buy/sell power, holding) in place of its own: a page file written without a page shown.
    void StoreRecord(plat::Archive& ar, const std::array<FigureFormulaName, 5>& formulas);
    // A formula record for AddObject: the tag -9999, the figure at 4 and the formula at 8 (as
    // pointers here); the figure takes the formula and the figures recompute their lines.
    struct FormulaAttachRecord {
        std::int32_t tag = -9999;
        CDrawTechKLine* figure = nullptr;
        formula::CExpression* expression = nullptr;
    };
    int AttachFormula(const FormulaAttachRecord* record);
    int TrackPopupMenu(int flags, int x, int y) override;
    void GetPriceFormat(int* unit, int* decimals) const;
    // Minute bars start .. end - 1 rebuilt from the minutes and handed to the formula data
    // source; false without the arrays or with a bad range.
    bool RebuildFormulaBars(int end, int start);
    // The figures holding a formula compute it again over the minutes held, from the first
    // changed minute (whole: every value again, as after a new day or a new formula).
    void RecomputeFormulas(int first, bool whole);
    void SetDisplayMode(int mode) override;
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    bool HasZoomedFigure() const override { return m_nZoom != 0; }
    // The expanded flag that an index pane beside the page sets.
    void SetExpanded(bool expanded) { m_nZoom = expanded ? 1 : 0; }
    void SetCrossMode(int mode) override {}
    std::string GetHelpID(plat::Point point = {}) const override;
    // The interval statistics the statistics window asks for (dates yyyymmdd, times hhmm; -1
    // dates ask for the visible range, negative times are filled by the page).
    struct IntervalStats {
        std::int32_t firstDate = -1;
        std::int32_t lastDate = -1;
        std::int32_t firstTime = -1;
        std::int32_t lastTime = -1;
        std::int32_t firstIndex = 0;
        std::int32_t endIndex = 0;
        CodeInfo code;
        std::int32_t count = 0;
        std::int32_t open = 0;
        std::int64_t openTime = 0;
        std::int32_t high = 0;
        std::int64_t highTime = 0;
        std::int32_t low = 0;
        std::int64_t lowTime = 0;
        std::int32_t close = 0;
        std::int64_t closeTime = 0;
        std::int32_t previous = 0;
        double amount = 0.0;
        double volume = 0.0;
        double averageSum = 0.0;
        std::int64_t computedAt = 0;
    };
    bool GetIntervalStats(IntervalStats* record);
    formula::CKtDataSource* GetDataSource() const { return m_source.get(); }
    std::uint8_t GetScaleMode() const { return m_nScaleMode; }
    double GetTrendRange() const { return m_dTrendRange; }
    const LineSetMap& GetLineMain() const { return m_lineMain; }
    const std::vector<StockDay>& Bars() const { return m_pBars; }

private:
    plat::Point TrendPointOf(int i, std::int32_t value) const;
    // Received volumes are shown in hands, except those of unit-volume markets.
    int VolumeDivisor() const;
    // The marked minute near a start index at a point in the price figure's top band; -1.
    int FindInfoMineNear(int x, int y, int start) const;
    // The five figures whose formulas the page file keeps, in its order.
    std::array<CDrawTechKLine*, 5> FormulaFigures() const;
    // Sizes the formula bars afresh; the figures that read them follow the new storage.
    void ResetFormulaBars(std::size_t count);
    DataWindowRows m_dataRows;
    // The 40-byte bar images the formula data source reads.
    std::vector<std::uint8_t> m_barImages;


    // --- keyboard and request timer, overlay instruments, multi-day days and trading dates ---
public:
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    // The key's argument is a command id for the Alt keys (18).
    bool OnKeyDown(std::uint32_t key, std::uint32_t argument, std::uint32_t flags) override;
    // Selects the figure under the volume (48 to 53) for the view; request asks kind 49's data.
    void SetSubKind(int kind, bool request);
    // The one-shot request timer fired: the page asks its data.
    void OnTimerFired() override
    {
        m_nRequestTimer = 0;
        AskData();
    }
    std::uint32_t GetRequestTimer() const { return m_nRequestTimer; }
    bool OnCommand(std::uint32_t id, std::intptr_t value) override;
    // The day commands: 29858 one day, 29937 to 29947 two to ten days; false for other ids.
    bool OnDayCommand(std::uint32_t id);

    int AddObject(int kind, std::intptr_t record) override;
    CDrawTStockTrendAdd* AddOverlay(StockUserInfo* stock, PaneHost* view);
    void RegisterOverlay(const StockUserInfo* stock, CDrawTStockTrendAdd* overlay);
    CDrawTStockTrendAdd* FindOverlayFigure(const StockUserInfo* stock) const;
    CDrawTStockTrendAdd* FindOverlayFigureAlias(const StockUserInfo* stock) const { return FindOverlayFigure(stock); }
    void RemoveOverlay(const StockUserInfo* stock);
    void RemoveOwnOverlay();
    void ChangeStock(StockUserInfo* stock) override;
    void InitFigures() override;
    bool HasOverlays() const override { return !m_mapOverlays.empty(); }
    // The figures go with the base's release: the overlay map must not outlive them.
    void Release() override;
    int GetOverlayCount() const { return int(m_mapOverlays.size()); }
    // The overlays in map order.
    std::vector<CDrawTStockTrendAdd*> Overlays() const;
    StockUserInfo* GetPendingSwapStock() const { return m_pSwapStock; }
    void SetOverlayCursors(int index, PaneHost* view, plat::Dc* dc);
    void SetOverlayVisibleCount(int step, PaneHost* view, int count);
    void SetOverlayRects(int left, int top, int right, int bottom);
    void FlipOverlays();
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    // The overlay menu of the title line; true when a name was hit and the menu shown.
    bool OnOverlayRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view);
    // The right end of the title line, where the overlay names end (kept by the title drawing).
    void SetTitleRight(std::int16_t right) { m_nTitleRight = right; }

    bool IsMultiDaySettingStale();
    void ClearMultiDay();
    void FreeHistoryDays() { m_arHistory.clear(); }
    int GetHistoryDayCount() const { return int(m_arHistory.size()); }
    const StockHistoryTendHeadEx* HistoryDay(int i) const
    {
        return i >= 0 && i < int(m_arHistory.size()) ? m_arHistory[std::size_t(i)].get() : nullptr;
    }
    // A 124-byte head block (date, previous close, quote block, count), or null.
    void SetDayHead(const std::uint8_t* block);
    // The one day the figure shows from now on: a yyyymmdd date, or a count back from the latest
    // trading day (-1 the day before); 0 is today, shown live. The day's minutes come with the
    // next request.
    void SetHistoryDay(std::int32_t day);
    int ResetVisibleRange(int delta, PaneHost* view);
    // Lays the figures out for the minutes held at the current range step.
    void ApplyVisibleRange(PaneHost* view);
    int GetRangeStep() const { return m_nRangeStep; }
    void AddLeftViewButton();
    bool IsMarketDayOver() const;
    void RedrawLinkedPages(int flag);

private:
    // Cuts the oldest days down to m_nDays and hands the shortened arrays to the figures.
    void TrimHistoryDays();
    void DeleteOverlayFigure(CKtDrawObj* figure);
    void RenumberOverlays();
    void ReattachToView(PaneHost* view);
    // Arms the one-shot 150 ms request timer on the view's window (the last one replaced).
    void ArmRequestTimer(PaneHost* view);
    int CycleSubKind(bool next, PaneHost* view);
    int OnF9Key(std::uint32_t flags, PaneHost* view);
    StockUserInfo* m_pSwapStock = nullptr;  // the pending swap instrument, a stock-table record
};

// Switches the intraday pane to the sub-chart mode (48 to 53); nothing for a null pane.
void SetTrendSubChart(CCutStockTrend* pane, int mode, int redraw);
