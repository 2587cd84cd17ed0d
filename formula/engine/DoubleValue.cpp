#include "formula/engine/DoubleValue.h"

namespace formula {

namespace {
HostDataCopyFn g_copyHostData = nullptr;
HostDataReleaseFn g_releaseHostData = nullptr;
}

void SetHostDataCopy(HostDataCopyFn fn) { g_copyHostData = fn; }
void SetHostDataRelease(HostDataReleaseFn fn) { g_releaseHostData = fn; }

uint32_t DoubleValue::CopyHandle(uint32_t h) { return g_copyHostData ? g_copyHostData(h) : 0; }

void DoubleValue::ReleaseData()
{
    if (handle == 0)
        return;
    if (g_releaseHostData)
        g_releaseHostData(handle);
    handle = 0;
}

} // namespace formula
