// The quote-server data download at start-up.
#pragma once

// 1: shows every download window recorded so far; returns 0. -1: the start-up download of
// server kind 1: the hidden initialisation link runs modally until the server's market
// initialisation has arrived or the link has failed; returns the run's end (IDOK, IDCANCEL),
// IDCANCEL at once when no server of that kind is configured. The exchanges' day bars, asked
// with the markets, come after the run on the same link, which then goes.
int RunStartupDownload(int mode);
// What the last start-up download (-1) returned; 0 before one ran.
int LastStartupDownload();
// Whether the last start-up download's day bars are still coming.
bool StartupDayBarsComing();
// Drops the start-up's link with whatever day bars have not come (at the program's end).
void EndStartupDayBars();
