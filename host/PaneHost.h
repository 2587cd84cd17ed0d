// What a pane, figure or drawing tool asks of the page it draws in, as the sum of what its
// callers use: the window it draws in, the page's layout, its objects, the drawing tool, the
// instrument, its state and style, the linked pages and its requests. A caller that needs one
// of them holds that one (host/pane/); the pages implement them all; the content floor sees
// only these.
#pragma once

#include "host/pane/PaneCanvas.h"
#include "host/pane/PaneInstrument.h"
#include "host/pane/PaneLayout.h"
#include "host/pane/PaneLinks.h"
#include "host/pane/PaneObjects.h"
#include "host/pane/PaneRequests.h"
#include "host/pane/PaneState.h"
#include "host/pane/PaneStyle.h"
#include "host/pane/PaneTools.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Split modes.
inline constexpr int kSplitSingle = 0;
inline constexpr int kSplitRows = 1;
inline constexpr int kSplitColumns = 2;

// The canvas comes first so a page's button-bar view stays at the page's own address.
class PaneHost : public PaneCanvas,
                 public PaneLayout,
                 public PaneObjects,
                 public PaneTools,
                 public PaneInstrument,
                 public PaneState,
                 public PaneStyle,
                 public PaneLinks,
                 public PaneRequests {
public:
    ~PaneHost() override = default;
};
