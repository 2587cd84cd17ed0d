// The technical-analysis page: one instrument's bars in a period, a stack of panes with the main
// K-line figure and its sub-charts, the data sets they draw, the requests that ask for the bars,
// the replies and pushes that fill them, and the rebuild of the period's bars with their marks.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "chart/CutPane.h"
#include "chart/KLineData.h"
#include "chart/intraday/IntervalStatRange.h"
#include "chart/kline/TechAxisLabels.h"
#include "chart/kline/TechBarMarks.h"
#include "chart/kline/TechBarRebuild.h"
#include "chart/kline/TechCrossCursor.h"
#include "chart/kline/TechHistorySearch.h"
#include "chart/kline/TechIndicatorSets.h"
#include "chart/kline/TechLineOptions.h"
#include "chart/kline/TechMenuCommands.h"
#include "chart/kline/TechPageFeed.h"
#include "chart/kline/TechPageKeyActions.h"
#include "chart/kline/TechPaneEdits.h"
#include "chart/kline/TechPaneLookup.h"
#include "chart/kline/TechPaneRatios.h"
#include "chart/kline/TechPageOverlays.h"
#include "chart/kline/TechPagePeriod.h"
#include "chart/kline/TechPageSetup.h"
#include "chart/kline/TechPageRequests.h"
#include "chart/kline/TechPageSwitchState.h"
#include "chart/kline/TechPageTexts.h"
#include "chart/kline/TechPageZoom.h"
#include "chart/kline/TechPointTips.h"
#include "common/instruments/StockDay.h"
#include "formula/data/KtDataSource.h"

struct TechUnionItem;
struct InfoIndexSubList;
struct ChuQuanData;
struct LineOrder;
class CDrawTechKLine;
class CDragObjManager;
class CTechAnalysisObj;
class CTechDayDataFigure;
struct ObjectBitButtom;
struct SplitLayoutRecord;

namespace plat {
class Window;
class Dc;
}
namespace formula {
class CExpression;
}

// Fixed object ids of the page's initial figures.
inline constexpr std::int32_t kTechFigureVolume = 0x20001;
inline constexpr std::int32_t kTechFigureSecond = 0x20002;
inline constexpr std::int32_t kTechFigureNetValue = 0x20003;
inline constexpr const char* kNetValueFigureName = "净值";
inline constexpr std::int32_t kTechFigureIndex = 0x20004;
// Reply and request types of the page.
inline constexpr std::uint16_t kTechKLineRequest = 0x0E07;
inline constexpr std::uint16_t kTechTickPush = 0x0A10;
inline constexpr std::uint16_t kTechFormulaRequest = 0x1401;
inline constexpr std::uint16_t kTechQuoteList = 0x0201;
inline constexpr int kTechInfoPathKind = 105;
inline constexpr int kTechKLineRequestSize = 44;
// Bar flags the rebuild sets; each also sets the has-a-mark bit.
inline constexpr std::int32_t kBarInfoMark = 0x1;
inline constexpr std::int32_t kBarPickMark = 0x100;
inline constexpr std::int32_t kBarMemoMark = 0x400;
inline constexpr std::int32_t kBarFromServer = 0x800;
// The size of a draw-line trading record in a ".exchange" file.
inline constexpr int kExchangeRecordSize = 17516;

// What a drop or a command hands to the page's AddObject: the kind (a word, as the page view
// reads the record), the window it comes from and the formula or instrument.
struct DropItem {
    std::intptr_t kind = 0;
    void* source = nullptr;
    void* data = nullptr;
    bool IsValid() const { return kind != 0 && source && data; }
};
// Drop kinds and the add-object targets the page knows besides figure ids.
inline constexpr int kDropFigureOnly = 4;
inline constexpr int kDropAddFormula = 11;
inline constexpr int kDropReplaceFormula = 12;
inline constexpr int kDropOverlay = 13;
inline constexpr int kDropFormula = 14;
inline constexpr int kDropNewSubChart = 20;
inline constexpr int kDropAboveFirstPane = -100;
inline constexpr int kDropBelowLastPane = -200;
inline constexpr int kTechMaxSubCharts = 5;
inline constexpr int kTechMaxDataSets = 4;

