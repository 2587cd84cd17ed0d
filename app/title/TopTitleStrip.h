// The strip drawn inside the main menu bar: one process-wide strip, empty until the menu bar's
// first paint loads it from section "Top" (painted from the right).
#pragma once

class CSelfButtonBar;

CSelfButtonBar& GetTopTitleStrip();
// Loads the strip the first time (with the process-wide drawing settings, alignment 1) and marks
// it loaded; later calls do nothing. The strip.
CSelfButtonBar& EnsureTopTitleStripLoaded();
// Empties the strip and forgets that it was loaded (the end of the run, and tests).
void ReleaseTopTitleStrip();
