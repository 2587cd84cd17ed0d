#include "platform/frame/TrayIcon.h"
#include "platform/frame/TrayArea.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/controls/Menu.h"
#include "platform/ui/Window.h"

namespace plat {

namespace {

QIcon toQIcon(const Icon& icon) {
  const QImage* img = icon.image().bitmap().image();
  return img ? QIcon(QPixmap::fromImage(*img)) : QIcon();
}

}  // namespace

struct TrayIcon::Impl {
  std::unique_ptr<QSystemTrayIcon> tray;
  std::unique_ptr<QMenu> menu;
  WindowId window = 0;
  std::uint32_t iconId = 0;
  MsgId callback = 0;
  std::string tip;
  std::string balloon;
  bool added = false;
};

TrayIcon::TrayIcon() : d_(std::make_unique<Impl>()) {}
TrayIcon::~TrayIcon() { remove(); }

namespace {

std::optional<bool>& areaForTests()
{
  static std::optional<bool> shown;
  return shown;
}

}  // namespace

void setNotificationAreaForTests(std::optional<bool> shown) { areaForTests() = shown; }

bool TrayIcon::isAvailable() {
  if (areaForTests()) return *areaForTests();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::add(WindowId window, std::uint32_t iconId, MsgId callbackMessage, const Icon& icon,
                   const std::string& tip) {
  if (d_->added || !isWindow(window)) return false;
  d_->window = window;
  d_->iconId = iconId;
  d_->callback = callbackMessage;
  d_->tip = tip;
  d_->added = true;
  d_->tray = std::make_unique<QSystemTrayIcon>(toQIcon(icon));
  d_->tray->setToolTip(QString::fromStdString(tip));
  QObject::connect(d_->tray.get(), &QSystemTrayIcon::activated, d_->tray.get(),
                   [this](QSystemTrayIcon::ActivationReason r) {
                     switch (r) {
                       case QSystemTrayIcon::Trigger: notify(WM_LBUTTONUP); break;
                       case QSystemTrayIcon::DoubleClick: notify(WM_LBUTTONDBLCLK); break;
                       case QSystemTrayIcon::Context: notify(WM_RBUTTONUP); break;
                       case QSystemTrayIcon::MiddleClick: notify(WM_MBUTTONUP); break;
                       default: break;
                     }
                   });
  QObject::connect(d_->tray.get(), &QSystemTrayIcon::messageClicked, d_->tray.get(),
                   [this] { notify(WM_USER + 5); });  // the balloon was clicked
  if (isAvailable()) d_->tray->show();
  return true;
}

bool TrayIcon::setTip(const std::string& tip) {
  if (!d_->added) return false;
  d_->tip = tip;
  d_->tray->setToolTip(QString::fromStdString(tip));
  return true;
}

bool TrayIcon::setIcon(const Icon& icon) {
  if (!d_->added) return false;
  d_->tray->setIcon(toQIcon(icon));
  return true;
}

bool TrayIcon::showBalloon(const std::string& title, const std::string& text, std::uint32_t infoFlags,
                           int timeoutMs) {
  if (!d_->added) return false;
  d_->balloon = title + "\n" + text;
  QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
  if (infoFlags == NIIF_INFO) icon = QSystemTrayIcon::Information;
  if (infoFlags == NIIF_WARNING) icon = QSystemTrayIcon::Warning;
  if (infoFlags == NIIF_ERROR) icon = QSystemTrayIcon::Critical;
  if (d_->tray->isVisible()) d_->tray->showMessage(QString::fromStdString(title), QString::fromStdString(text), icon, timeoutMs);
  return true;
}

void TrayIcon::setMenu(const Menu& menu) {
  if (!d_->added) return;
  if (menu.getMenuItemCount() == 0) {
    d_->tray->setContextMenu(nullptr);
    d_->menu.reset();
    return;
  }
  auto m = std::make_unique<QMenu>();
  const WindowId target = d_->window;
  menu.fillQMenu(m.get(), Window::fromId(target), nullptr,
                 [target](std::uint32_t id) { postMessage(target, WM_COMMAND, makeWParam(id, 0), 0); });
  d_->tray->setContextMenu(m.get());
  d_->menu = std::move(m);
}

bool TrayIcon::remove() {
  if (!d_->added) return false;
  d_->added = false;
  if (d_->tray) d_->tray->hide();
  d_->tray.reset();
  d_->menu.reset();
  return true;
}

bool TrayIcon::isAdded() const { return d_->added; }
bool TrayIcon::isShown() const { return d_->added && d_->tray && d_->tray->isVisible(); }
const std::string& TrayIcon::tip() const { return d_->tip; }
std::uint32_t TrayIcon::iconId() const { return d_->iconId; }
std::string TrayIcon::lastBalloon() const { return d_->balloon; }

void TrayIcon::notify(MsgId mouseMessage) {
  if (!d_->added) return;
  postMessage(d_->window, d_->callback, d_->iconId, LParam(mouseMessage));
}

}  // namespace plat
