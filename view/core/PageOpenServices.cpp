#include "view/core/PageOpenServices.h"

#include "app/ChildFrames.h"
#include "app/HaldenApp.h"
#include "app/KtControlApp.h"
#include "frame/KtChildFrame.h"
#include "platform/ui/ModalHook.h"
#include "view/pagefile/KtDocManager.h"
#include "view/pagefile/OstDlgNewPage.h"

namespace {

constexpr int kQuotePageViewType = -1;
PageOpenServices g_programPageServices;
PageOpenServices* g_installedPageServices = nullptr;

} // namespace

CKtChildFrame* PageOpenServices::OpenViewFrame(int viewType, bool create)
{
    const std::uint16_t type = viewType == kQuotePageViewType ? kDefaultViewType : std::uint16_t(viewType);
    if (!create) {
        for (CKtChildFrame* frame : GetChildFrameList())
            if (frame && frame->exists() && frame->IsViewType(type)) return frame;
        return nullptr;
    }
    return ::OpenViewFrame(type);
}

void PageOpenServices::PostPageHint(const std::string& text) { PostAppMessage(kMsgHelpOverlay, 0, text); }

CKtChildFrame* PageOpenServices::LoadLayout(CKtChildFrame* frame, const std::string& name, const CodeInfo* code)
{
    // The frame's layout opening; the code goes with the frame's own loading once it takes one.
    return frame ? frame->OpenLayout(name, 0) : nullptr;
}

void PageOpenServices::OfferNewPage(const std::string& name)
{
    COstDlgNewPage dialog(GetCurrentChildFrame());
    dialog.m_record.m_strName = name;
    dialog.doModal();
}

PageOpenServices& GetPageOpenServices()
{
    return g_installedPageServices ? *g_installedPageServices : g_programPageServices;
}

void SetPageOpenServicesForTests(PageOpenServices* services) { g_installedPageServices = services; }
