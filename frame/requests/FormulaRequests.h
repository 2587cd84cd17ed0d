// What the formula library asks of the main program through "Compile Data": the request codes,
// the shared calculation context, the registry of the library's windows, the block-statistics
// state and the records of alarms and signals, with the neighbouring services behind them.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "formula/data/ExchangeRecords.h"
#include "host/CommandIds.h"
#include "host/CompileDataCodes.h"
#include "host/FormulaHost.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKtChildFrame;
class CProgressDlg;
class CGridSelStockResult;
struct StockUserInfo;
namespace formula {
class CMapVariabile;
struct FormulaParamInfo;
struct DoubleValue;
}

using formula::AlarmDisplayData;
using formula::BlockCopyRecord;
using formula::KeyForwardRecord;
using formula::SelStockRequest;
using formula::StockArea;

namespace compile {
// The report codes of the analysis report grids.
bool IsReportCode(std::uintptr_t code);
bool IsScreeningCode(std::uintptr_t code);
} // namespace compile

// Copies the four shared pointers from the settings object.
void RefreshCalcPointers();
// Empties the context's stock list and fills it from the range, each instrument once.
void BuildStockRange(const std::vector<StockArea*>* range, int flags = 0);
// The instruments of the last range built (the context's stock list).
std::vector<StockUserInfo*>& CalcRangeStocks();
// The field dictionary of the shared table's entry 7: the names of the column groups "股本数据",
// "财务数据", "股票行情字段" and "联动分析" by id (the column dictionary is built first).
void FillFieldDictionary(formula::FieldDictionary& dictionary);

// The library's windows and the program's own run windows, process-wide. Windows are held by
// id, so a window that went away finds nothing.
struct CompileWindowRegistry {
    plat::WindowId selDialog = 0;
    plat::WindowId blockAnalysis = 0;
    plat::WindowId alarmManager = 0;
    plat::WindowId blockList = 0;
    plat::WindowId newsTicker = 0;
    plat::WindowId alertSettings = 0;
    std::unique_ptr<CGridSelStockResult> resultGrid;
    // The progress dialogs: the object, and the slot its window clears when it goes.
    std::unique_ptr<CProgressDlg> runProgress;
    CProgressDlg* runProgressSlot = nullptr;
    std::unique_ptr<CProgressDlg> blockProgress;
    CProgressDlg* blockProgressSlot = nullptr;
    bool alarmSounding = false;
};
CompileWindowRegistry& GetCompileWindows();
// The formula library's window of a screening or chooser command, opened through its request
// kind: 29864-29867 the screenings (0x900, 0x910, 0x920, 0x930), 29870 and 29871 the indicator
// choosers (0x721, 0x731, with their prompts). False for any other command.
bool OpenLibraryWindowOfCommand(std::uint32_t command);
// Opens a formula library window of the kind (text as the request's first pointer); the screening
// kinds get the slot of the open screening dialog, to which the runs answer. Without a loadable
// library nothing opens and the answer is 0.
std::intptr_t OpenLibraryExpress(std::int32_t kind, const char* text = nullptr);
// Drops every registration and owned window (tests, and the end of the program).
void ResetCompileWindows();
// The progress dialog of the slot when its window is still alive, else null.
CProgressDlg* LiveProgress(std::unique_ptr<CProgressDlg>& dialog, CProgressDlg*& slot);
// The live progress dialog of the slot, else a new one with the parent (an old object whose
// window went is deleted first); made tells which. Null when the new one cannot be created.
CProgressDlg* LiveOrNewProgress(std::unique_ptr<CProgressDlg>& dialog, CProgressDlg*& slot, plat::Window* parent,
                                bool* made = nullptr);

// Block statistics: the tab records are the library's (it reads them in place).
using formula::BlockCalcRet;
using formula::BlockInfo;
using formula::BlockOtherData;
using formula::BlockTypeInfo;
using formula::BlockTypeList;
inline constexpr const char* kAllBlocksType = "所有板块";
inline constexpr int kBlockStockArea = -1;
inline constexpr int kCodeStockArea = -2;
struct BlockStatState {
    std::unique_ptr<BlockTypeList> types;
    int current = 0;
    std::unique_ptr<std::vector<std::unique_ptr<StockArea>>> range;
    std::vector<StockArea*> rangeView; // the range as the stock-list builder takes it
};
BlockStatState& GetBlockStatState();
// The record of 0x0F.
struct BlockStockResult {
    std::int32_t index = 0;
    const std::vector<double>* values = nullptr;
};

// The records of the block requests: 0x10009, 0x1E / 0x50, 0x17.
struct BlockMemberQuery {
    const std::string* code = nullptr;
    const std::string* block = nullptr;
    std::int32_t kind = 0;
};
// The progress record of 0x11.
struct RunProgressRecord {
    std::int32_t total = 0;
    std::int32_t done = 0;
};
// The phase-sort record of 0x46: its report code.
struct PhaseSortRecord {
    std::int32_t head[2] = {0, 0};
    std::int32_t reportCode = 0;
};

