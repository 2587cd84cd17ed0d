// The application's document manager: the page templates by view-type id, opening the frame
// of a view type, and the new-file command that opens the start page.
#pragma once

#include "platform/frame/DocManager.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace plat {
class DocTemplate;
}
class CKtChildFrame;

// The view type of the quote table, whose template stands in for unregistered types.
inline constexpr std::uint16_t kDefaultViewType = 0xFFFF;

class CKtDocManager : public plat::DocManager {
public:
    // A later registration of the same view type replaces the template.
    void RegisterViewType(std::uint16_t viewType, plat::DocTemplate* docTemplate);
    // The template of the view type, else the default template (null when neither exists).
    plat::DocTemplate* FindViewTemplate(std::uint16_t viewType) const;
    const std::vector<std::pair<std::uint16_t, plat::DocTemplate*>>& ViewTypes() const
    {
        return m_viewTypes;
    }

    // Opens a new frame of the view type; the current child frame when none can be made.
    CKtChildFrame* OpenViewType(std::uint16_t viewType, const void* page, std::uint32_t flags,
                                const void* data, std::intptr_t extra);

    // The new-file command: opens the start page (none exists yet, so nothing opens).
    virtual void OnFileNew();

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    std::vector<std::pair<std::uint16_t, plat::DocTemplate*>> m_viewTypes;
};
