#include "comm/settings/DlgProxySetting.h"

#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommSettingsSheet.h"
#include "comm/settings/CommunicationDllApp.h"
#include "common/settings/IniFile.h"
#include "platform/base/Text.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kCaption = "设置代理服务器";

struct TypeButton {
    int type;
    int id;
};
constexpr TypeButton kTypeButtons[] = {
    {0, kIdcTypeSocks4}, {kProxyTypeHttpConnect, kIdcTypeHttpConnect}, {2, kIdcTypeSocks5},
    {kProxyTypeHttpGet, kIdcTypeHttpGet}, {5, kIdcTypeSocks4A}};

plat::DialogTemplate MakeProxySettingTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddProxySetting;
    t.caption = kCaption;
    t.rect = {0, 0, 230, 150};
    t.ltext("服务器:", plat::IDC_STATIC, {10, 10, 50, 10});
    t.editText(kIdcAddress, {62, 8, 100, 13});
    t.ltext("端口:", plat::IDC_STATIC, {168, 10, 22, 10});
    t.editText(kIdcPort, {190, 8, 32, 13}, plat::ES_NUMBER);
    t.ltext("用户I&D:", plat::IDC_STATIC, {10, 28, 50, 10});
    t.editText(kIdcProxyUser, {62, 26, 100, 13});
    t.ltext("密码(&M):", plat::IDC_STATIC, {10, 46, 50, 10});
    t.editText(kIdcPassword, {62, 44, 100, 13}, plat::ES_PASSWORD);
    t.ltext("代理名称:", plat::IDC_STATIC, {10, 64, 50, 10});
    t.editText(kIdcProxyName, {62, 62, 100, 13});
    t.groupBox("类型", plat::IDC_STATIC, {8, 82, 214, 38});
    t.radioButton("Socks4", kIdcTypeSocks4, {14, 94, 40, 10});
    t.radioButton("HTTP<Connect>", kIdcTypeHttpConnect, {56, 94, 64, 10});
    t.radioButton("Socks5", kIdcTypeSocks5, {124, 94, 40, 10});
    t.radioButton("HTTP<Get>", kIdcTypeHttpGet, {14, 106, 50, 10});
    t.radioButton("Socks4A", kIdcTypeSocks4A, {70, 106, 40, 10});
    t.defPushButton("确定", plat::IDOK, {116, 128, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {172, 128, 50, 14});
    return t;
}

void ProxyHint(plat::Window* owner, const char* text)
{
    plat::messageBox(owner, text, kCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
}

}  // namespace

std::string MakeProxySectionName(const std::string& name)
{
    return std::string(kProxySectionPrefix) + kProxyUserMark + name;
}

CDlgProxySetting::CDlgProxySetting(plat::Window* parent) : COstBaseDialog(MakeProxySettingTemplate(), parent) {}

bool CDlgProxySetting::OnInitDialog()
{
    CCommunicationDllApp* app = GetCommApp();
    const bool getHidden = app && app->m_siteInfo.U32(CommSiteInfo::kHostWindow) != 0 &&
                           IniGetIntDef(kMarketSwitchSection, kTradingSwitchKey, 0, app->m_brannockPath) != 0;
    if (getHidden) {
        if (plat::Window* w = item(kIdcTypeHttpGet))
            w->show(plat::SW_HIDE);
    }
    int checkId = 0;
    for (const TypeButton& b : kTypeButtons) {
        if (b.type == m_nType)
            checkId = b.id;
    }
    if (getHidden && m_nType == kProxyTypeHttpGet)
        checkId = kIdcTypeHttpConnect;
    for (const TypeButton& b : kTypeButtons)
        checkDlgButton(b.id, b.id == checkId ? 1 : 0);
    m_strOldName = m_strName;
    return true;
}

void CDlgProxySetting::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kIdcAddress, m_strAddress);
    plat::ddxText(dx, kIdcProxyUser, m_strUser);
    plat::ddxText(dx, kIdcPassword, m_strPassword);
    plat::ddxText(dx, kIdcProxyName, m_strName);
    if (dx.saving())
        m_nPort = std::int32_t(std::strtol(getDlgItemText(kIdcPort).c_str(), nullptr, 10));
    else
        setDlgItemText(kIdcPort, std::to_string(m_nPort));
}

bool CDlgProxySetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        for (const TypeButton& b : kTypeButtons) {
            if (int(id) == b.id) {
                m_nType = b.type;
                return true;
            }
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgProxySetting::OnOK()
{
    if (m_strAddress.empty()) {
        ProxyHint(this, "请输入代理服务器的IP地址!");
        return;
    }
    if (m_nPort <= 0) {
        ProxyHint(this, "请输入代理服务器的端口号!");
        return;
    }
    if (m_strName.empty()) {
        ProxyHint(this, "请输入代理服务器的代理名称!");
        return;
    }
    m_strSection = MakeProxySectionName(m_strName);
    if (!plat::equalsNoCase(m_strName, m_strOldName)) {
        std::vector<std::string> sections;
        if (CCommunicationDllApp* app = GetCommApp())
            IniGetKeyNames(nullptr, sections, app->GetFileName());
        for (const std::string& section : sections) {
            if (!plat::equalsNoCase(section, m_strSection))
                continue;
            plat::messageBox(this, "该名称已经存在!");
            gotoDlgCtrl(item(kIdcProxyName));
            return;
        }
    }
    COstBaseDialog::OnOK();
}
