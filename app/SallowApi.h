// The binding of the resource library: loaded by name from the program folder, its two
// exports looked up; unloaded with the object.
#pragma once

#include "platform/system/Library.h"

#include <string>

class CSallowApi {
public:
    using OstGetFileFn = int (*)(const char* name, void* out);
    using OstLoadFn = int (*)(const char* programDir, void* reserved);

    static constexpr const char* kLibraryName = "libSallow.so";

    // A missing library leaves both exports null.
    CSallowApi();
    CSallowApi(const CSallowApi&) = delete;
    CSallowApi& operator=(const CSallowApi&) = delete;

    bool IsLoaded() const { return m_library.isLoaded(); }
    // Calls "OstLoad" with the program folder when the library has it; false otherwise.
    bool Load(const std::string& programDir);

    OstGetFileFn m_pfnOstGetFile = nullptr;
    OstLoadFn m_pfnOstLoad = nullptr;

private:
    plat::Library m_library;
};
