// The dialog-background fill of the pages whose content comes from outside the program.
#pragma once

#include "platform/paint/Dc.h"
#include "platform/paint/Geometry.h"

// Fills rc with the global colour "对话框背景".
void FillDialogBackground(plat::Dc& dc, const plat::Rect& rc);
