// The intraday pane of a market index, as the pane factory makes it.
#pragma once

#include "chart/intraday/CutMajorIndexTrend.h"
