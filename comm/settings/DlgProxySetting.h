// The proxy entry dialog: address, port, user, password, name and type of one proxy.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kIddProxySetting = 130;
inline constexpr int kIdcProxyName = 1070;
inline constexpr int kIdcProxyUser = 1036;
inline constexpr int kIdcTypeSocks4 = 1093;
inline constexpr int kIdcTypeHttpConnect = 1092;
inline constexpr int kIdcTypeSocks5 = 11002;
inline constexpr int kIdcTypeHttpGet = 1094;
inline constexpr int kIdcTypeSocks4A = 1095;
// The proxy types the dialog offers (the tunnel type is 3).
inline constexpr int kProxyTypeHttpConnect = 1;
inline constexpr int kProxyTypeHttpGet = 3;
// Section names of proxies: "代理", then "1-" and the name; "代理0..." are preset entries.
inline constexpr const char* kProxySectionPrefix = "代理";
inline constexpr const char* kProxyUserMark = "1-";
inline constexpr const char* kProxyPresetPrefix = "代理0";

// "代理1-" + name.
std::string MakeProxySectionName(const std::string& name);

class CDlgProxySetting : public COstBaseDialog {
public:
    explicit CDlgProxySetting(plat::Window* parent);

    std::string m_strAddress;
    std::int32_t m_nPort = 0;
    std::string m_strUser;
    std::string m_strPassword;
    std::string m_strName;
    std::int32_t m_nType = 0;
    std::string m_strOldName;
    std::string m_strSection;  // after OK

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void OnOK() override;
};
