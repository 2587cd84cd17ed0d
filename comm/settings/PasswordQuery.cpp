#include "comm/settings/PasswordQuery.h"

#include "comm/core/KtCommunication.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/UserPwdSearchDlg.h"
#include "common/comm/CommLibraryAbi.h"
#include "comm/settings/ByteBuffer.h"
#include "platform/ui/App.h"

#include <mutex>

namespace {

// The open query dialog and its session; one query at a time, as the dialog is modal. The
// session layer may ask from its own thread.
std::mutex g_queryMutex;
const CUserPwdSearchDlg* g_queryDialog = nullptr;
std::uint32_t g_querySession = 0;

}  // namespace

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
    struct Receiver {
        Receiver(const CUserPwdSearchDlg& dialog, std::uint32_t session)
        {
            std::lock_guard lock(g_queryMutex);
            g_queryDialog = &dialog;
            g_querySession = session;
        }
        ~Receiver()
        {
            std::lock_guard lock(g_queryMutex);
            g_queryDialog = nullptr;
            g_querySession = 0;
        }
    } receiver(dialog, session);
    dialog.DoModal();
    return 0;
}

bool IsPasswordQueryOpen(std::uint32_t session)
{
    std::lock_guard lock(g_queryMutex);
    return session != 0 && g_queryDialog && session == g_querySession;
}

bool DeliverPasswordAnswer(std::uint32_t session, const std::uint8_t* data, int length)
{
    if (session == 0 || !data || length < 2) return false;
    plat::WindowId window = 0;
    {
        std::lock_guard lock(g_queryMutex);
        if (!g_queryDialog || session != g_querySession) return false;
        window = g_queryDialog->id();
    }
    if (window == 0) return false;
    if (std::uint16_t(data[0] | (data[1] << 8)) != kPasswordQueryType) return false;
    ByteBuffer answer;
    answer.Set(data, length);
    plat::sendMessage(window, plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&answer));
    return true;
}
