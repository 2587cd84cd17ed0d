// Layouts: creating, opening, saving and saving under another name, the page styles, design
// mode and its window menu, and the states of the layout commands.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "host/KeyBindings.h"
#include "host/FrameAppHost.h"
#include "frame/PageFileTemplate.h"
#include "platform/frame/DocTemplate.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "frame/resources/ShellBarResources.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/UiHelpers.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/LayoutCommands.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "view/KtSplitViewBase.h"
#include "view/OstCoolTab.h"
#include "host/TabManagerLock.h"
#include "view/TabManagerWnd.h"
#include "view/ViewCutPage.h"
#include "view/core/ContentItem.h"
#include "view/core/PageRegistry.h"
#include "view/pagefile/KtDoc.h"
#include "view/pagefile/KtDocManager.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/pagefile/OstDlgNewPage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kDesignOption = 0x1;  // in the upper option word
constexpr const char* kSplitPermissionFile = "Brannock.ini";
constexpr const char* kSplitPermissionSection = "拆分许可";
constexpr const char* kSplitPermissionKey = "不许可";
constexpr const char* kStyleSection = "页面风格";
constexpr const char* kCurrentStyleKey = "当前风格";
constexpr const char* kUnknownErrorText = "未知错误！";
constexpr const char* kSameLayoutText = "不能保存和当前相同的版面!";
constexpr const char* kSaveAsCaption = "版面另保存为...";
constexpr const char* kOpenCaption = "打开版面";
constexpr const char* kLayoutSettingsOffText = "关闭版面设置！";
constexpr const char* kLayoutSettingsOnText = "打开版面设置！";
constexpr const char* kWindowMenuText = "窗口操作";
constexpr const char* kContentMenuText = "插入内容";
constexpr const char* kBadNameFormat = "版面名称\"%s\"不能用作文件名!";
constexpr const char* kDynamicBoardPage = "动态显示牌";
constexpr std::uint32_t kPageStateNoMenu = 0x1000000;
constexpr int kAddedViewStyle = 2;
constexpr int kModeNew = 0;
constexpr int kModeSaveAs = 1;
constexpr int kModeOpen = 2;
constexpr std::size_t kStyleSlots = kCmdStyleLast - kCmdStyleFirst + 1;

// The unit commands' check marks: the split view's state bit of each id.
struct UnitCheck {
    std::uint32_t id;
    int bit;
};
constexpr UnitCheck kUnitChecks[] = {{kCmdLockUnit, 2048},   {kCmdLockWidth, 8192},       {kCmdLockHeight, 0x4000},
                                     {kCmdCodeLink, 0x8000}, {kCmdFollowList, 0x8000000}, {kCmdUnitLast, 0x20000000}};
// The code-linking items that leave the unit menu of a page without code linking.
constexpr std::uint32_t kCodeLinkItems[] = {kCmdUnitLast, kCmdFollowList, kCmdCodeLink};

