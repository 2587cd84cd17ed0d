// The titles of the column ids that the shared string table lacks, registered as string resources.
#pragma once

#include "platform/controls/Resources.h"

#include <span>

// Registers the shared resources and the column titles (a call while they are registered does
// nothing): before the column dictionary is built, and by the quote resources.
void RegisterColumnTitles();
// The string table it registers (no id of the shared table).
std::span<const plat::StringResource> ColumnTitleTable();
