// A trading-system test: its settings, the settings and result files, the runs it made, and the
// back-test engine that runs it on a worker thread.
#pragma once

#include "formula/data/CompileDataRequests.h"
#include "formula/tradetest/ExchResults.h"
#include "formula/tradetest/ExchSettings.h"
#include "platform/ui/Messages.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace plat {
class Window;
}

namespace formula {

class CExchCalcMain;

// Library-wide values of the tests; they change only while no run is active.
extern int32_t TestStartDate;
extern int32_t TestEndDate;
extern int32_t CountForcedClose;
extern double InitialCapital;
extern double SharedCash;
extern double CommissionRate;
extern int32_t LastDealCount;
// The current test; set by a test's construction and by Start, cleared by its destruction.
CExchCalcMain* CurrentTest();
void SetCurrentTest(CExchCalcMain* test);
// "Compile Data" to the library's main window from any thread (waiting for the answer), or the
// value for no main window.
intptr_t AskMainWindow(uintptr_t code, intptr_t argument, intptr_t noMainWindow);
// The main program's record of the code (0x13), or null when it does not know the code (it then
// answers its default record).
StockUserInfo* ResolveKnownStock(const CodeInfo* code);

inline constexpr const char* kExchSettingsFile = "exchsetting.cfg";

// Notices to the notification window (wParam).
inline constexpr plat::WParam kExchProgress = 7770;
inline constexpr plat::WParam kExchStarted = 7771;
inline constexpr plat::WParam kExchFailed = 7773;
inline constexpr plat::WParam kExchFinished = 7774;
// From the method page to the wizard: a formula was chosen (lParam the formula).
inline constexpr plat::WParam kExchFormulaChosen = 7779;

// Result codes of a run.
inline constexpr int kExchOk = 0;
inline constexpr int kExchParamError = 1;
inline constexpr int kExchNoData = 100;
inline constexpr int kExchNoMemory = 104;
inline constexpr int kExchStatisticsFailed = 105;
inline constexpr int kExchStopped = 106;
// How many stocks a per-stock walk has asked the main program for ahead of the one it walks:
// the UI thread answers them one after another while the worker walks.
inline constexpr int kExchAsksAhead = 8;

// Run states.
inline constexpr int kRunActive = 1;
inline constexpr int kRunStopRequested = 0;
inline constexpr int kRunStopped = -1;

// "Compile Data" codes the engine sends to the main program.
inline constexpr uintptr_t kExchAskStock = 0x13;
inline constexpr uintptr_t kExchAskDivisor = 0x44;

// A bar as the walks read it: the fields of the main program's record they use.
struct ExchBar {
    uint32_t date = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
};

// A stock's bars and lines as the walks read them: a copy of what the main program answered.
struct ExchStockData {
    StockUserInfo* stock = nullptr;
    std::vector<ExchBar> bars;
    std::vector<double> lines[3];    // the tested line, the value-1 line, the value-2 line
    int32_t divisor = 1;             // the market's price divisor
    uint8_t codeImage[kCodeInfoSize] = {}; // what the request's code points at while it is asked
    // False while the record waits for its stock's answer: it keeps the last stock's bars and
    // lines as room (emptied, each answer's copy would first clear its whole size) and counts none.
    bool filled = true;

    int count() const { return filled ? static_cast<int>(lines[0].size()) : 0; }
    // Takes count records of kBarRecordSize bytes (date at 0, high at 8, low at 12, close at 16);
    // streamed when another thread reads them (stored past this core's caches).
    void SetBars(const uint8_t* records, int count, bool streamed = false);
    // The walks read these at every bar: in line.
    uint32_t Date(int j) const { return bars[size_t(j)].date; }
    int32_t High(int j) const { return bars[size_t(j)].high; }
    int32_t Low(int j) const { return bars[size_t(j)].low; }
    int32_t Close(int j) const { return bars[size_t(j)].close; }
};

class CExchCalcMain {
public:
    // Reads the settings file; becomes the current test. UI thread.
    CExchCalcMain();
    // Stops a run (handling messages until the worker has ended), writes the settings file.
    ~CExchCalcMain();
    CExchCalcMain(const CExchCalcMain&) = delete;
    CExchCalcMain& operator=(const CExchCalcMain&) = delete;

