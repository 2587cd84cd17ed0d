#include "controls/OstPrintWnd.h"

#include "controls/OstNewsPreView.h"
#include "platform/frame/View.h"

#include <memory>

COstPrintWnd::COstPrintWnd(plat::Window* ownerFrame, COstPrintWnd** ownerSlot, plat::Window* ownerView)
    : m_ownerFrame(ownerFrame ? ownerFrame->id() : 0), m_ppOwnerSlot(ownerSlot),
      m_ownerView(ownerView ? ownerView->id() : 0)
{
}

COstPrintWnd::~COstPrintWnd()
{
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
    m_bDeleting = true;
    destroy();
}

COstPrintWnd* COstPrintWnd::OpenPreview(plat::Window* ownerFrame, COstPrintWnd** ownerSlot, plat::View& view,
                                        bool marginsEditable)
{
    if (ownerSlot && *ownerSlot && (*ownerSlot)->exists()) {
        (*ownerSlot)->show(plat::SW_SHOW);
        (*ownerSlot)->setFocus();
        return *ownerSlot;
    }
    auto frame = std::make_unique<COstPrintWnd>(ownerFrame, ownerSlot, &view);
    plat::CreateParams params;
    params.className = "OstPrintWnd";
    params.text = "打印预览";
    params.style = plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE;
    params.rect = view.topLevel() ? view.topLevel()->windowRect() : plat::Rect{0, 0, 800, 600};
    if (!frame->createFrame(params)) return nullptr;
    auto preview = std::make_unique<COstNewsPreView>();
    preview->SetMarginsEditable(marginsEditable);
    if (!preview->Create(*frame, view, plat::PrintSettings{})) return nullptr;
    frame->m_pPreview = frame->adopt(std::move(preview));
    if (ownerSlot) *ownerSlot = frame.get();
    // From here the frame frees itself when its window goes.
    return frame.release();
}

COstNewsPreView* COstPrintWnd::GetPreview() const
{
    return m_pPreview && m_pPreview->exists() ? m_pPreview : nullptr;
}

void COstPrintWnd::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_ESCAPE) {
        post(plat::WM_CLOSE);
        return;
    }
    plat::FrameWindow::onKeyDown(vk, repeat, flags);
}

void COstPrintWnd::onDestroy()
{
    plat::FrameWindow::onDestroy();
    m_pPreview = nullptr;
    if (plat::Window* view = plat::Window::fromId(m_ownerView))
        view->send(plat::registerMessage(kPrintDoneMessage), 0, 0);
    if (plat::Window* frame = plat::Window::fromId(m_ownerFrame)) frame->setFocus();
}

void COstPrintWnd::onNcDestroy()
{
    if (!m_bDeleting) delete this;
}
