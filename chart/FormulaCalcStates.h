// The run states of the formula calculation and of the alarm calculation: the requests that
// pause and restart them and the threads that run them meet in these two words.
#pragma once

#include <atomic>

// A pause was asked for; the running thread answers by going to the paused state.
inline constexpr int kCalcPauseAsked = -2;
inline constexpr int kCalcPaused = 2;
inline constexpr int kAlarmCalcStarting = 1;
// How long a thread that takes a pause sleeps at a time.
inline constexpr int kCalcPauseMs = 100;

std::atomic<int>& FormulaCalcState();
std::atomic<int>& AlarmCalcState();

// When a pause is asked for: the state becomes paused and the caller sleeps a while.
void CalcPauseCheck();
void AlarmPauseCheck();
// 1 while a pause of the alarms is asked for; otherwise the alarms are set to start and the
// answer is -1, as no alarm thread of an earlier start is held.
int StartAlarmCalc();
