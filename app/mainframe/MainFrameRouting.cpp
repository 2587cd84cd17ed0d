// The main frame's message map: registered messages go on to the current child frame, the two
// data messages it answers itself, the window-procedure filter and the key pre-translation.
#include "app/mainframe/MainFrame.h"

#include "view/KtFloatWnd.h"
#include "dialogs/DialogFloat.h"

#include "frame/ChartPageAhead.h"
#include "frame/ChildFrames.h"
#include "view/CodeLink.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/Messages.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "dialogs/tools/JibBiDetail.h"
#include "info/browser/HtmlInfoDlg.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/ToolCommands.h"
#include "platform/base/Sync.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/View.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr plat::WParam kSetTextAllowed = 12;
constexpr plat::WParam kShiftCodeText = 6;
constexpr std::size_t kMaxHandleDigits = 20;

using Handler = plat::LParam (CMainFrame::*)(plat::WParam, plat::LParam);

struct RegisteredHandler {
    const char* name;
    Handler handler;
};

const RegisteredHandler kRegisteredHandlers[] = {
    {kMsgCommData, &CMainFrame::OnCommData},
    {kMsgWindowDataExchange, &CMainFrame::OnWindowDataExchange},
    {kMsgPage, &CMainFrame::OnPageMessage},
    {kMsgDownloadOther, &CMainFrame::OnDownloadOtherMessage},
    {kMsgInfoDataRequest, &CMainFrame::OnInfoDataRequest},
    {kMsgCompileData, &CMainFrame::OnCompileData},
    {kMsgCompileUpdateData, &CMainFrame::OnCompileUpdateData},
    {kMsgCompileDragData, &CMainFrame::OnCompileDragData},
    {kMsgDownloadData, &CMainFrame::OnDownloadDataMessage},
    {kMsgDownload, &CMainFrame::OnDownloadMessage},
    {kMsgGetMain, &CMainFrame::OnMainRequest},
    {kMsgMenuSelect, &CMainFrame::OnMenuSelectMessage},
    {kMsgCode, &CMainFrame::OnCodeMessage},
    {kMsgAllMenu, &CMainFrame::OnAllMenuMessage},
    {kMsgChangeActiveTab, &CMainFrame::OnChangeActiveTab},
    {kMsgTabRButtonUp, &CMainFrame::OnTabRButtonUp},
};

// The message id the handler is running for; forwarding needs it with the values.
thread_local plat::MsgId t_currentMessage = 0;

// The current child frame when it is not the main frame itself.
CKtChildFrame* routeTarget(CMainFrame* frame)
{
    CKtChildFrame* child = GetCurrentChildFrame(frame);
    if (!child || static_cast<plat::Window*>(child) == frame) return nullptr;
    return child;
}

// Sent on unchanged (synchronously, so the sender's record stays valid while the child reads
// it); 0 without a child frame.
plat::LParam forward(CMainFrame* frame, plat::WParam w, plat::LParam l)
{
    CKtChildFrame* child = routeTarget(frame);
    if (!child || !child->exists()) return 0;
    return plat::sendMessage(child->id(), t_currentMessage, w, l);
}

// lParam is an address: only a sender in this process may pass one.
bool fromOutside(plat::WParam w, plat::LParam l)
{
    return plat::Ipc::cameFromOutside(t_currentMessage, w, l);
}

bool keyHeld(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

// The window handle in the chat program's record: digits only, at most 20, within the size.
bool parseHandleText(const plat::CopyData& data, std::uint64_t* handle)
{
    if (!data.data || data.size == 0) return false;
    const char* text = static_cast<const char*>(data.data);
    std::size_t n = 0;
    while (n < data.size && text[n] != '\0') ++n;
    if (n == 0 || n > kMaxHandleDigits) return false;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const std::uint64_t digit = std::uint64_t(text[i] - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    *handle = value;
    return true;
}

bool isLiveRemoteWindow(std::uint64_t handle)
{
    const plat::RemoteWindow wanted = plat::RemoteWindow::fromHandle(handle);
    if (!wanted.valid()) return false;
    for (const plat::RemoteWindow& w : plat::Ipc::findWindows("", ""))
        if (w.pid == wanted.pid && w.window == wanted.window) return true;
    return false;
}

} // namespace

plat::LParam CMainFrame::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    // The caption changes only through the frame's own title update.
    if (msg == plat::WM_SETTEXT && w != kSetTextAllowed) return 0;
    if (plat::LParam shell = 0; HandleShellMessage(msg, w, l, &shell)) return shell;
    if (msg == kCodeMessage) return OnCodeMessage(w, l);
    if (msg >= plat::kRegisteredMessageFirst) {
        for (const RegisteredHandler& h : kRegisteredHandlers) {
            if (msg != plat::registerMessage(h.name)) continue;
            const plat::MsgId outer = t_currentMessage;
            t_currentMessage = msg;
            const plat::LParam result = (this->*h.handler)(w, l);
            t_currentMessage = outer;
            return result;
        }
    }
    return plat::MdiFrame::windowProc(msg, w, l);
}