std::string layoutMessage(const char* format, const std::string& name)
{
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

void showLayoutBox(plat::Window* owner, const std::string& text, std::uint32_t type = plat::MB_OK)
{
    plat::messageBox(owner, text, {}, type);
}

// A name that becomes SelfDir/<name>.qte and a section name; refused names are logged, and
// told to the user when they typed it (box).
bool acceptLayoutName(plat::Window* owner, const std::string& name, bool box = true)
{
    if (IsValidPageName(name)) return true;
    WriteRunLog("版面名 \"" + name + "\" 不可用");
    if (box) showLayoutBox(owner, layoutMessage(kBadNameFormat, name));
    return false;
}

PageFileTemplate* templateOfViewType(int viewType)
{
    return dynamic_cast<PageFileTemplate*>(FindViewTypeTemplate(std::uint16_t(viewType)));
}

bool layoutExists(const PageInfo& info)
{
    return GetPageInfoSetting().IsPageNameUsed(&info) != 0;
}

bool askOverwrite(plat::Window* owner, const std::string& name)
{
    const std::string text = "版面\" " + name + " \"已经存在，是否覆盖？";
    return plat::messageBox(owner, text, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

COstCoolTab* pageTabStrip()
{
    CTabManagerWnd* manager = GetTabManager();
    return manager ? manager->GetTabStrip() : nullptr;
}

// Adds (or updates) the page's tab for the frame; selects it when asked.
void showLayoutTab(const std::string& name, CKtChildFrame* frame, bool select)
{
    COstCoolTab* strip = pageTabStrip();
    if (!strip || !frame) return;
    int index = -1;
    for (int i = 0; i < strip->GetItemCount(); ++i) {
        COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
        if (item && plat::equalsNoCase(item->pageName, name)) index = i;
    }
    if (index < 0) {
        COstCoolTab::OstTCItem item;
        item.text = name;
        item.pageName = name;
        item.window = frame->id();
        index = strip->InsertItem(strip->GetItemCount(), item);
    } else if (COstCoolTab::OstTCItem* item = strip->GetItemPtr(index)) {
        item->window = frame->id();
    }
    if (select) strip->SetCurSel(index);
}

CKtDoc* frameDocument(CKtChildFrame* frame)
{
    return frame ? dynamic_cast<CKtDoc*>(frame->activeDocument()) : nullptr;
}

// The page's file opened with the data requests held back; null when no frame results (the
// layout is kept: its file may only be locked or unreadable for the moment).
CKtChildFrame* openLayoutFile(plat::Window* owner, PageRecord& record, bool report)
{
    PageFileTemplate* docTemplate = templateOfViewType(record.m_nViewType);
    if (!docTemplate) return nullptr;
    SetRequestTarget(0);
    CKtChildFrame* frame = docTemplate->OpenPageFile(&record);
    SetRequestTarget(1);
    if (frame && frame->exists()) return frame;
    if (report) showLayoutBox(owner, layoutMessage(kLayoutMissingFormat, record.m_strName));
    return nullptr;
}

// OpenLayout's steps after the name is known; the owner shows the messages.
CKtChildFrame* openNamedLayout(plat::Window* owner, const std::string& name, int refresh, bool tab)
{
    if (!acceptLayoutName(owner, name, false)) return nullptr;
    PageRecord record;
    if (GetPageInfoSetting().ReadPageInfo(name, &record) == 0) return nullptr;
    if (record.m_strName.empty()) record.m_strName = name;
    CKtChildFrame* frame = openLayoutFile(owner, record, !tab);
    if (!frame) return nullptr;
    frame->SetPageRecord(record, true);
    if (refresh) frame->RefreshCodeLists();
    if (tab) showLayoutTab(record.m_strName, frame, true);
    return frame;
}

// Runs the new-page dialog in its mode; the record it filled, or nothing when it was cancelled.
std::optional<PageRecord> runNewPageDialog(plat::Window* owner, int mode, const std::string& caption,
                                           const PageRecord& preset)
{
    COstDlgNewPage dialog(owner);
    dialog.m_nMode = mode;
    dialog.m_strTitle = caption;
    dialog.m_record = preset;
    if (dialog.doModal() != plat::IDOK) return std::nullopt;
    return dialog.m_record;
}

bool standsInLayoutMenu(const plat::CmdUi& ui) { return ui.menu() && !ui.subMenu(); }

std::string currentStyleName()
{
    return IniGetStringDef(kStyleSection, kCurrentStyleKey, "", GetWindowStyleIniPath());
}

} // namespace

bool IsDesignMode()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(0, kDesignOption);
}

CKtChildFrame* OpenPageByName(const std::string& name, int refresh)
{
    if (!IsValidPageName(name)) {
        WriteRunLog("版面名 \"" + name + "\" 不可用");
        return nullptr;
    }
    PageRecord record;
    if (GetPageInfoSetting().ReadPageInfo(name, &record) == 0) return nullptr;
    if (record.m_strName.empty()) record.m_strName = name;
    CKtChildFrame* frame = openLayoutFile(GetMainFrameWindow(), record, true);
    if (!frame) return nullptr;
    frame->SetPageRecord(record, true);
    if (refresh) frame->RefreshCodeLists();
    return frame;
}

CKtChildFrame* CKtChildFrame::OpenLayout(const std::string& name, int refresh)
{
    m_lastLayout = name;
    TabManagerLockGuard lock;
    std::string chosen = name;
    if (chosen.empty()) {
        const std::optional<PageRecord> record = runNewPageDialog(this, kModeOpen, kOpenCaption, PageRecord{});
        if (!record || record->m_strName.empty()) return nullptr;
        chosen = record->m_strName;
    }
    return openNamedLayout(this, chosen, refresh, true);
}

CKtChildFrame* CKtChildFrame::SaveLayout(std::string* nameOut, const std::string& initialName)
{
    return SaveNewLayout(this, nameOut, initialName);
}

CKtChildFrame* SaveNewLayout(plat::Window* owner, std::string* nameOut, const std::string& initialName)
{
    TabManagerLockGuard lock;
    PageRecord preset;
    preset.m_strName = initialName;
    const std::optional<PageRecord> filled = runNewPageDialog(owner, kModeNew, {}, preset);
    if (!filled) return nullptr;
    PageRecord record = *filled;
    if (!acceptLayoutName(owner, record.m_strName)) return nullptr;
    PageFileTemplate* docTemplate = templateOfViewType(record.m_nViewType);
    if (!docTemplate) return nullptr;
    if (layoutExists(record) && !askOverwrite(owner, record.m_strName)) return nullptr;
    // Without a new document the current frame would come back: it is no new layout.
    plat::Document* doc = nullptr;
    CKtChildFrame* frame = docTemplate->OpenPageFileEx(&doc);
    if (!doc || !frame) return nullptr;
    frame->SetPageRecord(record, true);
    GetPageInfoSetting().SavePageInfo(&record, true);
    showLayoutTab(record.m_strName, frame, false);
    if (nameOut) *nameOut = record.m_strName;
    return frame;
}

CKtChildFrame* CKtChildFrame::LoadLayout(const std::string& name, const CodeInfo* code)
{
    if (name.empty()) return this;
    std::string bare = name;
    const std::string extension = plat::extensionOf(bare);
    if (!extension.empty()) bare.resize(bare.size() - extension.size());
    CKtChildFrame* frame = nullptr;
    PageRecord record;
    const int systemType = SystemPageViewType(bare);
    if (systemType != 0) {
        frame = OpenChildFrame(std::uint16_t(systemType), nullptr, 1);
        if (frame == this) return this;
        if (frame) {
            record = frame->GetPageRecord();
            record.m_strName = bare;
            const int command = code ? GetTypeCommandId(code->market & 0xFFF0, code->market & 0xF) : -1;
            if (systemType == kViewReport && command > 0) {
                frame->send(plat::WM_COMMAND, plat::WParam(command), 0);
            } else {
                const int request = int(kMktReportShanghaiA);
                frame->DoCodeRequest(&request, nullptr, {}, nullptr);
            }
        }
    } else {
        if (GetPageInfoSetting().ReadPageInfo(bare, &record) == 0) {
            showLayoutBox(this, layoutMessage(kLayoutMissingFormat, bare));
            return nullptr;
        }
        if (!acceptLayoutName(this, bare)) return nullptr;
        if (record.m_strName.empty()) record.m_strName = bare;
        if (!templateOfViewType(record.m_nViewType)) return nullptr;
        frame = openLayoutFile(this, record, true);
        if (!frame) return nullptr;
        if (frame == this) return this;
        frame->DoCodeRequest(nullptr, nullptr, {}, nullptr);
    }
    if (!frame) {
        record.m_strName = kDynamicBoardPage;
        record.m_nViewType = kViewReport;
        frame = OpenChildFrame(kViewReport, nullptr, 1);
        if (!frame) return nullptr;
        const int request = int(kMktReportShanghaiA);
        frame->DoCodeRequest(&request, nullptr, {}, nullptr);
    }
    frame->SetPageRecord(record, true);
    CViewCutPage* target = nullptr;
    if (std::vector<CViewCutPage*>* splits = frame->GetSplitViews(); splits && !splits->empty()) target = splits->front();
    if (!target) target = frame->GetActivePage();
    if (target && code) {
        if (const StockUserInfo* stock = FindStockByCode(code->codeText(), code->market)) {
            // The selection shows the instrument in the linked units only; the page itself
            // would keep the instrument the layout was saved with.
            target->ShowStock(stock, 0, 0, 0);
            target->OnCodeSelected(kSelectCodeByKey, stock, 1, 0);
        }
    } else {
        frame->RefreshCodeLists();
    }
    return frame;
}

void FrameCommands::ToggleLayoutSettings()
{
    m_layoutSettings[0] = !m_layoutSettings[0];
    m_layoutSettings[1] = !m_layoutSettings[1];
    showLayoutBox(&m_frame, m_layoutSettings[0] ? kLayoutSettingsOffText : kLayoutSettingsOnText);
}

int BuildFrameMenu(plat::Menu* menu, CKtView* page, int force)
{
    if (!menu || !plat::isMenu(menu)) return 0;
    const std::string file = GetUserDataPath(kFolderSetting) + kSplitPermissionFile;
    if (!plat::fileExists(file) || IniGetIntDef(kSplitPermissionSection, kSplitPermissionKey, 0, file) != 0) return 0;
    if (!IsDesignMode()) return 0;
    if (!force) {
        auto* cut = dynamic_cast<CViewCutPage*>(page);
        if (!page || !page->IsSpecialState() || (cut && (cut->GetViewState() & kPageStateNoMenu))) return 1;
    }
    menu->clear();
    RegisterShellBarResources();
    std::optional<plat::Menu> units = plat::resources::menu(IDR_PANE_MENU);
    plat::Menu window;
    if (units && units->getSubMenu(0)) window = *units->getSubMenu(0);
    auto* cut = dynamic_cast<CViewCutPage*>(page);
    if (cut && !cut->AllowsCodeLinking())
        for (std::uint32_t id : kCodeLinkItems) window.deleteMenu(id, plat::MF_BYCOMMAND);
    menu->appendPopup(kWindowMenuText, window);
    if (const plat::Menu* content = GetSplitContentMenu()) menu->appendPopup(kContentMenuText, *content);
    menu->appendSeparator();
    menu->appendMenu(plat::MF_STRING, kCmdLinkSettings, "联动设置...");
    menu->appendSeparator();
    menu->appendMenu(plat::MF_STRING, kCmdDesignMode, kLeaveDesignText);
    menu->appendMenu(plat::MF_STRING, kCmdSaveLayout, "版面保存");
    menu->appendMenu(plat::MF_STRING, kCmdSaveLayoutAs, "版面另存为...");
    menu->appendMenu(plat::MF_STRING, kCmdPageSettings, "版面设置...");
    return 1;
}

void FrameCommands::SaveCurrentLayout()
{
    CKtChildFrame* current = GetCurrentChildFrame();
    if (!current) return;
    PageRecord record = current->GetPageRecord();
    if (record.m_strName.empty()) return;
    if (!acceptLayoutName(&m_frame, record.m_strName)) return;
    GetPageInfoSetting().SavePageInfo(&record, true);
    CKtDoc* doc = frameDocument(current);
    if (!doc) {
        showLayoutBox(&m_frame, kUnknownErrorText);
        return;
    }
    doc->DoPageCommand(&record, kPageCommandSave);
}

void FrameCommands::SaveLayoutAs()
{
    CKtChildFrame* current = GetCurrentChildFrame();
    if (!current) return;
    const PageRecord old = current->GetPageRecord();
    if (old.m_strName.empty()) return;
    const std::optional<PageRecord> filled = runNewPageDialog(&m_frame, kModeSaveAs, kSaveAsCaption, old);
    if (!filled) return;
    PageRecord record = *filled;
    if (plat::equalsNoCase(record.m_strName, old.m_strName)) {
        showLayoutBox(&m_frame, kSameLayoutText);
        return;
    }
    if (!acceptLayoutName(&m_frame, record.m_strName)) return;
    if (layoutExists(record) && !askOverwrite(&m_frame, record.m_strName)) return;
    if (CKtChildFrame* other = FindChildFrameByName(record.m_strName); other && other != current) {
        if (CKtDoc* otherDoc = frameDocument(other))
            otherDoc->DoPageCommand(nullptr, kPageCommandClose);
        else
            showLayoutBox(&m_frame, kUnknownErrorText);
    }
    CKtDoc* doc = frameDocument(current);
    if (!doc) {
        showLayoutBox(&m_frame, kUnknownErrorText);
        return;
    }
    GetPageInfoSetting().SavePageInfo(&record, true);
    current->SetPageRecord(record, true);
    if (CViewCutPage* page = current->GetActivePage()) page->AddViewStyle(kAddedViewStyle, true);
    doc->DoPageCommand(&record, kPageCommandSave);
    doc->DoPageCommand(nullptr, kPageCommandClose);
    // The current frame may be gone with its document: the layout opens without it.
    openNamedLayout(GetMainFrameWindow(), record.m_strName, 1, true);
}

void FrameCommands::ChoosePageStyle(std::uint32_t id)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::size_t n = id - kCmdStyleFirst;
    const std::vector<std::string>& names = data->GetStyleNames();
    if (n < names.size()) IniWriteString(kStyleSection, kCurrentStyleKey, names[n], GetWindowStyleIniPath());
    if (data->LoadCurrentStyle()) ApplyPageStyle();
}

