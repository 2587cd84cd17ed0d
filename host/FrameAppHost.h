// What the child frames ask of the application object: the frame of a view type, opened through
// its document manager, and the template of a view type. The program implements it and
// registers it at start-up; without one no frame opens and no template is found.
#pragma once

#include <cstdint>

namespace plat {
class DocTemplate;
}
class CKtChildFrame;

class FrameAppHost {
public:
    virtual ~FrameAppHost() = default;
    // See OpenViewFrame below.
    virtual CKtChildFrame* OpenViewFrame(std::uint16_t viewType, const void* page, std::uint32_t flags,
                                         const void* data, std::intptr_t extra) = 0;
    // The document template of the view type; null when none has it.
    virtual plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType) = 0;
};

// The program's host, or null before it registers one.
FrameAppHost* GetFrameAppHost();
void SetFrameAppHost(FrameAppHost* host);

// Opens or activates the child frame of the view type; the frame when it has a live window,
// else null (also without an application or document manager).
CKtChildFrame* OpenViewFrame(std::uint16_t viewType, const void* page = nullptr,
                             std::uint32_t flags = 0, const void* data = nullptr,
                             std::intptr_t extra = 0);
// The document template of the view type; null without one, an application or a document
// manager.
plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType);
