#include "formula/engine/EngineErrors.h"

#include <vector>

namespace formula {

namespace {
// Each thread's own: compiling runs on the user-interface thread, whose list and window the
// dialogs read; a screening's worker threads keep what their evaluations report to themselves.
thread_local std::unique_ptr<std::vector<std::unique_ptr<nodErrorInfo>>> g_errors;
thread_local ErrorWindow* g_errorWindow = nullptr;
} // namespace

nodErrorInfo::nodErrorInfo(int code_, int start_, int end_, const std::string& name_, const std::string& detail_)
    : code(code_), start(start_), end(end_)
{
    if (!name_.empty())
        name = std::make_unique<std::string>(name_);
    if (!detail_.empty())
        detail = std::make_unique<std::string>(detail_);
}

void AddCompileError(nodErrorInfo* error)
{
    std::unique_ptr<nodErrorInfo> owned(error);
    if (!owned)
        return;
    if (!g_errors)
        g_errors = std::make_unique<std::vector<std::unique_ptr<nodErrorInfo>>>();
    if (g_errorWindow && g_errorWindow->IsWindow())
        g_errorWindow->SendMessage(kErrorMessage, 0, reinterpret_cast<intptr_t>(owned.get()));
    g_errors->push_back(std::move(owned));
}

void SetErrorWindow(ErrorWindow* window) { g_errorWindow = window; }

ErrorWindow* GetErrorWindow() { return g_errorWindow; }

int GetErrorCount() { return g_errors ? static_cast<int>(g_errors->size()) : 0; }

const nodErrorInfo* GetErrorAt(int index)
{
    if (!g_errors || index < 0 || index >= static_cast<int>(g_errors->size()))
        return nullptr;
    return (*g_errors)[index].get();
}

void ClearErrors()
{
    if (!g_errors)
        return;
    while (!g_errors->empty())
        g_errors->pop_back();
    g_errors.reset();
}

void GetErrorText(int code, std::string& text)
{
    static const char* const kTexts[] = {
        "被 0 除",            // -1001
        "未知错误",           // -1002
        "变量未定义",         // -1003
        "log 参数错",         // -1004
        "变量已经存在",       // -1005
        "函数已经存在",       // -1006
        "操作单元复制失败",   // -1007
        "无效变量",           // -1008
        "函数不存在",         // -1009
        "变量不存在",         // -1010
        "操作符错误",         // -1011
        "函数参数错误",       // -1012
        "不能识别的字符",     // -1013
        "+加号右边错误",      // -1014
        "-减号右边错误",      // -1015
        "*乘号右边错误",      // -1016
        "/除号右边错误",      // -1017
        "^乘方右边错误",      // -1018
        "(左括号错误",        // -1019
        "",                   // -1020
        ")右括号错误",        // -1021
        "| |绝对值左边错误",  // -1022
        "| |绝对值右边错误",  // -1023
        "逻辑操作符右边错误(< > = == >= <= <> !=)", // -1024
        "逗号右边错误",       // -1025
        "or || 逻辑或右边错误",       // -1026
        "and && 逻辑并且右边错误",    // -1027
        ":=赋值表达式右边错误",       // -1028
        ":绘图操作符右边错误",        // -1029
        "!取反右边错误",      // -1030
        "标识符已经存在",     // -1031
        "标识符未定义",       // -1032
        "注释错误/**/ //",    // -1033
        "至少需要一个表达式", // -1034
        "至少需要一个绘图表达式", // -1035
        "缺少引用符号",       // -1036
        "缺少引用参数",       // -1037
        "不能识别的周期",     // -1038
    };
    text.clear();
    if (code <= -1001 && code >= -1038)
        text = kTexts[-1001 - code];
}

} // namespace formula
