// Binding of the outside download library.
#pragma once

#include "platform/system/Library.h"

#include <cstdint>

inline constexpr const char* kDownloadLibraryName = "libDownload.so";

class CApiDownLoad {
public:
    CApiDownLoad() = default;
    virtual ~CApiDownLoad() = default;
    int Load();
    std::intptr_t OperatorA(void* task);

private:
    using EntryFn = std::intptr_t (*)(void*);
    plat::Library m_library;
    void* m_start = nullptr;
    void* m_end = nullptr;
    EntryFn m_operator = nullptr;
    void* m_setOption = nullptr;
};
