// The settings object's lookups in other tables: resource texts, window help texts, the font
// size steps of commands and the market tables' command ids.
#include "common/settings/PublicData.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/instruments/MarketTypes.h"
#include "platform/controls/Resources.h"

#include <optional>

namespace {

constexpr const char* kHelpFileName = "HelpID.cfg";

} // namespace

std::string CPublicData::GetHelpText(const std::string& name)
{
    return GetHelpIdText(GetUserDataPath(kFolderSetting) + kHelpFileName, name);
}

int CPublicData::LoadResourceText(std::string& out, uint32_t id, const char* type) const
{
    const std::optional<std::string> bytes =
        plat::resources::raw(type ? std::string_view(type) : plat::RT_HTML, id);
    if (!bytes)
        return 0;
    out = *bytes;
    return 1;
}

int CPublicData::GetMarketOfCommandId(int commandId) const
{
    return ::GetMarketOfCommandId(commandId);
}

int CPublicData::GetTypeCommandId(int category, int subType) const
{
    return ::GetTypeCommandId(category, subType);
}
