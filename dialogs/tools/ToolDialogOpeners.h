// The openers of the tool dialogs the commands, charts and reports ask for by name.
#pragma once

// "CTableParamSetting", "CPhaseSortItem", "CDlgGoToScheduleTime", "CDlgSelDatetime",
// "CFutureDlg", "CMoveCostDlg", "CCatchScreenDlg" and "CDlgChangeIcon".
void RegisterToolDialogOpeners();
