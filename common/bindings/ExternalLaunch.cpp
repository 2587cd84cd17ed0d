#include "common/bindings/ExternalLaunch.h"

#include "common/RunLog.h"
#include "common/bindings/ExternalProgram.h"
#include "common/bindings/WicklowBinding.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPluginExtension = "dll";
constexpr const char* kPluginLibraryExtension = ".so";

// The extension after the last "." with leading blanks removed.
std::string launchExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = path.substr(dot + 1);
    ext.erase(0, ext.find_first_not_of(' '));
    return ext;
}

std::map<std::string, std::unique_ptr<WicklowBinding>>& pluginBindings()
{
    static std::map<std::string, std::unique_ptr<WicklowBinding>> bindings;
    return bindings;
}

int g_lastStarted = 0;
std::string g_lastStartedPath;

} // namespace

int LastStartedProcess() { return g_lastStarted; }
const std::string& LastStartedPath() { return g_lastStartedPath; }

int FindRunningCopy(const std::string& path)
{
    const std::vector<plat::ProcessId> running = plat::findProcessesByPath(plat::nativePath(path));
    return running.empty() ? 0 : running.front();
}

WicklowBinding* GetDllBinding(const std::string& name)
{
    // A bare name only: a folder in the link could reach any library on the machine.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return nullptr;
    auto& bindings = pluginBindings();
    auto found = bindings.find(name);
    if (found != bindings.end()) return found->second.get();
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    auto binding = std::make_unique<WicklowBinding>(stem + kPluginLibraryExtension);
    if (!binding->IsLoaded()) WriteRunLog("plug-in library not loaded: " + name);
    return bindings.emplace(name, std::move(binding)).first->second.get();
}

int LaunchExternal(const std::string& path, const std::string& parameters, const std::string& folder,
                   const std::string& number)
{
    if (path.empty()) return 0;
    const std::string ext = launchExtension(path);
    if (ext.empty() && path.find_first_not_of(' ') == std::string::npos) return 0;
    if (plat::equalsNoCase(ext, kPluginExtension)) {
        WicklowBinding* binding = GetDllBinding(path);
        if (!binding) WriteRunLog("plug-in library refused: " + path);
        if (parameters.empty() || number.empty() || !binding) return 0;
        InfoDataBuffer buffer;
        buffer.SetText(parameters);
        std::int32_t out = 0;
        return int(binding->GetOutData(&buffer, &out, std::int32_t(std::atoi(number.c_str()))));
    }
    if (const int running = FindRunningCopy(path)) {
        if (CExternalProgram::ActivateWindowByTitleEx(std::uint32_t(running))) return kLaunchAlreadyRunning;
    }
    g_lastStarted = 0;
    const int pid = CExternalProgram::Launch(path, parameters, folder);
    if (pid > 0) {
        g_lastStarted = pid;
        g_lastStartedPath = path;
    }
    return pid > 0 ? kLaunchStarted : 0;
}
