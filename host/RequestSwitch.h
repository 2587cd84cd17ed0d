// The data-request switch: while it is 0 the page framework sends no data requests (a page
// file is rebuilding its pages, or a frame switch is in progress).
#pragma once

int GetRequestSwitch();
// Sets the switch; the value.
int SetRequestSwitch(int value);
