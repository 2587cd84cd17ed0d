// Saving a scheme from a settings list box; the scheme files themselves are
// controls/StyleTemplateFiles.h.
#pragma once

#include "controls/StyleTemplateFiles.h"

#include <string>

namespace plat {
class ListBox;
}

// Writes the rows of a settings list box into the scheme name, as SaveStyleTemplateRows: a
// CKtListBox's rows by their records, another list's item data as column ids for kind 4.
void SaveStyleTemplate(const std::string& name, const plat::ListBox* list, int kindBits);
