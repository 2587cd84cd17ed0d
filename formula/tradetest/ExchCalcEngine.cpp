// The back-test engine of CExchCalcMain: the worker, the two walks and the trading rules.
#include "formula/tradetest/ExchCalcMain.h"

#include "common/RunLog.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/editor/GridCtrl.h"
#include "formula/engine/Expression.h"
#include "formula/engine/NumericValue.h"
#include "formula/tradetest/ExchStatistics.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#include <immintrin.h>
#endif

namespace formula {

namespace {

inline constexpr plat::MsgId kMsgRunOnUi = plat::WM_USER + 1;
// Bars of one day for the minute periods (1, 5, 15, 30 and 60 minutes).
inline constexpr int kBarsPerDay[] = {240, 48, 16, 8, 4};
// One line array may not pass this many entries (a year of minute bars is far below it).
inline constexpr int64_t kMaxLineEntries = 1 << 26;
inline constexpr double kEqualTolerance = 0.0001;

// Runs the calls a worker sends it on the UI thread.
class ExchUiBridge : public plat::Window {
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kMsgRunOnUi && l)
            return (*reinterpret_cast<const std::function<intptr_t()>*>(l))();
        return plat::Window::onMessage(msg, w, l);
    }
};

bool IsValid(double v) { return v != kNoValue && std::isfinite(v); }

bool InDateRange(uint32_t date) { return date > 19700101u && date < 22000101u; }

// A text that reads whole as a number is one; anything else names a line.
bool ReadNumber(const std::string& text, double& out)
{
    const std::string_view trimmed = plat::trimBlanks(text);
    if (trimmed.empty())
        return false;
    const std::string copy(trimmed);
    char* end = nullptr;
    const double v = plat::strtodC(copy.c_str(), &end);
    if (!end || *end != '\0')
        return false;
    out = v;
    return true;
}

int TruncToInt(double v)
{
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The kinds whose buy condition is the tested line's own value.
bool BuysOnLineAlone(int kind)
{
    return kind == kBuyKindConditionFormula || kind == kBuyKindTradingSystem || kind == kBuyKindColourKLine;
}

// Such a kind's buy at a bar of the line.
int LineAloneBuy(double l) { return IsValid(l) ? TruncToInt(l) : 0; }

// The change from the price b to the close (close / divisor), as a share of the close, against
// the limit: -1 below, 1 above, 0 equal or unordered, as the quotient compares in doubles. The
// walk asks it at every bar held: a product decides where it is clear of the limit by far more
// than the quotient's rounding, and only within that hair is the quotient worked out.
__attribute__((always_inline)) inline int ChangeAgainst(int32_t close, double divisor, double b, double limit)
{
    // A close of 0 or below is no price: neither limit is reached.
    if (close <= 0)
        return 0;
    const double c = close, bd = b * divisor;
    const double x = c - bd, t = limit * c;
    // At least 1e-9 of c + |bd| + |t|, in fewer steps.
    const double hair = (c + std::fabs(bd)) * (1e-9 + 1e-9 * std::fabs(limit));
    if (x < t - hair)
        return -1;
    if (x > t + hair)
        return 1;
    const double price = close / divisor;
    const double change = (price - b) / price;
    return change < limit ? -1 : change > limit ? 1 : 0;
}

} // namespace

namespace {

// A copy of the answer made on the UI thread goes into room the worker read last: stored past
// the caches, it costs no fetch of that room from the worker's core (a copy the same thread
// reads next is stored as usual). Ordered before the answer is handed over by StreamedCopiesDone.
inline void StreamBar(ExchBar* to, const ExchBar& bar)
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
    int32_t words[4];
    std::memcpy(words, &bar, sizeof words);
    int* at = reinterpret_cast<int*>(to);
    for (int k = 0; k < 4; ++k)
        _mm_stream_si32(at + k, words[k]);
#else
    *to = bar;
#endif
}

inline void StreamDouble(double* to, double v)
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
    long long bits;
    std::memcpy(&bits, &v, sizeof bits);
    _mm_stream_si64(reinterpret_cast<long long*>(to), bits);
#else
    *to = v;
#endif
}

inline void StreamedCopiesDone()
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
    _mm_sfence();
#endif
}

} // namespace

void ExchStockData::SetBars(const uint8_t* records, int count, bool streamed)
{
    static_assert(sizeof(ExchBar) == 16);
    const size_t n = size_t(std::max(count, 0));
    bars.resize(n);
    // Through a local pointer: a byte read may alias the vector itself, whose ends would be
    // read again at every bar.
    ExchBar* out = bars.data();
    for (size_t j = 0; j < n; ++j, records += kBarRecordSize) {
        ExchBar bar;
        std::memcpy(&bar.date, records, sizeof bar.date);
        std::memcpy(&bar.high, records + 8, sizeof bar.high);
        std::memcpy(&bar.low, records + 12, sizeof bar.low);
        std::memcpy(&bar.close, records + 16, sizeof bar.close);
        if (streamed)
            StreamBar(out + j, bar);
        else
            out[j] = bar;
    }
    if (streamed)
        StreamedCopiesDone();
}

// --- life ---

CExchCalcMain::CExchCalcMain()
{
    auto bridge = std::make_unique<ExchUiBridge>();
    if (bridge->create(plat::CreateParams{}))
        m_bridgeId = bridge->id();
    m_bridge = std::move(bridge);
    SetCurrentTest(this);
    LoadSettings();
}

