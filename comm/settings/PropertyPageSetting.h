// The advanced settings page of the settings sheet: dial-up, proxy, reconnection and the
// broadband operator of the site record.
#pragma once

#include "controls/OstPropertyPage.h"

#include <cstdint>

class CCommunicationDllApp;

inline constexpr std::uint32_t kIddSettingPage = 11002;
inline constexpr int kIdcUseBrowserSettings = 1011;
inline constexpr int kIdcUseDialup = 1003;
inline constexpr int kIdcDialupEntries = 1005;
inline constexpr int kIdcUseProxy = 1010;
inline constexpr int kIdcProxySettings = 1015;
inline constexpr int kIdcReconnect = 11005;
inline constexpr int kIdcFastestSite = 11004;
inline constexpr int kIdcUnifiedLogin = 11006;
inline constexpr int kIdcAskOperator = 11037;
inline constexpr int kIdcSpeedTest = 11035;
// The bytes of the site record this page edits that the record type does not name.
inline constexpr std::size_t kSiteFastestSite = 782;
inline constexpr std::size_t kSiteOperator = 1199;
inline constexpr std::size_t kSiteAskOperator = 1200;

class CPropertyPageSetting : public COstPropertyPage {
public:
    explicit CPropertyPageSetting(CCommunicationDllApp& app);

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    CCommunicationDllApp& m_app;
};
