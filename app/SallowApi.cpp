#include "app/SallowApi.h"

#include "common/bindings/NamedLibrary.h"

CSallowApi::CSallowApi()
{
    if (!LoadNamedLibrary(m_library, kLibraryName)) return;
    m_pfnOstGetFile = reinterpret_cast<OstGetFileFn>(m_library.resolve("OstGetFile"));
    m_pfnOstLoad = reinterpret_cast<OstLoadFn>(m_library.resolve("OstLoad"));
}

bool CSallowApi::Load(const std::string& programDir)
{
    if (!m_pfnOstLoad) return false;
    m_pfnOstLoad(programDir.c_str(), nullptr);
    return true;
}
