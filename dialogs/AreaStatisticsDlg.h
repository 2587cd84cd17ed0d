// The interval statistics dialog lives with the data maintenance dialogs.
#pragma once

#include "dialogs/datamaint/AreaStatisticsDlg.h"
