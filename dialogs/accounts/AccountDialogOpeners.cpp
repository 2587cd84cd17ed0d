#include "dialogs/accounts/AccountDialogOpeners.h"

#include "dialogs/accounts/PropertyPageLogin.h"
#include "host/DialogOpeners.h"

void RegisterAccountDialogOpeners()
{
    RegisterDialogOpener("CPropertyPageLogin", [](DialogRequest&) {
        CPropertyPageLogin window(CPropertyPageLogin::kModeLoginAgain);
        return window.DoModal();
    });
}