// What the page tells about a point: the bar under it, the instrument, the value the data tip
// shows and the period. Filled in-process: the four-int slot can't carry its address.
struct TechPointInfo {
    std::int32_t barIndex = -1;
    bool hasBar = false;
    StockDay bar{};
    bool hasStock = false;
    CodeInfo code{};
    std::string name;
    char pinyin[16] = {};
    std::int32_t preClose = 0;
    std::uint32_t volumeBase = 0;
    std::int32_t tipValue = 0;
    std::int32_t period = 0;
};

class CCutTechAnalysis : public CCutPane {
    friend class TechAxisLabels;
    friend class TechBarRebuild;
    friend class TechCrossCursor;
    friend class TechHistorySearch;
    friend class TechIndicatorSets;
    friend class TechMenuCommands;
    friend class TechPageKeyActions;
    friend class TechPageFeed;
    friend class TechPageOverlays;
    friend class TechPaneEdits;
    friend class TechPaneLookup;
    friend class TechPageRequests;
    friend class TechPageSetup;
    friend class TechPageTexts;
    friend class TechPageZoom;
    friend class TechPointTips;

public:
    CCutTechAnalysis();
    // The full page of the view's K-line pane creator: figure counts outside 1..3 are 3, periods
    // outside 1..9 start on the day period; a saved pane list is applied and emptied.
    CCutTechAnalysis(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock, int mode, int period,
                     int viewKind, int flag, std::vector<std::unique_ptr<TechUnionItem>>* indicators);
    ~CCutTechAnalysis() override;
    const char* GetRuntimeClass() const override { return "CCutTechAnalysis"; }

    // --- overrides of the bases ---
    StockUserInfo* GetStock() override { return m_pStock.get(); }
    bool AttachToView(PaneHost* view, bool registerIt) override;
    void AskData() override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override
    {
        return requests.GetRequestData(stock, serial, outLength, type, buffers, lengths);
    }
    bool IsReplyForStock(const std::uint8_t* packet, int length, StockUserInfo* stock) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override;
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    void InitFigures() override;
    void ChangeStock(StockUserInfo* stock) override;
    bool HasOverlays() const override { return HasOverlayData(); }
    int GetCursorIndex() const override { return m_nCrossBarIndex; }
    // This page as the bar data maintenance window works on it (made on first use).
    CTechDayDataFigure* GetDayDataFigure();
    CDrawTechKLine* GetMainFigure() const override { return klineFigure; }
    CDrawTechKLine* GetSecondFigure() const override { return secondFigure; }
    CDrawTechKLine* GetKLineFigure() const override { return hitFigure; }
    double GetUpperRatio() const override { return upperRatio; }
    double GetLowerRatio() const override { return lowerRatio; }
    bool InOverlayPane(const CKtBase* figure) const override;

    // --- construction, panes and the switch to an instrument ---
    void UpdateFigureRatios(int fromHeights);
    // Makes a figure for the indicator name on the data set (object id 0: the next one), in a
    // pane of its own when asked; null when it can't be made.
    CDrawTechKLine* CreateFigure(const std::string& name, AnalisysObjData* data, std::int32_t id, bool splitter,
                                 bool pane, bool registerIt, formula::CExpression* expression);
    int OpenStock(const StockUserInfo* stock);
    void RequestReload();
    bool HasOverlayData() const { return dataSets.size() > 1; }
    int GetBarCount() const { return mainData ? mainData->GetCount() : 0; }
    const std::vector<std::unique_ptr<CDragObjManager>>& GetPanes() const { return panes; }
    const std::vector<std::unique_ptr<AnalisysObjData>>& GetDataSets() const { return dataSets; }
    // The panes, figures and data sets found by id, place, button or instrument.
    const TechPaneLookup& Lookup() const { return lookup; }
    AnalisysObjData* GetMainData() const { return mainData; }
    // The shares of the page height its panes take, and the copy a maximised sub-chart keeps.
    TechPaneRatios& PaneRatios() { return paneRatioState; }
    // The page's figures in figure order.
    std::vector<CDrawTechKLine*> Figures() const;
    // The draw-line trading orders of today from DrawLineExchange/<code>.exchange.
    int LoadExchangeMarks(const StockUserInfo* stock, CDrawTechKLine* figure);

