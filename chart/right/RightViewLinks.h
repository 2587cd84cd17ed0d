// What the right-hand tables and panes ask of the view they stand in: the stock-list provider
// of its frame, and whether a history answer is for the day the intraday page beside shows.
#pragma once

#include <cstdint>

class CKtBaseMainFrame;
class PaneHost;

// The provider of the frame holding the view's window, else the view's own; null without one.
CKtBaseMainFrame* FrameOfView(PaneHost* view);
// False only when the linked main view (else the view) shows an intraday page of another day.
bool IsShownHistoryDay(PaneHost* view, std::int32_t date);
// The day the intraday page of the linked main view shows; 0 when it shows no intraday page.
std::int32_t ShownIntradayDate(PaneHost* view);
