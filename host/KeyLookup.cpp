#include "host/KeyLookup.h"

namespace {
int g_swallowNextChar = 0;
}  // namespace

void SetSwallowNextChar(int value) { g_swallowNextChar = value; }
int GetSwallowNextChar() { return g_swallowNextChar; }
