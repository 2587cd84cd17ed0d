// The quote-server data download at start-up.
#pragma once

// 1: shows every download window recorded so far. -1 (the start-up download of server kind 1)
// runs nothing yet: run before the first pages open, it left the K-line page crashing later in
// the session. Returns 0.
int RunStartupDownload(int mode);