bool FrameCommands::OnLayoutCommand(std::uint32_t id)
{
    auto* split = dynamic_cast<CKtSplitViewBase*>(m_frame.FindSplitViewOfActiveView());
    if (!split) {
        plat::Window* active = m_frame.activeView();
        plat::Window* grand = active && active->parent() ? active->parent()->parent() : nullptr;
        if (auto* page = dynamic_cast<CViewCutPage*>(grand)) {
            m_frame.RebuildPageView(page, 0);
            split = dynamic_cast<CKtSplitViewBase*>(m_frame.FindSplitViewOfActiveView());
        }
    }
    CPublicData* data = GetPublicData();
    switch (id) {
    case kCmdDesignMode:
        if (!data) return true;
        if (IsDesignMode())
            data->ClearOptions(0, kDesignOption);
        else
            data->SetOptions(0, kDesignOption);
        if (COstCoolTab* strip = pageTabStrip()) strip->ShowLayoutButton(true);
        return true;
    case kCmdNewLayout: m_frame.SaveLayout(nullptr, {}); return true;
    case kCmdSaveLayout: SaveCurrentLayout(); return true;
    case kCmdSaveLayoutAs: SaveLayoutAs(); return true;
    case kCmdOpenLayout: m_frame.OpenLayout({}, 1); return true;
    case kCmdPromptSavePage:
        if (CKtChildFrame* current = GetCurrentChildFrame()) current->GetPageRecord().PromptSavePage(current);
        return true;
    case kCmdPageSettings: {
        plat::MdiFrame* main = AsProgramMainFrame(mainWindowOf(m_frame));
        COstCoolTab* strip = pageTabStrip();
        if (main && strip) MainFrameEditPageTabAttributes(main, *strip);
        return true;
    }
    default: break;
    }
    // Content items past the content range (the rankings from 40613) share ids with the page
    // styles; a filed content item is the unit's.
    if ((id >= kCmdCloseTab && id <= kCmdUnitLast) || (id >= kCmdContentFirst && id <= kCmdContentLast) ||
        FindContentItem(id)) {
        if (split) split->OnUnitCommand(id);
        return true;
    }
    if (id >= kCmdStyleFirst && id <= kCmdStyleLast) ChoosePageStyle(id);
    return true;
}

