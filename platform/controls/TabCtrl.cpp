// Tab controls on QTabBar.
#include "platform/controls/TabCtrl.h"

#include "platform/controls/ControlMessages.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace plat {

namespace {

// Each tab's data: the caller's value, its image index and whether it is highlighted.
enum TabField { kTabData, kTabImage, kTabHighlight, kTabFields };

QVariantList tabFields(const QTabBar* bar, int index) {
  QVariantList f = bar->tabData(index).toList();
  if (f.size() != kTabFields) f = {QVariant::fromValue<qulonglong>(0), -1, false};
  return f;
}

void setTabField(QTabBar* bar, int index, TabField field, const QVariant& value) {
  QVariantList f = tabFields(bar, index);
  f[field] = value;
  bar->setTabData(index, f);
}

// The strip's two scroll buttons, left one first; empty while they are hidden.
std::vector<QToolButton*> scrollButtons(const QTabBar* bar) {
  std::vector<QToolButton*> out;
  for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (b->isVisibleTo(bar) && b->objectName().startsWith(QLatin1String("Scroll"))) out.push_back(b);
  std::sort(out.begin(), out.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
  return out;
}

// Tells its control when it has laid its tabs and scroll arrows out.
class TabBarWidget : public QTabBar {
 public:
  std::function<void()> laidOut;
  QSize fixedSize;  // every tab's size when valid

 protected:
  QSize tabSizeHint(int index) const override {
    return fixedSize.isValid() ? fixedSize : QTabBar::tabSizeHint(index);
  }
  QSize minimumTabSizeHint(int index) const override {
    return fixedSize.isValid() ? fixedSize : QTabBar::minimumTabSizeHint(index);
  }
  void tabLayoutChange() override {
    QTabBar::tabLayoutChange();
    if (laidOut) laidOut();
  }
};

}  // namespace

bool TabCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  auto* b = new TabBarWidget;
  b->laidOut = [this] { onTabsLaidOut(); };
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
  setTabField(bar_, at, kTabData, QVariant::fromValue<qulonglong>(data));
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

Size TabCtrl::setItemSize(int cx, int cy) {
  auto* b = static_cast<TabBarWidget*>(bar_);
  if (!b) return {};
  const Size old = b->fixedSize.isValid() ? Size{b->fixedSize.width(), b->fixedSize.height()} : Size{};
  b->fixedSize = cx > 0 && cy > 0 ? QSize(cx, cy) : QSize();
  // The strip measures its tabs again.
  b->setIconSize(b->iconSize());
  b->updateGeometry();
  b->update();
  return old;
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
  setTabField(bar_, index, kTabData, QVariant::fromValue<qulonglong>(data));
  return true;
}

std::uintptr_t TabCtrl::getItemData(int index) const {
  if (!bar_ || index < 0 || index >= bar_->count()) return 0;
  return std::uintptr_t(tabFields(bar_, index)[kTabData].value<qulonglong>());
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
    case TCM_HIGHLIGHTITEM: return highlightItem(int(w), loWord(std::uintptr_t(l)) != 0) ? 1 : 0;
    default: return Control::windowProc(msg, w, l);
  }
}

int TabCtrl::insertItemWithImage(int index, const std::string& text, int image, std::uintptr_t data) {
  const int at = insertItem(index, text, data);
  if (at >= 0) {
    setTabField(bar_, at, kTabImage, image);
    showImage(at);
  }
  return at;
}

void TabCtrl::setImageList(const ImageList* list) {
  images_ = list;
  if (!bar_) return;
  if (images_) bar_->setIconSize(QSize(images_->imageSize().cx, images_->imageSize().cy));
  for (int i = 0; i < bar_->count(); ++i) showImage(i);
}

void TabCtrl::showImage(int index) {
  if (!bar_ || index < 0 || index >= bar_->count()) return;
  const int image = tabFields(bar_, index)[kTabImage].toInt();
  if (!images_ || image < 0 || image >= images_->count()) {
    bar_->setTabIcon(index, QIcon());
    return;
  }
  const Image picture = images_->image(image);
  if (picture.isNull() || !picture.bitmap().image()) return;
  bar_->setTabIcon(index, QIcon(QPixmap::fromImage(*picture.bitmap().image())));
}

int TabCtrl::getItemImage(int index) const {
  if (!bar_ || index < 0 || index >= bar_->count()) return -1;
  return tabFields(bar_, index)[kTabImage].toInt();
}

bool TabCtrl::setItemImage(int index, int image) {
  if (!bar_ || index < 0 || index >= bar_->count()) return false;
  setTabField(bar_, index, kTabImage, image);
  showImage(index);
  bar_->update();
  return true;
}

std::uint32_t TabCtrl::getItemState(int index) const {
  if (!bar_ || index < 0 || index >= bar_->count()) return 0;
  std::uint32_t state = 0;
  if (index == bar_->currentIndex()) state |= TCIS_BUTTONPRESSED;
  if (tabFields(bar_, index)[kTabHighlight].toBool()) state |= TCIS_HIGHLIGHTED;
  return state;
}

bool TabCtrl::highlightItem(int index, bool on) {
  if (!bar_ || index < 0 || index >= bar_->count()) return false;
  setTabField(bar_, index, kTabHighlight, on);
  bar_->update();
  return true;
}

bool TabCtrl::scrollArrowsRect(Rect* r) const {
  if (!bar_ || !r) return false;
  const std::vector<QToolButton*> buttons = scrollButtons(bar_);
  if (buttons.empty()) return false;
  QRect u;
  for (QToolButton* b : buttons) u = u.united(b->geometry());
  *r = Rect{u.left(), u.top(), u.right() + 1, u.bottom() + 1};
  return true;
}

bool TabCtrl::moveScrollArrows(const Rect& r) {
  if (!bar_) return false;
  const std::vector<QToolButton*> buttons = scrollButtons(bar_);
  if (buttons.empty()) return false;
  const int n = int(buttons.size());
  const int w = std::max(0, r.width()) / n;
  for (int i = 0; i < n; ++i) {
    const int left = r.left + i * w;
    const int right = i == n - 1 ? r.right : left + w;
    buttons[std::size_t(i)]->setGeometry(left, r.top, std::max(0, right - left), std::max(0, r.height()));
    buttons[std::size_t(i)]->update();
  }
  return true;
}

}  // namespace plat
