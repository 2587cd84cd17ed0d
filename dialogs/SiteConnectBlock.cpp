#include "dialogs/SiteConnectBlock.h"

#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/CommDataManager.h"

bool LoadSiteConnectBlock(CommConnectInfo& block, int kind)
{
    if (kind == -1) kind = CountEnabledMarkets();
    CommConnectInfo loaded = block;
    CKtConfigBase config;
    if (!config.LoadCurrentServer(loaded, kind, &CommSiteRecord(), CommIniPath())) return false;
    block = loaded;
    return true;
}
