#include "app/ChildFrames.h"

#include "frame/KtChildFrame.h"
#include "platform/frame/MdiFrame.h"

#include <algorithm>
#include <vector>

namespace {

plat::MdiFrame* g_mainFrame = nullptr;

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

// A frame object may outlive its window for a moment (it is deleted after its window).
bool isLive(CKtChildFrame* frame) { return isRegistered(frame) && frame->exists(); }

} // namespace

void SetMainFrameWindow(plat::MdiFrame* frame) { g_mainFrame = frame; }
plat::MdiFrame* GetMainFrameWindow() { return g_mainFrame; }

void RegisterChildFrame(CKtChildFrame* frame)
{
    if (frame && !isRegistered(frame)) childFrames().push_back(frame);
}

void UnregisterChildFrame(CKtChildFrame* frame)
{
    auto& frames = childFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
}

CKtChildFrame* GetCurrentChildFrame(plat::Window* frame)
{
    auto* mdi = frame ? dynamic_cast<plat::MdiFrame*>(frame) : g_mainFrame;
    if (mdi) {
        auto* active = dynamic_cast<CKtChildFrame*>(mdi->activeChild());
        if (isLive(active)) return active;
    }
    for (CKtChildFrame* f : childFrames())
        if (f->exists()) return f;
    return nullptr;
}

std::vector<CKtChildFrame*> GetChildFrameList()
{
    std::vector<CKtChildFrame*> out;
    for (CKtChildFrame* f : childFrames())
        if (f->exists()) out.push_back(f);
    return out;
}
