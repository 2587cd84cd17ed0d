// The page's quick-alert pop-up menu over the quick-alert store.
#include "view/core/PageMenus.h"

#include "view/ViewCutPage.h"

#include "controls/PopupMenu.h"
#include "dialogs/trading/QuickAlertStore.h"
#include "dialogs/trading/ShortIndicateDlg.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "platform/controls/Menu.h"

namespace cutpagequickalert_detail {

constexpr std::uint32_t kCmdClearAll = 9999;
constexpr std::uint32_t kCmdShowAll = 9998;
constexpr std::uint32_t kCmdResults = 9997;
// The child frame's 新版预警系统.
constexpr std::uint32_t kMenuFlags = plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON;
// The alerts are listed, not commands of their own.
constexpr std::uint32_t kAlertItemFirst = 9000;

} // namespace cutpagequickalert_detail

std::uint32_t PageMenus::ShowQuickAlerts(int x, int y)
{
    using namespace cutpagequickalert_detail;
    plat::Menu menu;
    std::uint32_t next = kAlertItemFirst;
    const std::vector<const QuickAlert*> alerts = GetQuickAlertStore().GetAlerts();
    for (const QuickAlert* alert : alerts) {
        if (next >= kCmdResults)
            break;
        menu.appendMenu(plat::MF_STRING | plat::MF_GRAYED, next++, alert->strName);
    }
    if (!alerts.empty())
        menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kCmdClearAll, "清除所有快速预警");
    menu.appendMenu(plat::MF_STRING, kCmdShowAll, "查看所有快速预警");
    menu.appendMenu(plat::MF_STRING, kCmdResults, "预警结果");
    const std::uint32_t chosen = TrackPopupMenuEx(&m_page, &menu, x, y, kMenuFlags);
    if (chosen)
        RunQuickAlertCommand(chosen);
    return chosen;
}

void PageMenus::RunQuickAlertCommand(std::uint32_t command)
{
    using namespace cutpagequickalert_detail;
    switch (command) {
    case kCmdClearAll: {
        CQuickAlertStore& store = GetQuickAlertStore();
        QuickAlertStoreLock lock(store);
        store.RemoveAll();
        return;
    }
    case kCmdShowAll: {
        CShortIndicateDlg dialog(&m_page);
        dialog.DoModal();
        return;
    }
    case kCmdResults:
        if (PageFrame* frame = m_page.GetPageFrame())
            frame->AsWindow()->send(plat::WM_COMMAND, kCmdNewAlarmSystem, 0);
        return;
    default:
        return;
    }
}
