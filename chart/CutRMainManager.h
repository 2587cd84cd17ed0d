// The right-hand panel manager lives with the right-hand panes.
#pragma once

#include "chart/right/CutRMainManager.h"