    // --- periods, requests and replies ---
    int SetPeriod(int code, const StockUserInfo* stock, PaneHost* view, int first);
    // The period's code, name and request record, and the instrument's price and volume units.
    TechPagePeriod& Period() { return barPeriod; }
    const TechPagePeriod& Period() const { return barPeriod; }
    // The newest bar at the page's first paint after it asked for its bars, beside the quote the
    // program held at that paint (its volume in the bars' unit).
    struct FirstPaintFacts {
        bool taken = false;
        StockDay bar;
        bool held = false;
        std::int32_t heldLast = 0;
        std::int64_t heldVolume = 0;
        // The period painted; a minute bar's day: its bars and their volume.
        int period = 0;
        int dayBars = 0;
        std::int64_t dayVolume = 0;
    };
    const FirstPaintFacts& GetFirstPaint() const { return firstPaint; }
    // The newest bar now, beside the quote held now.
    FirstPaintFacts NewestFacts() const;
    // Computes the sub-charts again (they ask their data anew); counted.
    void RecalcIndicators();
    int GetRecalcCount() const { return m_nRecalcs; }
    // The answers and pushes that fill the bars.
    TechPageFeed& Feed() { return feed; }
    // The K-line, tick and formula requests of the page, batched into rounds.
    TechPageRequests& Requests() { return requests; }
    void SetReciprocalShown(bool on) { reciprocalShown = on ? 1 : 0; }
    bool IsReciprocalShown() const { return reciprocalShown != 0; }
    void SetCompressionMode(int mode) { compressionMode = mode; }
    // The info items, ex-rights and memos the bars' marks come from.
    TechBarMarks& Marks() { return barMarks; }
    const TechBarMarks& Marks() const { return barMarks; }


    // --- the rebuild, marks and figure update ---
    // Raw bars to the period's bars with their marks, the data source and the figures' update.
    TechBarRebuild& Rebuild() { return barRebuild; }
    // The bars currently shown after a reciprocal or plain rebuild.
    const formula::CKtDataSource& GetDataSource() const { return dataSource; }

    // The indicator names of the panes, in order.
    std::vector<std::string>& Indicators() { return m_indicators; }
    // The layout bytes, redraw requests and refresh mark the page switching keeps.
    TechPageSwitchState& PageSwitch() { return pageSwitch; }
    // The formula names of the indicator sub-charts, in order.
    void SetIndicatorList(const std::vector<std::string>& names) { m_indicators = names; }
    int GetModeByte() const { return m_nFigureMode; }
    int GetViewKindByte() const { return layoutStyle; }
    int GetFlagByte() const { return m_nFlagByte; }
    // The main data set's bars (the interval statistics read them); empty without one.
    std::vector<StockDay>& GetBarArray() { return mainData ? mainData->Bars() : m_noBars; }

