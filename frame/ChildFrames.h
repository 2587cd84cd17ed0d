// Finding the current child frame: the main frame's active child, else the main child frame.
#pragma once

#include "host/TopWindows.h"

#include <cstdint>
#include <vector>

namespace plat {
class MdiFrame;
class Window;
}
class CKtChildFrame;


// Child frames enter and leave the process-wide list as they are built and destroyed; the
// first one alive is the main child frame.
void RegisterChildFrame(CKtChildFrame* frame);
void UnregisterChildFrame(CKtChildFrame* frame);
// The child frames registered, in the order they were built (with a window or not yet).
std::vector<CKtChildFrame*> GetChildFrames();

// The active frame of frame (the main frame when null) when it is a live child frame, else the
// last page frame built (window or not); null without a live main frame or a page frame.
CKtChildFrame* GetCurrentChildFrame(plat::Window* frame = nullptr);

// The registered child frames whose window exists, in the order they were built.
std::vector<CKtChildFrame*> GetChildFrameList();

// The application's OpenViewFrame (host/FrameAppHost.h), the frame as the child frame it is.
CKtChildFrame* OpenChildFrame(std::uint16_t viewType, const void* page = nullptr, std::uint32_t flags = 0,
                              const void* data = nullptr, std::intptr_t extra = 0);
