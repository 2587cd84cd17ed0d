#include "frame/FrameWorkspace.h"

#include "controls/CmdUIEx.h"
#include "formula/data/DragDataInfo.h"
#include "host/Messages.h"
#include "host/PaneHost.h"
#include "host/RangeReport.h"
#include "host/TopWindows.h"
#include "frame/InstrumentPages.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/LayoutCommands.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/info/InfoModuleOperate.h"
#include "frame/replay/HisFrameWnd.h"
#include "frame/replay/HisMainWnd.h"
#include "frame/requests/FormulaRequests.h"
#include "info/ViewInfo.h"
#include "info/web/KtHtmlView.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Messages.h"
#include "quote/pages/OstGridTableSpe.h"
#include "view/ViewCutPage.h"
#include "view/core/KtView.h"
#include "view/core/PageOpenServices.h"
#include "view/views/ViewQuote.h"

#include <utility>

namespace {

// A page lays an instrument over its chart when sent this request (kind, the page itself, the
// instrument) with the overlay code.
constexpr plat::MsgId kPageAddToChart = plat::WM_USER + 101;
constexpr plat::WParam kOverlayRequestCode = 0x20000;
constexpr std::uintptr_t kOverlayRequestKind = 13;

// The frame's active page; null without a frame or a page.
CViewCutPage* ActivePageOf(CKtChildFrame* frame) { return frame ? frame->GetActivePage() : nullptr; }

// The command sent to the window as the menu sends it; false without a window.
bool SendCommand(plat::Window* window, std::uint32_t id)
{
    if (!window) return false;
    window->send(plat::WM_COMMAND, plat::WParam(id), 0);
    return true;
}

void SendDrop(plat::Window& frame, plat::WParam kind, formula::DragDataInfo& record)
{
    frame.send(plat::registerMessage(kMsgCompileDragData), kind, reinterpret_cast<plat::LParam>(&record));
}

} // namespace

FrameWorkspace::FrameWorkspace(CurrentFrameFinder current) : m_current(std::move(current)) {}

CKtChildFrame* FrameWorkspace::current() const { return m_current ? m_current() : nullptr; }

bool FrameWorkspace::HasFrame() { return current() != nullptr; }

PageFrame* FrameWorkspace::CurrentPageFrame() { return current(); }

bool FrameWorkspace::IsCurrentFrame(const plat::Window* window)
{
    CKtChildFrame* frame = current();
    return frame && window == frame;
}

plat::Window* FrameWorkspace::Owner() { return current(); }

plat::LParam FrameWorkspace::SendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l)
{
    CKtChildFrame* frame = current();
    return frame ? frame->send(message, w, l) : 0;
}

bool FrameWorkspace::PostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l)
{
    CKtChildFrame* frame = current();
    return frame && frame->post(message, w, l);
}

bool FrameWorkspace::DropOnFrame(plat::WParam kind, formula::DragDataInfo& record)
{
    CKtChildFrame* frame = current();
    if (!frame) return false;
    SendDrop(*frame, kind, record);
    return true;
}

std::optional<plat::Rect> FrameWorkspace::FrameRect()
{
    CKtChildFrame* frame = current();
    if (!frame || !frame->exists()) return std::nullopt;
    return frame->windowRect();
}

void FrameWorkspace::UpdateMenu(plat::Menu* menu)
{
    if (CKtChildFrame* frame = current(); frame && menu) UpdateMenuItems(menu, frame, true);
}

std::uint32_t FrameWorkspace::TrackFrameMenu(plat::Menu& menu, plat::Point at)
{
    CKtChildFrame* frame = current();
    if (!frame) return 0;
    menu.updateCommandUi(*frame, false);
    return menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, frame);
}

bool FrameWorkspace::IsLocalAnswer(const CommEventRecord* record)
{
    CKtChildFrame* frame = current();
    return frame && record && frame->Session().IsLocalDataNotification(record);
}

void FrameWorkspace::PageCodes(std::vector<StockUserInfo*>& codes)
{
    if (CKtChildFrame* frame = current()) frame->BuildPageCodes(&codes, -1, nullptr, nullptr);
}

PageAccess* FrameWorkspace::CurrentPage()
{
    return ActivePageOf(current());
}

CViewInfo* FrameWorkspace::CurrentInfoPage() { return dynamic_cast<CViewInfo*>(ActivePageOf(current())); }

CViewCutPage* FrameWorkspace::CurrentQuotePage() { return dynamic_cast<CViewQuote*>(ActivePageOf(current())); }

