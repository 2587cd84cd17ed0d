#include "info/browser/HtmlInfoDlg.h"

#include "host/PageAccess.h"
#include "host/TopWindows.h"
#include "common/settings/FilterMenuPath.h"
#include "chart/objects/KtRequest.h"
#include "common/DibFile.h"
#include "common/FolderBuilder.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "info/browser/HtmlInfoLinks.h"
#include "common/InfoIndexFile.h"
#include "common/SplitString.h"
#include "common/TextUtils.h"
#include "common/UrlText.h"
#include "common/settings/IniFile.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "info/web/LoginCredentials.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/dialogs/DlgDownloadAttachFile.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Ipc.h"
#include "platform/web/Browser.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kAlertPage = "PopupMsg.htm";
constexpr const char* kUserInfoPage = "PopUserInfo.htm";
constexpr const char* kNotFoundText = "请鼠标双击重试！";
constexpr const char* kLoadingText = "数据装载中...";
constexpr const char* kMenuSection = "主工具条菜单设置";
constexpr const char* kShowMenuBarSection = "选项";
constexpr const char* kShowMenuBarKey = "是否显示菜单条";
constexpr const char* kPopupSection = "超文本弹出框";
constexpr int kDefaultWidth = 305;
constexpr int kDefaultHeight = 121;
constexpr int kDefaultAlign = 4;
constexpr const char* kDefaultStartMarker = "valign=bottom>";
constexpr const char* kDefaultEndMarker = "</td>";
constexpr int kPlacementInset = 4;
constexpr plat::Color kStatusColour = 0xC8C8C8;
constexpr int kBackgroundFace = 2;
constexpr const char* kBackgroundFile = "images/menu_back.bmp";
constexpr std::uint32_t kDsFixedSys = 0x0008;
constexpr plat::MsgId kLastKeyMessage = 0x0109;
constexpr int kFeaturedInfoRequest = 0x0502;
constexpr const char* kFeaturedInfoKey = "%s特色资讯路径";
constexpr const char* kFeaturedInfoFile = "InfoTree.ini";

plat::DialogTemplate HtmlInfoTemplate(std::uint32_t id)
{
    plat::DialogTemplate t;
    t.id = id;
    if (id == CHtmlInfoDlg::kPopupTemplate) {
        t.style = plat::WS_POPUP | plat::DS_SETFONT | kDsFixedSys;
        t.exStyle = plat::WS_EX_TOPMOST;
        t.rect = {0, 0, 247, 108};
        t.fontFace = "MS Shell Dlg";
        t.fontPointSize = 8;
    } else if (id == CHtmlInfoDlg::kToolBarTemplate) {
        t.style = plat::WS_CHILD | plat::DS_SETFONT;
        t.rect = {0, 0, 424, 57};
    } else {
        t.style = plat::WS_CHILD | plat::DS_SETFONT | kDsFixedSys;
        t.rect = {0, 0, 241, 158};
        t.fontFace = "MS Shell Dlg";
        t.fontPointSize = 8;
    }
    return t;
}

std::string FileUrlOf(const std::string& path) { return path.empty() || path[0] != '/' ? path : "file://" + path; }

bool ReadPageFile(const std::string& path, std::string& text)
{
    return !path.empty() && plat::fileExists(path) && plat::readFile(path, text);
}

// The pop-ups of the program, one slot each; the holder keeps the object after its window is
// gone until the next pop-up of the kind replaces it.
struct PopupSlot {
    CHtmlInfoDlg* live = nullptr;
    std::unique_ptr<CHtmlInfoDlg> held;
};
PopupSlot& AlertSlot()
{
    static PopupSlot slot;
    return slot;
}
PopupSlot& UserInfoSlot()
{
    static PopupSlot slot;
    return slot;
}

