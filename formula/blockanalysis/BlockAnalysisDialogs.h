// The block-analysis window (one instance) and the linked-analysis window (one per request).
#pragma once

#include "formula/blockanalysis/DlgBlockAnalysis.h"
#include "formula/blockanalysis/DlgUniteAnalysis.h"
