// The instrument picker lives with the data maintenance dialogs.
#pragma once

#include "dialogs/datamaint/DlgSelStock.h"
