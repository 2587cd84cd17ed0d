// The run states of the formula calculation and of the alarm calculation: the requests that
// stop and restart them and the runs on the UI thread meet in these two words.
#pragma once

#include <atomic>

// A run sets its word to running and reads it between two instruments; a stop request turns a
// running word into stopped, and the run ends at its next instrument.
inline constexpr int kCalcRunning = -2;
inline constexpr int kCalcStopped = 2;
inline constexpr int kAlarmCalcStarting = 1;

std::atomic<int>& FormulaCalcState();
std::atomic<int>& AlarmCalcState();

// A running word becomes stopped; any other stays.
void CalcPauseCheck();
void AlarmPauseCheck();
// 1 while the alarms run; otherwise the alarms are set to start and the answer is -1.
int StartAlarmCalc();
