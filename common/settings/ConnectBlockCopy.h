// Copy of a communication site's server choice into a connect block before connecting.
#pragma once

#include "common/settings/CommSettingsRecords.h"

// Name, address and port from the source; user, password and login-data flag from the site
// when its use-own-login switch is set, else from the source. 1; 0 and no change without a source.
int CopySiteToConnectBlock(CommConnectInfo* target, const CommConnectInfo* source, const CommSiteInfo* site);
