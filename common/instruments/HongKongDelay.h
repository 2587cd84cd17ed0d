// The delay of the Hong Kong quotes the login answer gives, in minutes (0: real time). The
// session sets it; the pages that mark delayed quotes read it.
#pragma once

int GetHongKongQuoteDelay();
void SetHongKongQuoteDelay(int minutes);
