// Binding of the outside trading library, which creates the trading window.
#pragma once

#include "platform/system/Library.h"

#include <cstdint>

inline constexpr const char* kTradeLibraryName = "libQuarle.so";

class CApiTrade {
public:
    CApiTrade() = default;
    virtual ~CApiTrade() = default;
    int Load();
    // The trading window, or 0.
    std::intptr_t CreateTradeWindow(std::intptr_t parent, int reserved = 0);
    std::intptr_t tradeWindow = 0;

private:
    using CreateFn = std::intptr_t (*)(std::intptr_t, int);
    plat::Library m_library;
    CreateFn m_create = nullptr;
};
