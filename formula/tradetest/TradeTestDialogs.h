// The trading-system test wizard and the trading-system selection.
#pragma once

#include "formula/tradetest/DlgExchOptimize.h"
#include "formula/tradetest/SheetExchMain.h"
