#include "common/bindings/ApiDownLoad.h"

#include "common/bindings/NamedLibrary.h"

int CApiDownLoad::Load()
{
    if (m_library.isLoaded())
        return 1;
    if (!LoadNamedLibrary(m_library, kDownloadLibraryName))
        return 0;
    m_start = m_library.resolve("OstStart");
    m_end = m_library.resolve("OstEnd");
    m_operator = reinterpret_cast<EntryFn>(m_library.resolve("OperatorA"));
    m_setOption = m_library.resolve("OstSetOption");
    return 1;
}

std::intptr_t CApiDownLoad::OperatorA(void* task) { return m_operator ? m_operator(task) : 0; }

int CApiDownLoad::Start()
{
    using StartFn = std::intptr_t (*)();
    return m_start ? int(reinterpret_cast<StartFn>(m_start)()) : 0;
}

int CApiDownLoad::SetOption(DownloadOptionRecord* option)
{
    using OptionFn = std::intptr_t (*)(void*);
    return m_setOption && option ? int(reinterpret_cast<OptionFn>(m_setOption)(option)) : 0;
}
