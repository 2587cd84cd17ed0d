// The alarm rounds of the main program: every entry of the alarm manager's evaluation list,
// once per its period, tested over its instruments at the last bar on the UI thread in short
// slices; a condition that turns true sends its hit to the frame ("Compile Data" 0x1B).
#pragma once

#include "chart/FormulaCalcCondition.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

struct StockUserInfo;
namespace formula {
struct AlarmCalcData;
}

class CFormulaCalcAlarm : public plat::Window {
public:
    using CalcList = std::vector<std::unique_ptr<formula::AlarmCalcData>>;
    static constexpr std::uint32_t kRoundTimer = 1;
    // How often the rounds look for an entry that is due.
    static constexpr std::uint32_t kTickMs = 100;
    static constexpr std::uint64_t kSliceMs = 15;

    CFormulaCalcAlarm() = default;
    ~CFormulaCalcAlarm() override;
    CFormulaCalcAlarm(const CFormulaCalcAlarm&) = delete;
    CFormulaCalcAlarm& operator=(const CFormulaCalcAlarm&) = delete;

    // The window that takes the hits (the child frame).
    static void SetHitTarget(plat::WindowId frame);
    // Hands the rounds the list (the manager keeps it); a paused run resumes with it. 1 when
    // the rounds were running already, else 0; 0 for a null list.
    static int Start(CalcList* list);
    // The manager changes its list: nothing is read from it until the next Start.
    static void Pause();
    // Ends the rounds.
    static void Stop();
    static bool IsRunning();
    static bool IsPaused();

protected:
    void onTimer(std::uint32_t id) override;

private:
    struct EntryState {
        bool inRound = false;
        std::size_t next = 0;
        std::uint64_t due = 0;
    };
    // Runs due rounds until the slice time has passed; false once the rounds ended.
    bool RunSlice();
    // One instrument of the entry's round; false when the list may no longer be read.
    bool TestOne(std::size_t index, formula::AlarmCalcData& entry, StockUserInfo* stock);
    // The condition object that identifies an entry across rebuilds of the list.
    static const void* ConditionOf(const formula::AlarmCalcData& entry);

    CalcList* m_list = nullptr;
    bool m_paused = false;
    std::vector<EntryState> m_states;
    // Whether the condition held for the instrument in its last round (edge-triggered hits).
    std::map<std::pair<const void*, const StockUserInfo*>, bool> m_held;
    // Conditions whose hit came back without keep-watching.
    std::set<const void*> m_stopped;
};