    // --- settings ---
    // Copies the object by its kind: 1 copied or not allowed to (null, updates off), 0 for an
    // unknown or mismatched kind.
    int ApplySettings(const TExchHead* settings);
    void SetUpdateEnabled(int flag) { updateEnabled = flag ? 1 : 0; }
    int UpdateEnabled() const { return updateEnabled; }
    int SetFormula(CExpression* formula);
    void SetNotifyTarget(plat::WindowId window, plat::MsgId message)
    {
        notifyWindow = window;
        notifyMessage = message;
    }
    void SetNotifyEnabled(int enabled) { notifyEnabled = enabled; }

    const TExchExp& Exp() const { return m_exp; }
    const TExchModel& Model() const { return m_model; }
    const TExchBuy& Buy() const { return m_buy; }
    const TExchSell& Sell() const { return m_sell; }
    const TExchOptimize& Optimize() const { return m_optimize; }

    // --- files ---
    // exchsetting.cfg in the settings folder; a missing file leaves the defaults, a cut one keeps
    // what was read before the cut.
    void LoadSettings();
    bool SaveSettings() const;
    // Asks for a file name and writes the result file: 0 written, 1 cancelled or not written.
    int SaveResult(plat::Window* parent);
    // Writes the result file to the path; a failure is shown (owner the parent) and gives 1.
    int SaveResultTo(const std::string& path, plat::Window* parent);

    // --- runs ---
    int ClearData();
    TExchCaclResult* GetRun(int key) const;
    TCaclOneStockResult* GetSummary(int key) const;
    std::vector<std::unique_ptr<TDealFlowStock>>* GetFlows(int key) const;
    void AddRun(std::unique_ptr<TExchCaclResult> run) { runs.push_back(std::move(run)); }
    int GetRunCount() const { return static_cast<int>(runs.size()); }
    TExchCaclResult* RunAt(int i) const { return i >= 0 && i < GetRunCount() ? runs[i].get() : nullptr; }
    TDealFlowStock* FindFlow(const CodeInfo* code) const;
    // Ranking by a result column (0 the key, 1 profit rate, 2 annual return, 3 win rate, 4 trade
    // count, 5 success rate, any other the profit rate).
    double GetRunValue(const TExchCaclResult* run, int column) const;
    TExchCaclResult* BestRun(int column) const;
    int CompareRuns(int key1, int key2, int column) const;

    // --- engine ---
    // Starts a run on a worker thread: 0 started, 1 not. UI thread.
    int Start();
    // Asks a running worker to stop; returns at once.
    int RequestStop();
    bool IsStopRequested() const { return m_runState.load() == kRunStopRequested; }
    int RunState() const { return m_runState.load(); }
    // True once the worker has left (or none was started).
    bool IsWorkerDone() const { return m_workerDone.load(); }
    // Serves the worker's UI-thread calls until it has left, then joins it.
    void WaitForWorker();

    // The buy condition at bar j: 0/1, or the line's own value for kinds 8 to 10.
    int IsBuy(const ExchStockData& data, int j) const;
    // The first close rule that fires at bar j, or -1 (the flow's last deal gives the price and
    // the periods held).
    int CheckClose(const TDealFlowStock* flow, const ExchStockData& data, int j) const;
    // Answers the engine's requests to the main program in the asking thread (benchmarks).
    using HostAnswer = std::function<intptr_t(uintptr_t code, intptr_t argument)>;
    void SetHostAnswer(HostAnswer answer) { m_host = std::move(answer); }

    // For the statistics and the walks (worker while a run is active).
    TExchCaclResult* LastRun() const { return runs.empty() ? nullptr : runs.back().get(); }

private:
    friend struct ExchEngineAccess;

