// The communication settings sheet of the options entry, and the notices around it.
#pragma once

#include "common/settings/CommSettingsRecords.h"
#include "platform/ui/Messages.h"

#include <string>

class CCommunicationDllApp;

// Section of Brannock.ini with the market switches.
inline constexpr const char* kMarketSwitchSection = "通讯设置-市场分类开关";
// Its key of the trading servers.
inline constexpr const char* kTradingSwitchKey = "交易";

struct CommSheetRequest {
    plat::WindowId parent = 0;
    CommConnectInfo* block = nullptr;  // the caller's connect block, or null
    int flags = 0;
    bool offerAddressPage = false;
    bool notify = false;
    std::string subTitle;
};

// 1 when the sheet was closed with OK, else 0; 0 at once off the UI thread, where no window
// may be made.
int ShowCommSettingsSheet(CCommunicationDllApp& app, const CommSheetRequest& request);
