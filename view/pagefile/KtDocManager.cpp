#include "view/pagefile/KtDocManager.h"

#include "app/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameIds.h"

void CKtDocManager::RegisterViewType(std::uint16_t viewType, plat::DocTemplate* docTemplate)
{
    for (auto& entry : m_viewTypes) {
        if (entry.first != viewType) continue;
        entry.second = docTemplate;
        return;
    }
    m_viewTypes.emplace_back(viewType, docTemplate);
}

plat::DocTemplate* CKtDocManager::FindViewTemplate(std::uint16_t viewType) const
{
    plat::DocTemplate* fallback = nullptr;
    for (const auto& entry : m_viewTypes) {
        if (entry.first == viewType) return entry.second;
        if (entry.first == kDefaultViewType) fallback = entry.second;
    }
    return fallback;
}

CKtChildFrame* CKtDocManager::OpenViewType(std::uint16_t viewType, const void* page,
                                           std::uint32_t flags, const void* data,
                                           std::intptr_t extra)
{
    plat::DocTemplate* docTemplate = FindViewTemplate(viewType);
    if (!docTemplate) return GetCurrentChildFrame();
    // A frame of the type that is open already is activated.
    for (plat::Document* open : docTemplate->documents()) {
        for (plat::FrameWindow* frame : open->frames()) {
            auto* child = dynamic_cast<CKtChildFrame*>(frame);
            if (!child || !child->exists()) continue;
            child->activate();
            return child;
        }
    }
    plat::Document* doc = docTemplate->openDocumentFile({});
    if (doc) {
        for (plat::FrameWindow* frame : doc->frames())
            if (auto* child = dynamic_cast<CKtChildFrame*>(frame)) return child;
    }
    return GetCurrentChildFrame();
}

void CKtDocManager::OnFileNew() {}

bool CKtDocManager::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == plat::ID_FILE_NEW) {
        OnFileNew();
        return true;
    }
    return plat::DocManager::onCommand(id, code, from);
}
