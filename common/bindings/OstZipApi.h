// Binding of the outside archive library.
#pragma once

#include "platform/system/Library.h"

#include <cstdint>

inline constexpr const char* kZipLibraryName = "libZip.so";

class COstZipApi {
public:
    COstZipApi() = default;
    virtual ~COstZipApi() = default;
    int Load();
    int UnZip(const char* archive, const char* destination);

private:
    using UnZipFn = int (*)(const char*, const char*);
    plat::Library m_library;
    void* m_zip = nullptr;
    UnZipFn m_unzip = nullptr;
    void* m_zipMulti = nullptr;
    void* m_zipup = nullptr;
    void* m_ostUnzip = nullptr;
    void* m_sZipup = nullptr;
    void* m_sUnzip = nullptr;
};
