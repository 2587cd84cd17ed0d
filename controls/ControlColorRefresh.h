// The control colours cached from the global settings object, read by list controls when
// they are created.
#pragma once

#include "platform/paint/Color.h"

// Takes the control colours from the global settings object now (the list background
// "列表控件背景" among them).
void UpdateControlColors();
// The list background as last cached; white before the first refresh or without the entry.
plat::Color GetListControlBackground();
