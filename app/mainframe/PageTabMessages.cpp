// The page-tab strip's clicks at the main frame: activating or opening a tab's page, the list
// of all tabs, the tab-group menu and the page menu of a tab.
#include "app/mainframe/MainFrame.h"

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/mainframe/FrameHelpers.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "host/KeyBindings.h"
#include "host/PageOpen.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Menu.h"
#include "platform/frame/Document.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/OstCoolTab.h"
#include "view/pagefile/OstDlgNewPage.h"
#include "view/pagefile/WorkMan.h"
#include "view/TabManagerGroups.h"
#include "host/TabManagerLock.h"
#include "view/TabManagerWnd.h"
#include "view/ViewCutPage.h"

#include <string>
#include <vector>

namespace {

constexpr int kTabCodeActivate = -2;
constexpr int kTabCodeListButton = -3;
constexpr int kTabCodeOtherButton = -5;
constexpr int kTabCodeNothing = -6;
constexpr int kTabCodeGroupMenu = -7;
constexpr int kTabCodeNoActivate = -8;
constexpr plat::WParam kCurrentFrameTab = plat::WParam(-1);
constexpr plat::WParam kGroupMenuTab = plat::WParam(-7);
constexpr std::uint32_t kManageWorkspace = 1000;
constexpr const char* kManageWorkspaceText = "管理工作区...";
constexpr std::uint32_t kTabMenuFlags = 3713;
constexpr const char* kPageAttributesTitle = "版面属性";

CKtChildFrame* tabFrame(const COstCoolTab::OstTCItem* item)
{
    return item ? dynamic_cast<CKtChildFrame*>(plat::Window::fromId(item->window)) : nullptr;
}

COstCoolTab* tabStrip()
{
    CTabManagerWnd* manager = GetTabManager();
    return manager ? manager->GetTabStrip() : nullptr;
}

// The strip's record, only from this program's own windows.
const TabStripNotification* tabRecord(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (l == 0 || plat::Ipc::cameFromOutside(msg, w, l)) return nullptr;
    return reinterpret_cast<const TabStripNotification*>(l);
}

} // namespace

void CMainFrame::RegisterPageOpener()
{
    SetPageFileOpener([](const std::string& path) -> CKtChildFrame* {
        CKtControlApp* app = GetKtControlApp();
        plat::Document* doc = app ? app->OpenDocumentFile(path) : nullptr;
        if (!doc) return nullptr;
        for (plat::FrameWindow* frame : doc->frames())
            if (auto* child = dynamic_cast<CKtChildFrame*>(frame)) return child;
        return nullptr;
    });
}

plat::LParam CMainFrame::OnChangeActiveTab(plat::WParam w, plat::LParam l)
{
    const TabStripNotification* record = tabRecord(plat::registerMessage(kMsgChangeActiveTab), w, l);
    if (!record) return 0;
    const int code = record->nCode;
    if (code == kTabCodeNothing) return 0;
    COstCoolTab* strip = tabStrip();
    if (!strip) return 0;

    if (code == kTabCodeListButton || code == kTabCodeOtherButton) {
        const auto* button = reinterpret_cast<const TabStripButton*>(w);
        if (!button) return 0;
        if (button->wKind == kTabOtherButton) return 1;
        if (button->wKind != kTabListButton) return 0;
        const int chosen = strip->TrackTabMenu(-1, -1);
        CKtChildFrame* frame = chosen > 0 ? tabFrame(strip->GetItemPtr(chosen - 1)) : nullptr;
        if (!frame) return 0;
        mdiActivate(frame);
        return 1;
    }

    if (w == kCurrentFrameTab) {
        COstCoolTab::OstTCItem current;
        if (CKtChildFrame* frame = GetCurrentChildFrame(this)) current.window = frame->id();
        return ActivateTabFrame(&current, w, code);
    }

    const int index = static_cast<int>(w);
    COstCoolTab::OstTCItem* item = strip->GetItemPtr(index);
    if (!item) return 0;
    if (code == kTabCodeActivate || item->window != 0) return ActivateTabFrame(item, w, code);

    // The page is not open yet: open it with the instrument the current page shows.
    const std::string pageName = item->pageName;
    const std::string title = item->text;
    const StockUserInfo* stock = nullptr;
    CKtChildFrame* opened = nullptr;
    {
        TabManagerLockGuard lock;
        if (CKtChildFrame* current = GetCurrentChildFrame(this))
            if (CViewCutPage* page = current->GetActivePage()) stock = page->GetCurrentStock();
        opened = dynamic_cast<CKtChildFrame*>(OpenPageByName(pageName));
    }
    if (!opened) {
        plat::messageBox(this, " 抱歉！ \"" + title + "\" 版面不存在或已经损坏,请重新建立。", {},
                         plat::MB_OK);
        RemovePageFromTabGroup(pageName);
        strip->DeleteItem(index);
        return 0;
    }
    if (stock)
        if (CViewCutPage* page = opened->GetActivePage()) page->OnCodeSelected(kSelectCodeByList, stock, 1, 0);
    opened->RefreshCodeLists();
    if (COstCoolTab::OstTCItem* again = strip->GetItemPtr(index)) again->window = opened->id();
    return 0;
}