plat::LParam CMainFrame::OnCommData(plat::WParam w, plat::LParam l)
{
    // A pushed account record is the frame's own, with or without a page frame.
    if (w == plat::WParam(kCommNoticeAccountRecord)) {
        PreHandleCommData(w, l);
        return 0;
    }
    if (routeTarget(this) && PreHandleCommData(w, l) != 0) return 0;
    return forward(this, w, l);
}

int CMainFrame::PreHandleCommData(plat::WParam w, plat::LParam l)
{
    if (w == plat::WParam(kCommNoticeAccountRecord)) {
        // Only the library's posted copy says how long it is; nothing else is read.
        const CommPushedPacket* packet = payload<CommPushedPacket>();
        if (packet && l == reinterpret_cast<plat::LParam>(packet))
            ShowCoinSpendRecord(this, packet->bytes.data(), packet->bytes.size());
        return 1;
    }
    if (w != kCommDataChangePassword) return 0;
    if (CKtChildFrame* child = routeTarget(this))
        child->post(plat::WM_COMMAND, kCmdChangePassword, 0);
    return 1;
}

void CMainFrame::OnAlarmTextAnswer(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length == 0) return;
    // The newest line goes to the alert pop-up, which keeps its own copy.
    std::vector<std::unique_ptr<AlartTextData>> lines;
    if (BuildAlarmTextLines(answer, length, lines) > 0) CHtmlInfoDlg::ShowAlertPopup(*lines.back());
}

plat::LParam CMainFrame::OnWindowDataExchange(plat::WParam w, plat::LParam l)
{
    forward(this, w, l);
    return 0;
}

plat::LParam CMainFrame::OnPageMessage(plat::WParam w, plat::LParam l)
{
    if (w != 0 || l == 0 || fromOutside(w, l)) return 0;
    const char* record = reinterpret_cast<const char*>(l) + kPageRecordTextOffset;
    const std::size_t limit = kPageRecordSize - kPageRecordTextOffset;
    const std::size_t length = strnlen(record, limit);
    if (length == limit) return 0;  // no terminator inside the record
    if (CKtChildFrame* child = routeTarget(this)) child->OpenLayout(std::string(record, length), 0);
    return 0;
}

plat::LParam CMainFrame::OnDownloadOtherMessage(plat::WParam w, plat::LParam l)
{
    forward(this, w, l);
    return 0;
}

plat::LParam CMainFrame::OnInfoDataRequest(plat::WParam w, plat::LParam l)
{
    forward(this, w, l);
    return 0;
}

plat::LParam CMainFrame::OnCompileData(plat::WParam w, plat::LParam l)
{
    if (fromOutside(w, l)) return 0;
    if (w == 0) {
        CPublicData* data = GetPublicData();
        return data ? reinterpret_cast<plat::LParam>(&data->GetSharedObjects()) : 0;
    }
    CKtChildFrame* child = routeTarget(this);
    return child ? child->OnCompileData(w, l) : 0;
}

plat::LParam CMainFrame::OnCompileUpdateData(plat::WParam w, plat::LParam l)
{
    // The library writes the changed formula's file in its own order: the common indicators'
    // order is kept first, or the next start shows their tabs shuffled.
    KeepCommonIndicatorOrder();
    plat::LParam result = 0;
    for (CKtChildFrame* frame : GetChildFrames())
        if (static_cast<plat::Window*>(frame) != this && frame->exists())
            result = plat::sendMessage(frame->id(), t_currentMessage, w, l);
    return result;
}

plat::LParam CMainFrame::OnCompileDragData(plat::WParam w, plat::LParam l)
{
    if (fromOutside(w, l)) return 0;
    return forward(this, w, l);
}

plat::LParam CMainFrame::OnDownloadDataMessage(plat::WParam w, plat::LParam l) { return forward(this, w, l); }
plat::LParam CMainFrame::OnDownloadMessage(plat::WParam w, plat::LParam l) { return forward(this, w, l); }
plat::LParam CMainFrame::OnMenuSelectMessage(plat::WParam w, plat::LParam l) { return forward(this, w, l); }
plat::LParam CMainFrame::OnAllMenuMessage(plat::WParam w, plat::LParam l) { return forward(this, w, l); }

