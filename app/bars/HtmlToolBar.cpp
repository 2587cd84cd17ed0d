#include "app/bars/HtmlToolBar.h"

#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/resources/AppResources.h"
#include "common/settings/IniFile.h"
#include "info/browser/HtmlInfoDlg.h"
#include "platform/controls/Resources.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Region.h"

#include <algorithm>

namespace {

constexpr const char* kHtmlMenuSectionName = "IE菜单条";
constexpr const char* kMenuCellSection = "选项";
constexpr const char* kMenuCellWidthKey = "菜单条内单元宽度";
constexpr const char* kMenuCellHeightKey = "菜单条内单元高度";
constexpr int kDefaultMenuCellWidth = 64;
constexpr int kDefaultMenuCellHeight = 19;
// The page reaches 4 pixels past the strip above and below.
constexpr int kPageOverhang = 4;
constexpr int kAlignLeft = 1;
constexpr int kAlignCentre = 2;
constexpr int kVAlignCentre = 2;
constexpr int kVAlignBottom = 3;
constexpr int kHtmlSourceKind = 1;
constexpr int kHtmlDisplayKind = 10;
constexpr int kHtmlViewMode = 3;

int HtmlBarFilterInt(const char* section, const char* key, int fallback)
{
    return IniGetIntDef(section, key, fallback, GetFilterMenuCfgPath());
}

} // namespace

CHtmlToolBar::CHtmlToolBar() = default;

CHtmlToolBar::~CHtmlToolBar()
{
    m_pHtmlDlgOwned.reset();
    m_pMenuBar.reset();
    destroy();
}

bool CHtmlToolBar::Create(plat::FrameWindow& frame, std::uint32_t templateId, std::uint32_t style,
                          std::uint32_t id, plat::Size size)
{
    return createBar(frame, templateId, style, id, size);
}

plat::Window* CHtmlToolBar::MainWindow() const
{
    plat::FrameWindow* frame = dockFrame();
    return frame ? frame->topLevel() : nullptr;
}

int CHtmlToolBar::onCreate()
{
    if (CDialogBarBase::onCreate() == -1) return -1;  // the window itself is made by now
    if (!m_menu) {
        RegisterAppResources();
        m_menu = plat::resources::menu(IDR_MAIN_MENU);
    }
    const int cellWidth = HtmlBarFilterInt(kMenuCellSection, kMenuCellWidthKey, kDefaultMenuCellWidth);
    const int cellHeight = HtmlBarFilterInt(kMenuCellSection, kMenuCellHeightKey, kDefaultMenuCellHeight);
    m_nLeft = HtmlBarFilterInt(kHtmlMenuSectionName, "Left", 0);
    m_nTop = HtmlBarFilterInt(kHtmlMenuSectionName, "Top", 0);
    m_nAlign = HtmlBarFilterInt(kHtmlMenuSectionName, "Align", 0);
    m_nVAlign = HtmlBarFilterInt(kHtmlMenuSectionName, "V_Align", 0);

    // The menu strip: one text button per top-level item of the menu.
    auto bar = std::make_unique<plat::ToolBarCtrl>();
    if (!bar->createCtrl(*this, plat::Rect{0, 0, 0, 0}, 0xFFFFFFFF, plat::TBSTYLE_FLAT | plat::TBSTYLE_LIST))
        return 0;
    bar->setBitmapSize(plat::Size{0, 0});
    if (m_menu) {
        for (int i = 0; i < m_menu->getMenuItemCount(); ++i) {
            plat::TbButton b;
            b.command = kHtmlMenuFirstId + static_cast<std::uint32_t>(i);
            b.state = plat::TBSTATE_ENABLED;
            b.style = static_cast<std::uint8_t>(plat::TBSTYLE_BUTTON);
            b.bitmap = -1;
            b.string = bar->addString(m_menu->getMenuString(static_cast<std::uint32_t>(i), plat::MF_BYPOSITION));
            bar->addButton(b);
        }
    }
    bar->setButtonSize(plat::Size{cellWidth, cellHeight});
    bar->autoSize();
    m_pMenuBar = std::move(bar);

    if (!m_pHtmlDlg) {
        auto dlg = std::make_unique<CHtmlInfoDlg>(this, &m_pHtmlDlg, kHtmlToolBarPage, kHtmlSourceKind,
                                                  kHtmlDisplayKind, kHtmlToolBarTemplate, 1);
        if (dlg->exists()) {
            dlg->GetHtmlView()->m_nDisplayMode = kHtmlViewMode;
            dlg->GetHtmlView()->m_nDragMode = CKtHtmlView::kDragWhole;
            m_pHtmlDlgOwned = std::move(dlg);
        } else {
            m_pHtmlDlg = nullptr;
        }
    }
    // The menu strip stays above the page.
    m_pMenuBar->bringToTop();
    Layout();
    return 0;
}