int CMainFrame::ActivateTabFrame(const COstCoolTab::OstTCItem* item, plat::WParam /*w*/, int code)
{
    CKtChildFrame* frame = tabFrame(item);
    if (!frame) return 0;
    if (code == kTabCodeNoActivate) return 0;
    mdiActivate(frame);
    if (CKtChildFrame* current = GetCurrentChildFrame(this)) current->RefreshCodeLists();
    return 1;
}

plat::LParam CMainFrame::OnTabRButtonUp(plat::WParam w, plat::LParam l)
{
    const TabStripNotification* record = tabRecord(plat::registerMessage(kMsgTabRButtonUp), w, l);
    if (!record) return 0;
    const int code = record->nCode;
    // A right click activates the tab first.
    if (static_cast<int>(w) != code) OnChangeActiveTab(w, l);
    const plat::Point at = plat::getCursorPos();
    if (w != kGroupMenuTab || code != kTabCodeGroupMenu) return ShowPageTabMenu(at.x, at.y, static_cast<int>(w));

    std::vector<std::string> groups;
    IniGetKeyNames(nullptr, groups, ReadWindowTabFile());
    if (groups.empty()) return 0;
    const std::string current = GetCurrentTabGroup("");
    plat::Menu menu;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::uint32_t flags = plat::MF_STRING | (groups[i] == current ? plat::MF_CHECKED : 0);
        menu.appendMenu(flags, std::uint32_t(i + 1), std::to_string(i + 1) + "、" + groups[i]);
    }
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kManageWorkspace, kManageWorkspaceText);
    // The group numbers are no commands: the menu is shown without command-state updates.
    const std::uint32_t chosen =
        menu.trackPopupMenu(kTabMenuFlags | plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this);
    if (chosen == 0) return 0;
    if (chosen == kManageWorkspace) {
        CWorkMan dialog(this);
        dialog.doModal();
        return 0;
    }
    if (chosen > groups.size() || !HasTabManagerWindow()) return 0;
    SwitchTabManagerGroup(groups[chosen - 1], 1);
    return 1;
}

int CMainFrame::ShowPageTabMenu(int x, int y, int index)
{
    COstCoolTab* strip = tabStrip();
    const COstCoolTab::OstTCItem* item = strip ? strip->GetItemPtr(index) : nullptr;
    if (!item) return 0;
    plat::Menu menu;
    if (!FindSystemPage(item->pageName)) {
        CPublicData* data = GetPublicData();
        const bool designing = data && data->HasOptions(0, 1);
        menu.appendMenu(plat::MF_STRING, kCmdDesignMode, designing ? "退出设计版面" : "开始设计版面");
        menu.appendMenu(plat::MF_STRING, kCmdSaveLayout, "版面保存");
        menu.appendMenu(plat::MF_STRING, kCmdSaveLayoutAs, "版面另存为...");
        menu.appendSeparator();
        menu.appendMenu(plat::MF_STRING, kCmdPageSettings, "版面设置...");
    }
    const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, x, y, kTabMenuFlags);
    if (chosen != kCmdDesignMode && chosen != kCmdSaveLayout && chosen != kCmdSaveLayoutAs &&
        chosen != kCmdPageSettings)
        return 0;
    if (CKtChildFrame* child = GetCurrentChildFrame(this))
        child->send(plat::WM_COMMAND, plat::makeWParam(chosen, 0), 0);
    return 1;
}

int CMainFrame::EditPageTabAttributes(COstCoolTab::OstTCItem* item)
{
    CKtChildFrame* frame = tabFrame(item);
    if (!frame) return 0;
    COstDlgNewPage dialog(this);
    dialog.m_nMode = COstDlgNewPage::kModeAttributes;
    dialog.m_strTitle = kPageAttributesTitle;
    dialog.m_record = frame->GetPageRecord();
    if (dialog.doModal() != plat::IDOK) return 0;

    const std::string oldName = frame->GetPageRecord().m_strName;
    const std::string newName = dialog.m_record.m_strName;
    if (!plat::equalsNoCase(oldName, newName)) {
        // The name becomes a file name and a section name: a plain file name only.
        if (!plat::isSafeFileName(newName)) {
            WriteRunLog("版面属性: 版面名 \"" + newName + "\" 不可用");
            return 0;
        }
        if (!GetPageInfoSetting().RenamePage(oldName, newName)) return 0;
        // The key moves in the current group, in its place, in one rewrite.
        const std::string group = GetCurrentTabGroup("");
        const std::string tabs = ReadWindowTabFile();
        auto entries = plat::profile::sectionEntries(group, tabs);
        bool moved = false;
        for (auto& entry : entries)
            if (!moved && plat::equalsNoCase(entry.first, oldName)) {
                entry = {newName, newName};
                moved = true;
            }
        if (!moved) entries.emplace_back(newName, newName);
        if (!group.empty()) plat::profile::replaceSection(group, entries, tabs);
        item->pageName = newName;
        item->text = newName;
    } else {
        GetPageInfoSetting().SavePageInfo(&dialog.m_record, false);
    }
    frame->GetPageRecord() = dialog.m_record;
    return 1;
}
