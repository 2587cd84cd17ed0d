// The info-mine list is read by the shared libraries too; it lives with them.
#pragma once

#include "common/InfoIndexSubList.h"
