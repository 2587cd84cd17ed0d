#include "chart/FormulaCalcAlarm.h"

#include "chart/FormulaCalc.h"
#include "chart/FormulaCalcStates.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "host/CompileDataCodes.h"
#include "host/FormulaHost.h"
#include "platform/base/Time.h"
#include "platform/ui/DeferredDelete.h"

namespace formulacalcalarm_local {

struct AlarmRun {
    std::unique_ptr<CFormulaCalcAlarm> rounds;
    plat::WindowId frame = 0;
};

AlarmRun& Run()
{
    static AlarmRun run;
    return run;
}

// A single condition is evaluated when it names a formula or a field, else the combined one.
bool UsesSingle(const formula::SelStockRequest& request)
{
    return request.single && request.single->info.kind != formula::kSelKindUnset;
}

} // namespace formulacalcalarm_local

CFormulaCalcAlarm::~CFormulaCalcAlarm() { destroy(); }

void CFormulaCalcAlarm::SetHitTarget(plat::WindowId frame) { formulacalcalarm_local::Run().frame = frame; }

bool CFormulaCalcAlarm::IsRunning() { return formulacalcalarm_local::Run().rounds != nullptr; }

bool CFormulaCalcAlarm::IsPaused()
{
    const auto& rounds = formulacalcalarm_local::Run().rounds;
    return rounds && rounds->m_paused;
}

int CFormulaCalcAlarm::Start(CalcList* list)
{
    if (!list) return 0;
    auto& run = formulacalcalarm_local::Run();
    const bool wasRunning = ::StartAlarmCalc() == 1 && run.rounds;
    if (!run.rounds) {
        auto rounds = std::make_unique<CFormulaCalcAlarm>();
        if (!rounds->createPopup(0, plat::Rect{0, 0, 0, 0}) || !rounds->setTimer(kRoundTimer, kTickMs)) {
            AlarmCalcState() = 0;
            return 0;
        }
        run.rounds = std::move(rounds);
    }
    CFormulaCalcAlarm& r = *run.rounds;
    if (!wasRunning) {
        // A fresh start: conditions stopped by an earlier hit take part again.
        r.m_held.clear();
        r.m_stopped.clear();
    }
    // The list was rebuilt: every entry starts its round afresh, due now.
    r.m_list = list;
    r.m_paused = false;
    r.m_states.assign(list->size(), EntryState{false, 0, plat::tickCount()});
    AlarmCalcState() = kCalcRunning;
    return wasRunning ? 1 : 0;
}

void CFormulaCalcAlarm::Pause()
{
    auto& rounds = formulacalcalarm_local::Run().rounds;
    if (!rounds) return;
    rounds->m_paused = true;
    rounds->m_list = nullptr;
}

void CFormulaCalcAlarm::Stop()
{
    auto& run = formulacalcalarm_local::Run();
    if (!run.rounds) return;
    std::unique_ptr<CFormulaCalcAlarm> self = std::move(run.rounds);
    self->killTimer(kRoundTimer);
    self->m_list = nullptr;
    // A stopped word stays so until the next start.
    if (AlarmCalcState().load() == kCalcRunning) AlarmCalcState() = kCalcStopped;
    // Stopping may happen inside this window's own timer handler.
    plat::deleteLater(std::unique_ptr<plat::Window>(self.release()));
}

void CFormulaCalcAlarm::onTimer(std::uint32_t id)
{
    if (id != kRoundTimer) {
        plat::Window::onTimer(id);
        return;
    }
    if (formulacalcalarm_local::Run().rounds.get() != this) return;
    if (!RunSlice()) Stop();
}

const void* CFormulaCalcAlarm::ConditionOf(const formula::AlarmCalcData& entry)
{
    if (!entry.request) return &entry;
    if (formulacalcalarm_local::UsesSingle(*entry.request)) return entry.request->single;
    return entry.request->combined ? static_cast<const void*>(entry.request->combined) : &entry;
}

bool CFormulaCalcAlarm::RunSlice()
{
    const std::uint64_t begin = plat::tickCount();
    for (std::size_t i = 0;; ++i) {
        // A stop request (0x1A with 0) is read between two instruments.
        if (AlarmCalcState().load() == kCalcStopped) return false;
        if (m_paused || !m_list || i >= m_list->size() || i >= m_states.size()) return true;
        formula::AlarmCalcData* entry = (*m_list)[i].get();
        EntryState& state = m_states[i];
        if (!entry || !entry->request || entry->enabled != 1 || m_stopped.count(ConditionOf(*entry))) continue;
        if (!state.inRound) {
            if (plat::tickCount() < state.due) continue;
            state.inRound = true;
            state.next = 0;
            state.due = plat::tickCount() + std::uint64_t(std::max(entry->period, 1)) * 1000;
        }
        while (state.next < entry->stocks.size()) {
            if (plat::tickCount() - begin >= kSliceMs) return true;
            StockUserInfo* stock = entry->stocks[state.next++];
            if (!TestOne(i, *entry, stock)) return AlarmCalcState().load() != kCalcStopped;
            if (m_stopped.count(ConditionOf(*entry))) break;
        }
        state.inRound = false;
        ++entry->rounds;
    }
}

bool CFormulaCalcAlarm::TestOne(std::size_t index, formula::AlarmCalcData& entry, StockUserInfo* stock)
{
    if (!stock) return true;
    formula::CMapVariabile* table = formula::SharedFormulaMap();
    CFormulaCalc::SetFormulaTable(table ? table : GetFormulaCalcContext().formulas);
    const formula::SelStockRequest& request = *entry.request;
    SelTestRange range = SelTestRange::Of(request);
    range.history = false;
    const bool single = formulacalcalarm_local::UsesSingle(request);
    bool holds = false;
    double value = 0;
    bool hasValue = false;
    if (single) {
        holds = CFormulaCalcCondition::Holds(*request.single, *stock, range);
        hasValue = holds && CFormulaCalcCondition::LineValue(*request.single, *stock, range, value);
    } else if (request.combined) {
        holds = CFormulaCalcCondition::Holds(*request.combined, *stock, range);
    }
    const void* condition = ConditionOf(entry);
    bool& held = m_held[{condition, stock}];
    const bool turnedTrue = holds && !held;
    held = holds;
    if (!turnedTrue) return true;
    formula::AlarmDisplayData hit;
    hit.time = formula::AlarmTimeNow();
    hit.SetCode(stock->key.market, stock->key.codeText());
    if (hasValue) hit.values.push_back(value);
    hit.conditionIndex = std::int32_t(index);
    hit.flags = formula::kAlarmHitNew;
    const std::intptr_t answer = SendCompileDataTo(formulacalcalarm_local::Run().frame, compile::kAlarmHit,
                                                   reinterpret_cast<std::intptr_t>(&hit));
    // The answer is the keep-watching bit: without it the entry takes no more rounds.
    if ((answer & formula::kAlarmFlagAnswer) == 0) m_stopped.insert(condition);
    // The manager may have paused or stopped the rounds while it took the hit.
    return formulacalcalarm_local::Run().rounds.get() == this && !m_paused && AlarmCalcState().load() != kCalcStopped;
}
