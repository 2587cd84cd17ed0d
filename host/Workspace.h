// The window the program's pages, grids and dialogs work in, as the sum of what its callers use:
// the current child frame, its active page, the focus and activation, the frames of the view
// kinds, the pages that open and the pop-ups over them. A caller that needs one of them includes
// that one (host/Workspace*.h) and reaches it through its accessor; the frames implement them
// all; the program registers one at start-up.
#pragma once

#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
#include "host/WorkspacePages.h"
#include "host/WorkspacePopups.h"
#include "host/WorkspaceViewKinds.h"

class Workspace : public WorkspaceFrames,
                  public WorkspacePages,
                  public WorkspaceActivation,
                  public WorkspaceViewKinds,
                  public WorkspaceOpening,
                  public WorkspacePopups {
public:
    virtual ~Workspace() = default;
};

// The program's workspace, or null before it registers one (the accessors then give one that
// does without).
Workspace* GetWorkspace();
void SetWorkspace(Workspace* workspace);
