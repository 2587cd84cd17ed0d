#include "dialogs/DlgMini.h"

#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <memory>

namespace {

constexpr const char* kMiniCaption = "迷你窗口";
constexpr int kMiniWidth = 240;
constexpr int kMiniHeight = 120;

std::unique_ptr<CDlgMini>& miniDialog()
{
    static std::unique_ptr<CDlgMini> dialog;
    return dialog;
}

} // namespace

bool CDlgMini::Create(plat::WindowId owner)
{
    if (exists()) return true;
    return createPopup(owner, plat::Rect{0, 0, kMiniWidth, kMiniHeight},
                       plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU, 0, kMiniCaption);
}

void CDlgMini::ShowCentred()
{
    if (!exists()) return;
    const int cx = plat::getSystemMetrics(plat::SM_CXSCREEN);
    const int cy = plat::getSystemMetrics(plat::SM_CYSCREEN);
    const plat::Rect r = windowRect();
    const int left = (cx - r.width()) / 2;
    const int top = (cy - r.height()) / 2;
    moveWindow(plat::Rect{left, top, left + r.width(), top + r.height()});
    show(plat::SW_SHOW);
}

void CDlgMini::onPaint(plat::Dc& dc) { dc.textOut(8, 8, kMiniCaption); }

CDlgMini* GetMiniDialog() { return miniDialog().get(); }

CDlgMini* EnsureMiniDialog(plat::WindowId owner)
{
    auto& dialog = miniDialog();
    if (dialog && dialog->exists()) return dialog.get();
    auto made = std::make_unique<CDlgMini>();
    if (!made->Create(owner)) return nullptr;
    dialog = std::move(made);
    return dialog.get();
}

void DestroyMiniDialog() { miniDialog().reset(); }