bool FrameCommandStates::UpdateLayoutCommand(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    const bool systemPage = IsSystemPage(&m_frame.GetPageRecord(), nullptr);
    if (id == kCmdDesignMode) {
        ui.enable(!systemPage);
        if (standsInLayoutMenu(ui)) ui.setText(IsDesignMode() ? kLeaveDesignText : kEnterDesignText);
        return true;
    }
    if (id == kCmdSaveLayout || id == kCmdSaveLayoutAs) {
        ui.enable(!systemPage);
        return true;
    }
    for (const UnitCheck& c : kUnitChecks) {
        if (c.id != id) continue;
        if (auto* split = dynamic_cast<CKtSplitViewBase*>(m_frame.FindSplitViewOfActiveView()))
            ui.setCheck(split->TestViewStyle(c.bit) ? 1 : 0);
        return ui.anySet();
    }
    if (id != kCmdStyleListPlaceholder || !standsInLayoutMenu(ui)) return ui.anySet();
    CPublicData* data = GetPublicData();
    plat::Menu& menu = *ui.menu();
    const std::vector<std::string> names = data ? data->GetStyleNames() : std::vector<std::string>{};
    const std::string current = currentStyleName();
    // The style command takes eleven styles; the ids behind them are other commands'.
    const std::size_t shown = std::min(names.size(), kStyleSlots);
    int at = std::clamp(ui.index(), 0, menu.getMenuItemCount());
    for (std::size_t n = 0; n < shown; ++n) {
        const std::uint32_t checked = plat::equalsNoCase(names[n], current) ? plat::MF_CHECKED : 0;
        menu.insertMenu(std::uint32_t(at++), plat::MF_BYPOSITION | plat::MF_STRING | checked,
                        kCmdStyleFirst + std::uint32_t(n), std::to_string(n + 1) + "." + names[n]);
    }
    menu.deleteMenu(kCmdStyleListPlaceholder, plat::MF_BYCOMMAND);
    ui.setIndex(menu.getMenuItemCount() - 1);
    ui.setIndexLimit(menu.getMenuItemCount());
    return true;
}
