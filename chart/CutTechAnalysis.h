// The technical-analysis page lives with the K-line chart.
#pragma once

#include "chart/kline/CutTechAnalysis.h"
