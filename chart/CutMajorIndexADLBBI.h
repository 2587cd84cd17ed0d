// The advance/decline pane of a market index, as the pane factory makes it.
#pragma once

#include "chart/intraday/CutMajorIndexADLBBI.h"