bool OverlayOnPage(CViewCutPage* page, StockUserInfo* instrument)
{
    if (!page || !instrument) return false;
    const std::uintptr_t request[3] = {kOverlayRequestKind, reinterpret_cast<std::uintptr_t>(page),
                                       reinterpret_cast<std::uintptr_t>(instrument)};
    page->send(kPageAddToChart, kOverlayRequestCode, reinterpret_cast<plat::LParam>(request));
    return true;
}

bool FrameWorkspace::OverlayOnCurrentPage(StockUserInfo* instrument)
{
    return OverlayOnPage(ActivePageOf(current()), instrument);
}

PaneHost* FrameWorkspace::ActiveView()
{
    CKtChildFrame* frame = current();
    return frame ? dynamic_cast<PaneHost*>(frame->GetActiveViewEx()) : nullptr;
}

RangeReport* FrameWorkspace::CurrentRangeReport()
{
    CKtChildFrame* frame = current();
    return frame ? dynamic_cast<RangeReport*>(plat::Window::fromId(GetFormulaRequestServices().ReportGridOf(frame)))
                 : nullptr;
}

StockUserInfo* FrameWorkspace::CurrentInstrument()
{
    CViewCutPage* page = ActivePageOf(current());
    return page ? page->GetCurrentStock(0) : nullptr;
}

PageAccess* FrameWorkspace::PageOf(plat::Window* owner)
{
    auto* frame = dynamic_cast<CKtChildFrame*>(owner);
    return ActivePageOf(frame ? frame : current());
}

StockUserInfo* FrameWorkspace::InstrumentOf(plat::Window* page)
{
    auto* cut = dynamic_cast<CViewCutPage*>(page);
    return cut ? cut->GetCurrentStock(0) : nullptr;
}

namespace {

// The child frame the window sits in (the nearest among its parents); null when none.
CKtChildFrame* ChildFrameAbove(plat::Window* window)
{
    if (!window || !window->exists()) return nullptr;
    for (plat::Window* w = window->parent(); w; w = w->parent())
        if (auto* frame = dynamic_cast<CKtChildFrame*>(w)) return frame;
    return nullptr;
}

} // namespace

bool FrameWorkspace::RunCommandInFrameOf(plat::Window* window, std::uint32_t id)
{
    return SendCommand(ChildFrameAbove(window), id);
}

bool FrameWorkspace::FocusInFrame(plat::Window* window)
{
    CKtChildFrame* frame = ChildFrameAbove(window);
    if (!frame) return false;
    frame->SwitchFocusView(window);
    return true;
}

namespace {

// The frame that shows the view kind, opened when none does; null when none opens.
PageFrame* OpenPageFrame(int kind) { return GetPageOpenServices().OpenPageFrame(kind, true); }

// The same frame as its window.
plat::Window* OpenViewKindWindow(int kind) { return PageFrameWindow(OpenPageFrame(kind)); }

} // namespace

plat::MdiChild* FrameWorkspace::ViewKindChildFrame(int kind)
{
    PageFrame* frame = OpenPageFrame(kind);
    return frame ? frame->AsChildFrame() : nullptr;
}

PageFrame* FrameWorkspace::OpenViewKindFrame(int kind) { return OpenPageFrame(kind); }

bool FrameWorkspace::RunViewKindFrameCommand(int kind, std::uint32_t id)
{
    auto* frame = dynamic_cast<plat::FrameWindow*>(OpenViewKindWindow(kind));
    if (!frame) return false;
    frame->handleCommand(id, 0, 0);
    return true;
}

PageAccess* FrameWorkspace::OpenViewKindPage(int kind) { return OpenViewKindFramePage(kind).page; }

OpenedPage FrameWorkspace::OpenViewKindFramePage(int kind)
{
    plat::Window* frame = OpenViewKindWindow(kind);
    return {frame != nullptr, frame ? PageOf(frame) : nullptr};
}

CViewInfo* FrameWorkspace::OpenViewKindInfoView(int kind) { return FindInfoViewIn(OpenViewKindWindow(kind)); }

CKtHtmlView* FrameWorkspace::OpenViewKindWebView(int kind)
{
    auto* frame = dynamic_cast<plat::FrameWindow*>(OpenViewKindWindow(kind));
    return frame ? dynamic_cast<CKtHtmlView*>(frame->activeView()) : nullptr;
}

bool FrameWorkspace::RunViewKindCommand(int kind, std::uint32_t id) { return SendCommand(OpenViewKindWindow(kind), id); }

bool FrameWorkspace::DropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record)
{
    plat::Window* frame = OpenViewKindWindow(kind);
    if (!frame || !frame->exists()) return false;
    SendDrop(*frame, dropKind, record);
    return true;
}

