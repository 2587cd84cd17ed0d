// The block-analysis window (one instance). The linked analysis is the main program's window
// (request 0xC00 asks the main window for its command).
#pragma once

#include "formula/blockanalysis/DlgBlockAnalysis.h"
