// The template of a small settings dialog: a caption and the OK and Cancel buttons at its
// bottom right; the dialog adds its own controls when it opens.
#pragma once

#include "platform/controls/DialogTemplate.h"

#include <string>

// cx, cy: the dialog's size in dialog units.
plat::DialogTemplate OkCancelTemplate(const std::string& caption, int cx, int cy);
