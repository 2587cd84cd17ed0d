// The engine's numbered errors: the records, the library-wide list and the window told of each.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace formula {

inline constexpr int kErrNoNode = -1000;
inline constexpr int kErrDivideByZero = -1001;
inline constexpr int kErrUnknown = -1002;
inline constexpr int kErrUndefinedVariable = -1003;
inline constexpr int kErrLogArgument = -1004;
inline constexpr int kErrVariableExists = -1005;
inline constexpr int kErrFunctionExists = -1006;
inline constexpr int kErrCopyFailed = -1007;
inline constexpr int kErrInvalidVariable = -1008;
inline constexpr int kErrNoFunction = -1009;
inline constexpr int kErrNoVariable = -1010;
inline constexpr int kErrOperator = -1011;
inline constexpr int kErrFunctionArguments = -1012;
inline constexpr int kErrUnknownCharacter = -1013;
inline constexpr int kErrAfterPlus = -1014;
inline constexpr int kErrAfterMinus = -1015;
inline constexpr int kErrAfterStar = -1016;
inline constexpr int kErrAfterSlash = -1017;
inline constexpr int kErrAfterPower = -1018;
inline constexpr int kErrOpenParen = -1019;
inline constexpr int kErrCloseParen = -1021;
inline constexpr int kErrAbsLeft = -1022;
inline constexpr int kErrAbsRight = -1023;
inline constexpr int kErrAfterRelation = -1024;
inline constexpr int kErrAfterComma = -1025;
inline constexpr int kErrAfterOr = -1026;
inline constexpr int kErrAfterAnd = -1027;
inline constexpr int kErrAfterAssign = -1028;
inline constexpr int kErrAfterColon = -1029;
inline constexpr int kErrAfterNot = -1030;
inline constexpr int kErrNameExists = -1031;
inline constexpr int kErrNameUndefined = -1032;
inline constexpr int kErrComment = -1033;
inline constexpr int kErrNeedExpression = -1034;
inline constexpr int kErrNeedDrawExpression = -1035;
inline constexpr int kErrMissingQuote = -1036;
inline constexpr int kErrReference = -1037;
inline constexpr int kErrPeriod = -1038;

// WM_USER + 101: wParam 0, lParam the address of the new record.
inline constexpr uint32_t kErrorMessage = 1125;

struct nodErrorInfo {
    // Texts are kept only when not empty.
    nodErrorInfo(int code, int start, int end, const std::string& name, const std::string& detail);

    int code;
    int start; // -1 when not tied to a position
    int end;
    std::unique_ptr<std::string> name;
    std::unique_ptr<std::string> detail;
};

// The window the formula editor registers for errors. The engine only sends to it.
class ErrorWindow {
public:
    virtual ~ErrorWindow() = default;
    // False once the window is gone: it is then skipped.
    virtual bool IsWindow() const = 0;
    virtual intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

// Takes ownership; tells the registered window first, then appends.
void AddCompileError(nodErrorInfo* error);
void SetErrorWindow(ErrorWindow* window);
ErrorWindow* GetErrorWindow();
int GetErrorCount();
// The record at index, or null.
const nodErrorInfo* GetErrorAt(int index);
void ClearErrors();
void GetErrorText(int code, std::string& text);

} // namespace formula
