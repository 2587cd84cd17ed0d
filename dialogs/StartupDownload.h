// The quote-server data download at start-up.
#pragma once

// -1: runs the start-up download of server kind 1 to its end; 1: shows every download
// dialog registered so far. The download dialogs are not built yet, so nothing is opened and
// no connection is made; returns 0.
int RunStartupDownload(int mode);
