#include "host/SettingsDialogs.h"

#include <utility>

namespace {

IndexStripDialogRunner& indexStripDialog()
{
    static IndexStripDialogRunner runner;
    return runner;
}

TitleCustomizeDialog& titleCustomizeDialog()
{
    static TitleCustomizeDialog dialog;
    return dialog;
}

} // namespace

void SetIndexStripDialogRunner(IndexStripDialogRunner runner) { indexStripDialog() = std::move(runner); }
bool HasIndexStripDialog() { return bool(indexStripDialog()); }
int RunIndexStripDialog(int& seconds) { return indexStripDialog() ? indexStripDialog()(seconds) : 0; }

void SetTitleCustomizeDialog(TitleCustomizeDialog dialog) { titleCustomizeDialog() = std::move(dialog); }
int RunTitleCustomizeDialog() { return titleCustomizeDialog() ? titleCustomizeDialog()() : 0; }