CExchCalcMain::~CExchCalcMain()
{
    if (CurrentTest() == this)
        SetCurrentTest(nullptr);
    RequestStop();
    WaitForWorker();
    SaveSettings();
    ClearData();
}

void CExchCalcMain::WaitForWorker()
{
    // The worker may be waiting for the UI thread: serve it until it has left.
    while (!m_workerDone.load()) {
        if (plat::App::isUiThread())
            plat::App::processEvents(10);
        else
            std::this_thread::yield();
    }
    if (m_worker.joinable())
        m_worker.join();
}

void CExchCalcMain::SetState(int state)
{
    m_runState.store(state);
    m_runState.notify_all();
}

int CExchCalcMain::RequestStop()
{
    int active = kRunActive;
    m_runState.compare_exchange_strong(active, kRunStopRequested);
    return 0;
}

int CExchCalcMain::Start()
{
    RequestStop();
    WaitForWorker();
    SetCurrentTest(this);
    m_formulaKind = m_exp.formula ? m_exp.formula->GetKind() : 0;
    m_paramsSaved = SaveFormulaParams();
    m_lastProgress = -1;
    SetState(kRunStopRequested);
    m_workerDone.store(false);
    try {
        m_worker = std::thread([this] { CaclMain(); });
    } catch (...) {
        m_workerDone.store(true);
        SetState(kRunStopped);
        return 1;
    }
    // The worker's first step leaves state 0; it needs nothing of this thread for that.
    m_runState.wait(kRunStopRequested);
    return 0;
}

// --- UI thread and main program ---

intptr_t CExchCalcMain::OnUiThread(const std::function<intptr_t()>& call)
{
    if (plat::App::isUiThread())
        return call();
    if (!m_bridgeId)
        return 0;
    return plat::sendMessage(m_bridgeId, kMsgRunOnUi, 0, reinterpret_cast<plat::LParam>(&call));
}

intptr_t CExchCalcMain::AskMain(uintptr_t code, intptr_t argument, intptr_t noMainWindow) const
{
    if (m_host)
        return m_host(code, argument);
    return AskMainWindow(code, argument, noMainWindow);
}

void CExchCalcMain::Notify(plat::WParam code, plat::LParam value)
{
    if (notifyEnabled && plat::isWindow(notifyWindow))
        plat::postMessage(notifyWindow, notifyMessage, code, value);
}

void CExchCalcMain::NotifyProgress(int value)
{
    if (value == m_lastProgress)
        return;
    m_lastProgress = value;
    Notify(kExchProgress, value);
}

// --- formula parameters (UI-thread data) ---

bool CExchCalcMain::SaveFormulaParams()
{
    savedParams.clear();
    if (!m_exp.formula)
        return false;
    for (const auto& [name, p] : NumericParams(*m_exp.formula))
        savedParams.push_back(p ? p->GetValue(nullptr) : 0.0);
    return true;
}

bool CExchCalcMain::RestoreFormulaParams()
{
    if (!m_paramsSaved || !m_exp.formula)
        return false;
    return OnUiThread([this]() -> intptr_t {
               const auto params = NumericParams(*m_exp.formula);
               if (params.size() != savedParams.size())
                   return 0;
               for (size_t i = 0; i < params.size(); ++i)
                   if (params[i].second)
                       params[i].second->SetValue(savedParams[i]);
               return 1;
           }) == 1;
}

bool CExchCalcMain::ApplyRunValues(const TExchCaclResult* run)
{
    if (!run || !m_exp.formula)
        return false;
    return OnUiThread([&]() -> intptr_t {
               const auto params = NumericParams(*m_exp.formula);
               if (params.size() != run->values.size())
                   return 0;
               for (size_t i = 0; i < params.size(); ++i)
                   if (params[i].second)
                       params[i].second->SetValue(run->values[i]);
               return 1;
           }) == 1;
}

TExchCaclResult* CExchCalcMain::BuildRun(int index, const TExchCaclResult* previous, int tag)
{
    if (!m_exp.formula || (index != -1 && !m_optimize.IsValid()))
        return nullptr;
    auto run = std::make_unique<TExchCaclResult>();
    if (previous) {
        run->tag = previous->tag;
        run->values = previous->values;
        run->key = index;
    } else {
        run->tag = tag;
        run->key = index == -1 ? 0 : index;
        const bool ok = OnUiThread([&]() -> intptr_t {
                            const auto params = NumericParams(*m_exp.formula);
                            // A parameter to optimise starts at the first value of the range the
                            // user set (combination 0), not at the formula's own minimum; the
                            // single run of nothing to combine keeps the formula's minimum.
                            for (size_t i = 0; i < params.size(); ++i) {
                                CNumericValue* p = params[i].second;
                                const bool marked = m_optimize.IsMarked(static_cast<int>(i));
                                const bool ranged = marked && index != -1 && i < m_optimize.ranges.size();
                                run->values.push_back(!p       ? 0.0
                                                      : ranged ? RangeValue(m_optimize.ranges[i], 0)
                                                      : marked ? p->GetMin()
                                                               : p->GetValue(nullptr));
                            }
                            return 1;
                        }) == 1;
        if (!ok)
            return nullptr;
    }
    TExchCaclResult* made = run.get();
    AddRun(std::move(run));
    return made;
}

