#include "comm/settings/CommSettingsSheet.h"

#include "comm/resources/CommResources.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/PropertyPageAddress.h"
#include "comm/settings/PropertyPageSetting.h"
#include "common/settings/IniFile.h"
#include "controls/KtPropertySheetBase.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"

#include <memory>

namespace {

constexpr const char* kSheetCaption = "通讯设置";
constexpr const char* kQuotesSwitch = "行情";
// The address page hears the caller's flags through this bit.
constexpr int kAddressPageFlag = 0x20;
constexpr plat::Color kPictureMask = 0xFF00FF;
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
    RegisterCommResources();
    std::unique_ptr<CPropertyPageAddress> address;
    if (request.offerAddressPage && IniGetIntDef(kMarketSwitchSection, kQuotesSwitch, 1, app.m_brannockPath) != 0) {
        address = std::make_unique<CPropertyPageAddress>(kIddAddressPage, request.flags & kAddressPageFlag, app);
        sheet.AddPage(*address, plat::resources::bitmap(kBitmapAddressPage, kCommResourceModule).value_or(plat::Image()),
                      kPictureMask);
        RegisterAddressPage(address.get());
    }
    CPropertyPageSetting setting(app);
    sheet.AddPage(setting, plat::resources::bitmap(kBitmapSettingsPage, kCommResourceModule).value_or(plat::Image()),
                  kPictureMask);

    const CommSiteInfo before = site;
    const bool trading = IniGetIntDef(kMarketSwitchSection, kTradingSwitchKey, 0, app.m_brannockPath) != 0;
    const plat::WindowId host = plat::WindowId(site.U32(CommSiteInfo::kHostWindow));
    const bool tell = request.notify && trading && host != 0 && request.block;
    if (tell)
        SendNotice(host, *request.block, kCommHqjyBeforeSheet);
    else if (!request.notify || !trading)
        site.SetU32(CommSiteInfo::kHostWindow, 0);

    const int result = sheet.DoModal();
    UnregisterAddressPages();
    if (result != plat::IDOK)
        site.CopyBytes(0, before.data(), kRestoredSlots);
    app.WriteSiteInfo(site);
    if (tell)
        SendNotice(host, *request.block, kCommHqjyAfterSheet);
    return result == plat::IDOK ? 1 : 0;
}
