#include "common/bindings/ApiTrade.h"

#include "common/bindings/NamedLibrary.h"

int CApiTrade::Load()
{
    if (m_library.isLoaded())
        return 1;
    if (!LoadNamedLibrary(m_library, kTradeLibraryName))
        return 0;
    m_create = reinterpret_cast<CreateFn>(m_library.resolve("CreateJyWindow"));
    return 1;
}

std::intptr_t CApiTrade::CreateTradeWindow(std::intptr_t parent, int reserved)
{
    return m_create ? m_create(parent, reserved) : 0;
}