// --- the worker ---

void CExchCalcMain::CaclMain()
{
    SetState(kRunActive);
    int code = kExchOk;
    try {
        code = [this]() -> int {
            ClearData();
            if (!m_exp.formula)
                return kExchNoData;
            Notify(kExchStarted, 0);
            const bool perStock = m_model.perStock != 0;
            heldStocks.clear();
            const int64_t n = m_optimize.CombinationCount();
            auto walk = [&](int i, int count) { return perStock ? WalkPerStock(i, count) : WalkWholeMarket(i, count); };
            if (n < 1) {
                if (!perStock)
                    SharedCash = InitialCapital;
                if (!BuildRun(-1, nullptr, 0))
                    return kExchNoMemory;
                return walk(0, 1);
            }
            const int count = static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
            for (int i = 0; i < count && !IsStopRequested(); ++i) {
                TExchCaclResult* run = BuildRun(i, perStock ? LastRun() : nullptr, 0);
                if (!perStock)
                    SharedCash = InitialCapital;
                if (!run || !m_optimize.SetRunValues(i, run) || !ApplyRunValues(run)) {
                    WriteRunLog("参数优化错误");
                    return kExchParamError;
                }
                if (const int result = walk(i, count); result != kExchOk)
                    return result;
            }
            return kExchOk;
        }();
    } catch (const std::bad_alloc&) {
        code = kExchNoMemory;
    } catch (const std::exception& e) {
        WriteRunLog(std::string("CaclMain() other Exception: ") + e.what());
        code = kExchParamError;
    }
    if (code != kExchOk) {
        WriteRunLog("单股票计算错误-" + std::to_string(code) + " ");
        StopWithCode(code);
    } else {
        RestoreFormulaParams();
        SetState(kRunStopped);
        Notify(kExchFinished, 0);
    }
    m_workerDone.store(true);
}

int CExchCalcMain::StopWithCode(int code)
{
    ClearData();
    RestoreFormulaParams();
    SetState(kRunStopped);
    Notify(kExchFailed, code);
    return code;
}

TDealFlowStock* CExchCalcMain::FindOrMakeFlow(StockUserInfo* stock, FlowIndex& index, bool& made)
{
    made = false;
    TExchCaclResult* run = LastRun();
    if (!run || !stock)
        return nullptr;
    if (index.run != run) {
        index = FlowIndex{};
        index.run = run;
    }
    const auto key = [](const CodeInfo& code) { return std::string(code.code, CodeInfo::kCodeLength); };
    // The first flow of a code is the one it keeps.
    for (; index.indexed < run->flows.size(); ++index.indexed)
        if (TDealFlowStock* known = run->flows[index.indexed].get())
            index.byCode.emplace(key(known->code), known);
    if (const auto found = index.byCode.find(key(stock->key)); found != index.byCode.end())
        return found->second;
    auto flow = std::make_unique<TDealFlowStock>();
    flow->code = stock->key;
    flow->name = stock->key.codeText();
    flow->cash = m_model.initialCapital;
    run->flows.push_back(std::move(flow));
    made = true;
    return run->flows.back().get();
}

void CExchCalcMain::NameFlow(TDealFlowStock* flow, const StockUserInfo* stock) const
{
    const auto* known =
        reinterpret_cast<const StockUserInfo*>(AskMain(kExchAskStock, reinterpret_cast<intptr_t>(&stock->key), 0));
    if (known && known->key.codeText() == stock->key.codeText() && !known->GetName().empty())
        flow->name = known->GetName();
}

TDealFlowStock* CExchCalcMain::GetFlowFormCode(StockUserInfo* stock, FlowIndex& index)
{
    bool made = false;
    TDealFlowStock* flow = FindOrMakeFlow(stock, index, made);
    if (!made)
        return flow;
    if (m_host)
        NameFlow(flow, stock);
    else
        OnUiThread([&]() -> intptr_t {
            NameFlow(flow, stock);
            return 1;
        });
    LastDealCount = 0;
    return flow;
}

