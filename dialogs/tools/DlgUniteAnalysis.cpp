#include "dialogs/tools/DlgUniteAnalysis.h"

#include "frame/commands/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"

#include <memory>

namespace {

constexpr plat::DluRect kUniteRect{0, 0, 420, 240};
constexpr plat::DluRect kUniteCloseRect{375, 222, 38, 14};

plat::DialogTemplate UniteTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgUniteAnalysis::kDialogId;
    tpl.caption = "联动分析";
    tpl.rect = kUniteRect;
    tpl.pushButton("关闭", plat::IDCANCEL, kUniteCloseRect);
    return tpl;
}

struct UniteWindow {
    // At exit without the program's release the window has gone with the application.
    ~UniteWindow()
    {
        if (!plat::App::instance()) (void)dialog.release();
    }
    std::unique_ptr<CDlgUniteAnalysis> dialog;
    plat::WindowId id = 0;
};

UniteWindow& uniteWindow()
{
    static UniteWindow w;
    return w;
}

} // namespace

CDlgUniteAnalysis::CDlgUniteAnalysis(plat::Window* parent) : COstBaseDialog(UniteTemplate(), parent) {}

// Modeless: closing hides the window for the next showing.
void CDlgUniteAnalysis::OnCancel() { show(plat::SW_HIDE); }

CDlgUniteAnalysis* FindUniteAnalysisDialog()
{
    UniteWindow& w = uniteWindow();
    return w.dialog && plat::Window::fromId(w.id) == w.dialog.get() ? w.dialog.get() : nullptr;
}

CDlgUniteAnalysis* ShowUniteAnalysisDialog(plat::Window* parent)
{
    UniteWindow& w = uniteWindow();
    CDlgUniteAnalysis* dialog = FindUniteAnalysisDialog();
    if (!dialog) {
        // A window gone with its owner is made again.
        auto made = std::make_unique<CDlgUniteAnalysis>(parent);
        if (!made->Create(parent)) return nullptr;
        w.dialog = std::move(made);
        w.id = w.dialog->id();
        dialog = w.dialog.get();
    }
    dialog->ShowWindowEx(plat::SW_SHOW);
    return dialog;
}

void DestroyUniteAnalysisDialog()
{
    UniteWindow& w = uniteWindow();
    if (w.dialog) w.dialog->destroy();
    w.dialog.reset();
    w.id = 0;
}

void RegisterUniteAnalysisOpener()
{
    RegisterDialogOpener("CDlgUniteAnalysis", [](DialogRequest& request) {
        return ShowUniteAnalysisDialog(request.owner) ? plat::IDOK : plat::IDCANCEL;
    });
}
