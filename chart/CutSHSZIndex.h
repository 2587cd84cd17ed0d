// The pane of the Shanghai and Shenzhen index charts, as the pane factory makes it.
#pragma once

#include "chart/intraday/CutSHSZIndex.h"
