#include "controls/ControlBinding.h"

#include "platform/controls/Dialog.h"

void DDX_OstControl(plat::Dialog& dialog, int id, plat::Window& control) { dialog.bindControl(id, control); }
