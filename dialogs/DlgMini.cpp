#include "dialogs/DlgMini.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"
#include "view/views/ViewCtrl.h"

#include <memory>

namespace {

constexpr plat::DluRect kMiniDlgRect{0, 0, 160, 90};

CDlgMini* g_pDlgMini = nullptr;

// The instance the process made on demand (a caller may make its own instead).
std::unique_ptr<CDlgMini>& ownedMini()
{
    static std::unique_ptr<CDlgMini> dialog;
    return dialog;
}

plat::DialogTemplate miniTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgMini::kDialogId;
    tpl.caption = "迷你窗口";
    tpl.rect = kMiniDlgRect;
    // The place of the mini view, the whole window.
    tpl.add(plat::DlgItemKind::Static, kIdcEmbeddedView, "", kMiniDlgRect);
    return tpl;
}

} // namespace

CDlgMini::CDlgMini() : plat::Dialog(miniTemplate())
{
    if (!g_pDlgMini) g_pDlgMini = this;
}

CDlgMini::~CDlgMini()
{
    m_pView.reset();
    if (g_pDlgMini == this) g_pDlgMini = nullptr;
}

bool CDlgMini::onInitDialog()
{
    plat::Dialog::onInitDialog();
    m_pView = EmbedViewInDialog(this);
    return true;
}

CDlgMini* CDlgMini::GetInstance() { return g_pDlgMini; }

bool CDlgMini::Create(plat::Window* parent)
{
    if (exists()) return true;
    if (!createModeless(parent)) return false;
    show(plat::SW_HIDE);
    return true;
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

CDlgMini* GetMiniDialog() { return CDlgMini::GetInstance(); }

CDlgMini* EnsureMiniDialog(plat::WindowId owner)
{
    if (CDlgMini* mini = CDlgMini::GetInstance(); mini && mini->exists()) return mini;
    auto made = std::make_unique<CDlgMini>();
    if (!made->Create(plat::Window::fromId(owner))) return nullptr;
    ownedMini() = std::move(made);
    return ownedMini().get();
}

void DestroyMiniDialog() { ownedMini().reset(); }
