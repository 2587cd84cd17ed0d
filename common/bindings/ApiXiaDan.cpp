#include "common/bindings/ApiXiaDan.h"

#include "common/RunLog.h"
#include "common/bindings/NamedLibrary.h"

#include <exception>

namespace {

// An exception must not cross into the program from the outside library: it counts as a
// failed call.
template <typename Result, typename Call>
Result CallMercantGuarded(const char* name, Result failed, Call&& call)
{
    try {
        return call();
    } catch (const std::exception& e) {
        WriteRunLog(std::string("Mercant ") + name + ": " + e.what());
    } catch (...) {
        WriteRunLog(std::string("Mercant ") + name + ": exception");
    }
    return failed;
}

} // namespace

bool CApiXiaDan::Load(const std::string& name)
{
    if (m_library.isLoaded()) return true;
    if (!LoadNamedLibrary(m_library, name)) return false;
    DLLMercant = m_library.resolveFunction<void*(std::int32_t)>("DLLMercant");
    Login = m_library.resolveFunction<std::int32_t(std::int32_t)>("Login");
    LoginEx = m_library.resolveFunction<std::int32_t(std::int32_t, char*)>("LoginEx");
    KillMercant = m_library.resolveFunction<std::int32_t(std::int32_t)>("KillMercant");
    return DLLMercant && Login;
}

void* CApiXiaDan::CallDLLMercant(std::int32_t argument)
{
    if (!DLLMercant) return nullptr;
    return CallMercantGuarded<void*>("DLLMercant", nullptr, [&] { return DLLMercant(argument); });
}

std::int32_t CApiXiaDan::CallLogin(std::int32_t argument)
{
    if (!Login) return 0;
    return CallMercantGuarded<std::int32_t>("Login", 0, [&] { return Login(argument); });
}

std::int32_t CApiXiaDan::CallLoginEx(std::int32_t argument)
{
    if (!LoginEx) return 0;
    return CallMercantGuarded<std::int32_t>("LoginEx", 0, [&] { return LoginEx(argument, m_szLoginAnswer); });
}

std::int32_t CApiXiaDan::CallKillMercant(std::int32_t argument)
{
    if (!KillMercant) return 0;
    return CallMercantGuarded<std::int32_t>("KillMercant", 0, [&] { return KillMercant(argument); });
}

CApiXiaDan& GetApiXiaDan()
{
    static CApiXiaDan binding;
    return binding;
}
