#include "common/bindings/OstZipApi.h"

#include "common/bindings/NamedLibrary.h"

int COstZipApi::Load()
{
    if (m_library.isLoaded())
        return 1;
    if (!LoadNamedLibrary(m_library, kZipLibraryName))
        return 0;
    m_zip = m_library.resolve("Zip");
    m_unzip = reinterpret_cast<UnZipFn>(m_library.resolve("UnZip"));
    m_zipMulti = m_library.resolve("ZipMultiFiles");
    m_zipup = m_library.resolve("OstZipup");
    m_ostUnzip = m_library.resolve("OstUnzip");
    m_sZipup = m_library.resolve("OstSZipup");
    m_sUnzip = m_library.resolve("OstSUnzip");
    return 1;
}

int COstZipApi::UnZip(const char* archive, const char* destination)
{
    return m_unzip ? m_unzip(archive, destination) : 0;
}
