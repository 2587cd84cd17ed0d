#include "view/core/PageOpenServices.h"

#include "frame/ChildFrames.h"
#include "view/PageFrame.h"
#include "frame/KtChildFrame.h"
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
    return frame ? frame->LoadLayout(name, code) : nullptr;
}

PageFrame* AsPageFrame(CKtChildFrame* frame) { return frame; }

PageFrame* PageOpenServices::OpenPageFrame(int viewType, bool create) { return OpenViewFrame(viewType, create); }

PageFrame* PageOpenServices::LoadPageLayout(PageFrame* frame, const std::string& name, const CodeInfo* code)
{
    return LoadLayout(frame ? frame->AsChildFrame() : nullptr, name, code);
}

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
