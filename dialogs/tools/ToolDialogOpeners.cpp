#include "dialogs/tools/ToolDialogOpeners.h"

#include "dialogs/settings/TableParamSetting.h"
#include "dialogs/tools/CatchScreenDlg.h"
#include "dialogs/tools/DlgChangeIcon.h"
#include "dialogs/tools/DlgGoToScheduleTime.h"
#include "dialogs/tools/DlgSelDatetime.h"
#include "dialogs/tools/FutureDlg.h"
#include "dialogs/tools/MoveCostDlg.h"
#include "dialogs/tools/PhaseSortItem.h"

void RegisterToolDialogOpeners()
{
    RegisterTableParamOpener();
    RegisterPhaseSortOpener();
    RegisterGoToScheduleTimeOpener();
    RegisterSelDatetimeOpener();
    RegisterMoveCostOpener();
    RegisterFutureOpener();
    RegisterCatchScreenOpener();
    RegisterChangeIconOpener();
}