    // --- panes, sub-charts, drops and the trade result line ---
    int AddObject(int target, std::intptr_t item) override;
    // The figure under the mouse for a drag over the page; -1 over none.
    int FindFigureAtCursor(int highlight, int previous) override;
    // The figures and panes a drop or a command adds, moves, replaces, deletes or maximises.
    TechPaneEdits& PaneEdits() { return paneEdits; }
    // Expires when the page goes: work queued for later checks it first.
    std::weak_ptr<void> GetLifeToken() const { return m_lifeToken; }
    void UpdatePaneButtons();
    void DrawTradeResult(plat::Dc* dc);
    void SelectFigure(CDrawTechKLine* figure);
    void RemoveOverlayFigures();
    // The main-chart style of the name in the main K-line figure and every overlaid K-line.
    void ApplyMainIndicator(const std::string& name, PaneHost* view);
    // The main chart type command (28724-28728, 28731); Ctrl counts as released when asked.
    int RunMainChartCommand(int command, PaneHost* view, bool ctrlReleased);
    bool IsPaneMaximised() const { return paneMaximised != 0; }
    const std::vector<std::unique_ptr<TechUnionItem>>& GetSavedPanes() const { return savedPanes; }
    plat::Rect GetTradeResultRect() const { return markRect; }
    CDrawTechKLine* GetHitFigure() const { return hitFigure; }

    // --- indicator sets, sub-chart count and figure access ---
    // The indicator sets applied to the panes and stored in the profile, the sub-chart count.
    TechIndicatorSets& IndicatorSets() { return indicatorSets; }
    void AddLeftViewButton();
    // The view's option word reaches every figure (each hands it to its indicator).
    void SetFiguresState(int value);
    void ForwardOption(int option) override { SetFiguresState(option); }

    // --- overlaid instruments ---
    TechPageOverlays& Overlays() { return overlays; }

    // --- layout, drawing and the cross cursor ---
    // The data window docked at the top takes its room first; then the panes.
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    // The panes by their ratios, or their old shares, or the default division (mode unused).
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    // The time axis, the button bars and the last-price label.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawCrossLayer(plat::Dc* dc, int value) override;
    // 1 when Esc ended something of the page (a tool, the cross, blank slots, a zoom step).
    int ExitCrossCursor() override;
    // A show request counts only while the cross cursor is on or the window is always shown.
    void UpdateDataWindow(bool show, plat::Rect rect) override;
    void MoveCrossCursor(int barIndex, int y, PaneHost* view) override;
    // The cursor bar's data window and cost distribution, the titles' bar, the second cursor.
    TechCrossCursor& Cross() { return cross; }
    // The time axis with the period box and the last close's label, as the last paint drew them.
    TechAxisLabels& AxisLabels() { return axisLabels; }
    // The cross labels' time and value texts, the data tip and what the page tells of a point.
    TechPointTips& Tips() { return tips; }

    // --- zoom ---
    // The bar width level, the zoom records the figures hand over and the steps Esc takes back.
    TechPageZoom& Zoom() { return zoom; }

    // --- interval statistics ---
    // The figure of the last right click (else the main figure) describes the interval: the
    // mouse selection, or the window's bars when the frame asked.
    bool GetSelectedRange(AreaStatRange* range) override;
    const IntervalStatRange& GetIntervalStatRange() const { return m_intervalStat; }
    void SetMenuFigure(CDrawTechKLine* figure) { menuFigure = figure; }

    // --- time and value texts ---
    // The time axis labels, the time lines' bars, the data window's texts, the tip's time text.
    TechPageTexts& Texts() { return texts; }

    // --- commands, options, the page file and the text export ---
    // 1 when the page or one of its figures took the command.
    bool OnCommand(std::uint32_t id, std::intptr_t value) override;
    void SetCrossMode(int mode) override {}
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    int ResetZoomRatio() override;
    // The main chart's bar form command (28724-28728), 0 for none; whether 28750 has
    // something to delete.
    int GetChartForm() const override;
    bool HasIndications() const;
    // The grid and time-interval line switches written into every figure.
    void ApplyLineOptions();
    // The switches kept in the user settings: grid and time-interval lines, the jump to the newest bar.
    TechLineOptions& LineOptions() { return lineOptions; }
    void ShowNewestBar();
    // The arbitrage formula rewritten for the instrument and sent to the child frame; false
    // when nothing was sent.
    bool ApplyArbitrageFormula(const StockUserInfo* stock);
    void Serialize(plat::Archive& ar) override;
    static bool CopyRecord(plat::Archive& in, plat::Archive& out);
    // The page's entry of a split layout; a non-null pointer writes nothing.
    void SaveLayout(SplitLayoutRecord* record, void* pointer);
    // Mode 2: the base's picture; otherwise the shown bars as text. 1 written, -1 failed.
    int ExportData(const std::string& path, int kind, plat::Window* window) override;
    // The export text of the shown bars and indicators; false without an instrument or bars.
    bool BuildExportText(std::string* out);

