// Binding of the outside trading library Mercant: loaded by name from the program folder, its
// four exports looked up; also the shared holder of the library's container object and of two
// values the information-service grade dialog leaves for the child frame.
#pragma once

#include "platform/system/Library.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr const char* kMercantLibraryName = "libMercant.so";

class CApiXiaDan {
public:
    static constexpr std::size_t kLoginAnswerSize = 1062;

    using DLLMercantFn = void* (*)(std::int32_t);
    using LoginFn = std::int32_t (*)(std::int32_t);
    using LoginExFn = std::int32_t (*)(std::int32_t, char* answer);
    using KillMercantFn = std::int32_t (*)(std::int32_t);

    CApiXiaDan() = default;
    CApiXiaDan(const CApiXiaDan&) = delete;
    CApiXiaDan& operator=(const CApiXiaDan&) = delete;

    // Loads the library once (a bare name is looked for in the program folder) and looks up
    // its exports: true when "DLLMercant" and "Login" are both there, or when the library was
    // loaded before. A missing library is no reason to end the program: the callers go on
    // without it, and a later Load tries again.
    bool Load(const std::string& name = kMercantLibraryName);
    bool IsLoaded() const { return m_library.isLoaded(); }

    // The export's result; null when it is not bound or when it threw.
    void* CallDLLMercant(std::int32_t argument);
    // 0 when not bound or when the call threw.
    std::int32_t CallLogin(std::int32_t argument);
    // Fills m_szLoginAnswer.
    std::int32_t CallLoginEx(std::int32_t argument);
    std::int32_t CallKillMercant(std::int32_t argument);
    void ResetLoginState() { m_nLoginState = 0; }

    DLLMercantFn DLLMercant = nullptr;
    LoginFn Login = nullptr;
    LoginExFn LoginEx = nullptr;
    KillMercantFn KillMercant = nullptr;
    // What DLLMercant(0) gave; read by the child frame and the order-entry bar.
    void* m_pContainer = nullptr;
    // Left by the information-service grade dialog for the child frame: its window and itself.
    std::intptr_t m_hGradeWindow = 0;
    char m_szLoginAnswer[kLoginAnswerSize] = {};
    std::int32_t m_nReserved1 = 0;
    std::int32_t m_nReserved2 = 0;
    void* m_pGradeDialog = nullptr;
    std::int8_t m_nLoginState = 0;  // 1 = logged in

private:
    plat::Library m_library;
};

// The one binding of the process.
CApiXiaDan& GetApiXiaDan();
