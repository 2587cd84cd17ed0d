#include "dialogs/operator/OperatorOpeners.h"

#include "common/UiHelpers.h"
#include "dialogs/operator/DataDownloadTempl.h"
#include "dialogs/operator/OperatorShells.h"
#include "host/DialogOpeners.h"
#include "host/InfoSendTransport.h"
#include "platform/controls/ControlConstants.h"

namespace {

constexpr std::uint16_t kMainServerKind = 1;

} // namespace

int SendThroughUserCheckLink(std::vector<std::uint8_t> packet)
{
    CDataDownloadTempl link(nullptr, 0, kMainServerKind, 0);
    link.SetAddressList(kUserCheckAddrFile);
    link.QueueRequest(std::move(packet), 0);
    return link.DoModal();
}

void RegisterOperatorOpeners()
{
    // The data re-initialisation and the settings' re-initialisation: kind 1, no flags, no watchdog.
    RegisterDialogOpener("CDataDownloadTempl", [](DialogRequest& request) {
        CDataDownloadTempl link(request.owner, 0, kMainServerKind, 0);
        return link.DoModal();
    });
    RegisterDialogOpener("CUserTechDistribute", [](DialogRequest& request) {
        CUserTechDistribute dialog(request.owner);
        return dialog.DoModal();
    });
    RegisterDialogOpener("CSrvManager", [](DialogRequest&) {
        CreateServerManager();
        return plat::IDOK;
    });
    SetInfoSendTransport([](std::vector<std::uint8_t> packet) { SendThroughUserCheckLink(std::move(packet)); });
    if (IsServerMode()) CreateServerManager();
}
