#include "frame/ExternalLaunch.h"

#include "common/RunLog.h"
#include "common/bindings/ExternalProgram.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"

int LaunchExternal(const std::string& path, const std::string& parameters,
                   const std::string& folder, int /*option*/)
{
    if (path.empty()) return 0;
    if (plat::equalsNoCase(plat::extensionOf(path), ".dll")) {
        // The original hands libraries to a loader program with their parameters; no library
        // is run from here.
        WriteRunLog("外部程序: 不运行库 \"" + path + "\"");
        return 0;
    }
    const std::string wanted = plat::toUpperAscii(path);
    for (const plat::ProcessInfo& process : plat::listProcesses())
        if (!process.exePath.empty() &&
            plat::toUpperAscii(process.exePath).find(wanted) != std::string::npos)
            return kLaunchAlreadyRunning;
    return CExternalProgram::Launch(path, parameters, folder) > 0 ? kLaunchStarted : 0;
}
