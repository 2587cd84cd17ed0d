#include "formula/engine/DoubleValue.h"

namespace formula {

namespace {
HostDataCopyFn g_copyHostData = nullptr;
HostDataReleaseFn g_releaseHostData = nullptr;
}

void SetHostDataCopy(HostDataCopyFn fn) { g_copyHostData = fn; }
void SetHostDataRelease(HostDataReleaseFn fn) { g_releaseHostData = fn; }

DoubleValue::DoubleValue(const DoubleValue& other)
    : value(other.value), handle(other.handle && g_copyHostData ? g_copyHostData(other.handle) : 0)
{
}

DoubleValue& DoubleValue::operator=(const DoubleValue& other)
{
    if (this == &other)
        return *this;
    ReleaseData();
    value = other.value;
    handle = other.handle && g_copyHostData ? g_copyHostData(other.handle) : 0;
    return *this;
}

void DoubleValue::ReleaseData()
{
    if (handle == 0)
        return;
    if (g_releaseHostData)
        g_releaseHostData(handle);
    handle = 0;
}

} // namespace formula