    void CaclMain();
    int StopWithCode(int code);
    // CheckClose itself, in line in the walks.
    int CloseRuleAt(const TDealFlowStock* flow, const ExchStockData& data, int j) const;
    TExchCaclResult* BuildRun(int index, const TExchCaclResult* previous, int tag);
    // The flows of the last run by code, kept by a walk: thousands of stocks look theirs up.
    struct FlowIndex {
        const TExchCaclResult* run = nullptr;
        size_t indexed = 0; // the run's flows looked at so far
        std::unordered_map<std::string, TDealFlowStock*> byCode;
    };
    TDealFlowStock* GetFlowFormCode(StockUserInfo* stock, FlowIndex& index);
    // GetFlowFormCode in two: the flow found or made (made true, named by its code) in the walk,
    // and the main program's name for a made one (on the thread that asks it).
    TDealFlowStock* FindOrMakeFlow(StockUserInfo* stock, FlowIndex& index, bool& made);
    void NameFlow(TDealFlowStock* flow, const StockUserInfo* stock) const;
    int WalkPerStock(int runIndex, int runCount);
    int WalkWholeMarket(int runIndex, int runCount);
    // What a request points at: the line arrays and the three line names.
    struct RequestStore {
        std::vector<DoubleValue> arrays[3];
        std::string names[3];
    };
    bool PrepareRequest(TExchStockRequest& request, TExchLineBuffers& lines, RequestStore& store) const;
    int PrepareWalk(TExchStockRequest& request, TExchLineBuffers& lines, RequestStore& store) const;
    // 0x42 and 0x44 for the stock; the answer of 0x42, with what it filled copied into out.
    intptr_t AskStock(TExchStockRequest& request, StockUserInfo* stock, ExchStockData& out);
    // AskStock in three: the copy emptied for the stock and the request pointed at it (in the
    // walk), then the asks and the copy (on the thread that asks the main program).
    void ResetAnswer(StockUserInfo* stock, ExchStockData& out) const;
    void PointRequest(TExchStockRequest& request, ExchStockData& out) const;
    intptr_t AnswerAsk(TExchStockRequest& request, ExchStockData& out) const;
    // One stock of the per-stock walk on its way to the main program: its flow, what the asks
    // answered and the call that asks them.
    struct StockAsk {
        int index = 0; // in the test's stocks
        TDealFlowStock* flow = nullptr;
        bool newFlow = false; // still to be named
        intptr_t answer = 1;  // of 0x42; 1 while not asked
        ExchStockData data;
        std::function<intptr_t()> call;
        plat::PendingSend pending; // last: withdrawn before what its call reads goes
        // Makes the call that asks for this stock with the walk's request.
        void Serve(CExchCalcMain& test, TExchStockRequest& request);
    };
    // The flow and the emptied copy of stock index (the walk's own state only).
    void ReadyStockAsk(StockAsk& ask, int index, FlowIndex& flows);
    // Begins the asks: on the UI thread without waiting for them (pending), or at once with a
    // host answer.
    void SendStockAsk(StockAsk& ask);
    intptr_t AskMain(uintptr_t code, intptr_t argument, intptr_t noMainWindow) const;
    void SetState(int state);
    int Buy(TDealFlowStock* flow, const ExchStockData& data, int j, bool first);
    int Close(TDealFlowStock* flow, const ExchStockData& data, int j, int type);
    void UpdateFloating(TDealFlowStock* flow, const ExchStockData& data, int j);
    int CountSignal(TDealFlowStock* flow, const ExchStockData& data, int j, int n) const;
    void MoveCash(double amount, int op, TDealFlowStock* flow);
    double AvailableCash(const TDealFlowStock* flow) const;
    int SplitCount() const;
    int CanBuy(const TDealFlowStock* flow, int boughtThisBar) const;
    void SetFirstLast(TDealFlowStock* flow, const ExchStockData& data, bool first) const;
    bool SaveFormulaParams();
    bool RestoreFormulaParams();
    bool ApplyRunValues(const TExchCaclResult* run);
    void Notify(plat::WParam code, plat::LParam value);
    void NotifyProgress(int value);
    // Runs the call on the UI thread (at once there); 0 when the bridge window is gone.
    intptr_t OnUiThread(const std::function<intptr_t()>& call);

    TExchExp m_exp;
    TExchModel m_model;
    TExchBuy m_buy;
    TExchSell m_sell;
    TExchOptimize m_optimize;
    std::vector<std::unique_ptr<TExchCaclResult>> runs;
    std::vector<double> savedParams; // the formula's own values while a run changes them
    bool m_paramsSaved = false;
    plat::WindowId notifyWindow = 0;
    plat::MsgId notifyMessage = 0;
    int32_t notifyEnabled = 1;
    uint8_t updateEnabled = 1;
    int32_t priceDivisor = 1;
    std::map<std::string, std::string> heldStocks; // whole-market model: code -> "H"

    uint8_t m_formulaKind = 0; // taken at the start, for the worker
    // The condition's value texts as the buy test last read them (number or line name); forgotten
    // whenever the buy settings change.
    struct ParsedText {
        bool read = false;
        bool isNumber = false;
        double number = 0.0;
    };
    mutable ParsedText m_parsed[2];
    void ForgetParsedTexts() { m_parsed[0] = m_parsed[1] = ParsedText{}; }
    int m_lastProgress = -1;
    std::atomic<int> m_runState{kRunStopped};
    std::atomic<bool> m_workerDone{true};
    std::thread m_worker;
    std::unique_ptr<plat::Window> m_bridge; // runs the worker's UI-thread calls
    plat::WindowId m_bridgeId = 0;
    HostAnswer m_host;
};

} // namespace formula
