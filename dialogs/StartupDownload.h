// The quote-server data download at start-up.
#pragma once

// 1: shows every download window recorded so far. -1: the start-up download of server kind 1;
// it would hold start-up in the window's modal run until the server's end answer arrives, and
// nothing sends that download's requests yet, so nothing is opened. Returns 0.
int RunStartupDownload(int mode);
