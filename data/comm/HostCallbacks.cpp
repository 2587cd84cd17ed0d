#include "data/comm/HostCallbacks.h"

#include "formula/engine/DoubleValue.h"
#include "platform/controls/Resources.h"

#include <cstdlib>
#include <optional>

namespace {

HostBufferHolder::FreeFn g_free = nullptr;

} // namespace

// The formula engine's pair is the one implementation, so the library's own entries free what
// these made and the other way round; only the program's strings are the program's.
void* HostAllocate(std::uintptr_t argument, int kind)
{
    if (kind == kHostResourceString) {
        // The libraries have no string table of their own: they ask for the program's.
        const std::optional<std::string> text = plat::resources::string(std::uint32_t(argument));
        return text ? new std::string(*text) : nullptr;
    }
    return formula::DefaultHostAlloc(argument, kind);
}

std::int32_t HostValueArrayCount(const void* array)
{
    return std::int32_t(formula::HostSeriesCount(static_cast<const formula::DoubleValue*>(array)));
}

void HostFree(void* object, int kind)
{
    if (kind == kHostResourceString) {
        delete static_cast<std::string*>(object);
        return;
    }
    formula::DefaultHostFree(object, kind);
}

void HostBufferHolder::RegisterFree(FreeFn fn) { g_free = fn; }

void HostBufferHolder::Release()
{
    if (!m_buffer)
        return;
    if (g_free)
        g_free(m_buffer, kHostBytes);
    else
        std::free(m_buffer);
    m_buffer = nullptr;
}
