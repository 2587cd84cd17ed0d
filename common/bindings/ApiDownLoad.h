// Binding of the outside download library.
#pragma once

#include "platform/system/Library.h"

#include <cstddef>
#include <cstdint>

inline constexpr const char* kDownloadLibraryName = "libDownload.so";

// The option record the library is given once at start (fields zero-filled, GBK texts).
struct DownloadOptionRecord {
    static constexpr std::size_t kPathWidth = 260;
    static constexpr std::size_t kSiteWidth = 128;
    static constexpr std::size_t kMarketWidth = 64;
    std::int32_t flags = 0;
    char profile[kPathWidth] = {};
    char site[kSiteWidth] = {};
    char market[kMarketWidth] = {};
};

class CApiDownLoad {
public:
    CApiDownLoad() = default;
    virtual ~CApiDownLoad() = default;
    int Load();
    std::intptr_t OperatorA(void* task);
    // The library's start and its option call; 0 while it is not loaded.
    int Start();
    int SetOption(DownloadOptionRecord* option);

private:
    using EntryFn = std::intptr_t (*)(void*);
    plat::Library m_library;
    void* m_start = nullptr;
    void* m_end = nullptr;
    EntryFn m_operator = nullptr;
    void* m_setOption = nullptr;
};
