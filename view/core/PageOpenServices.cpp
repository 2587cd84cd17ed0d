#include "view/core/PageOpenServices.h"

#include "view/PageFrame.h"
#include "host/AppMessages.h"
#include "host/FrameAppHost.h"
#include "platform/ui/ModalHook.h"
#include "view/pagefile/KtDocManager.h"
#include "view/pagefile/OstDlgNewPage.h"

namespace {

constexpr int kQuotePageViewType = -1;
PageOpenServices g_programPageServices;
PageOpenServices* g_installedPageServices = nullptr;

} // namespace

PageFrame* PageOpenServices::OpenPageFrame(int viewType, bool create)
{
    const std::uint16_t type = viewType == kQuotePageViewType ? kDefaultViewType : std::uint16_t(viewType);
    return AsPageFrame(create ? ::OpenViewFrame(type) : FindViewFrame(type));
}

void PageOpenServices::PostPageHint(const std::string& text) { PostAppMessage(kMsgHelpOverlay, 0, text); }

PageFrame* PageOpenServices::LoadPageLayout(PageFrame* frame, const std::string& name, const CodeInfo* code)
{
    return frame ? frame->LoadLayout(name, code) : nullptr;
}

CKtChildFrame* PageOpenServices::OpenViewFrame(int viewType, bool create)
{
    PageFrame* frame = OpenPageFrame(viewType, create);
    return frame ? frame->AsChildFrame() : nullptr;
}

PageFrame* AsPageFrame(plat::Window* frame) { return dynamic_cast<PageFrame*>(frame); }

void PageOpenServices::OfferNewPage(const std::string& name)
{
    // The frame's new layout through the new-page dialog, the name filled in.
    if (PageFrame* frame = CurrentPageFrame()) {
        std::string chosen;
        frame->SaveLayout(&chosen, name);
        return;
    }
    COstDlgNewPage dialog(nullptr);
    dialog.m_record.m_strName = name;
    dialog.doModal();
}

PageOpenServices& GetPageOpenServices()
{
    return g_installedPageServices ? *g_installedPageServices : g_programPageServices;
}

void SetPageOpenServicesForTests(PageOpenServices* services) { g_installedPageServices = services; }
