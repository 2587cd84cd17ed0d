#include "comm/settings/PropertyPageSetting.h"

#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/DlgAddBrantle.h"
#include "comm/settings/DlgItemState.h"
#include "comm/settings/NALDlgProxyList.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DataExchange.h"

#include <string>
#include <vector>

namespace {

plat::DialogTemplate MakeSettingTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddSettingPage;
    t.caption = "高级设置";
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 280, 196};
    t.checkBox("使用浏览器的网络设置", kIdcUseBrowserSettings, {10, 10, 200, 10});
    t.checkBox("使用拨号网络", kIdcUseDialup, {10, 28, 80, 10});
    t.comboBox(kIdcDialupEntries, {94, 26, 176, 80}, plat::CBS_DROPDOWNLIST);
    t.checkBox("使用代理服务器", kIdcUseProxy, {10, 48, 80, 10});
    t.pushButton("设置(&S)", kIdcProxySettings, {94, 46, 60, 14});
    t.checkBox("断线时自动重连", kIdcReconnect, {10, 70, 120, 10});
    t.checkBox("且自动选择最快站点", kIdcFastestSite, {24, 86, 150, 10});
    t.checkBox("统一登陆(所有站点以登陆框用户、密码设置登陆)", kIdcUnifiedLogin, {10, 104, 260, 10});
    t.comboBox(kIdcOperator, {10, 122, 100, 60}, plat::CBS_DROPDOWNLIST);
    t.checkBox("启动时提示选择运营商", kIdcAskOperator, {116, 124, 120, 10});
    t.pushButton("连接速度测试(&T)", kIdcSpeedTest, {10, 142, 90, 14});
    return t;
}

}  // namespace

CPropertyPageSetting::CPropertyPageSetting(CCommunicationDllApp& app) : COstPropertyPage(MakeSettingTemplate()), m_app(app) {}

bool CPropertyPageSetting::OnInitDialog()
{
    const CommSiteInfo& site = m_app.m_siteInfo;
    checkDlgButton(kIdcUseBrowserSettings, site.U8(CommSiteInfo::kUseSystemSettings) ? 1 : 0);
    for (int id : {kIdcUseBrowserSettings, kIdcUseDialup, kIdcUseProxy})
        EnableDlgItem(*this, id, false);

    checkDlgButton(kIdcUseDialup, site.U8(CommSiteInfo::kUseDialup) ? 1 : 0);
    EnableDlgItem(*this, kIdcDialupEntries, site.U8(CommSiteInfo::kUseDialup) != 0);
    if (auto* entries = itemAs<plat::ComboBox>(kIdcDialupEntries); entries && m_app.IsDialupBound()) {
        const std::string stored(plat::trimBlanks(
            plat::fromGbk(site.RawText(CommSiteInfo::kDialupEntry, CommSiteInfo::kDialupEntryWidth))));
        int chosen = -1;
        for (const std::string& name : m_app.EnumDialupEntries()) {
            const int at = entries->addString(name);
            if (chosen < 0 && plat::equalsNoCase(plat::trimBlanks(name), stored))
                chosen = at;
        }
        if (entries->getCount() > 0)
            entries->setCurSel(chosen < 0 ? 0 : chosen);
    }

    checkDlgButton(kIdcUseProxy, site.U8(CommSiteInfo::kUseProxy) ? 1 : 0);
    EnableDlgItem(*this, kIdcProxySettings, site.U8(CommSiteInfo::kUseProxy) != 0);

    checkDlgButton(kIdcReconnect, site.U8(CommSiteInfo::kExplicitLogin) ? 1 : 0);
    checkDlgButton(kIdcFastestSite, site.U8(kSiteFastestSite) ? 1 : 0);
    EnableDlgItem(*this, kIdcFastestSite, site.U8(CommSiteInfo::kExplicitLogin) != 0);

    checkDlgButton(kIdcUnifiedLogin, site.U8(CommSiteInfo::kUseSiteLogin) ? 1 : 0);
    ShowDlgItem(*this, kIdcUnifiedLogin, false);

    if (auto* ops = itemAs<plat::ComboBox>(kIdcOperator)) {
        for (const char* name : kLineKindNames)
            ops->addString(name);
        const int stored = site.U8(kSiteOperator);
        if (stored >= 0 && stored < ops->getCount())
            ops->setCurSel(stored);
    }
    checkDlgButton(kIdcAskOperator, site.U8(kSiteAskOperator) ? 1 : 0);
    for (int id : {kIdcOperator, kIdcAskOperator, kIdcSpeedTest})
        ShowDlgItem(*this, id, false);
    return true;
}

void CPropertyPageSetting::doDataExchange(plat::DataExchange& dx)
{
    if (!dx.saving())
        return;
    CommSiteInfo& site = m_app.m_siteInfo;
    if (const auto* entries = itemAs<plat::ComboBox>(kIdcDialupEntries); entries && entries->getCurSel() >= 0) {
        const std::string name = plat::toGbk(entries->getLBText(entries->getCurSel()));
        site.SetRawText(CommSiteInfo::kDialupEntry, CommSiteInfo::kDialupEntryWidth,
                        plat::gbkCut(name, CommSiteInfo::kDialupEntryWidth));
    }
    site.SetU8(CommSiteInfo::kUseDialup, isDlgButtonChecked(kIdcUseDialup) ? 1 : 0);
    site.SetU8(CommSiteInfo::kUseProxy, isDlgButtonChecked(kIdcUseProxy) ? 1 : 0);
    const auto* ops = itemAs<plat::ComboBox>(kIdcOperator);
    const int op = ops ? ops->getCurSel() : -1;
    site.SetU8(kSiteOperator, std::uint8_t(op < 0 ? 0 : op));
    site.SetU8(kSiteAskOperator, isDlgButtonChecked(kIdcAskOperator) ? 1 : 0);
}

bool CPropertyPageSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code != plat::BN_CLICKED)
        return COstPropertyPage::onCommand(id, code, from);
    CommSiteInfo& site = m_app.m_siteInfo;
    switch (int(id)) {
    case kIdcReconnect: {
        const bool on = isDlgButtonChecked(kIdcReconnect) != 0;
        site.SetU8(CommSiteInfo::kExplicitLogin, on ? 1 : 0);
        EnableDlgItem(*this, kIdcFastestSite, on);
        return true;
    }
    case kIdcFastestSite:
        site.SetU8(kSiteFastestSite, isDlgButtonChecked(kIdcFastestSite) ? 1 : 0);
        return true;
    case kIdcUnifiedLogin:
        site.SetU8(CommSiteInfo::kUseSiteLogin, isDlgButtonChecked(kIdcUnifiedLogin) ? 1 : 0);
        return true;
    case kIdcProxySettings: {
        NALDlgProxyList dlg(this);
        dlg.DoModal();
        return true;
    }
    case kIdcUseBrowserSettings:
    case kIdcUseDialup:
    case kIdcUseProxy:
        return true;  // shown read-only
    default:
        return COstPropertyPage::onCommand(id, code, from);
    }
}
