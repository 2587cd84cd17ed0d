// The page margins and the print title the user types in the print preview, read by every
// printing view and grid, and where the printed PDF goes.
#pragma once

#include <cstdint>
#include <string>

struct PrintSettings {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::string title;  // empty: the printing code's own title
};

// The print page settings of the preview's dialog bar under their other name.
using PrintPageSettings = PrintSettings;

// The one record of the process.
PrintSettings& GetPrintSettings();

namespace plat { class Window; }

// Printing writes PDF files here by default: "Print/<name>.pdf" in the program folder, the
// name's blanks at its ends dropped (a name that is not a plain file name becomes "打印"); the
// folder is made when missing.
std::string GetPrintOutputFile(const std::string& name);

// Offers the PDF a print job writes in a save dialog that proposes *file (the default above);
// the chosen path replaces it. False when the user cancels: nothing is printed then.
bool ChoosePrintOutputFile(plat::Window* owner, std::string* file);