void CHtmlToolBar::Layout()
{
    const plat::Rect client = clientRect();
    const plat::Rect page{client.left, client.top - kPageOverhang, client.right,
                          client.bottom + kPageOverhang};
    plat::Rect menuRect;
    if (m_pMenuBar && m_pMenuBar->exists()) {
        // Aligned by the strip's own extent, then shifted by the offsets.
        const plat::Size size = m_pMenuBar->contentSize();
        int left = page.left;
        if (m_nAlign == kAlignCentre)
            left = page.left + (page.width() - size.cx) / 2;
        else if (m_nAlign != kAlignLeft)
            left = std::max(0, page.right - size.cx);
        int top = std::max(0, page.top);
        if (m_nVAlign == kVAlignCentre)
            top = page.top + (page.height() - size.cy) / 2;
        else if (m_nVAlign == kVAlignBottom)
            top = std::max(0, page.bottom - kPageOverhang - size.cy);
        left += m_nLeft;
        top += m_nTop;
        menuRect = plat::Rect{left, top, left + size.cx, top + size.cy};
        m_pMenuBar->moveWindow(menuRect);
    }
    if (m_pHtmlDlg && m_pHtmlDlg->exists()) {
        m_pHtmlDlg->moveWindow(page);
        if (!m_pHtmlDlg->isVisible()) m_pHtmlDlg->show(plat::SW_SHOW);
        // The page shows everywhere but where the menu strip lies.
        plat::Region all(plat::Rect{0, 0, page.width(), page.height()});
        plat::Region hole(plat::Rect{menuRect.left, menuRect.top + kPageOverhang, menuRect.right,
                                     menuRect.bottom + kPageOverhang});
        plat::Region shown;
        shown.combine(all, hole, plat::RGN_DIFF);
        m_pHtmlDlg->setWindowRegion(&shown);
    }
}

void CHtmlToolBar::onLButtonDown(std::uint32_t, plat::Point p)
{
    // Dragging the strip moves the main window (a maximised one stays).
    plat::Window* main = MainWindow();
    if (!main || main->isZoomed()) return;
    const plat::Point screen = clientToScreen(p);
    main->post(plat::WM_NCLBUTTONDOWN, static_cast<plat::WParam>(plat::HTCAPTION),
               plat::makeLParam(screen.x, screen.y));
}

void CHtmlToolBar::onLButtonDblClk(std::uint32_t, plat::Point)
{
    plat::Window* main = MainWindow();
    if (!main) return;
    main->show(main->isZoomed() ? plat::SW_RESTORE : plat::SW_SHOWMAXIMIZED);
}

bool CHtmlToolBar::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (!m_menu || !m_pMenuBar || id < kHtmlMenuFirstId ||
        id >= kHtmlMenuFirstId + static_cast<std::uint32_t>(m_menu->getMenuItemCount()))
        return CDialogBarBase::onCommand(id, code, from);
    // A menu button opens its pop-up below itself; the chosen command goes to the frame.
    const int index = static_cast<int>(id - kHtmlMenuFirstId);
    plat::Menu* popup = m_menu->getSubMenu(index);
    plat::Window* main = MainWindow();
    if (!popup || !main) return true;
    const plat::Rect r = m_pMenuBar->clientToScreen(m_pMenuBar->itemRect(index));
    const std::uint32_t chosen = TrackPopupMenuEx(main, popup, r.left, r.bottom, 0);
    if (chosen) main->send(plat::WM_COMMAND, plat::makeWParam(chosen, 0), 0);
    return true;
}
