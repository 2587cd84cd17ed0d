// The quote-server data download at start-up.
#pragma once

// 1: shows every download window recorded so far; returns 0. -1: the start-up download, which
// runs nothing (returns 0).
int RunStartupDownload(int mode);
// What the last start-up download (-1) returned; 0 before one ran.
int LastStartupDownload();