// The formula engine's result value as codes 6 and 7 copy it: flags, a number, a member, and
// count items allocated through the host's entries.
struct CompileValueRecord {
    std::uint8_t flags[4] = {0, 0, 0, 0};
    double value = 0;
    void* member = nullptr;
    std::int32_t count = 0;
    formula::DoubleValue* items = nullptr;
};
// Deep copy (items through the host allocation); null for null.
CompileValueRecord* CopyValueRecord(const CompileValueRecord* source);
void FreeValueRecord(CompileValueRecord* record);

// Alarms and signals: a hit is the library's AlarmDisplayData.
using formula::kAlarmFlagAnswer;
using formula::kAlarmFlagSound;
using formula::kAlarmFlagText;
inline constexpr const char* kAlarmSoundFile = "AlarmSound.wav";
// The notice text of an alarm hit.
std::string FormatAlarmText(const AlarmDisplayData& hit);

struct FormulaSignalSettings {
    const std::string* block = nullptr;
    std::int32_t playSound = 0;
    std::string soundPath;
    std::int32_t showPrompt = 0;
    std::int32_t toTicker = 0;
};
struct FormulaSignal {
    std::int32_t kind = 0;
    StockUserInfo* stock = nullptr;
    FormulaSignalSettings* settings = nullptr;
    const std::int32_t* date = nullptr;
    const char* condition = nullptr;
    // Written by the frame.
    const void* realTime = nullptr;
    const std::int16_t* decimals = nullptr;
    const std::int32_t* divisor = nullptr;
    const std::int32_t* previousClose = nullptr;
    void* formatter = nullptr;
    const std::string* dateText = nullptr;
    const std::uint8_t* promptBytes = nullptr;
};
// What lParam of 0x64 points at; the kind records of 0x65 / 0x74CF / 0x66-0x68 use kind alone.
struct FormulaSignalRecord {
    std::int32_t kind = 0;
    FormulaSignal* signal = nullptr;
};
// Channel of a signal kind for the indicator data (0 for none).
int SignalChannelOf(std::int32_t kind);
// The info pop-up line of a signal; empty for a kind without one.
std::string FormatSignalLine(const FormulaSignal& signal, int hour, int minute, int second);

// The neighbouring services the requests call. The program's own answer does the least the
// tree has; tests install recorders.
class FormulaRequestServices {
public:
    virtual ~FormulaRequestServices() = default;
    // The calculation of the charts' technical analysis.
    virtual int CheckCalcRequest();
    // The program's answers take the pauses of the calculation states and start the alarms.
    virtual void CalcPauseCheck();
    virtual int StartAlarmCalc(void* alarmSet);
    virtual void AlarmPauseCheck();
    // A trading-system test's instrument (a formula::TExchStockRequest) through the calculator.
    virtual int RunTradeTestStock(void* record);
    virtual int GetMarketUnit(std::uint16_t market);
    // The stock list of a range entry of the stock-list provider (markets and categories).
    // The program's answer asks the stock-list provider for the market or category word.
    virtual void AppendAreaStocks(const StockArea& area, std::vector<StockUserInfo*>& out);
    // Block dialogs: the manager returns IDOK (1) or not and the chosen block.
    virtual int ShowBlockManager(int mode, plat::Window* parent, std::string* chosen);
    // The range picker on the asking window, which it asks for and tells the range.
    virtual void ShowStockRangeDialog(plat::Window* parent);
    // The library's request kinds 0x9A0 / 0x9C0 of a signal: 1 when it takes them.
    virtual int OpenSignalRequest(int kind, plat::WindowId frame, void* record) { return 0; }
    // Local data of the formula calculation.
    // The program's answers are kept records, overwritten by the next call of the same kind.
    // Bars: the indicator data of kind 3, else the day-bar files of the local store.
    virtual void* LocalBars(void* record);
    virtual const void* FinanceData(const CodeInfo* code);
    // The instrument's ex-rights events as the library's answer record.
    virtual const void* ExRights(const CodeInfo* code);
    // The instrument's real-time record (a formula::RealTimeQuote) from its stored quote, kept
    // until the next call; null without a stored quote.
    virtual const void* GetStockFinanceSummary(const CodeInfo* code);
    // The instrument's stored real-time record of the local store (one kept per channel).
    virtual const void* RealTimeRecord(const StockUserInfo* stock, int channel);
    // The info pop-up of signals; false when there is none.
    // The program's answer adds the line to the info pop-up kept for no owner.
    virtual bool ShowSignalPrompt(const std::string& line, const FormulaSignal& signal);
    // Report runs: the report frame (view type 26024) and the grid of its report page.
    // The program's answer opens or activates the frame of the report view type.
    virtual CKtChildFrame* OpenReportFrame();
    // The program's answer is the analysis report grid hosted by the frame's active report page.
    virtual plat::WindowId ReportGridOf(CKtChildFrame* frame);
    virtual void ReleasePhaseSortState() {}
    // The block analysis of a hot-block request (kind 0x2000) for its report grid; false when
    // it was not started. The program's answer runs the report's block functions per block.
    virtual bool StartBlockCalc(plat::WindowId grid, const SelStockRequest& request);
    // The report frame's inner report page opens the page kind of the record; false without one.
    // The program's answer has the inner page of the report frame's active page (the page itself
    // without one) open the record for the report view type.
    virtual bool OpenPhaseReportPage(CKtChildFrame* report, const formula::FormulaParamInfo& record);
    // The price-alert settings sheet of the trading link (made on first use, kept).
    virtual plat::WindowId CreatePriceAlertSettings(plat::WindowId list);
    // The quote subscription of the watched instruments.
    // The program's answer sends one subscription (0x0A03) of them, no push registrations.
    virtual void SubscribeWatched(const std::vector<StockUserInfo*>& stocks);
    // The block-definition section names (empty name) or a section's keys.
    virtual std::vector<std::string> BlockSectionKeys(const std::string& section);
};
FormulaRequestServices& GetFormulaRequestServices();
void SetFormulaRequestServicesForTests(FormulaRequestServices* services);
// The frames' formula host: the services above, the window registry and the context's range.
FormulaHost& FrameFormulaHost();

