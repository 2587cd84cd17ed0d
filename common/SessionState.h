// Process-wide session values the frames set and the data layer reads.
#pragma once

#include <cstdint>

struct StockUserInfo;

// The quote server's option word from the login answer; zero until a login.
uint16_t GetServerOptionWord();
void SetServerOptionWord(uint16_t word);

// Bit of the option word: the server answers every period itself.
constexpr uint16_t kServerAnswersAllPeriods = 0x2000;

// Fills the given record from the active window's current instrument, when there is one.
using DefaultRecordHook = void (*)(StockUserInfo& record);

// Installs the hook when none is set yet (the first main frame does this); returns whether it did.
bool InstallDefaultRecordHook(DefaultRecordHook hook);
DefaultRecordHook GetDefaultRecordHook();
// Drops the installed hook (a main frame that goes away, and tests).
void ResetDefaultRecordHook();
