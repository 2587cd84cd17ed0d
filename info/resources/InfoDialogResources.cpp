#include "info/resources/InfoDialogResources.h"

#include "platform/controls/Resources.h"
#include "platform/ui/Window.h"

void RegisterInfoDialogResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::DialogTemplate html;
    html.id = IDD_KT_HTML_DLG;
    html.rect = {0, 0, 400, 300};
    // Resizable, with caption, system menu, both boxes, and shown at creation.
    html.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX |
                 plat::WS_MAXIMIZEBOX | plat::WS_VISIBLE;
    html.add(plat::DlgItemKind::Tab, IDC_KT_HTML_TAB, "", {0, 0, 400, 300});
    plat::resources::addDialog(html);
}
