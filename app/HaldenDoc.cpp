#include "app/HaldenDoc.h"

#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/View.h"
#include "view/core/KtView.h"

void RegisterHaldenDocClass() { plat::ClassRegistry::add<plat::Document, CHaldenDoc>("CHaldenDoc"); }

bool CHaldenDoc::DoSave(const std::string& path, bool replace)
{
    constexpr int kSavableKinds[] = {4, 5};
    for (plat::View* view : views()) {
        auto* frame = dynamic_cast<CKtChildFrame*>(view->parentFrame());
        if (!frame) continue;
        if (frame->IsViewType(kCmdArbitrage)) return false;
        if (frame->GetPageRecord().nPageId != kNoPageId) break;
        auto* page = dynamic_cast<CKtView*>(view);
        if (page && (page->IsViewKind(kSavableKinds[0]) || page->IsViewKind(kSavableKinds[1]))) break;
        return false;
    }
    return plat::Document::doSave(path, replace);
}