plat::LParam CMainFrame::OnMainRequest(plat::WParam w, plat::LParam l)
{
    if (w != plat::WParam(t_currentMessage) + kTipRequestOffset) return forward(this, w, l);
    if (l == 0 || fromOutside(w, l) || !m_toolTip.exists()) return 0;
    const auto* request = reinterpret_cast<const TipRequestRecord*>(l);
    const std::string text = request->title.empty()
                                 ? request->text
                                 : "<b><al_c>" + request->title + "</b></al><br><hr=100%><br>" +
                                       request->text;
    // It goes again when the pointer leaves the place it was asked for.
    m_toolTip.showTip(text, plat::Point{request->rect[0], request->rect[1]},
                      plat::Rect{request->rect[0], request->rect[1], request->rect[2], request->rect[3]});
    return 0;
}

plat::LParam CMainFrame::OnCodeMessage(plat::WParam w, plat::LParam)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llx", int(kShiftCodeText), static_cast<unsigned long long>(w));
    CKtChildFrame* child = routeTarget(this);
    if (!child || !child->exists()) return 0;
    const StockUserInfo* stock = FindStockByCodeText(text, 0, kFindByCode, true);
    if (!stock) return 0;
    formula::DragDataInfo info;
    info.Clear();
    stock->key.toBytes(info.code);
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    plat::sendMessage(child->id(), drag, kDragCodeRequest, reinterpret_cast<plat::LParam>(&info));
    return 0;
}

bool CMainFrame::onCopyData(std::uint64_t from, const plat::CopyData& data)
{
    if (data.kind != kCopyDataChatWindow) return plat::MdiFrame::onCopyData(from, data);
    // The chat program's window only: it is no peer of the code link, which would hand it every
    // value of the detail window (and leave the window blank) while the chat is open.
    UserRightsRecord* rights = GetPublicData() ? GetPublicData()->GetUserRights() : nullptr;
    std::uint64_t handle = 0;
    const bool live = parseHandleText(data, &handle) && isLiveRemoteWindow(handle);
    if (rights) rights->chatWindow = live ? handle : 0;
    return live;
}

bool CMainFrame::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (OnShellCommand(id)) return true;
    if (id == kHelpFileCommand) {
        OnHelpFile();
        return true;
    }
    if (id == kCmdContextHelp) {
        OnContextHelp();
        return true;
    }
    return plat::MdiFrame::onCommand(id, code, from);
}

bool CMainFrame::hasCommandHandler(std::uint32_t id)
{
    return IsShellCommand(id) || id == kHelpFileCommand || id == kCmdContextHelp;
}

void CMainFrame::OnHelpFile()
{
    // A page frame also offers the download of a missing file; without one the file is opened.
    if (CKtChildFrame* child = routeTarget(this))
        plat::sendMessage(child->id(), plat::WM_COMMAND, kHelpFileCommand, 0);
    else
        OpenHelpFile(this);
}

void CMainFrame::OnContextHelp()
{
    if (CKtChildFrame* child = routeTarget(this))
        plat::sendMessage(child->id(), plat::WM_COMMAND, kCmdContextHelp, 0);
}

int CMainFrame::Login(int kind)
{
    CKtChildFrame* child = routeTarget(this);
    return child ? child->Login(kind) : 0;
}

int CMainFrame::Logout(int kind)
{
    CKtChildFrame* child = routeTarget(this);
    return child ? child->Logout(kind) : 0;
}

std::intptr_t CMainFrame::SendRequest(void* request, int size, std::uint16_t* answer, int kind,
                                      int flags, void* owner, int extra)
{
    if (answer) *answer = 0;
    CKtChildFrame* child = routeTarget(this);
    return child ? child->SendRequest(request, size, answer, kind, flags, owner, extra) : 0;
}

int CMainFrame::BuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                               std::vector<std::uint16_t>* lengths)
{
    CKtChildFrame* child = routeTarget(this);
    return child ? child->BuildPageCodes(codes, kind, packets, lengths) : 0;
}

namespace {

// A key queued for the main window or one of its children before the keyboard moved to a
// window of its own (the code look-up a typed digit opens) goes where the keyboard is now, as
// the keys typed after it do; true when it was sent there.
bool ForwardToFocusElsewhere(plat::Window& main, const plat::Msg& msg)
{
    plat::Window* target = plat::Window::fromId(msg.window);
    if (!target || target->topLevel() != &main) return false;
    plat::Window* focused = plat::Window::fromId(plat::Window::focus());
    if (!focused || focused->topLevel() == &main || !focused->isVisible()) return false;
    plat::sendMessage(focused->id(), msg.message, msg.wParam, msg.lParam);
    return true;
}

} // namespace

