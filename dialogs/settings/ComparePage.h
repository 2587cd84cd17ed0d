// What the two-chart comparison and the arbitrage analysis do alike on the page of view type
// 30058: open it, show the first instrument in the caller's period, hand over the caller's code
// list and lay out the panes of a stored combination.
#pragma once

#include "dialogs/TechUnionItem.h"
#include "host/CommandIds.h"

#include <string>
#include <vector>

class PageAccess;
namespace plat {
class Window;
}
struct StockUserInfo;

// The active page of the comparison page's frame, opened or activated first; null when the
// frame or its page is missing.
PageAccess* OpenComparePage(bool* frameMissing = nullptr);
// The page's current instrument as the stock table has it, or null.
StockUserInfo* CurrentPageStock(PageAccess* page);
// Sets the page's period and shows the instrument; once more when the period did not take.
void ShowInPeriod(PageAccess* page, const StockUserInfo* stock, int period);
// Gives the page the caller's code list (nothing for an empty one).
void GiveCodeList(PageAccess* page, std::vector<StockUserInfo*>& codes);
// The panes of the stored combination; without one, the first pane of the page's daily initial
// combination (or fallback when given and that has none), then tail.
OstWizardList ComparePanes(PageAccess* page, const std::string& combination, const OstWizardData* fallback,
                           const OstWizardData& tail);
// Runs the instrument picker for one instrument. After a pick with a current child frame, out
// becomes the stock table's record of it (null when the table lacks it) and the answer is true;
// otherwise out stays as it was.
bool PickOneInstrument(plat::Window* owner, StockUserInfo*& out);
// A K-line page re-reads its grid and time lines after a new layout.
void RereadChartLines(PageAccess* page);
