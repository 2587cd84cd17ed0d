// The formula browser and the screening dialogs the exports run modally.
#pragma once

#include "formula/screening/DlgCondition.h"
#include "formula/screening/DlgFormulaBrowser.h"
#include "formula/screening/DlgIndicatorSelStock.h"
#include "formula/screening/DlgIntelligentSelStock.h"
