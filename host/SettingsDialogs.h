// Two settings dialogs the main frame's strips run, which the settings dialogs put in at start-up
// (tests put their own); without one a dialog is cancelled.
#pragma once

#include <functional>

// The index-strip settings dialog: shown with the period in seconds, which it may change;
// 1 for OK.
using IndexStripDialogRunner = std::function<int(int& seconds)>;
void SetIndexStripDialogRunner(IndexStripDialogRunner runner);
bool HasIndexStripDialog();
// The dialog's result; 0 without one.
int RunIndexStripDialog(int& seconds);

// The title-button customisation dialog (10343 "行情自定义"), run modally; 1 for OK, 0 without one.
using TitleCustomizeDialog = std::function<int()>;
void SetTitleCustomizeDialog(TitleCustomizeDialog dialog);
int RunTitleCustomizeDialog();
