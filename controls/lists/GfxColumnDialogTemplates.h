// The dialog templates of the report list's column dialogs.
#pragma once

#include <cstdint>

#include "platform/controls/DialogTemplate.h"

// Registers the templates of the column chooser and the column format dialog, once.
void EnsureGfxColumnDialogTemplates();
// One of them, registered first when needed.
plat::DialogTemplate GfxColumnDialogTemplate(std::uint32_t id);
