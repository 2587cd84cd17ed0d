#include "frame/download/ExpressDownload.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "frame/download/DownloadMessages.h"
#include "frame/download/HttpDownload.h"
#include "info/web/LoginCredentials.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"

std::string ExpressDownloadAddress(const std::string& link)
{
    const std::string file = GetUserDataPath(kFolderSetting) + kExpressAddrFile;
    const std::string marker = IniReadString(kExpressSection, kExpressMarkerKey, {}, file);
    // The marker in any letter case; the user's part carries the account placeholders.
    if (marker.empty() || plat::toLowerAscii(link).find(plat::toLowerAscii(marker)) == std::string::npos ||
        !plat::isWebUrl(link))
        return {};
    return link + ExpandAccountPlaceholders(IniReadString(kExpressSection, kExpressUserKey, {}, file));
}

bool StartExpressDownload(const std::string& link, plat::WindowId mainWindow)
{
    const std::string address = ExpressDownloadAddress(link);
    if (address.empty())
        return false;
    return StartHttpDownload(address, {}, {}, static_cast<std::int32_t>(kImportExpressFormula), 0, mainWindow,
                             plat::registerMessage(kDownloadKtMessage));
}
