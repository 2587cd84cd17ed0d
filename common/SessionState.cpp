#include "common/SessionState.h"

#include <atomic>

namespace {
std::atomic<uint16_t> g_serverOptionWord{0};
std::atomic<DefaultRecordHook> g_defaultRecordHook{nullptr};
}

uint16_t GetServerOptionWord() { return g_serverOptionWord.load(); }

void SetServerOptionWord(uint16_t word) { g_serverOptionWord.store(word); }

bool InstallDefaultRecordHook(DefaultRecordHook hook)
{
    DefaultRecordHook expected = nullptr;
    return g_defaultRecordHook.compare_exchange_strong(expected, hook);
}

DefaultRecordHook GetDefaultRecordHook() { return g_defaultRecordHook.load(); }

void ResetDefaultRecordHook() { g_defaultRecordHook.store(nullptr); }