    // --- keys, the keyboard lookup, search by time, mouse routing and the drop target ---
    int OnToolKey(std::uint32_t key, std::uint32_t a, std::uint32_t b, PaneHost* view) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t a, std::uint32_t b) override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    // The slot's record can't travel in its ints: it only updates the point's tip texts.
    int GetPointInfo(int object, int x, int y, int record) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int handle, int unused) override;
    int GetHandleCursor(int handle) const override;
    // The text of the return item (a static text the caller only reads), null without items.
    void* OnPrepareMenu(plat::Menu* menu) override;
    int TrackPopupMenu(int flags, int x, int y) override;
    // Centres every figure on the packed date; asks for history until it is loaded.
    void SearchByTime(int date);
    // The search's date while it waits for history, whether more history can come, the found bar.
    TechHistorySearch& Search() { return search; }
    void RedrawPage(PaneHost* view);
    int GetOpenedBarDate() const { return openedBarDate; }
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    // flags carries kTechMoveFromPage when the page's own code moves the cross.
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override;
    bool OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message) override;
    int OnToolCursor(int view, int mode, int value) override;
    int ShowInfoMine(int unused, int x, int y, int unused2, int unused3) override;
    void GetCrossRect(plat::Rect* out) const override;
    int ResetCross() override;

private:
    void RedrawFigure(CDrawTechKLine* figure, PaneHost* view);
    int m_nReportBarCount = 0;

private:
    void BindFigure(CDrawTechKLine* figure, AnalisysObjData* data, int cursor);
    void ReattachToView();

private:
    bool ShowsLastBar(const CDrawTechKLine* figure, const AnalisysObjData* block) const;
    PaneHost* ViewOr(PaneHost* view) const { return view ? view : GetView(); }
    bool m_bConstructing = false;

    // Own members, in the order the page declares them.
    TechPagePeriod barPeriod;
    TechLineOptions lineOptions{[this] { ApplyLineOptions(); }};
    TechHistorySearch search{*this};
    TechPageTexts texts{*this};
    TechPageRequests requests{*this};
    TechPageFeed feed{*this};
    TechBarRebuild barRebuild{*this};
    TechPageOverlays overlays{*this};
    TechPaneEdits paneEdits{*this};
    TechIndicatorSets indicatorSets{*this};
    TechAxisLabels axisLabels{*this};
    TechPageKeyActions keyActions{*this};
    TechMenuCommands menuCommands{*this};
    TechPageSetup setup{*this};
    TechPaneLookup lookup{*this};
    TechPointTips tips{*this};
    TechCrossCursor cross{*this};
    TechPageZoom zoom{*this};
    CDrawTechKLine* hitFigure = nullptr;
    CDrawTechKLine* menuFigure = nullptr;
    FirstPaintFacts firstPaint;
    // Takes the first paint's facts once bars are held.
    void NoteFirstPaint();
    int reloadAll = 0;
    int textMode = 0;
    TechPaneRatios paneRatioState;
    int paneMaximised = 0;
    std::uint8_t layoutStyle = 0;
    std::vector<std::unique_ptr<CDragObjManager>> panes;
    int compressionMode = 0;
    std::vector<std::unique_ptr<AnalisysObjData>> dataSets;
    AnalisysObjData* mainData = nullptr;
    int openedBarDate = -1;
    CDrawTechKLine* klineFigure = nullptr;
    CDrawTechKLine* secondFigure = nullptr;
    formula::CKtDataSource dataSource{nullptr, formula::kDataSourceReferenceFlags};
    TechBarMarks barMarks;
    double upperRatio = 50.0;
    double lowerRatio = -50.0;
    std::uint8_t passiveMode = 0;
    std::uint8_t reciprocalShown = 0;
    std::shared_ptr<void> m_lifeToken = std::make_shared<int>(0);
    int sameAsPair = 0;
    CodeInfo pairCode;
    // Kept for the page's later parts (layout, cursor, mouse, options).
    plat::Rect markRect;
    std::vector<std::unique_ptr<TechUnionItem>> savedPanes;
    int restoreOverlays = 0;
    int initialSetApplied = 0;

    // What the page switching and the pane factory keep.
    int m_nFigureMode = 3;
    int m_nFlagByte = 0;
    TechPageSwitchState pageSwitch;
    std::vector<std::string> m_indicators;
    int m_nRecalcs = 0;
    std::vector<StockDay> m_noBars;

    IntervalStatRange m_intervalStat;
    std::unique_ptr<CTechDayDataFigure> m_pDayDataFigure;
};