// Installs the block writer's hooks: a change notice is 0x2D to the current child frame, the
// active view's instruments those of the active page.
void InstallBlockFrameHooks();

// A range above this many instruments goes out as several quote requests.
inline constexpr std::size_t kMaxQuoteRequestCodes = 4093;
inline constexpr std::uint16_t kRequestWatchSubscribe = 0x0A03;
// The quote list of the watched codes that goes with their subscription.
inline constexpr std::uint16_t kRequestWatchQuoteList = 0x0201;
inline constexpr std::uint32_t kWatchSubscribeFlags = 0x800;
inline constexpr std::int32_t kPhaseReportPageKind = 136;
inline constexpr std::size_t kPhaseReportCodeAt = 8;

inline constexpr const char* kTextNoRangeSelect = "股票范围里没有股票列表，不能选股！";
inline constexpr const char* kTextNoRangeUpdate = "股票范围里没有股票列表，不能更新行情数据！";
inline constexpr const char* kTextRunning = "进行中...";
inline constexpr const char* kTextRunProgress = "进行中: %i / %i";
inline constexpr const char* kTextPrepare = "准备...";
inline constexpr const char* kTextTerminate = "终止...";
inline constexpr const char* kTextStockCalc = "单股计算...";
inline constexpr const char* kTextBlockCalc = "板块统计...";
inline constexpr const char* kTextImport = "导入中: %d%%...";
inline constexpr const char* kTextAlertSettings = "预警设置";
inline constexpr int kRunKindScreening = 6;
inline constexpr int kRunKindMain = 3;
inline constexpr int kBlockProgressKind = 4;
// The block manager's pick mode, under the name the requests use.
inline constexpr int kBlockManagerPickMode = kBlockModePick;

// The intelligent screening's batch (code 0x30): each condition formula of the request's combined
// condition, once, screened in turn over the range a condition screening opens with, up to the
// request's end date; then IntelligentSelect.ini holds a section per screening with its stocks
// and the screening dialog is asked to show its first group (code 4). A batch going on is
// stopped first. False when it did not start (no request, no condition formula in it).
bool StartIntelligentBatch(const SelStockRequest* request);
// Stops the batch (the screening dialog went, code 0x14): the screenings that ran whole are
// written, the dialog is not asked.
void StopIntelligentBatch();
bool IntelligentBatchRunning();

// The groups of the dispatcher: true when the code is theirs, with its answer.
bool OnSelStockRequest(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l, std::intptr_t& answer);
// The report menu commands. 29872 "重新计算" goes to this frame's report grid as "Compile Data"
// (id, -1); the others open the report frame on their report page, then 29896, 29870 and 29871
// go to its grid as (id, -1) and 29897 and 29913-29917 to the report frame as (id, 0); the
// result commands 29919-29921, 29935 and 29936 go to the shown report's grid. False when the
// command is no report command or there is no report to take it (the page gets it).
bool RouteReportCommand(CKtChildFrame& frame, std::uint32_t id);
// The report page kind of a report menu command; -1 for others and for the screening commands.
int ReportPageKindOfCommand(std::uint32_t id);
// Set while a report run asks its frame for the report page; the menu route then stays out.
bool& ReportCommandFromRun();
bool OnBlockStatRequest(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l, std::intptr_t& answer);
bool OnAlarmRequest(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l, std::intptr_t& answer);
// Shows the screening progress dialog (made, reused or replaced) with its running text and kind.
CProgressDlg* ShowRunProgress(CKtChildFrame& frame, int kind);
// The quote requests of a stock list: at most kMaxQuoteRequestCodes codes each.
std::vector<std::vector<StockUserInfo*>> SplitQuoteList(const std::vector<StockUserInfo*>& list);
inline constexpr int kResultGridId = 1001;
inline constexpr std::uint32_t kResultGridStyle = 0x50810000;
// From a report grid's calculation thread: the progress goes to the frame as a posted
// "Compile Data" 0x11 with its own record, so the dialog is only touched on the UI thread.
bool PostRunProgress(plat::WindowId frame, std::int32_t total, std::int32_t done);