CHtmlInfoDlg* MakePopup(PopupSlot& slot, const char* page, int kind)
{
    plat::Window* main = GetMainFrameWindow();
    auto dlg = std::make_unique<CHtmlInfoDlg>(main, &slot.live, page, 1, kind, CHtmlInfoDlg::kPopupTemplate, 0);
    if (!dlg->exists()) return nullptr;
    slot.held = std::move(dlg);
    return slot.held.get();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Title settings and placement

PopupTitleSettings ParsePopupTitle(const std::string& fileText, int kind, const std::string& userName,
                                   const std::string& displayText, const PopupLayout& start)
{
    PopupTitleSettings s;
    s.layout = start;
    const std::string text = plat::toLowerAscii(fileText);
    const std::size_t open = text.find("<title>");
    if (open == std::string::npos) return s;
    const std::size_t from = open + 7;
    const std::size_t close = text.find("</title>", from);
    if (close == std::string::npos) return s;
    std::vector<std::string> items;
    if (SplitStringToArray(text.substr(from, close - from), ";", items) < 2) return s;
    s.found = true;
    for (const std::string& item : items) {
        std::vector<std::string> kv;
        if (SplitStringToArray(item, "=", kv) < 2) continue;
        const std::string key = std::string(plat::trimWhite(kv[0]));
        const std::string& value = kv[1];
        const int number = std::atoi(value.c_str());
        if (key == "left") s.layout.Left = number;
        else if (key == "top") s.layout.Top = number;
        if (key == "width") s.layout.width = number;
        else if (key == "height") s.layout.height = number;
        else if (key == "align") s.layout.align = number;
        else if ((kind == 7 || kind == 1) && key == "username") s.replacements.emplace_back(value, HtmlEscapeText(userName));
        else if (kind == 5 && key == "disptext") s.replacements.emplace_back(value, displayText);
    }
    return s;
}

bool PlacePopup(const PopupLayout& layout, const plat::Rect& r, const plat::Rect& parent, const plat::Rect& now,
                plat::Rect* out)
{
    const int w = layout.width;
    const int h = layout.height;
    switch (layout.align) {
    case 0: {
        // Centred in the parent.
        const int left = parent.left + (parent.width() - w) / 2;
        const int top = parent.top + (parent.height() - h) / 2;
        *out = plat::Rect{left, top, left + w, top + h};
        return true;
    }
    case 1: *out = plat::Rect{r.left, r.top, r.left + w, r.top + h}; return true;
    case 2: *out = plat::Rect{r.right - w, r.top, r.right, r.top + h}; return true;
    case 3: *out = plat::Rect{r.left, r.bottom - h, r.left + w, r.bottom}; return true;
    case 4: *out = plat::Rect{r.right - w, r.bottom - h, r.right, r.bottom}; return true;
    case 5: *out = plat::Rect{layout.Left, layout.Top, layout.Left + w, layout.Top + h}; return true;
    default: *out = now; return false;
    }
}

std::string GetPopupFolder(int face, int kind)
{
    std::string folder = plat::withSlash(plat::programDir()) + "Face/" + std::to_string(face) + "/";
    if (kind != 0) folder += std::to_string(kind) + "/";
    return folder;
}

// ---------------------------------------------------------------------------------------------
// The dialog

CHtmlInfoDlg::CHtmlInfoDlg(plat::Window* parent, CHtmlInfoDlg** ownerSlot, const std::string& page, int face,
                           int kind, std::uint32_t templateId, int show)
    : COstBaseDialog(HtmlInfoTemplate(templateId), parent), m_ppOwnerSlot(ownerSlot), m_nFace(face), m_nKind(kind)
{
    m_strPage = IsWebAddress(page) ? ExpandAccountPlaceholders(page) : GetPopupFolder(m_nFace, m_nKind) + page;
    if (m_ppOwnerSlot) *m_ppOwnerSlot = this;
    bool made = false;
    if (dialogTemplate().style & plat::WS_CHILD) {
        if (parent && parent->exists()) made = createAsChild(*parent, plat::Rect{});
    } else {
        made = createModeless(parent);
    }
    if (!made) {
        if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
        return;
    }
    if (show) {
        EnsureBrowser();
        this->show(plat::SW_SHOW);
    }
}

CHtmlInfoDlg::~CHtmlInfoDlg()
{
    if (m_pHtmlView && m_pHtmlView->exists()) m_pHtmlView->destroy();
    if (exists()) destroy();
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
}

bool CHtmlInfoDlg::OnInitDialog()
{
    m_menuManager.Init(this, kMenuSection, 0);
    return true;
}

void CHtmlInfoDlg::OnPostNcDestroy()
{
    // The holder keeps the object; only the slot forgets it.
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
}

void CHtmlInfoDlg::SetPage(const std::string& page)
{
    m_strPage = IsWebAddress(page) ? ExpandAccountPlaceholders(page) : GetPopupFolder(m_nFace, m_nKind) + page;
    if (!m_pHtmlView || m_strPage.empty()) return;
    m_pHtmlView->Refresh();
    m_pHtmlView->Navigate(m_strPage);
}

CKtHtmlView* CHtmlInfoDlg::EnsureBrowser()
{
    if (m_pHtmlView) return m_pHtmlView.get();
    auto view = std::make_unique<CKtHtmlView>();
    view->m_pOwnerWnd = this;
    view->m_bForwardFunctionKeys = 1;
    if (!m_strPage.empty() && IniGetIntDef(kShowMenuBarSection, kShowMenuBarKey, 0, GetFilterMenuCfgPath()) != 0)
        view->m_nDragMode = CKtHtmlView::kDragToolBar;
    if (IsWebAddress(m_strPage)) view->m_strUrl = m_strPage;
    else if (plat::fileExists(m_strPage)) view->m_strUrl = m_strPage;
    if (exists() && view->createView(*this, plat::Rect{}, kViewId, nullptr)) {
        view->onInitialUpdate();
        view->moveWindow(plat::Rect{});
    } else if (!view->m_strUrl.empty()) {
        // Without a window the view only keeps what it was asked to show.
        view->Navigate(view->m_strUrl);
    }
    m_pHtmlView = std::move(view);
    return m_pHtmlView.get();
}

void CHtmlInfoDlg::Reload()
{
    if (m_bLaidOut != 1 || !m_pHtmlView || m_strPage.empty()) return;
    m_pHtmlView->Refresh();
    m_pHtmlView->Navigate(m_strPage);
}

void CHtmlInfoDlg::OnBeforeCancel()
{
    if (m_pHtmlView) {
        if (m_pHtmlView->exists()) m_pHtmlView->destroy();
        m_pHtmlView.reset();
    }
    if (exists()) destroy();
}

std::string CHtmlInfoDlg::CurrentPageUrl() const
{
    if (m_pHtmlView)
        if (const plat::Browser* browser = m_pHtmlView->GetBrowser())
            if (std::string at = browser->locationUrl(); !at.empty() && at != "about:blank") return at;
    return FileUrlOf(m_strPage);
}

void CHtmlInfoDlg::LayOverClient()
{
    if (m_pHtmlView && m_pHtmlView->exists()) m_pHtmlView->moveWindow(clientRect());
}

bool CHtmlInfoDlg::ParseTitleSettings()
{
    std::string text;
    if (!ReadPageFile(m_strPage, text) || text.empty()) return false;
    // The alert text is put into a page that may drive the program: it goes in as text.
    const PopupTitleSettings s =
        ParsePopupTitle(text, m_nKind, g_szUserName, m_strDisplayText, m_layout);
    if (!s.found) return false;
    m_layout = s.layout;
    if (m_pHtmlView)
        for (const auto& [placeholder, value] : s.replacements) m_pHtmlView->ReplaceInBody(placeholder, value);
    return true;
}

void CHtmlInfoDlg::OnPageCompleted()
{
    m_bLaidOut = 1;
    LayOverClient();
    if (ParseTitleSettings()) return;
    const std::string file = GetFilterMenuCfgPath();
    m_layout.width = IniGetIntDef(kPopupSection, "宽度", kDefaultWidth, file);
    m_layout.height = IniGetIntDef(kPopupSection, "高度", kDefaultHeight, file);
    const std::string start = IniGetStringDef(kPopupSection, "开始串", kDefaultStartMarker, file);
    const std::string end = IniGetStringDef(kPopupSection, "终止串", kDefaultEndMarker, file);
    m_layout.align = IniGetIntDef(kPopupSection, "位置", kDefaultAlign, file);
    if (m_pHtmlView) m_pHtmlView->SetInnerHtmlBetween(m_strDisplayText, start, end);
}

plat::LParam CHtmlInfoDlg::OnClickUrl(plat::WParam w, plat::LParam l)
{
    const plat::MsgId m = plat::registerMessage(kHtmlClickUrlMsg);
    if (w == plat::WParam(m)) {
        if (!m_pHtmlView) return 0;
        if (l == plat::LParam(m)) {
            OnPageCompleted();
            return 1;
        }
        if (l == plat::LParam(m) + 1) {
            m_strStatus = kNotFoundText;
            invalidate(true);
        }
        return 0;
    }
    if (w != 0 || plat::Ipc::cameFromOutside(m, w, l)) return 0;
    return OnLinkCommand(l ? std::string(reinterpret_cast<const char*>(l)) : std::string());
}

plat::LParam CHtmlInfoDlg::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kHtmlClickUrlMsg)) return OnClickUrl(w, l);
    return COstBaseDialog::windowProc(msg, w, l);
}

