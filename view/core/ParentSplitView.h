// The split analysis unit that encloses a window, as page lookups and code linking ask for it.
#pragma once

namespace plat { class Window; }
class CKtSplitViewBase;

// From the window up to the first split unit; null when a splitter or the top comes first.
CKtSplitViewBase* FindParentSplitView(plat::Window* window);
