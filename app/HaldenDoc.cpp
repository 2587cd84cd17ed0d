#include "app/HaldenDoc.h"

#include "platform/base/ClassRegistry.h"

bool CHaldenDoc::load(const std::vector<std::uint8_t>& bytes)
{
    m_pageBytes = bytes;
    return true;
}

bool CHaldenDoc::store(std::vector<std::uint8_t>& bytes) const
{
    bytes = m_pageBytes;
    return true;
}

void RegisterHaldenDocClass() { plat::ClassRegistry::add<plat::Document, CHaldenDoc>("CHaldenDoc"); }
