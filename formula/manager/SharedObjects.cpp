#include "formula/manager/SharedObjects.h"

#include "formula/engine/DoubleValue.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace formula {

namespace {

inline constexpr size_t kHolderRecordSize = 24;
inline constexpr size_t kListRecordSize = 28;
inline constexpr size_t kBlockSize = 256;
// A series longer than this is refused rather than allocated.
inline constexpr uintptr_t kMaxSeriesCount = 64u * 1024 * 1024;

SharedObjectTable g_table;
bool g_ready = false;
SystemFunctionBuilder g_builder = nullptr;
// Maps made here when no host answers; kept for the life of the process.
std::unique_ptr<CMapVariabile> g_ownFormulas, g_ownVariables, g_ownFunctions;

} // namespace

void* DefaultHostAlloc(uintptr_t arg, int kind)
{
    switch (kind) {
    case kHostZeroBlock:
        return arg ? std::calloc(1, arg) : nullptr;
    case kHostBlock256:
    case kHostListRecord: {
        // The block is appended to the given array of block pointers.
        auto* array = reinterpret_cast<std::vector<void*>*>(arg);
        void* block = std::calloc(1, kind == kHostBlock256 ? kBlockSize : kListRecordSize);
        if (array && block)
            array->push_back(block);
        return block;
    }
    case kHostHolderRecord: {
        void* record = std::calloc(1, kHolderRecordSize);
        if (record && arg)
            std::memcpy(record, reinterpret_cast<const void*>(arg), kHolderRecordSize);
        return record;
    }
    case kHostSeries: {
        if (arg == 0 || arg > kMaxSeriesCount)
            return nullptr;
        return new DoubleValue[arg]; // each holds the no-value marker
    }
    case kHostEmptyText:
        return new std::string();
    case kHostTextCopy:
        return arg ? new std::string(*reinterpret_cast<const std::string*>(arg)) : new std::string();
    default:
        return nullptr;
    }
}

void DefaultHostFree(void* pointer, int kind)
{
    if (!pointer)
        return;
    switch (kind) {
    case kHostSeries:
        delete[] static_cast<DoubleValue*>(pointer);
        break;
    case kHostEmptyText:
    case kHostTextCopy:
        delete static_cast<std::string*>(pointer);
        break;
    case kHostZeroBlock:
    case kHostBlock256:
    case kHostListRecord:
    case kHostHolderRecord:
        std::free(pointer);
        break;
    default:
        break;
    }
}

void* HostAlloc(uintptr_t arg, int kind)
{
    HostAllocFn fn = g_table.alloc ? g_table.alloc : DefaultHostAlloc;
    return fn(arg, kind);
}

void HostFree(void* pointer, int kind)
{
    HostFreeFn fn = g_table.free ? g_table.free : DefaultHostFree;
    fn(pointer, kind);
}

bool LoadHostString(HostAllocFn alloc, HostFreeFn free, uint32_t id, std::string& out)
{
    if (!alloc || !free)
        return false;
    auto* text = static_cast<std::string*>(alloc(id, kHostResourceText));
    if (!text)
        return false;
    out = *text;
    free(text, kHostResourceText);
    return true;
}

bool LoadHostString(uint32_t id, std::string& out)
{
    return LoadHostString(HostAlloc, HostFree, id, out);
}

void SetSystemFunctionBuilder(SystemFunctionBuilder builder) { g_builder = builder; }

bool SharedObjectsReady() { return g_ready; }

const SharedObjectTable& SharedObjects() { return g_table; }

CMapVariabile* InitSharedObjects(const CompileDataSender& sendToMain)
{
    if (g_ready)
        return g_table.formulas;
    g_ready = true;
    auto* answer = sendToMain ? static_cast<SharedObjectTable*>(sendToMain(0, nullptr)) : nullptr;
    if (answer && answer->formulas && answer->variables && answer->functions) {
        g_table = *answer;
    } else {
        g_ownFormulas = std::make_unique<CMapVariabile>();
        g_ownVariables = std::make_unique<CMapVariabile>();
        g_ownFunctions = std::make_unique<CMapVariabile>();
        g_table = SharedObjectTable();
        g_table.formulas = g_ownFormulas.get();
        g_table.variables = g_ownVariables.get();
        g_table.functions = g_ownFunctions.get();
    }
    if (!g_table.alloc || !g_table.free) {
        g_table.alloc = DefaultHostAlloc;
        g_table.free = DefaultHostFree;
    }
    if (g_builder)
        g_builder(g_table.functions);
    SetSharedMaps(g_table.formulas, g_table.variables, g_table.functions);
    return g_table.formulas;
}

} // namespace formula
