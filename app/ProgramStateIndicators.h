// The state file's picture of a K-line page's panes (the indicators each pane shows, with their
// parameters and the values of their lines at the last bar) and of the keyboard lookup's
// highlighted line.
#pragma once

#include <string>

class CViewCutPage;

// "lookupselected=<line>" while the lookup's edit field has the focus (else empty); then, for a
// K-line page, "panes=<count>" and one "pane<n>=" line per pane, top down, e.g.
// "pane3=MACD(12,26,9) DIF:0.12 DEA:0.08 MACD:0.08"; figures of one pane are joined by "; ".
void DescribeIndicatorState(std::string& out, CViewCutPage* page);
