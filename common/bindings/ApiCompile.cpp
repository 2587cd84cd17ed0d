#include "common/bindings/ApiCompile.h"

#include "common/bindings/NamedLibrary.h"
#include "common/comm/CommLibraryAbi.h"

namespace {

std::string& LibraryName()
{
    static std::string name = kFormulaLibraryName;
    return name;
}

} // namespace

void CApiCompile::SetLibraryName(const std::string& name) { LibraryName() = name.empty() ? kFormulaLibraryName : name; }

CApiCompile::~CApiCompile() = default;

int CApiCompile::LoadCompiler()
{
    if (m_library.isLoaded())
        return 1;
    if (!LoadNamedLibrary(m_library, LibraryName()))
        ExitForMissingLibrary(NamedLibraryPath(LibraryName()), m_library.error(), kExitNoFormulaLibrary);
    ResolveExports();
    return 1;
}

bool CApiCompile::TryLoadCompiler()
{
    if (!m_library.isLoaded()) {
        if (!LoadNamedLibrary(m_library, LibraryName())) return false;
        ResolveExports();
    }
    return true;
}

void CApiCompile::ResolveExports()
{
    m_close = reinterpret_cast<OstCloseCompileFn>(m_library.resolve("OstCloseCompile"));
    m_openExpress = reinterpret_cast<OstOpenExpressFn>(m_library.resolve("OstOpenExpress"));
    m_openCompile = reinterpret_cast<OstOpenCompileFn>(m_library.resolve("OstOpenCompile"));
    m_onMessage = reinterpret_cast<OstOnMessageFn>(m_library.resolve("OstOnMessage"));
    m_setColor = reinterpret_cast<SetControlColorFn>(m_library.resolve("SetControlColor"));
    m_show = reinterpret_cast<KtShowExpressionFn>(m_library.resolve("KtShowExpression"));
    m_find = reinterpret_cast<KtFindExpressionFn>(m_library.resolve("KtFindExpression"));
}

std::intptr_t CApiCompile::OpenExpress(int mode, void* request)
{
    if (!m_openExpress)
        LoadCompiler();
    if (!m_openExpress)
        return 0;
    CommSendRecord record;
    record.data = request;
    record.length = 0;
    return m_openExpress(mode, &record);
}

std::intptr_t CApiCompile::OpenExpressIfBound(int mode, void* request)
{
    if (!TryLoadCompiler()) return 0;
    return OpenExpress(mode, request);
}

std::intptr_t CApiCompile::OpenCompile(std::intptr_t window, void* data, int flag)
{
    return m_openCompile ? m_openCompile(window, static_cast<int**>(data), flag) : 0;
}

std::intptr_t CApiCompile::OnMessage(std::intptr_t a, std::intptr_t b, std::intptr_t c)
{
    return m_onMessage ? m_onMessage(a, b, c) : 0;
}

void CApiCompile::SetControlColor(int kind, void* table)
{
    if (m_setColor)
        m_setColor(kind, table);
}

std::intptr_t CApiCompile::FindExpression(const std::string* name)
{
    return m_find ? reinterpret_cast<std::intptr_t>(m_find(name)) : 0;
}

void CApiCompile::CloseCompile(int a)
{
    if (m_close)
        m_close(a);
}

CApiCompile*& ApiCompileInstance()
{
    static CApiCompile* instance = new CApiCompile;
    return instance;
}

CApiCompile* BoundApiCompile()
{
    CApiCompile* api = ApiCompileInstance();
    return api && api->IsLoaded() ? api : nullptr;
}
