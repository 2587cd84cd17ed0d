// The openers of the block dialogs that the menu commands and other parts ask for by name.
#pragma once

// "CDlgAddBlock" (mode 2, no parent), "CBlockCalDlg", "CBlockBatch", "CBlockSubTypeSelect"
// (answers the category), the range picker "CDlgIncluedStock" (mode in the arguments) and the
// single window "CBlockIncludeDlg".
void RegisterBlockDialogOpeners();
