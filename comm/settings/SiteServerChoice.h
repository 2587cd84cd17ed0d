// The current server and the main login kind kept in the site record.
#pragma once

#include "common/settings/CommSettingsRecords.h"

#include <cstddef>
#include <string>

class CKtConfigBase;

// The byte of kind 7 beside the six main-login-kind bytes at 776.
inline constexpr std::size_t kMainLoginKind7 = 1204;

// Get (set false): the current server key of the kind. Set: the kind's slot takes
// KindName + "-" + name (cut to the slot), written through config when write is set; returns "".
std::string SiteCurrentServer(CommSiteInfo& site, int kind, bool set, const std::string& name, bool write,
                              CKtConfigBase* config = nullptr);
// The main login kind: the sum of the six bytes; 0 or less makes kind 1 the main one.
int MainLoginKind(CommSiteInfo& site);
// Clears the seven main-login-kind bytes, then stores value in the byte at offset.
void SetMainLoginKind(CommSiteInfo& site, std::size_t offset, std::uint8_t value);
