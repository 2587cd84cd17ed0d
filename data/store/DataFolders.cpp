#include "data/store/DataFolders.h"

#include <mutex>

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/GatheredWrites.h"

namespace {

// Used when no application profile names the information provider.
constexpr const char* kDefaultInfoProvider = "lumo/";

constexpr const char* kInfoFolders[] = {
    "SHASE/", "SHASE/INFO2/", "SHASE/INFO1/", "SHASE/F10/",
    "SZNSE/", "SZNSE/INFO2/", "SZNSE/INFO1/", "SZNSE/F10/", "spec/",
};

struct DataRoots {
    std::mutex lock;
    bool ready = false;
    std::string afterClose;
    std::string intraday;
    std::string info;
};

DataRoots& roots()
{
    static DataRoots r;
    return r;
}

// The configured root with its trailing "/"; an empty setting is written back empty.
std::string readRoot(const std::string& file, const char* key)
{
    std::string value = IniGetStringDef(kDataRootSection, key, "", file);
    if (value.empty()) {
        IniWriteString(kDataRootSection, key, "", file);
        return value;
    }
    return plat::withSlash(value);
}

} // namespace

void InitDataFolders()
{
    DataRoots& r = roots();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.ready)
        return;
    const std::string file = plat::resolvePath(GetUserDataPath(kFolderSetting) + kDataRootFile);
    {
        const plat::profile::GatheredWrites gathered({file});
        r.afterClose = readRoot(file, kAfterCloseRootKey);
        r.intraday = readRoot(file, kIntradayRootKey);
    }
    if (r.afterClose.empty())
        r.afterClose = GetProgramDir() + "data/";
    if (r.intraday.empty())
        r.intraday = GetProgramDir() + "LOND/dat/";

    MakeDirectories(r.afterClose + "qsinfo/", true);
    MakeDirectories(r.afterClose + "OTHER/", true);
    MakeDirectories(r.intraday, true);

    std::string info = GetUserDataPath(kFolderCurrentInfoData);
    if (info.empty())
        info = GetUserDataPath(kFolderInfoData) + kDefaultInfoProvider;
    MakeDirectories(info, true);
    r.info = plat::withSlash(info);
    for (const char* sub : kInfoFolders)
        MakeDirectories(r.info + sub, false);
    r.ready = true;
}

void ResetDataFoldersForTests()
{
    DataRoots& r = roots();
    std::lock_guard<std::mutex> guard(r.lock);
    r.ready = false;
    r.afterClose.clear();
    r.intraday.clear();
    r.info.clear();
}

std::string AfterCloseDataPath()
{
    DataRoots& r = roots();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.afterClose;
}

std::string IntradayDataPath()
{
    DataRoots& r = roots();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.intraday;
}

std::string InfoDataPath()
{
    DataRoots& r = roots();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.info;
}
