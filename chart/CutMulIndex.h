// The pane of the category index charts, as the pane factory makes it.
#pragma once

#include "chart/intraday/CutMulIndex.h"
