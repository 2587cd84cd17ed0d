// The formula library's exports as the programs bind them by name: one pointer type each, which
// the library's own definitions are checked against, so every call goes through its exact type.
#pragma once

#include <cstdint>
#include <string>

struct CommSendRecord;
namespace formula {
class CExpression;
}

using OstOpenCompileFn = std::intptr_t (*)(std::intptr_t parent, int** show, int mode);
using OstCloseCompileFn = int (*)(int unused);
// call: the main side's send record (size 15, data = the ExpressRequest).
using OstOpenExpressFn = std::intptr_t (*)(int show, void* call);
using OstOnMessageFn = std::intptr_t (*)(std::intptr_t message, std::intptr_t wParam, std::intptr_t lParam);
using KtShowExpressionFn = formula::CExpression* (*)(const std::string* name);
using KtFindExpressionFn = formula::CExpression* (*)(const std::string* name);
using SetControlColorFn = void (*)(int selector, void* colors);
