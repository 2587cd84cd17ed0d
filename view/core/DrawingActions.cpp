#include "view/core/DrawingActions.h"

#include "chart/objects/KtDrawObj.h"
#include "host/pane/PaneObjects.h"

void DrawingActions::Run(int action, int argument)
{
    // The figures take the view from their own link (they are attached to the view).
    if (CKtDrawObj* pane = m_view.GetCurrentPane()) pane->OnToolCursor(0, action, argument);
}