bool CExchCalcMain::PrepareRequest(TExchStockRequest& request, TExchLineBuffers& lines,
                                   RequestStore& store) const
{
    int perDay = 1;
    if (m_exp.periodCode >= 1 && m_exp.periodCode <= static_cast<int>(std::size(kBarsPerDay)))
        perDay = kBarsPerDay[m_exp.periodCode - 1];
    const int64_t capacity = (static_cast<int64_t>(std::max(m_buy.testDays, 0)) + 1) * perDay;
    if (capacity > kMaxLineEntries)
        return false;
    try {
        for (auto& a : store.arrays)
            a.assign(static_cast<size_t>(capacity), DoubleValue{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    lines.reserved = 0;
    lines.capacity = static_cast<int32_t>(capacity);
    lines.count1 = lines.count2 = lines.count3 = 0;
    lines.line1 = store.arrays[0].data();
    lines.line2 = store.arrays[1].data();
    lines.line3 = store.arrays[2].data();
    store.names[0] = m_buy.lineName == kFirstLineName ? std::string() : m_buy.lineName;
    store.names[1] = m_buy.condition.value1;
    store.names[2] = m_buy.condition.value2;
    request.formula = m_exp.formula;
    request.lineName = &store.names[0];
    request.value1Text = &store.names[1];
    request.value2Text = &store.names[2];
    request.endDate = static_cast<uint32_t>(TestEndDate);
    request.startDate = static_cast<uint32_t>(TestStartDate);
    request.lineCapacity = lines.capacity;
    request.barCapacity = 0;
    request.reserved = 1;
    request.periodCode = m_exp.periodCode;
    request.lines = &lines;
    request.exRights = m_exp.exRights;
    return true;
}

void CExchCalcMain::ResetAnswer(StockUserInfo* stock, ExchStockData& out) const
{
    // A walk hands the same record for every stock: its room is kept, and the answer's copy
    // writes over it.
    out.filled = false;
    out.divisor = 1;
    out.stock = stock;
    stock->key.toBytes(out.codeImage);
}

void CExchCalcMain::PointRequest(TExchStockRequest& request, ExchStockData& out) const
{
    request.code = out.codeImage;
    request.bars = nullptr;
    request.lines->count1 = request.lines->count2 = request.lines->count3 = 0;
}

intptr_t CExchCalcMain::AnswerAsk(TExchStockRequest& request, ExchStockData& out) const
{
    // The bars and lines belong to the main program until its next read: copy them at once.
    const intptr_t answer = AskMain(kRequestExchStock, reinterpret_cast<intptr_t>(&request), 1);
    const TExchLineBuffers& lines = *request.lines;
    const int capacity = lines.capacity;
    const int count = std::clamp(lines.count1, 0, capacity);
    if (count > 0 && request.bars) {
        const auto* bars = static_cast<const uint8_t*>(request.bars);
        // A host answers on the walk's own thread.
        const bool streamed = !m_host;
        out.SetBars(bars, count, streamed);
        const std::pair<int32_t, const DoubleValue*> got[3] = {
            {lines.count1, lines.line1}, {lines.count2, lines.line2}, {lines.count3, lines.line3}};
        for (int k = 0; k < 3; ++k) {
            const int n = std::clamp(got[k].first, 0, k == 0 ? count : capacity);
            out.lines[k].resize(size_t(n));
            double* line = out.lines[k].data();
            const DoubleValue* from = got[k].second;
            if (streamed) {
                for (int i = 0; i < n; ++i)
                    StreamDouble(line + i, from[i].value);
            } else {
                for (int i = 0; i < n; ++i)
                    line[i] = from[i].value;
            }
        }
        if (streamed)
            StreamedCopiesDone();
        const intptr_t divisor = AskMain(kExchAskDivisor, out.stock->key.market, 1);
        out.divisor = divisor > 0 && divisor <= std::numeric_limits<int32_t>::max() ? int32_t(divisor) : 1;
    } else {
        out.bars.clear();
        for (auto& line : out.lines)
            line.clear();
    }
    out.filled = true;
    return answer;
}

intptr_t CExchCalcMain::AskStock(TExchStockRequest& request, StockUserInfo* stock, ExchStockData& out)
{
    ResetAnswer(stock, out);
    PointRequest(request, out);
    if (m_host)
        return AnswerAsk(request, out);
    intptr_t answer = 1;
    OnUiThread([&]() -> intptr_t {
        answer = AnswerAsk(request, out);
        return 1;
    });
    return answer;
}

void CExchCalcMain::StockAsk::Serve(CExchCalcMain& test, TExchStockRequest& request)
{
    call = [this, &test, &request]() -> intptr_t {
        // A stop ends the run at its next look: the main program is not asked for it any more.
        if (test.IsStopRequested())
            return 0;
        if (newFlow)
            test.NameFlow(flow, data.stock);
        // Asks answer one after another on this thread: each points the one request at its own
        // stock and copies its answer out before the next.
        test.PointRequest(request, data);
        answer = test.AnswerAsk(request, data);
        return 1;
    };
}

void CExchCalcMain::ReadyStockAsk(StockAsk& ask, int index, FlowIndex& flows)
{
    ask.index = index;
    ask.flow = FindOrMakeFlow(m_model.stocks[index], flows, ask.newFlow);
    ask.answer = 1;
    ResetAnswer(m_model.stocks[index], ask.data);
}

void CExchCalcMain::SendStockAsk(StockAsk& ask)
{
    if (m_host)
        ask.call();
    else
        ask.pending = plat::beginSend(m_bridgeId, kMsgRunOnUi, 0, reinterpret_cast<plat::LParam>(&ask.call));
}

// --- walks ---

// The request both walks ask every stock with; a result code when it can't be made.
int CExchCalcMain::PrepareWalk(TExchStockRequest& request, TExchLineBuffers& lines, RequestStore& store) const
{
    if (!m_exp.formula)
        return kExchNoData;
    return PrepareRequest(request, lines, store) ? kExchOk : kExchNoMemory;
}

int CExchCalcMain::WalkPerStock(int runIndex, int runCount)
{
    const double share = 100.0 / runCount, base = runIndex * share;
    TExchStockRequest request;
    TExchLineBuffers lines;
    RequestStore store;
    if (const int failed = PrepareWalk(request, lines, store))
        return failed;
    const int stocks = static_cast<int>(m_model.stocks.size());
    FlowIndex flows;
    // The condition is read at every bar: a kind that reads its line alone skips the rest.
    const bool lineAlone = BuysOnLineAlone(m_buy.condition.kind);
    int events = 0;
    int asked = 0, barless = 0;
    // While a stock is walked the UI thread already answers the next ones, in the stocks' order;
    // each ask copies its answer out of the one request before the next begins. Leaving the walk
    // withdraws the asks still on their way, the last first, so none is answered after it.
    // A host answers on this thread at once: one ahead keeps it to the order of a serial walk.
    const int ahead = m_host ? 1 : kExchAsksAhead;
    std::vector<int> order;
    for (int i = 0; i < stocks; ++i)
        if (m_model.stocks[i])
            order.push_back(i);
    const size_t count = order.size();
    struct Ring {
        std::vector<StockAsk> asks;
        size_t sent = 0; // asks begun
        ~Ring()
        {
            for (size_t k = asks.size(); k-- > 0;)
                asks[(sent + k) % asks.size()].pending.withdraw();
        }
    } ring{std::vector<StockAsk>(static_cast<size_t>(ahead) + 1)};
    std::vector<StockAsk>& asks = ring.asks;
    size_t& sent = ring.sent;
    for (StockAsk& ask : asks)
        ask.Serve(*this, request);
    if (count > 0 && IsStopRequested())
        return kExchStopped;
    for (; sent < count && sent < static_cast<size_t>(ahead); ++sent) {
        ReadyStockAsk(asks[sent % asks.size()], order[sent], flows);
        SendStockAsk(asks[sent % asks.size()]);
    }
    for (size_t at = 0; at < count; ++at) {
        StockAsk* now = &asks[at % asks.size()];
        // The stock before this one is walked: its slot takes the next stock, made ready while
        // the UI thread still answers.
        StockAsk* next = sent < count ? &asks[sent % asks.size()] : nullptr;
        if (next)
            ReadyStockAsk(*next, order[sent], flows);
        // The UI thread is behind: the worker sleeps until a few more are answered, so that
        // one wake-up serves several stocks (they are answered in the order they were asked).
        if (!now->pending.answered() && sent > at + 1)
            asks[std::min(at + asks.size() / 2, sent - 1) % asks.size()].pending.wait();
        now->pending.wait();
        if (IsStopRequested())
            return kExchStopped;
        if (next) {
            SendStockAsk(*next);
            ++sent;
        }
        const int i = now->index;
        if (now->newFlow)
            LastDealCount = 0;
        TDealFlowStock* flow = now->flow;
        const ExchStockData& data = now->data;
        const intptr_t answer = now->answer;
        const int n = data.count();
        ++asked;
        // Answers 101-103 tell of a calculation that failed on bars the instrument has.
        const bool calculationFailed = answer >= 101 && answer <= 103;
        if (n <= 0 && !calculationFailed)
            ++barless;
        if (answer != 0 || n <= 0 || !flow)
            continue;
        priceDivisor = data.divisor;
        SetFirstLast(flow, data, true);
        SetFirstLast(flow, data, false);
        bool holding = false;
        int repeat = 0;
        const std::vector<double>& tested = data.lines[0];
        const double stockShare = share / stocks;
        const auto progressAt = [&](int j) { return static_cast<int>(base + i * stockShare + j * stockShare / n); };
        // The progress grows with the bar: when the stock's first and last bar show the same,
        // every bar does, and it is told once.
        const bool oneProgress = progressAt(0) == progressAt(n - 1);
        if (oneProgress)
            NotifyProgress(progressAt(0));
        for (int j = 0; j < n; ++j) {
            if (IsStopRequested())
                return kExchStopped;
            UpdateFloating(flow, data, j);
            if (lineAlone ? LineAloneBuy(tested[j]) : IsBuy(data, j)) {
                ++events;
                CountSignal(flow, data, j, n);
                if (AvailableCash(flow) >= data.Close(j) * 100.0 / priceDivisor) {
                    bool bought = false;
                    if (repeat <= 0) {
                        repeat = 1;
                        bought = Buy(flow, data, j, true) == 1;
                    } else if (repeat < std::numeric_limits<int>::max()) {
                        ++repeat;
                        if (!(m_buy.ignoreRepeat && repeat < m_buy.ignoreCount))
                            bought = Buy(flow, data, j, false) == 1;
                    }
                    holding = holding || bought;
                }
            }
            const int type = CloseRuleAt(flow, data, j);
            if (type > 0) {
                ++events;
                repeat = 0;
                if (holding) {
                    Close(flow, data, j, type);
                    holding = false;
                }
            }
            if (!oneProgress)
                NotifyProgress(progressAt(j));
        }
        if (IsStopRequested())
            return kExchStopped;
        if (holding)
            Close(flow, data, n - 1, kDealForcedClose);
        flow->eventCount = events;
        NotifyProgress(static_cast<int>(base + (i + 1) * stockShare));
    }
    // Instruments asked for and not one with bars: the run has nothing to report, and an empty
    // result would read as a test that found no trades. An empty list stays an empty result.
    if (asked > 0 && barless == asked)
        return kExchNoData;
    if (ComputeRunStatistics(this))
        return kExchOk;
    return IsStopRequested() ? kExchStopped : kExchStatisticsFailed;
}

int CExchCalcMain::WalkWholeMarket(int runIndex, int runCount)
{
    const double share = 100.0 / runCount, base = runIndex * share;
    TExchStockRequest request;
    TExchLineBuffers lines;
    RequestStore store;
    if (const int failed = PrepareWalk(request, lines, store))
        return failed;
    struct Kept {
        ExchStockData data;
        TDealFlowStock* flow = nullptr;
        uint8_t signal = 0;
        int32_t held = 0; // repeat counter; 0 = not holding
        int32_t events = 0;
        int32_t buys = 0;
    };
    std::vector<Kept> kept;
    const bool lineAlone = BuysOnLineAlone(m_buy.condition.kind);
    const int stocks = static_cast<int>(m_model.stocks.size());
    FlowIndex flows;
    int bars = 0;
    for (int i = 0; i < stocks; ++i) {
        if (IsStopRequested())
            return kExchStopped;
        StockUserInfo* stock = m_model.stocks[i];
        if (!stock)
            continue;
        Kept k;
        k.flow = GetFlowFormCode(stock, flows);
        AskStock(request, stock, k.data);
        if (k.flow && k.data.count() > 0) {
            bars = std::max(bars, k.data.count());
            kept.push_back(std::move(k));
        }
        NotifyProgress(static_cast<int>(base + 0.3 * i * share / stocks));
    }
    if (bars <= 0)
        return kExchNoData;
    for (Kept& u : kept) {
        SetFirstLast(u.flow, u.data, true);
        SetFirstLast(u.flow, u.data, false);
    }
    for (int j = 0; j < bars; ++j) {
        for (Kept& u : kept) {
            u.signal = 0;
            if (j >= u.data.count())
                continue;
            if (IsStopRequested())
                return kExchStopped;
            priceDivisor = u.data.divisor;
            UpdateFloating(u.flow, u.data, j);
            const int type = CloseRuleAt(u.flow, u.data, j);
            if (type > 0) {
                ++u.events;
                u.signal = static_cast<uint8_t>(type);
            }
            if (lineAlone ? LineAloneBuy(u.data.lines[0][j]) : IsBuy(u.data, j)) {
                ++u.events;
                ++u.buys;
                CountSignal(u.flow, u.data, j, u.data.count());
                if (AvailableCash(u.flow) >= static_cast<double>(u.data.Close(j)) / priceDivisor)
                    u.signal = kDealBuy; // a purchase wish replaces a close of the same bar
            }
        }
        int boughtThisBar = 0;
        for (Kept& u : kept) {
            if (u.signal == 0)
                continue;
            if (IsStopRequested())
                return kExchStopped;
            priceDivisor = u.data.divisor;
            if (u.signal == kDealBuy) {
                if (!CanBuy(u.flow, boughtThisBar))
                    continue;
                if (u.held > 0) {
                    if (u.held < std::numeric_limits<int32_t>::max())
                        ++u.held;
                    if (!(m_buy.ignoreRepeat && u.held < m_buy.ignoreCount)) {
                        Buy(u.flow, u.data, j, false);
                        ++boughtThisBar;
                    }
                } else {
                    if (Buy(u.flow, u.data, j, true))
                        u.held = 1;
                    ++boughtThisBar;
                }
            } else if (u.held > 0) {
                Close(u.flow, u.data, j, u.signal);
                u.held = 0;
            }
        }
        NotifyProgress(static_cast<int>(base + 0.3 * share + 0.7 * share * j / bars));
    }
    for (Kept& u : kept) {
        u.flow->eventCount = u.events;
        if (u.held > 0) {
            priceDivisor = u.data.divisor;
            Close(u.flow, u.data, u.data.count() - 1, kDealForcedClose);
        }
    }
    kept.clear();
    return ComputeRunStatistics(this) ? kExchOk : kExchStatisticsFailed;
}

// --- rules ---

int CExchCalcMain::IsBuy(const ExchStockData& data, int j) const
{
    const std::vector<double>& line = data.lines[0];
    if (j < 0 || j >= data.count() || !IsValid(line[j]))
        return 0;
    const double l = line[j];
    if (BuysOnLineAlone(m_buy.condition.kind))
        return LineAloneBuy(l);
    auto value = [&](const std::string& text, int which, double& out) {
        // The texts change only with the buy settings: each is read once after a change.
        ParsedText& parsed = m_parsed[which - 1];
        if (!parsed.read) {
            parsed.isNumber = ReadNumber(text, parsed.number);
            parsed.read = true;
        }
        if (parsed.isNumber) {
            out = parsed.number;
            return IsValid(out);
        }
        const std::vector<double>& named = data.lines[which];
        out = j < static_cast<int>(named.size()) ? named[j] : kNoValue;
        return IsValid(out);
    };
    double p = 0.0, q = 0.0;
    const bool pValid = value(m_buy.condition.value1, 1, p);
    const bool qValid = value(m_buy.condition.value2, 2, q);
    const bool previousValid = j >= 1 && IsValid(line[j - 1]);
    switch (m_buy.condition.kind) {
    case 0:
        return pValid && l > p;
    case 1:
        return pValid && l < p;
    case 2:
        return pValid && std::fabs(l - p) < kEqualTolerance;
    case 3:
        return pValid && qValid && p < l && l < q;
    case 4:
        return pValid && previousValid && line[j - 1] < p && p < l;
    case 5:
        return pValid && previousValid && l < p && p < line[j - 1];
    case 6:
    case 7: {
        if (!pValid || !qValid)
            return 0;
        const bool up = m_buy.condition.kind == 6;
        const int n = std::max(TruncToInt(p), 0);
        if (j < n || (up ? !(l >= q) : !(l <= q)))
            return 0;
        for (int k = 1; k < n; ++k) {
            const double before = line[j - k];
            if (!IsValid(before) || (up ? !(before < q) : !(before > q)))
                return 0;
        }
        return 1;
    }
    default:
        return 1;
    }
}

int CExchCalcMain::CheckClose(const TDealFlowStock* flow, const ExchStockData& data, int j) const
{
    return CloseRuleAt(flow, data, j);
}

// The walks ask at every bar: there the rules are compiled into the loop rather than called.
__attribute__((always_inline)) inline int CExchCalcMain::CloseRuleAt(const TDealFlowStock* flow,
                                                                     const ExchStockData& data, int j) const
{
    if (j < 0 || j >= data.count())
        return -1;
    const double divisor = data.divisor > 0 ? data.divisor : 1;
    const TDealFlowItem* last = flow ? flow->LastDeal() : nullptr;
    const double b = last ? last->price : -1;
    const int p = last && last->type == kDealBuy ? last->periods : -1;
    const std::vector<double>& exit = data.lines[1];
    if (m_formulaKind == 4 && j < static_cast<int>(exit.size()) && IsValid(exit[j]) && TruncToInt(exit[j]) != 0)
        return kDealSellSignal;
    if (m_sell.closeAfterOn && m_sell.closeAfterPeriods <= p)
        return kDealCloseAfter;
    if ((m_sell.takeProfitOn || m_sell.stopLossOn) && b != -1) {
        const int32_t close = data.Close(j);
        if (m_sell.takeProfitOn && ChangeAgainst(close, divisor, b, m_sell.takeProfitPercent * 0.01) > 0)
            return kDealTakeProfit;
        if (m_sell.stopLossOn && ChangeAgainst(close, divisor, b, -m_sell.stopLossPercent * 0.01) < 0)
            return kDealStopLoss;
    }
    if (p == -1)
        return -1;
    auto highest = [&]() {
        double h = -1;
        for (int k = 0; k < p && j - k >= 0; ++k)
            h = std::max(h, static_cast<double>(data.Close(j - k)));
        return h;
    };
    if (m_sell.drawdownOn && j - p >= 0 && p <= m_sell.drawdownPeriods) {
        const double h = highest();
        if (h > 0 && (data.Close(j) - h) / h <= -m_sell.drawdownPercent * 0.01)
            return kDealDrawdown;
    }
    if (m_sell.sidewaysOn && p == m_sell.sidewaysPeriods) {
        const double h = highest();
        if (h > 0 && std::fabs((h / divisor - b) / (h / divisor)) < m_sell.sidewaysPercent * 0.01)
            return kDealSideways;
    }
    return -1;
}

int CExchCalcMain::Buy(TDealFlowStock* flow, const ExchStockData& data, int j, bool first)
{
    if (!flow || j < 0 || j >= data.count() || !InDateRange(data.Date(j)))
        return 0;
    double h = data.Close(j) / static_cast<double>(priceDivisor);
    if (h <= 0.0001)
        h = 1;
    const double cash = AvailableCash(flow);
    const int split = SplitCount();
    const double most = cash / h;
    double shares = 0.0;
    const TDealFlowItem* last = flow->LastDeal();
    if (!first && last && last->type == kDealBuy) {
        const double u = last->volume * last->price;
        double amount = 0.0;
        switch (m_buy.repeatMode) {
        case 0:
            amount = 0;
            break;
        case 1:
            amount = u;
            break;
        case 2:
            amount = u * (1 - m_buy.repeatPercent / 100);
            break;
        case 3:
            amount = u * (1 + m_buy.repeatPercent / 100);
            break;
        default:
            amount = u;
            break;
        }
        shares = (m_buy.repeatMode >= 0 && m_buy.repeatMode <= 3 ? std::min(amount, cash) : amount) / h;
    } else {
        switch (m_buy.buyMode) {
        case 0:
            shares = static_cast<double>(static_cast<int64_t>(std::trunc(std::min(most, 9.0e15))) / split);
            break;
        case 1:
            shares = cash * m_buy.buyAmount / 100 / split / h;
            break;
        case 2:
            shares = m_buy.buyAmount > cash ? 0 : m_buy.buyAmount / split / h;
            break;
        case 3:
            shares = m_buy.buyAmount * h > cash ? 0 : m_buy.buyAmount / split;
            break;
        default:
            shares = 0;
            break;
        }
    }
    const int64_t whole = static_cast<int64_t>(std::clamp(std::trunc(shares), 0.0, 2147483600.0));
    const int32_t volume = static_cast<int32_t>(whole / 100 * 100);
    if (volume <= 0)
        return 0;
    TDealFlowItem& deal = flow->deals.emplace_back();
    deal.type = kDealBuy;
    deal.date = static_cast<int32_t>(data.Date(j));
    deal.price = h;
    deal.volume = volume;
    MoveCash(h * volume, 1, flow);
    flow->heldVolume += volume;
    flow->positionCost += h * volume;
    if (first && m_model.perStock == 0)
        heldStocks[flow->code.codeText()] = "H";
    return 1;
}

int CExchCalcMain::Close(TDealFlowStock* flow, const ExchStockData& data, int j, int type)
{
    if (!flow || flow->heldVolume <= 0 || j < 0 || j >= data.count() || !InDateRange(data.Date(j)))
        return 0;
    const double h = data.Close(j) / static_cast<double>(priceDivisor);
    const double proceeds = flow->heldVolume * h;
    // The mean runs over every purchase of the flow: the closed ones are kept as totals.
    for (auto it = flow->deals.rbegin(); it != flow->deals.rend() && it->type == kDealBuy; ++it) {
        flow->closedBuyPeriods += it->periods;
        ++flow->closedBuys;
    }
    const int64_t periodSum = flow->closedBuyPeriods;
    const int buys = flow->closedBuys;
    TDealFlowItem& deal = flow->deals.emplace_back();
    deal.type = static_cast<int16_t>(type);
    deal.date = static_cast<int32_t>(data.Date(j));
    deal.price = h;
    deal.volume = flow->heldVolume;
    deal.profit = proceeds * (1 - CommissionRate) - flow->positionCost * (1 + CommissionRate);
    deal.periods = static_cast<int32_t>(periodSum / std::max(buys, 1));
    LastDealCount = static_cast<int32_t>(flow->deals.size());
    flow->heldVolume = 0;
    MoveCash(proceeds, 0, flow);
    flow->positionCost = 0;
    if (m_model.perStock == 0)
        heldStocks.erase(flow->code.codeText());
    return 1;
}

void CExchCalcMain::UpdateFloating(TDealFlowStock* flow, const ExchStockData& data, int j)
{
    if (!flow || j < 0 || j >= data.count())
        return;
    // Only held purchases float: without one the bar's prices are not divided (the walk asks at
    // every bar).
    if (flow->deals.empty() || flow->deals.back().type != kDealBuy)
        return;
    const double high = data.High(j) / static_cast<double>(priceDivisor);
    const double low = data.Low(j) / static_cast<double>(priceDivisor);
    for (auto it = flow->deals.rbegin(); it != flow->deals.rend() && it->type == kDealBuy; ++it) {
        TDealFlowItem& d = *it;
        if (d.periods < std::numeric_limits<int32_t>::max())
            ++d.periods;
        flow->maxFloatProfit = std::max(flow->maxFloatProfit, d.volume * (high - d.price));
        flow->maxFloatLoss = std::min(flow->maxFloatLoss, d.volume * (low - d.price));
    }
}

int CExchCalcMain::CountSignal(TDealFlowStock* flow, const ExchStockData& data, int j, int n) const
{
    if (!flow)
        return 1;
    ++flow->signalCount;
    const int32_t close = data.Close(j);
    n = std::min(n, data.count());
    int32_t* counts[] = {&flow->up5Count, &flow->up10Count, &flow->up20Count};
    const int ahead[] = {5, 10, 20};
    for (int k = 0; k < 3; ++k)
        if (j + ahead[k] < n && close < data.Close(j + ahead[k]))
            ++*counts[k];
    const double periods = m_sell.closeAfterPeriods;
    if (n > j + periods && j + std::trunc(periods) >= 0) {
        const int32_t later = data.Close(j + static_cast<int>(std::trunc(periods)));
        if (close < later)
            ++flow->upNCount;
        const double rise = later == 0 ? 0.0 : (later - static_cast<double>(close)) * 100 / later;
        if (close < later && rise > m_sell.takeProfitPercent)
            ++flow->successCount;
    }
    return 1;
}

void CExchCalcMain::MoveCash(double amount, int op, TDealFlowStock* flow)
{
    auto move = [&](double& target) {
        if (op == 1)
            target -= amount * (1 + CommissionRate);
        else if (op == 2)
            target = amount;
        else
            target += amount * (1 - CommissionRate);
    };
    if (m_model.perStock != 0) {
        if (flow)
            move(flow->cash);
        return;
    }
    move(SharedCash);
    if (flow)
        move(flow->cash);
}

double CExchCalcMain::AvailableCash(const TDealFlowStock* flow) const
{
    if (m_model.perStock == 0)
        return (1 - CommissionRate) * SharedCash;
    if (!flow) {
        const TExchCaclResult* run = LastRun();
        flow = run && !run->flows.empty() ? run->flows.back().get() : nullptr;
    }
    return flow ? (1 - CommissionRate) * flow->cash : 0.0;
}

int CExchCalcMain::SplitCount() const
{
    if (m_model.perStock != 0)
        return 1;
    int n = m_model.maxBuyPerBar;
    n = std::min(n, static_cast<int>(m_model.stocks.size()));
    return std::max(n, 1);
}

int CExchCalcMain::CanBuy(const TDealFlowStock* flow, int boughtThisBar) const
{
    if (m_model.buyAll == 0 && boughtThisBar >= m_model.maxBuyPerBar)
        return 0;
    if (static_cast<int>(heldStocks.size()) < m_model.maxHeld)
        return 1;
    return flow && heldStocks.count(flow->code.codeText()) ? 1 : 0;
}

void CExchCalcMain::SetFirstLast(TDealFlowStock* flow, const ExchStockData& data, bool first) const
{
    const int n = data.count();
    if (!flow || n <= 0)
        return;
    const int j = first ? 0 : n - 1;
    if (!InDateRange(data.Date(j)))
        return;
    const double divisor = data.divisor > 0 ? data.divisor : 1;
    if (first) {
        flow->firstClose = data.Close(j) / divisor;
    } else {
        flow->lastClose = data.Close(j) / divisor;
        flow->barCount = n;
    }
}

} // namespace formula
