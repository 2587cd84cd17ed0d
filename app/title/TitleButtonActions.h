// Title button actions that stand apart from a button: opening the left info-tree bar on a page.
#pragma once

// Shows the left info-tree bar (bar type 4101) on the page: 1 when it was there, 0 when it
// had to be created or there is no main frame.
int ShowInfoTreePage(int page);

inline constexpr unsigned kInfoTreeBarType = 4101;
