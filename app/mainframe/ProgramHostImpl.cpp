#include "app/mainframe/ProgramHostImpl.h"

#include "app/ChildFrames.h"
#include "frame/FrameRequestChannel.h"
#include "frame/FrameStockProviders.h"
#include "frame/FrameWorkspace.h"
#include "host/RequestChannel.h"
#include "host/StockProvider.h"
#include "host/Workspace.h"

void InstallProgramHost()
{
    static FrameWorkspace workspace([] { return GetCurrentChildFrame(); });
    if (!GetWorkspace()) SetWorkspace(&workspace);
    static FrameRequestChannel channel([] { return GetCurrentChildFrame(); });
    if (!GetRequestChannel()) SetRequestChannel(&channel);
    static FrameStockProviders providers;
    if (!GetStockProviders()) SetStockProviders(&providers);
}