void FrameWorkspace::RunCommand(std::uint32_t id, bool post)
{
    CKtChildFrame* frame = current();
    if (!frame) return;
    if (post)
        frame->post(plat::WM_COMMAND, plat::WParam(id), 0);
    else
        frame->send(plat::WM_COMMAND, plat::WParam(id), 0);
}

void FrameWorkspace::Refresh()
{
    if (CKtChildFrame* frame = current()) {
        frame->invalidate(true);
        frame->updateWindow();
    }
}

void FrameWorkspace::RefreshCodeLists()
{
    if (CKtChildFrame* frame = current()) frame->RefreshCodeLists();
}

void FrameWorkspace::RefreshAllFrames()
{
    if (CKtChildFrame* frame = current()) frame->RefreshAllFrames();
}

plat::Window* FrameWorkspace::FocusView()
{
    CKtChildFrame* frame = current();
    return frame ? frame->GetFocusView() : nullptr;
}

bool FrameWorkspace::IsFocusView(const plat::Window* view)
{
    CKtChildFrame* frame = current();
    return frame && view && frame->GetFocusView() == view;
}

std::optional<StockUserInfo*> FrameWorkspace::FocusRankingRow()
{
    auto* grid = dynamic_cast<COstGridTableSpe*>(FocusView());
    if (!grid) return std::nullopt;
    return grid->GetFocusRowData();
}

void FrameWorkspace::Focus(plat::Window* view)
{
    if (CKtChildFrame* frame = current()) frame->SetFocusView(view);
}

// The replay window is the program's one, not a frame's: it goes with or without a frame.
void FrameWorkspace::ShowReplay(const ReplayRecord& record)
{
    if (CHisFrameWnd* frame = GetReplayFrame(true)) frame->ShowReplay(&record);
}
void FrameWorkspace::HideReplay() { HideReplayWindow(); }

bool FrameWorkspace::IsPageOpen(const std::string& name) { return FindChildFrameByName(name) != nullptr; }

void FrameWorkspace::ActivateView(plat::Window* view, bool notify)
{
    if (CKtChildFrame* frame = current()) frame->ActivateView(view, notify);
}

void FrameWorkspace::ActivateFrame(PageFrame* frame)
{
    CKtChildFrame* child = frame ? frame->AsChildFrame() : nullptr;
    plat::MdiFrame* main = GetMainFrameWindow();
    if (child && main) main->mdiActivate(child);
}

int FrameWorkspace::ActivatePage(plat::Window* page, int flag)
{
    CKtChildFrame* frame = current();
    return frame ? frame->ActivatePage(page, flag) : 0;
}

int FrameWorkspace::BuildFrameMenu(plat::Menu* menu, plat::Window* page, int force)
{
    return ::BuildFrameMenu(menu, dynamic_cast<CKtView*>(page), force);
}

void FrameWorkspace::RefreshTechChart() { GetMenuCommandServices().RefreshCurrentTechChart(); }

int FrameWorkspace::RunCommSettings() { return GetMenuCommandServices().RunCommSettings(); }

void FrameWorkspace::OpenLayout(const std::string& name)
{
    if (CKtChildFrame* frame = current()) frame->OpenLayout(name, 0);
}

void FrameWorkspace::NewLayout(plat::Window* owner) { SaveNewLayout(owner, nullptr, std::string()); }

void FrameWorkspace::LoadLayout(const std::string& name, const CodeInfo* code)
{
    if (CKtChildFrame* frame = current(); frame && !name.empty()) frame->LoadLayout(name, code);
}

bool FrameWorkspace::FrameIsViewType(int viewType)
{
    CKtChildFrame* frame = current();
    return frame && viewType >= 0 && viewType <= 0xFFFF && frame->IsViewType(std::uint16_t(viewType));
}

bool FrameWorkspace::FrameOfWindowIsViewType(const plat::Window* window, int viewType)
{
    for (; window; window = window->parent())
        if (const auto* frame = dynamic_cast<const CKtChildFrame*>(window)) return frame->IsFrameViewType(viewType);
    return false;
}

bool FrameWorkspace::FrameIsSplitPage()
{
    CKtChildFrame* frame = current();
    return frame && frame->IsSplitPageFrame() != 0;
}

CViewCutPage* FrameWorkspace::OpenInstrumentInNewFrame(CViewCutPage* page)
{
    CKtChildFrame* frame = current();
    return frame ? OpenStockInNewFrame(*frame, page) : nullptr;
}

PageFrame* FrameWorkspace::OpenInstrument(StockUserInfo* instrument, PageKind kind, const InstrumentList& list)
{
    if (!instrument) return nullptr;
    return OpenInstrumentPage(current(), instrument, kind, list);
}
