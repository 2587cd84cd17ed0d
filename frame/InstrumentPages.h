// Which page shows an instrument the user opens from a list, a key or a drop: decided here once
// for the grids, the frame's drops and the workspace.
#pragma once

#include "host/WorkspaceOpening.h"

class CKtChildFrame;

// Opens the instrument's page of the kind, chosen in the list, with `current` the current child
// frame: a formula row goes to that frame as a dropped formula; the page it was chosen on takes
// it (its linked panes, its selection or its sub figure) when the kind and the page allow; else
// the instrument's own page opens (the chart page first when the style says so) and pages
// through the list's instruments. The child frame a page opened in, null when none did. A page
// opened for an empty list has not been handed a share: the caller selects it.
CKtChildFrame* OpenInstrumentPage(CKtChildFrame* current, StockUserInfo* instrument, PageKind kind,
                                  const InstrumentList& list);
