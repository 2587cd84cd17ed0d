#include "app/mainframe/ProgramHostImpl.h"

#include "app/ChildFrames.h"
#include "app/mainframe/GridHostImpl.h"
#include "frame/FrameRequestChannel.h"
#include "frame/FrameWorkspace.h"
#include "host/RequestChannel.h"
#include "host/Workspace.h"
#include "quote/GridHost.h"

void InstallProgramHost()
{
    static FrameWorkspace workspace([] { return GetCurrentChildFrame(); });
    if (!GetWorkspace()) SetWorkspace(&workspace);
    static FrameRequestChannel channel([] { return GetCurrentChildFrame(); });
    if (!GetRequestChannel()) SetRequestChannel(&channel);
    if (!GetGridHost()) SetGridHost(&ProgramGridHost());
}
