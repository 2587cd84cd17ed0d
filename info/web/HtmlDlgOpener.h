// Keeps the one tabbed HTML dialog of the program: made on first use, brought back later.
#pragma once

class COstBaseDialog;

// The dialog, made now when there is none (a modeless window under the main window); later
// calls show the existing one with the show command. Null when it could not be made.
COstBaseDialog* ShowHtmlDlg(int showCommand);
// The open dialog, or null; nothing is made.
COstBaseDialog* GetHtmlDlg();
// Registers it as the window "CKtHtmlDlg", shown normally.
void RegisterHtmlDlgOpener();
