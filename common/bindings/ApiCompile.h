// Binding of the formula library: formula requests, the formula manager and its colours.
#pragma once

#include "common/bindings/QuillonAbi.h"
#include "platform/system/Library.h"

#include <cstdint>
#include <string>

inline constexpr const char* kFormulaLibraryName = "libQuillon.so";
// Exit status of a program whose formula library is missing.
constexpr int kExitNoFormulaLibrary = 4;

class CApiCompile {
public:
    CApiCompile() = default;
    virtual ~CApiCompile();
    CApiCompile(const CApiCompile&) = delete;
    CApiCompile& operator=(const CApiCompile&) = delete;

    // 1 when loaded; a library that can't be loaded is logged and ends the program.
    int LoadCompiler();
    // Loads the library when it can; false (and the program goes on) when it cannot.
    bool TryLoadCompiler();
    std::intptr_t OpenExpress(int mode, void* request);
    std::intptr_t OpenCompile(std::intptr_t window, void* data, int flag);
    std::intptr_t OnMessage(std::intptr_t a, std::intptr_t b, std::intptr_t c);
    void SetControlColor(int kind, void* table);
    std::intptr_t FindExpression(const std::string* name);
    void CloseCompile(int a);
    bool IsLoaded() const { return m_library.isLoaded(); }

    // The library's file name (tests point it elsewhere).
    static void SetLibraryName(const std::string& name);
    // As OpenExpress, but a library that can't be loaded gives 0 and the program goes on
    // (the requests whose window is optional, such as the left dock bar's formula tree).
    std::intptr_t OpenExpressIfBound(int mode, void* request);

private:
    void ResolveExports();
    plat::Library m_library;
    OstCloseCompileFn m_close = nullptr;
    OstOpenExpressFn m_openExpress = nullptr;
    OstOpenCompileFn m_openCompile = nullptr;
    OstOnMessageFn m_onMessage = nullptr;
    SetControlColorFn m_setColor = nullptr;
    KtShowExpressionFn m_show = nullptr;
    KtFindExpressionFn m_find = nullptr;
};

// The one instance of the process (null after the close handling deleted it).
CApiCompile*& ApiCompileInstance();
// The instance when its library is loaded, else null: the settings pages ask the library only
// then, as loading it on demand ends the program when it is missing.
CApiCompile* BoundApiCompile();
