#include "frame/download/DownloadResources.h"

#include "frame/download/UpgradeCheck.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

const plat::StringResource kDownloadStrings[] = {
    {IDS_VERSION_FILE_COMMENT, ";说明\r\n;按Ctrl+Shift+Alt+F11快键产生此版本信息文件\r\n;如使用HTTP升级方式，那么请正确设置其URL路径\r\n"
                               ";如果全用TCP方式下载，那么可直接将此文件内容使用到升级配置中\r\n"},
    // The installation names its update server in the profile; this address is only a placeholder.
    {IDS_UPDATE_BASE_URL, "http://update.orvex.invalid/update/"},
};

}  // namespace

void RegisterDownloadResources()
{
    static std::once_flag once;
    std::call_once(once, [] { plat::resources::addStrings(kDownloadStrings); });
}
