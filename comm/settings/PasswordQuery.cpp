#include "comm/settings/PasswordQuery.h"

#include "comm/core/KtCommunication.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/UserPwdSearchDlg.h"
#include "data/comm/CommLibraryAbi.h"
#include "platform/ui/App.h"

int ShowPasswordQuery(std::uint32_t session)
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app || !plat::App::isUiThread())
        return 0;
    app->ReloadSiteInfo();
    const std::string user = app->m_siteInfo.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth);
    CUserPwdSearchDlg* shown = nullptr;
    CUserPwdSearchDlg dialog(user, [&shown, session](const ByteBuffer& record) {
        CKtCommunication* comm = CKtCommunication::GetThreadObject();
        if (comm->SendData(session, record.Data(), record.Length()) > 0 || !shown)
            return;
        plat::sendMessage(shown->id(), plat::registerMessage(kCommDataMessageName), 1,
                          reinterpret_cast<plat::LParam>(kPasswordQueryNoSession));
    });
    shown = &dialog;
    dialog.DoModal();
    return 0;
}
