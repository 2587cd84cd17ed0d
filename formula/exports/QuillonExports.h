// The formula library's exported functions, as the main program binds them.
#pragma once

#include "common/bindings/QuillonAbi.h"

#include <cstdint>
#include <string>

#define QUILLON_EXPORT __attribute__((visibility("default")))

struct CommSendRecord;

namespace formula {
class CExpression;
// OstOpenExpress's call: the main side's send record (size 15, data = the ExpressRequest).
using ExpressCall = ::CommSendRecord;
// The library's profile file (Setting/Quillon.INI once the manager was first made).
std::string& ProfilePath();
} // namespace formula

extern "C" {
QUILLON_EXPORT std::intptr_t OstOpenCompile(std::intptr_t parent, int** show, int mode);
QUILLON_EXPORT int OstCloseCompile(int unused);
QUILLON_EXPORT std::intptr_t OstOpenExpress(int show, void* call);
QUILLON_EXPORT std::intptr_t OstOnMessage(std::intptr_t message, std::intptr_t wParam, std::intptr_t lParam);
QUILLON_EXPORT formula::CExpression* KtShowExpression(const std::string* name);
QUILLON_EXPORT formula::CExpression* KtFindExpression(const std::string* name);
QUILLON_EXPORT void SetControlColor(int selector, void* colors);
}
