#include "frame/FrameWorkspace.h"

#include "frame/KtChildFrame.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"
#include "view/core/PageOpenServices.h"

#include <utility>

FrameWorkspace::FrameWorkspace(CurrentFrameFinder current) : m_current(std::move(current)) {}

CKtChildFrame* FrameWorkspace::current() const { return m_current ? m_current() : nullptr; }

plat::Window* FrameWorkspace::Frame() { return current(); }

plat::Window* FrameWorkspace::ActivePage()
{
    CKtChildFrame* frame = current();
    return frame ? frame->GetActivePage() : nullptr;
}

plat::Window* FrameWorkspace::ActiveView()
{
    CKtChildFrame* frame = current();
    return frame ? frame->GetActiveViewEx() : nullptr;
}

plat::Window* FrameWorkspace::ReportGrid()
{
    CKtChildFrame* frame = current();
    return frame ? plat::Window::fromId(GetFormulaRequestServices().ReportGridOf(frame)) : nullptr;
}

StockUserInfo* FrameWorkspace::CurrentInstrument() { return InstrumentOf(ActivePage()); }

plat::Window* FrameWorkspace::PageOf(plat::Window* owner)
{
    auto* frame = dynamic_cast<CKtChildFrame*>(owner);
    if (!frame) frame = current();
    return frame ? frame->GetActivePage() : nullptr;
}

StockUserInfo* FrameWorkspace::InstrumentOf(plat::Window* page)
{
    auto* cut = dynamic_cast<CViewCutPage*>(page);
    return cut ? cut->GetCurrentStock(0) : nullptr;
}

plat::Window* FrameWorkspace::FrameOf(plat::Window* window)
{
    if (!window || !window->exists()) return nullptr;
    for (plat::Window* w = window->parent(); w; w = w->parent())
        if (auto* frame = dynamic_cast<CKtChildFrame*>(w)) return frame;
    return nullptr;
}

int FrameWorkspace::BuildFrameMenu(plat::Menu* menu, plat::Window* page, int force)
{
    return CKtChildFrame::BuildFrameMenu(menu, dynamic_cast<CKtView*>(page), force);
}

plat::Window* FrameWorkspace::OpenViewKind(int kind, bool create)
{
    return GetPageOpenServices().OpenViewFrame(kind, create);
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

void FrameWorkspace::Focus(plat::Window* view)
{
    if (CKtChildFrame* frame = current()) frame->SetFocusView(view);
}