void CHtmlInfoDlg::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (m_bLaidOut == 1) LayOverClient();
}

void CHtmlInfoDlg::onPaint(plat::Dc& dc)
{
    if (m_bLaidOut == 1) return;
    const plat::Rect client = clientRect();
    plat::Bitmap back;
    if (LoadDibFile(back, GetSkinFolder(kBackgroundFace, 0) + kBackgroundFile) && !back.isNull()) {
        plat::Dc memory;
        const plat::Bitmap old = memory.selectBitmap(back);
        dc.stretchBlt(client.left, client.top, client.width(), client.height(), memory, 0, 0, back.width(),
                      back.height(), plat::SRCCOPY);
        memory.selectBitmap(old);
    }
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const plat::Color oldColour = dc.setTextColor(kStatusColour);
    const plat::Font oldFont = dc.selectFont(dialogFont());
    plat::Rect r = client;
    dc.drawText(m_strStatus.empty() ? kLoadingText : m_strStatus, r,
                plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc.selectFont(oldFont);
    dc.setTextColor(oldColour);
    dc.setBkMode(oldMode);
}

void CHtmlInfoDlg::StartShowTimer() { setTimer(kShowTimerId, kShowTimerMs, true); }

void CHtmlInfoDlg::OnShowTimer()
{
    killTimer(kShowTimerId);
    plat::Window* main = GetMainFrameWindow();
    // The pop-up is a top-level window: the child frame's rectangle in screen terms.
    const std::optional<plat::Rect> frame = GetWorkspaceFrames().FrameRect();
    plat::Rect r = windowRect();
    if (frame)
        r = plat::Rect{frame->left + kPlacementInset, frame->top + kPlacementInset, frame->right - kPlacementInset,
                       frame->bottom - kPlacementInset};
    const plat::Rect parent = main && main->exists() ? main->windowRect() : r;
    plat::Rect placed;
    if (frame && PlacePopup(m_layout, r, parent, windowRect(), &placed)) moveWindow(placed);
    if (!isVisible()) show(plat::SW_SHOWNOACTIVATE);
}

void CHtmlInfoDlg::onTimer(std::uint32_t id)
{
    if (id == kShowTimerId) OnShowTimer();
    else if (id == kCloseTimerId) {
        killTimer(kCloseTimerId);
        OnBeforeCancel();
    } else {
        COstBaseDialog::onTimer(id);
    }
}

void CHtmlInfoDlg::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    if (m_pHtmlView && !m_strStatus.empty()) {
        m_pHtmlView->Refresh();
        if (!m_strPage.empty()) m_pHtmlView->Navigate(m_strPage);
    }
    COstBaseDialog::onLButtonDblClk(flags, p);
}

