// Binding of a library that exports GetOutData, and the exchange record it fills.
#pragma once

#include "platform/system/Library.h"

#include <cstdint>
#include <string>

// The record GetOutData takes and fills, handed over in memory to libraries built against this
// header: a plain struct, so its pointers stay aligned.
struct InfoDataBuffer {
    using Allocator = void* (*)(std::int32_t size, int reserved);

    explicit InfoDataBuffer(std::uint8_t ownsData = 1) : owns(ownsData) {}
    ~InfoDataBuffer() { Release(); }
    InfoDataBuffer(const InfoDataBuffer&) = delete;
    InfoDataBuffer& operator=(const InfoDataBuffer&) = delete;

    void Release();
    void Resize(std::int32_t n);
    bool IsValid() const { return data && size > 0; }
    int SetText(const std::string& text);

    std::int32_t size = 0;
    std::uint8_t* data = nullptr;
    std::uint8_t owns = 1;
    Allocator allocator = nullptr;
};

class WicklowBinding {
public:
    WicklowBinding() = default;
    explicit WicklowBinding(const std::string& name) { Load(name); }
    // 1 when the library is loaded and exports GetOutData (a library without it stays loaded).
    int Load(const std::string& name);
    std::intptr_t GetOutData(InfoDataBuffer* input, void* output, std::int32_t code);
    void Free();
    bool IsLoaded() const { return m_library.isLoaded(); }

private:
    using GetOutDataFn = std::intptr_t (*)(InfoDataBuffer*, void*, std::int32_t);
    plat::Library m_library;
    GetOutDataFn m_getOutData = nullptr;
};

// The sibling info library and the export the chart pages ask.
inline constexpr const char* kInfoLibraryName = "libWicklow.so";
// The process-wide binding of the sibling info library, made on first use; unbound (its calls
// give 0) when the library or its export is missing.
WicklowBinding* GetInfoLibraryBinding();
