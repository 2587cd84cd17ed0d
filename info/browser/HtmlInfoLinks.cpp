#include "info/browser/HtmlInfoLinks.h"

#include "common/InfoPaths.h"
#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/PageAccess.h"
#include "host/TopWindows.h"
#include "host/FrameAppHost.h"
#include "host/InfoLinkActions.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "dialogs/settings/TechUnion.h"
#include "formula/data/DragDataInfo.h"
#include "info/web/LoginCredentials.h"
#include "info/web/InfoLinks.h"
#include "common/UserRights.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
#include "host/WorkspacePages.h"
#include "host/WorkspaceViewKinds.h"
#include "info/browser/HtmlInfoDlg.h"
#include "info/web/PageLinks.h"
#include "info/web/PageMenuBuilders.h"
#include "info/web/SelfMenuManager.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using formula::DragDataInfo;

namespace {

constexpr plat::WParam kDragShowCode = 0x1000;
constexpr plat::WParam kDragIndicator = 0x1005;
constexpr plat::WParam kDragOpenAddress = 0x100B;
constexpr plat::WParam kDragChartSwitch = 0x1014;
constexpr plat::WParam kDragPeriodPair = 0x1017;
constexpr std::uint32_t kMainMenuTrackFlags = 0x801;
constexpr int kChartKindA = 4;
constexpr int kChartKindB = 5;
constexpr std::size_t kServiceTextBytes = 128;
constexpr std::size_t kServiceTextAt = 4;

enum ToolCommand {
    kToolUserInfo = -115,
    kToolServiceCentre = -113,
    kToolPeriodMenu = -112,
    kToolCommandMenu = -111,
    kToolAlertInstrument = -110,
    kToolClose = -109,
    kToolConnectMenu = -108,
    kToolScrollSettings = -107,
    kToolLayoutMenu = -106,
    kToolRefreshCodes = -105,
    kToolChartSwitch = -104,
    kToolMainMenu = -103,
    kToolMinimise = -102,
    kToolMaximise = -101,
    kToolCloseMain = -100,
    kToolNothing = -1,
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

int Number(const std::vector<std::string>& f, std::size_t i) { return f.size() > i ? std::atoi(f[i].c_str()) : 0; }

void ReactivateCurrentPage()
{
    plat::Window* page = PageWindowOf(WorkspaceCurrentPage());
    if (!page || !page->exists()) return;
    GetWorkspaceActivation().ActivateView(page, true);
}

// Where the three menus open: the cursor, with x from this dialog's left edge and y from the
// main window's top edge where the link gives offsets.
plat::Point MenuPoint(const plat::Window& dialog, const std::vector<std::string>& f)
{
    plat::Point p = plat::getCursorPos();
    if (f.size() >= 5) p.x = dialog.windowRect().left + Number(f, 4);
    if (f.size() >= 6)
        if (plat::MdiFrame* main = GetMainFrameWindow()) p.y = main->windowRect().top + Number(f, 5);
    return p;
}

std::string MenuSection(const char* pattern, const std::vector<std::string>& f)
{
    char name[128];
    std::snprintf(name, sizeof name, pattern, f.size() >= 7 ? Number(f, 6) : 0);
    return name;
}

int MissingRight(plat::Window& owner)
{
    plat::messageBox(&owner, MissingRightText(), "提示");
    return 1;
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    const std::string lower = plat::toLowerAscii(text);
    return lower.rfind("http://", 0) == 0 || lower.rfind("www.", 0) == 0;
}

std::string HexDecodeText(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += char(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
    return plat::fromGbk(bytes);
}

std::string MissingRightText()
{
    char text[256];
    std::snprintf(text, sizeof text, kLinkRightPattern, kLinkRightPhone);
    return text;
}

std::string CleanLinkAddress(const std::string& text)
{
    return ExpandAccountPlaceholders(ReplaceAllText(ReplaceAllText(ReplaceAllText(text, "＆", "&"), "？", "?"), "|", "/"));
}

int DropFormulaOnPage(int kind, const std::string& name)
{
    if (!WorkspaceHasFrame()) return 0;
    CViewCutPage* quote = GetWorkspacePages().CurrentQuotePage();
    CViewCutPage* page = quote;
    const int viewKind = quote ? quote->GetViewKind() : 0;
    // Another page: a new frame shows the current page's instrument.
    if (!quote || (viewKind != kChartKindA && viewKind != kChartKindB))
        page = GetWorkspaceOpening().OpenInstrumentInNewFrame(quote);
    if (!page || !page->exists()) return 0;
    if (kind == 1) {
        OstWizardList panes;
        AppendTechUnionPanes(name, panes);
        if (panes.empty()) return 0;
        SendPanesToPage(page, panes);
        return 1;
    }
    if (kind == 2) {
        formula::CExpression* expression = FindFormulaExpression(name, 1);
        if (!expression) return 0;
        page->send(plat::registerMessage(kMsgCompileDragData), kDragIndicator, plat::LParam(expression));
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The dialog's link commands

plat::LParam CHtmlInfoDlg::OnLinkCommand(const std::string& clicked)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (!main || !main->exists()) return 1;
    ReactivateCurrentPage();
    if (clicked.empty()) return 1;
    if (m_bExpressLinks == 1 && StartInfoExpressDownload(clicked, main->id())) return 1;

    std::string address = clicked;
    std::vector<std::string> f;
    SplitStringToArray(address, "&", f);
    if (f.size() == 2) {
        address = f[0] + "&" + HexDecodeText(f[1]);
        SplitStringToArray(address, "&", f);
    }
    if (f.size() < 3) return 0;

    // A page from outside the program keeps only the links that open web addresses.
    const bool trusted = IsTrustedPage(CurrentPageUrl());
    const bool pageRow = plat::equalsNoCase(f[2], "page");
    const bool techRow = plat::equalsNoCase(f[1], "OpenTechSys");
    const bool remoteRow = plat::equalsNoCase(f[2], "RemoteTech");
    const int linkKind = ClassifyLinkKind(f[2]);
    if (!trusted && (pageRow || techRow || remoteRow)) {
        LogRefusedPageCommand(f[1] + "&" + f[2], clicked);
        return 1;
    }
    if (pageRow) {
        if (f.size() >= 4 && plat::isSafeFileName(f[3])) {
            if (CKtHtmlView* view = GetWorkspaceViewKinds().OpenViewKindWebView(kWebPageViewType))
                view->Navigate(GetUserDataPath(kFolderSelfMenu) + f[3]);
        }
        return 1;
    }
    if (techRow) {
        if (!WorkspaceHasFrame()) return 1;
        const int kind = plat::equalsNoCase(f[2], "group") ? 1 : plat::equalsNoCase(f[2], "tech") ? 2 : 0;
        if (f.size() >= 5 && !HasUserRight(Number(f, 4))) return MissingRight(*this);
        DropFormulaOnPage(kind, f.size() >= 4 ? f[3] : std::string());
        return 1;
    }
    if (remoteRow) {
        const int k = f.size() >= 4 ? ClassifyLinkKind(f[3]) : 0;
        if (k < 1 || f.size() < 6) return 1;
        if (!HasUserRight(Number(f, 4))) return MissingRight(*this);
        const std::string link =
            IniGetStringDef(f[2], f[5], "", GetUserDataPath(kFolderSetting) + kTopTitleButtonFile);
        if (link.empty() || !WorkspaceHasFrame()) return 1;
        DragDataInfo record;
        record.SetText(CleanLinkAddress(link));
        record.request = k;
        WorkspaceDropOnFrame(kDragOpenAddress, record);
        return 1;
    }
    if (linkKind >= 1 && linkKind <= 6) {
        if (f.size() < 4 || !WorkspaceHasFrame()) return 1;
        const std::string target = CleanLinkAddress(f[3]);
        if (!trusted && !IsWebLinkTarget(target)) {
            LogRefusedPageCommand(f[2], clicked);
            return 1;
        }
        DragDataInfo record;
        record.SetText(target);
        record.request = linkKind;
        WorkspaceDropOnFrame(kDragOpenAddress, record);
        return 1;
    }
    if (f[2] == "URL") {
        // Only web addresses go to the desktop's opener.
        if (f.size() >= 4) plat::openUrl(ReplaceAllText(f[3], "||", "//"));
        return 1;
    }
    if (!trusted && (f[1] == kLinkInfoTreeWord || f[1] == kLinkToolBarWord)) {
        LogRefusedPageCommand(f[1], clicked);
        return 1;
    }
    if (f[1] == kLinkInfoTreeWord) return 1;
    if (f[1] != kLinkToolBarWord) return 0;

    const bool hasFrame = WorkspaceHasFrame();
    const int n = std::atoi(f[2].c_str());
    switch (n) {
    case kToolUserInfo: ShowUserInfoPopup(1); return 1;
    case kToolServiceCentre: {
        std::array<std::uint8_t, kChatRecordSize> record{};
        const std::int32_t number = Number(f, 3);
        std::memcpy(record.data(), &number, 4);
        if (f.size() >= 5) {
            const std::string text = plat::toGbk(f[4]);
            std::memcpy(record.data() + kServiceTextAt, text.data(), std::min(text.size(), kServiceTextBytes));
        }
        SendInfoRecordToChat(record.data(), this);
        return 1;
    }
    case kToolPeriodMenu: {
        const plat::Point p = MenuPoint(*this, f);
        return ShowPeriodMenu(&m_menuManager, p.x, p.y, MenuSection("多周期%i", f));
    }
    case kToolCommandMenu: {
        const plat::Point p = MenuPoint(*this, f);
        return ShowCommandMenu(&m_menuManager, p.x, p.y, MenuSection("画线工具条%i", f));
    }
    case kToolLayoutMenu: {
        const plat::Point p = MenuPoint(*this, f);
        return ShowLayoutMenu(&m_menuManager, p.x, p.y, MenuSection("多图组合页面名称%i", f));
    }
    case kToolAlertInstrument: {
        if (m_nKind != kKindAlert || !m_pAlert || !hasFrame) return 1;
        DragDataInfo record;
        std::uint8_t code[8];
        m_pAlert->stock.key.toBytes(code);
        record.SetCode(code);
        WorkspaceDropOnFrame(kDragShowCode, record);
        std::memcpy(record.text, &m_pAlert->value, 4);
        WorkspaceDropOnFrame(kDragPeriodPair, record);
        return 1;
    }
    case kToolClose:
        show(plat::SW_HIDE);
        setTimer(kCloseTimerId, kCloseTimerMs, true);
        return 1;
    case kToolConnectMenu:
        ShowStatusServerMenu(plat::getCursorPos());
        return 1;
    case kToolScrollSettings:
        EditStatusIndexStrip();
        return 1;
    case kToolRefreshCodes:
        WorkspaceRefreshCodeLists();
        return 1;
    case kToolChartSwitch: {
        if (f.size() < 4 || !hasFrame) return 1;
        DragDataInfo record;
        record.SetText(f[3]);
        record.request = std::int32_t(kDragChartSwitch);
        WorkspaceDropOnFrame(kDragChartSwitch, record);
        return 1;
    }
    case kToolMainMenu: {
        const plat::Menu* bar = main->menu();
        plat::Menu* sub = bar ? bar->getSubMenu(f.size() >= 4 ? Number(f, 3) : 0) : nullptr;
        if (!sub) return 1;
        const plat::Rect mainRect = main->windowRect();
        const plat::Point cursor = plat::getCursorPos();
        const int x = f.size() >= 5 ? mainRect.left + Number(f, 4) : cursor.x;
        const int y = f.size() >= 6 ? mainRect.top + Number(f, 5) : cursor.y;
        UpdateFrameMenu(sub);
        TrackPageMenu(sub, x, y, kMainMenuTrackFlags);
        return 1;
    }
    case kToolMinimise: main->show(plat::SW_MINIMIZE); return 1;
    case kToolMaximise: main->show(main->isZoomed() ? plat::SW_RESTORE : plat::SW_SHOWMAXIMIZED); return 1;
    case kToolCloseMain: main->send(plat::WM_CLOSE, 0, 0); return 1;
    case kToolNothing: return 1;
    default:
        main->send(plat::WM_COMMAND, plat::WParam(n), 0);
        ReactivateCurrentPage();
        return 1;
    }
}