bool CHtmlInfoDlg::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message >= plat::WM_KEYDOWN && msg.message <= kLastKeyMessage)
        if (plat::Window* page = PageWindowOf(WorkspaceCurrentPage()); page && page->exists()) {
            GetWorkspaceActivation().ActivateView(page, false);
            page->send(msg.message, msg.wParam, msg.lParam);
        }
    return COstBaseDialog::preTranslateMessage(msg);
}

// ---------------------------------------------------------------------------------------------
// The pop-ups

CHtmlInfoDlg* CHtmlInfoDlg::GetAlertPopup() { return AlertSlot().live; }
CHtmlInfoDlg* CHtmlInfoDlg::GetUserInfoPopup() { return UserInfoSlot().live; }

CHtmlInfoDlg* CHtmlInfoDlg::ShowAlertPopup(const AlartTextData& alert)
{
    PopupSlot& slot = AlertSlot();
    CHtmlInfoDlg* dlg = slot.live;
    if (!dlg) dlg = MakePopup(slot, kAlertPage, kKindAlert);
    if (!dlg) return nullptr;
    // Lines the alarm builder made are markup of escaped parts; other texts go in as text.
    dlg->m_strDisplayText = alert.isMarkup ? alert.text : HtmlEscapeText(alert.text);
    auto copy = std::make_unique<AlartTextData>();
    copy->text = alert.text;
    copy->stock.CopyFrom(&alert.stock);
    copy->value = alert.value;
    copy->isMarkup = alert.isMarkup;
    dlg->m_pAlert = std::move(copy);
    dlg->EnsureBrowser()->m_nDragMode = CKtHtmlView::kDragOwnerStrip;
    if (dlg->isVisible()) dlg->Reload();
    else dlg->StartShowTimer();
    return dlg;
}

