// The openers of the block dialogs that the menu commands and other parts ask for by name.
#pragma once

// "CDlgAddBlock" (mode 2, no parent), "CBlockCalDlg", "CBlockBatch", "CBlockSubTypeSelect"
// (answers the category), the range picker "CDlgIncluedStock" (mode in the arguments) and the
// single window "CBlockIncludeDlg".
void RegisterBlockDialogOpeners();
// "NALBlockWIZDlg" (command 30072): the block wizard on the block of the page's quote table or
// the tree quote page's tab; after IDOK the table shows its request again or the tree page
// reopens its tab, and the mini window refreshes. The wizard's end code.
class PageAccess;
int RunContractManager(PageAccess* page);