bool CMainFrame::preTranslateMessage(plat::Msg& msg)
{
    if (m_toolTip.exists()) m_toolTip.relayEvent(msg);
    if (plat::isKeyMessage(msg.message) && ForwardToFocusElsewhere(*this, msg)) return true;
    if (plat::Window::preTranslateMessage(msg)) return true;
    plat::MdiChild* active = MDIGetActive();
    if (active && active->preTranslateMessage(msg)) return true;
    if (!plat::isKeyMessage(msg.message)) return false;

    const bool ctrl = keyHeld(plat::VK_CONTROL);
    const bool shift = keyHeld(plat::VK_SHIFT);
    const bool alt = keyHeld(plat::VK_MENU);
    const std::uint32_t key = std::uint32_t(msg.wParam);
    if (ctrl && alt && shift && key == plat::VK_RETURN) {
        if (auto* child = dynamic_cast<CKtChildFrame*>(active)) child->Commands().ToggleLayoutSettings();
        return true;
    }
    if (ctrl && shift && (key == plat::VK_RETURN || key == 'P' || key == 'Q')) return true;
    if (ctrl && alt && shift && key == plat::VK_BACK) return true;
    // When a key brought up another frame, that frame's page takes the keyboard.
    auto focusShownPage = [&] {
        plat::MdiChild* now = MDIGetActive();
        plat::View* shown = now && now != active ? now->activeView() : nullptr;
        if (shown && shown->isVisible()) shown->setFocus();
    };
    // The company file's key (F10) arrives as a system key; the page takes it as the key it is,
    // read as the chart pages bind it whatever page is active.
    const bool f10 = msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_SYSKEYDOWN;
    if (f10 && KeyCommandFor(KeyContext::KLine, key) == KeyCommand::StockInfo && !ctrl && !alt) {
        if (active && active->activeView()) {
            plat::sendMessage(active->activeView()->id(), plat::WM_KEYDOWN, msg.wParam, msg.lParam);
            focusShownPage();
        }
        return true;
    }
    if (m_accelerators.translate(*this, msg)) return true;
    // The window keys of the MDI client: Ctrl+Tab (or Ctrl+F6) the next open window, with Shift
    // the one before.
    const bool keyDown = msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_SYSKEYDOWN;
    if (keyDown && ctrl && !alt && (key == plat::VK_TAB || key == plat::VK_F6)) {
        ActivateNextFrame(*this, shift);
        focusShownPage();
        return true;
    }
    // A key the main window holds itself (the focus was left on the frame by a click on a chart,
    // a menu, a closed dialog or the window system): the active page takes it, and the keyboard
    // from then on; when the key brought up another frame, that frame's page takes the keyboard.
    // Alt combinations stay the menu bar's.
    const bool systemKey = msg.message == plat::WM_SYSKEYDOWN || msg.message == plat::WM_SYSKEYUP ||
                           msg.message == plat::WM_SYSCHAR;
    if (!systemKey && msg.window == id() && active && active->activeView() && active->activeView()->isVisible()) {
        plat::View* view = active->activeView();
        view->setFocus();
        plat::sendMessage(view->id(), msg.message, msg.wParam, msg.lParam);
        focusShownPage();
        return true;
    }
    return plat::MdiFrame::preTranslateMessage(msg);
}

void CMainFrame::onSize(std::uint32_t type, int cx, int cy)
{
    if (g_bClosing) return;
    ApplyCaptionRule(type);
    plat::MdiFrame::onSize(type, cx, cy);
    // Floating windows marked to stay come back when the main window is minimised.
    if (type == plat::SIZE_MINIMIZED || cx == 0) ShowKeptFloatingWindows();
    else {
        FollowFrameWithDrawToolBar();
        if (CKtFloatWnd* notice = GetCommentaryWindow()) notice->FollowMainWindow();
    }
}

void CMainFrame::ApplyCaptionRule(std::uint32_t sizeType)
{
    constexpr std::uint32_t kPageDesignOption = 0x100;
    CPublicData* data = GetPublicData();
    if (m_bClosing || (data && data->HasOptions(kPageDesignOption, 0))) return;
    const bool caption = (style() & plat::WS_CAPTION) != 0;
    if (sizeType == plat::SIZE_MAXIMIZED && !caption) modifyStyle(0, plat::WS_CAPTION);
    else if (sizeType == plat::SIZE_RESTORED && caption) modifyStyle(plat::WS_CAPTION, 0);
}

std::intptr_t MainCompileDataCallback(std::uintptr_t wParam, std::intptr_t lParam)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->OnCompileData(wParam, lParam) : 0;
}
