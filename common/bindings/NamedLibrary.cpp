#include "common/bindings/NamedLibrary.h"

#include "common/RunLog.h"
#include "platform/base/Path.h"

#include <cstdio>
#include <cstdlib>

std::string NamedLibraryPath(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.front() == '/')
        return name;
    return plat::resolvePath(plat::programDir() + plat::nativePath(name));
}

bool LoadNamedLibrary(plat::Library& library, const std::string& name)
{
    const std::string path = NamedLibraryPath(name);
    return !path.empty() && library.load(path);
}

void ExitForMissingLibrary(const std::string& path, const std::string& error, int status)
{
    WriteRunLog("库装载失败: " + path + " " + error);
    CloseRunLog();
    std::fprintf(stderr, "library missing: %s\n", path.c_str());
    std::fflush(stderr);
    std::_Exit(status);
}
