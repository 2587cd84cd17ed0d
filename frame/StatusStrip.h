// The main frame's status strip and the exchange-rate list it shows.
#pragma once

namespace plat {
class MdiFrame;
}

// Bar map key of the status strip.
inline constexpr unsigned kStatusStripBarKey = 4099;

// Creates the status strip of the main frame (null: the application's main window) and the
// exchange-rate list when it does not exist yet; 1, or 0 without a frame. The strip's
// window comes with the dialog bars; until then only the list is made.
int CreateStatusStrip(plat::MdiFrame* frame);
