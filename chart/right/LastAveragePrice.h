// The last average price an intraday page worked out; the futures and forex quote form shows it
// when its own quote carries none.
#pragma once

float& LastAveragePrice();