// The period code of the day period.
inline constexpr int kTechDayPeriod = 6;
// A mouse-move flag: the page's own code moves the cross.
inline constexpr std::uint32_t kTechMoveFromPage = 0x80000000u;
// A fund of the stock category (type nibble 4 or 8): the net-value figure shows for it.
bool IsStockType4Or8(std::uint16_t market);
// The figure's data set; null when it has none.
AnalisysObjData* DataOf(const CDrawTechKLine* figure);
// The indicator a figure shows and its formula kind (0 for the main chart's objects).
std::string IndicatorNameOf(const CDrawTechKLine* figure);
int IndicatorKindOf(const CDrawTechKLine* figure);
// The instruments of the first n 16-byte formula-code entries {0, code, count}, each once in
// first-seen order: one code in two markets is two instruments.
std::vector<CodeInfo> UniqueFormulaCodes(const std::vector<std::uint8_t>& entries, int n);
// A page of older history (a further request's answer) ends before the bars held: the held
// bars after its last date follow it, so a zoom out that fetched more never drops the newest.
void JoinHeldBars(std::vector<StockDay>* page, const std::vector<StockDay>& held);
// A quote's amount (or a part of it) in the unit of the code's bars.
std::int32_t BarAmountOf(const CodeInfo& code, double amount);
// The display option that shows the moving-cost distribution beside the chart (the 成 tab).
bool CostDistributionBeside();
// The stored text of the pane ratios: the pane count, then each ratio.
std::string FormatRatioText(int paneCount, const std::array<float, 36>& ratios);

// A pushed money-flow record (120 bytes): an int32, then two halves of three groups of four
// floats and a pair of floats. The int32 and the pairs are copied, the groups added.
inline constexpr int kFlowRecordSize = 120;
void MergeFlowRecord(std::uint8_t* target, const std::uint8_t* pushed);
// Whether the pushed record opens a new record after the last one of the buffer, by the page's
// period (intraday and 180 minutes while fewer are shown than stored; day, week and month
// replace within their span); the buffer keeps at most 43200 records.
bool IsNewBarRecord(const std::vector<std::uint8_t>& buffer, const std::uint8_t* pushed, int period,
                    int multiType, int shown, int stored);
void MergePushRecord(std::vector<std::uint8_t>& buffer, const std::uint8_t* pushed, int period, int multiType,
                     int shown, int stored);

// Rounds half away from zero (2.5 to 3, -2.5 to -3); the float form computes in double.
double RoundHalfAway(double x);
float RoundHalfAwayF(float x);

// The daily chart's initial indicator combination (price and volume).
void LoadDefaultIndicatorSet(CCutTechAnalysis* container);
// A ".exchange" record of today (its time 0 or today's date) that is marked valid.
bool IsTodayRecord(const LineOrder& record);
