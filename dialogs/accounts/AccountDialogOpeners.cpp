#include "dialogs/accounts/AccountDialogOpeners.h"

#include "dialogs/accounts/PropertyPageLogin.h"
#include "frame/commands/DialogOpeners.h"

void RegisterAccountDialogOpeners()
{
    RegisterDialogOpener("CPropertyPageLogin", [](DialogRequest&) {
        CPropertyPageLogin window(CPropertyPageLogin::kModeLoginAgain);
        return window.DoModal();
    });
}
