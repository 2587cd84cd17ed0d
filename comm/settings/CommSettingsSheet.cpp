#include "comm/settings/CommSettingsSheet.h"

#include "comm/settings/CommunicationDllApp.h"
#include "common/settings/IniFile.h"
#include "controls/KtPropertySheetBase.h"
#include "data/comm/CommLibraryAbi.h"
#include "platform/ui/App.h"

namespace {

constexpr const char* kSheetCaption = "通讯设置";
constexpr const char* kTradingSwitch = "交易";
constexpr int kSheetImageSize = 32;
// A cancelled sheet gives back the current-server slots of kinds 1-5.
constexpr std::size_t kRestoredSlots = 5 * CommSiteInfo::kServerNameWidth;

void SendNotice(plat::WindowId host, const CommConnectInfo& block, std::int32_t code)
{
    CommHqjyNotice notice;
    notice.handle = block.I32(CommConnectInfo::kHandleOut);
    notice.code = code;
    notice.kind = block.I32(CommConnectInfo::kLoginType);
    plat::sendMessage(host, plat::registerMessage(kCommHqjyMessageName), 0,
                      reinterpret_cast<plat::LParam>(&notice));
}

}  // namespace

int ShowCommSettingsSheet(CCommunicationDllApp& app, const CommSheetRequest& request)
{
    if (!plat::App::isUiThread())
        return 0;
    app.ReloadSiteInfo();
    CommSiteInfo& site = app.m_siteInfo;
    site.SetU8(CommSiteInfo::kLoginDialogMarker, 0);

    std::string caption = kSheetCaption;
    if (!request.subTitle.empty())
        caption += " [" + request.subTitle + "]";
    CKtPropertySheetBase sheet(caption, plat::Window::fromId(request.parent), kSheetImageSize);
    // The server address page (when offered and the quotes switch is on) and the settings
    // page are added here as they are built.

    const CommSiteInfo before = site;
    const bool trading = IniGetIntDef(kMarketSwitchSection, kTradingSwitch, 0, app.m_brannockPath) != 0;
    const plat::WindowId host = plat::WindowId(site.U32(CommSiteInfo::kHostWindow));
    const bool tell = request.notify && trading && host != 0 && request.block;
    if (tell)
        SendNotice(host, *request.block, kCommHqjyBeforeSheet);
    else if (!request.notify || !trading)
        site.SetU32(CommSiteInfo::kHostWindow, 0);

    const int result = sheet.DoModal();
    if (result != plat::IDOK)
        site.CopyBytes(0, before.data(), kRestoredSlots);
    app.WriteSiteInfo(site);
    if (tell)
        SendNotice(host, *request.block, kCommHqjyAfterSheet);
    return result == plat::IDOK ? 1 : 0;
}
