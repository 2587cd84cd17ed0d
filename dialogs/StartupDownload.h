// The quote-server data download at start-up.
#pragma once

// 1: shows every download window recorded so far; returns 0. -1: the start-up download of
// server kind 1: the hidden initialisation link runs modally until the server's market
// initialisation has arrived or the link has failed; returns the run's end (IDOK, IDCANCEL),
// IDCANCEL at once when no server of that kind is configured. The exchanges' day bars come after
// the run on the same link, which then goes; they are asked once a page has shown its first
// answer, so the start page shows its prices first.
int RunStartupDownload(int mode);
// What the last start-up download (-1) returned; 0 before one ran.
int LastStartupDownload();
// Whether the last start-up download's day bars are still coming.
bool StartupDayBarsComing();
// Whether they have been asked of the server (not while they wait for the first page).
bool StartupDayBarsAsked();
// Drops the start-up's link with whatever day bars have not come (at the program's end).
void EndStartupDayBars();