CHtmlInfoDlg* CHtmlInfoDlg::ShowUserInfoPopup(int show)
{
    PopupSlot& slot = UserInfoSlot();
    CHtmlInfoDlg* dlg = slot.live;
    if (show == 0) return dlg;
    if (dlg) {
        dlg->Reload();
    } else {
        dlg = MakePopup(slot, kUserInfoPage, kKindUserInfo);
        if (!dlg) return nullptr;
        dlg->EnsureBrowser()->m_nDragMode = CKtHtmlView::kDragOwnerStrip;
    }
    dlg->StartShowTimer();
    return dlg;
}

void CHtmlInfoDlg::ClosePopup(CHtmlInfoDlg* dialog)
{
    if (dialog) dialog->OnBeforeCancel();
}

// ---------------------------------------------------------------------------------------------
// Featured information download

void OpenFeaturedInfoDownload(const std::string& columnName, const std::string& sectionName,
                              CDlgKtInfoDataBrowse* answerWindow)
{
    try {
        // The answer reaches the browser dialog through the frame's broadcast of answers.
        (void)answerWindow;
        auto request = LoadLocalInfoData(nullptr, NextRequestSerial(1), kFeaturedInfoRequest, kFeaturedInfoKey, 0,
                                         nullptr, sectionName, columnName, kFeaturedInfoFile);
        // The opener ends the download dialog it made before.
        if (request && !request->empty()) CDlgDownloadAttachFile::OpenInfoList(columnName, std::move(*request));
    } catch (...) {
    }
}
