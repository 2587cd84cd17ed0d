#include "frame/ChildFrames.h"
#include "frame/ChildFrame.h"
#include "frame/KtChildFrame.h"
#include "host/FrameAppHost.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/FrameWindow.h"

#include <algorithm>
#include <vector>

namespace {

// UI thread only, as the frames are.
std::vector<CKtChildFrame*>& childFrames()
{
    static std::vector<CKtChildFrame*> frames;
    return frames;
}

bool isRegistered(CKtChildFrame* frame)
{
    const auto& frames = childFrames();
    return frame && std::find(frames.begin(), frames.end(), frame) != frames.end();
}


} // namespace


void RegisterChildFrame(CKtChildFrame* frame)
{
    if (frame && !isRegistered(frame)) childFrames().push_back(frame);
}

std::vector<CKtChildFrame*> GetChildFrames() { return childFrames(); }

void UnregisterChildFrame(CKtChildFrame* frame)
{
    auto& frames = childFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
}

CKtChildFrame* GetCurrentChildFrame(plat::Window* frame)
{
    auto* main = dynamic_cast<plat::FrameWindow*>(frame ? frame : GetMainFrameWindow());
    if (!main || !main->exists()) return nullptr;
    auto* active = dynamic_cast<CKtChildFrame*>(main->activeFrame());
    if (active && active->exists()) return active;
    // Between a page frame's construction and its window, and with no child active.
    return GetMainChildFrame();
}

std::vector<CKtChildFrame*> GetChildFrameList()
{
    std::vector<CKtChildFrame*> out;
    for (CKtChildFrame* f : childFrames())
        if (f->exists()) out.push_back(f);
    return out;
}

CKtChildFrame* OpenChildFrame(std::uint16_t viewType, const void* page, std::uint32_t flags, const void* data,
                              std::intptr_t extra)
{
    return dynamic_cast<CKtChildFrame*>(::OpenViewFrame(viewType, page, flags, data, extra));
}
