#include "formula/manager/SharedObjects.h"

#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"

#include <memory>
#include <vector>

namespace formula {

namespace {

SharedObjectTable g_table;
bool g_ready = false;
void* g_codeMap = nullptr;
// The 190-row table unless a test puts another builder in its place.
SystemFunctionBuilder g_builder = BuildSystemFunctions;
// Maps made here when no host answers; kept for the life of the library, their values freed
// with them.
struct OwnMapDeleter {
    void operator()(CMapVariabile* map) const { FreeVariableMap(map, true); }
};
using OwnMap = std::unique_ptr<CMapVariabile, OwnMapDeleter>;
OwnMap g_ownFormulas, g_ownVariables, g_ownFunctions;

} // namespace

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

bool LoadHostString(uint32_t id, std::string& out) { return LoadHostString(HostAlloc, HostFree, id, out); }

void SetSystemFunctionBuilder(SystemFunctionBuilder builder) { g_builder = builder; }

bool SharedObjectsReady() { return g_ready; }

void ForgetSharedObjects()
{
    g_ready = false;
    g_table = SharedObjectTable();
    g_codeMap = nullptr;
}

const SharedObjectTable& SharedObjects() { return g_table; }

void* SharedCodeMap() { return g_codeMap; }

const FieldDictionary* SharedFieldDictionary() { return static_cast<const FieldDictionary*>(g_table.support); }

CMapVariabile* InitSharedObjects(const CompileDataSender& sendToMain)
{
    if (g_ready)
        return g_table.formulas;
    g_ready = true;
    SetCompileDataSender(sendToMain);
    const auto* answer = sendToMain ? static_cast<const std::vector<void*>*>(sendToMain(0, nullptr)) : nullptr;
    SharedObjectTable taken;
    if (answer && taken.FromEntries(*answer) && taken.formulas && taken.variables && taken.functions) {
        g_table = taken;
        // Entry 10 is the address of the host's code-map variable: read once, now.
        g_codeMap = taken.frameRecord ? *static_cast<void* const*>(taken.frameRecord) : nullptr;
    } else if (SharedFormulaMap() && SharedVariableMap() && SharedFunctionMap()) {
        // No table, but the maps in the engine are set already (the program shares the engine):
        // they are kept, not replaced by empty ones.
        g_table = SharedObjectTable();
        g_table.formulas = SharedFormulaMap();
        g_table.variables = SharedVariableMap();
        g_table.functions = SharedFunctionMap();
    } else {
        g_ownFormulas = OwnMap(new CMapVariabile);
        g_ownVariables = OwnMap(new CMapVariabile);
        g_ownFunctions = OwnMap(new CMapVariabile);
        g_table = SharedObjectTable();
        g_table.formulas = g_ownFormulas.get();
        g_table.variables = g_ownVariables.get();
        g_table.functions = g_ownFunctions.get();
    }
    if (!g_table.alloc || !g_table.free) {
        g_table.alloc = DefaultHostAlloc;
        g_table.free = DefaultHostFree;
    }
    SetHostEntries(g_table.alloc, g_table.free);
    if (g_builder)
        g_builder(g_table.functions);
    SetSharedMaps(g_table.formulas, g_table.variables, g_table.functions);
    return g_table.formulas;
}

} // namespace formula
