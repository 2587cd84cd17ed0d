#include "app/mainframe/ProgramHostImpl.h"

#include "app/ChildFrames.h"
#include "frame/FrameWorkspace.h"
#include "host/Workspace.h"

void InstallProgramHost()
{
    static FrameWorkspace workspace([] { return GetCurrentChildFrame(); });
    if (!GetWorkspace()) SetWorkspace(&workspace);
}
