#include "comm/settings/SiteServerChoice.h"

#include "comm/settings/ServerKinds.h"
#include "common/settings/KtConfigBase.h"
#include "platform/base/Text.h"

namespace {

constexpr int kMainLoginBytes = 6;

}  // namespace

std::string SiteCurrentServer(CommSiteInfo& site, int kind, bool set, const std::string& name, bool write,
                              CKtConfigBase* config)
{
    // Every kind 1-7 has its own slot, so kinds 6 and 7 keep their own names.
    const std::size_t slot = CommSiteInfo::ServerNameOffset(kind);
    if (!set)
        return CKtConfigBase::GetCurrentServerName(site, kind);
    const std::string key = plat::toGbk(MakeServerSectionName(kind, name));
    site.SetRawText(slot, CommSiteInfo::kServerNameWidth, plat::gbkCut(key, CommSiteInfo::kServerNameWidth));
    if (write && config)
        config->WriteSiteInfo(site);
    return {};
}

int MainLoginKind(CommSiteInfo& site)
{
    const auto sum = static_cast<std::int8_t>(site.SwitchSum());
    if (sum <= 0) {
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        return 1;
    }
    return sum;
}

void SetMainLoginKind(CommSiteInfo& site, std::size_t offset, std::uint8_t value)
{
    for (int i = 0; i < kMainLoginBytes; ++i)
        site.SetU8(CommSiteInfo::kKindSwitches + i, 0);
    site.SetU8(kMainLoginKind7, 0);
    site.SetU8(offset, value);
}
