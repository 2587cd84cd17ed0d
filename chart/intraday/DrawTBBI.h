// The long/short figure lives with the ADL figure.
#pragma once

#include "chart/intraday/DrawTMajorIndexADL.h"
