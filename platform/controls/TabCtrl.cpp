// Tab controls on QTabBar.
#include "platform/controls/TabCtrl.h"

#include "platform/controls/ControlMessages.h"

#include <QTabBar>

namespace plat {

bool TabCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  auto* b = new QTabBar;
  bar_ = b;
  b->setShape((style & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  b->setDrawBase(true);
  b->setExpanding(false);
  b->setUsesScrollButtons(true);
  // A user's click goes through chooseTab so the parent may refuse.
  QObject::connect(b, &QTabBar::tabBarClicked, b, [this](int index) {
    if (index >= 0 && index != bar_->currentIndex()) chooseTab(index);
  });
  return createControl(parent, rect, id, style | WS_TABSTOP, exStyle, b, "SysTabControl32");
}

int TabCtrl::insertItem(int index, const std::string& text, std::uintptr_t data) {
  if (!bar_) return -1;
  Quiet q(*this);
  QSignalBlocker b(bar_);
  if (index < 0 || index > bar_->count()) index = bar_->count();
  int at = bar_->insertTab(index, QString::fromStdString(text));
  bar_->setTabData(at, QVariant::fromValue<qulonglong>(data));
  return at;
}

bool TabCtrl::deleteItem(int index) {
  if (!bar_ || index < 0 || index >= bar_->count()) return false;
  QSignalBlocker b(bar_);
  bar_->removeTab(index);
  return true;
}

bool TabCtrl::deleteAllItems() {
  if (!bar_) return false;
  QSignalBlocker b(bar_);
  while (bar_->count()) bar_->removeTab(0);
  return true;
}

int TabCtrl::getItemCount() const { return bar_ ? bar_->count() : 0; }
int TabCtrl::getCurSel() const { return bar_ ? bar_->currentIndex() : -1; }

int TabCtrl::setCurSel(int index) {
  if (!bar_ || index < 0 || index >= bar_->count()) return -1;
  int old = bar_->currentIndex();
  QSignalBlocker b(bar_);
  bar_->setCurrentIndex(index);
  return old;
}

bool TabCtrl::setItemText(int index, const std::string& text) {
  if (!bar_ || index < 0 || index >= bar_->count()) return false;
  bar_->setTabText(index, QString::fromStdString(text));
  return true;
}

std::string TabCtrl::getItemText(int index) const {
  if (!bar_ || index < 0 || index >= bar_->count()) return {};
  return bar_->tabText(index).toStdString();
}

bool TabCtrl::setItemData(int index, std::uintptr_t data) {
  if (!bar_ || index < 0 || index >= bar_->count()) return false;
  bar_->setTabData(index, QVariant::fromValue<qulonglong>(data));
  return true;
}

std::uintptr_t TabCtrl::getItemData(int index) const {
  if (!bar_ || index < 0 || index >= bar_->count()) return 0;
  return std::uintptr_t(bar_->tabData(index).value<qulonglong>());
}

bool TabCtrl::getItemRect(int index, Rect* r) const {
  if (!bar_ || !r || index < 0 || index >= bar_->count()) return false;
  QRect q = bar_->tabRect(index);
  *r = Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  return true;
}

int TabCtrl::hitTest(Point p, std::uint32_t* flags) const {
  int i = bar_ ? bar_->tabAt(QPoint(p.x, p.y)) : -1;
  if (flags) *flags = i >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
  return i;
}

Rect TabCtrl::displayRect() const {
  Rect c = clientRect();
  if (!bar_) return c;
  int h = bar_->sizeHint().height();
  if (bar_->shape() == QTabBar::RoundedSouth) c.bottom -= h;
  else c.top += h;
  c.deflate(2, 2);
  return c;
}

bool TabCtrl::chooseTab(int index) {
  if (!bar_ || index < 0 || index >= bar_->count()) return false;
  if (notifyParent(TCN_SELCHANGING) != 0) return false;
  if (!exists()) return false;
  {
    QSignalBlocker b(bar_);
    bar_->setCurrentIndex(index);
  }
  notifyParent(TCN_SELCHANGE);
  return true;
}

LParam TabCtrl::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case TCM_GETITEMCOUNT: return getItemCount();
    case TCM_GETCURSEL: return getCurSel();
    case TCM_SETCURSEL: return setCurSel(int(w));
    case TCM_GETITEMRECT: return getItemRect(int(w), reinterpret_cast<Rect*>(l)) ? 1 : 0;
    case TCM_HITTEST: {
      auto* p = reinterpret_cast<const Point*>(l);
      return p ? hitTest(*p) : -1;
    }
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
