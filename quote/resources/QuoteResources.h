// The resources of the quote table: the titles of the column ids the shared string table lacks.
#pragma once

#include "platform/controls/Resources.h"

#include <span>

// Registers them, with the shared ones: before the column dictionary is built, and at the start
// of each test that needs them (a call while they are registered does nothing).
void RegisterQuoteResources();
// The string table it registers (no id of the shared table).
std::span<const plat::StringResource> QuoteStringTable();
