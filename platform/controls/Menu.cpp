// Menus and pop-up tracking.
#include "platform/controls/Menu.h"

#include "platform/ui/WindowList.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidgetAction>

#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace plat {

namespace {

MenuTrackHook& trackHook() {
  static MenuTrackHook h;
  return h;
}

// The menu objects alive now, so a stored menu pointer can be tested as a handle can.
std::mutex& liveMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<const Menu*>& liveMenus() {
  static std::unordered_set<const Menu*> s;
  return s;
}
void enterLive(const Menu* m) {
  std::lock_guard<std::mutex> lock(liveMutex());
  liveMenus().insert(m);
}
void leaveLive(const Menu* m) {
  std::lock_guard<std::mutex> lock(liveMutex());
  liveMenus().erase(m);
}

bool selectable(const Menu::Item& it) {
  return !(it.flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED)) && it.id != 0;
}

QString menuText(const std::string& text) {
  // "&&" stays a literal ampersand in both worlds; "\t" separates the shortcut text.
  return QString::fromStdString(text);
}

// The blanks a pop-up item's label ends with before its shortcut: the menu sets the shortcuts
// in their own right-aligned column after the widest label, and without room between the two
// the widest label runs into its shortcut.
constexpr int kShortcutGapBlanks = 4;

// A pop-up item's text: its label, room, then the shortcut after the tab.
QString popupItemText(const std::string& text) {
  QString shown = menuText(text);
  const qsizetype tab = shown.indexOf(QLatin1Char('\t'));
  if (tab < 0) return shown;
  return shown.left(tab) + QString(kShortcutGapBlanks, QLatin1Char(' ')) + shown.mid(tab);
}

// The room right of a shortcut an owner-drawn item draws by itself.
constexpr int kOwnerDrawShortcutMargin = 12;

// An owner-drawn menu item: measured and painted through the menu's handlers.
class OwnerDrawItemWidget : public QWidget {
 public:
  OwnerDrawItemWidget(const Menu::Item& item, Menu* menu, Window* owner,
                      const std::function<void(MeasureItemStruct&)>& measure,
                      const std::function<void(DrawItemStruct&)>& draw, QAction* action)
      : item_(item), menu_(menu), owner_(owner), draw_(draw), action_(action) {
    MeasureItemStruct mis;
    mis.ctlType = ODT_MENU;
    mis.itemId = item.id;
    mis.itemData = item.data;
    mis.menu = menu;
    mis.itemWidth = 80;
    mis.itemHeight = 20;
    if (measure) measure(mis);
    else detail::sendMeasureItem(owner, mis);
    setFixedSize(std::max(1, mis.itemWidth), std::max(1, mis.itemHeight));
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawItemStruct dis;
    dis.ctlType = ODT_MENU;
    dis.itemId = item_.id;
    dis.itemData = item_.data;
    dis.menu = menu_;
    dis.subMenu = item_.popup.get();
    dis.itemAction = ODA_DRAWENTIRE;
    if (underMouse() && isEnabled()) dis.itemState |= ODS_SELECTED;
    if (item_.flags & MF_CHECKED) dis.itemState |= ODS_CHECKED;
    if (item_.flags & (MF_GRAYED | MF_DISABLED)) dis.itemState |= ODS_GRAYED | ODS_DISABLED;
    Rect r{0, 0, width(), height()};
    detail::paintThroughDc(p, r, [&](Dc& dc, const Rect& rc) {
      dis.dc = &dc;
      dis.rcItem = rc;
      if (draw_) draw_(dis);
      else if (!detail::sendDrawItem(owner_, dis)) {
        // Nobody draws it: the label at the left, the shortcut after the tab right-aligned.
        const std::size_t tab = item_.text.find('\t');
        Rect label = rc;
        dc.drawText(item_.text.substr(0, tab), label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (tab != std::string::npos) {
          Rect shortcut = rc;
          shortcut.right -= kOwnerDrawShortcutMargin;
          dc.drawText(item_.text.substr(tab + 1), shortcut, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
      }
    });
    // As the system does for an owner-drawn entry with a sub-menu: the arrow after the drawing.
    if (item_.popup) {
      const int h = std::max(3, height() / 5);
      const int x = width() - 8 - h;
      const int y = height() / 2;
      const QPointF arrow[] = {QPointF(x, y - h), QPointF(x + h, y), QPointF(x, y + h)};
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
      p.drawPolygon(arrow, 3);
    }
  }
  void enterEvent(QEnterEvent*) override {
    update();
    // An entry with a sub-menu opens it as the pointer comes, as the menu's own entries do.
    if (action_ && action_->menu())
      if (auto* m = qobject_cast<QMenu*>(parentWidget())) m->setActiveAction(action_);
  }
  void leaveEvent(QEvent*) override { update(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    choose();
  }

 public:
  // Chooses the item as a click does and closes the menus it is in; an entry with a
  // sub-menu opens it instead.
  void choose() {
    if (!action_ || !action_->isEnabled()) return;
    if (action_->menu()) {
      if (auto* m = qobject_cast<QMenu*>(parentWidget())) m->setActiveAction(action_);
      return;
    }
    QPointer<QAction> a = action_;
    QPointer<QWidget> me = this;
    a->trigger();
    if (!me) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* m = qobject_cast<QMenu*>(w)) m->close();
  }

 private:
  Menu::Item item_;
  Menu* menu_;
  Window* owner_;
  std::function<void(DrawItemStruct&)> draw_;
  QPointer<QAction> action_;
};

// A character typed in an open pop-up with owner-drawn items: the owner answers WM_MENUCHAR
// with what to do, as the items keep no mnemonic the menu could find itself.
class MenuCharFilter : public QObject {
 public:
  MenuCharFilter(QMenu* qmenu, Menu* menu, Window* owner, std::vector<QAction*> actions)
      : QObject(qmenu), qmenu_(qmenu), menu_(menu), owner_(owner), actions_(actions.begin(), actions.end()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != qmenu_ || e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier)) return false;
    if (!owner_ || !owner_->exists() || !isMenu(menu_)) return false;
    const std::uint32_t ch = text.at(0).unicode();
    const LParam answer = owner_->send(WM_MENUCHAR, makeWParam(ch, MF_POPUP), reinterpret_cast<LParam>(menu_));
    const std::uint32_t action = std::uint32_t(answer >> 16) & 0xFFFF;
    const std::size_t pos = std::size_t(answer & 0xFFFF);
    if (action == MNC_CLOSE) {
      qmenu_->close();
      return true;
    }
    if ((action != MNC_EXECUTE && action != MNC_SELECT) || pos >= actions_.size() || !actions_[pos]) return false;
    QAction* a = actions_[pos];
    if (action == MNC_SELECT || a->menu()) {
      qmenu_->setActiveAction(a);
      return true;
    }
    if (auto* wa = qobject_cast<QWidgetAction*>(a))
      if (auto* item = dynamic_cast<OwnerDrawItemWidget*>(wa->defaultWidget())) {
        item->choose();
        return true;
      }
    if (a->isEnabled()) {
      a->trigger();
      qmenu_->close();
    }
    return true;
  }

 private:
  QMenu* qmenu_;
  Menu* menu_;
  Window* owner_;
  std::vector<QPointer<QAction>> actions_;
};

}  // namespace

bool isMenu(const Menu* menu) {
  if (!menu) return false;
  std::lock_guard<std::mutex> lock(liveMutex());
  return liveMenus().count(menu) != 0;
}

Menu::Menu() { enterLive(this); }

Menu::~Menu() { leaveLive(this); }

Menu::Menu(Menu&& o) noexcept
    : items_(std::move(o.items_)), measure_(std::move(o.measure_)), draw_(std::move(o.draw_)),
      popupBackground_(o.popupBackground_) {
  enterLive(this);
}

void setMenuTrackHook(MenuTrackHook hook) { trackHook() = std::move(hook); }

Menu::Menu(const Menu& o)
    : items_(o.items_), measure_(o.measure_), draw_(o.draw_), popupBackground_(o.popupBackground_) {
  enterLive(this);
  for (Item& it : items_)
    if (it.popup) it.popup = std::make_shared<Menu>(*it.popup);
}

Menu& Menu::operator=(const Menu& o) {
  if (this != &o) {
    Menu copy(o);
    *this = std::move(copy);
  }
  return *this;
}

Menu::Item* Menu::find(std::uint32_t position, std::uint32_t flags, Menu** where) {
  if (flags & MF_BYPOSITION) {
    if (position >= items_.size()) return nullptr;
    if (where) *where = this;
    return &items_[position];
  }
  for (Item& it : items_) {
    if (it.popup) {
      if (Item* sub = it.popup->find(position, flags, where)) return sub;
      continue;
    }
    if (it.id == position && !(it.flags & MF_SEPARATOR)) {
      if (where) *where = this;
      return &it;
    }
  }
  return nullptr;
}

const Menu::Item* Menu::find(std::uint32_t position, std::uint32_t flags) const {
  return const_cast<Menu*>(this)->find(position, flags, nullptr);
}

const Menu::Item* Menu::item(std::uint32_t position, std::uint32_t flags) const { return find(position, flags); }

bool Menu::appendMenu(std::uint32_t flags, std::uint32_t id, const std::string& text) {
  if (flags & MF_POPUP) return false;  // sub-menus go through appendPopup
  Item it;
  it.id = (flags & MF_SEPARATOR) ? 0 : id;
  it.text = text;
  it.flags = flags & ~MF_BYPOSITION;
  items_.push_back(std::move(it));
  return true;
}

Menu* Menu::appendPopup(const std::string& text, const Menu& sub, std::uint32_t flags) {
  Item it;
  it.text = text;
  it.flags = (flags | MF_POPUP) & ~MF_BYPOSITION;
  it.popup = std::make_shared<Menu>(sub);
  items_.push_back(std::move(it));
  return items_.back().popup.get();
}

// Before the item at `position` (by position or by command id, as `flags` says); by position, a
// position past the end appends.
bool Menu::insertItem(std::uint32_t position, std::uint32_t flags, Item it) {
  if (flags & MF_BYPOSITION) {
    if (position == 0xFFFFFFFF || position >= items_.size()) items_.push_back(std::move(it));
    else items_.insert(items_.begin() + position, std::move(it));
    return true;
  }
  Menu* where = nullptr;
  Item* at = find(position, flags, &where);
  if (!at) return false;
  where->items_.insert(where->items_.begin() + (at - where->items_.data()), std::move(it));
  return true;
}

bool Menu::insertMenu(std::uint32_t position, std::uint32_t flags, std::uint32_t id, const std::string& text) {
  if (flags & MF_POPUP) return false;
  Item it;
  it.id = (flags & MF_SEPARATOR) ? 0 : id;
  it.text = text;
  it.flags = flags & ~MF_BYPOSITION;
  return insertItem(position, flags, std::move(it));
}

bool Menu::insertPopup(std::uint32_t position, std::uint32_t flags, const std::string& text, const Menu& sub) {
  Item it;
  it.text = text;
  it.flags = (flags | MF_POPUP) & ~MF_BYPOSITION;
  it.popup = std::make_shared<Menu>(sub);
  return insertItem(position, flags, std::move(it));
}

bool Menu::modifyMenu(std::uint32_t position, std::uint32_t flags, std::uint32_t newId, const std::string& text) {
  Item* it = find(position, flags);
  if (!it) return false;
  const bool keepPopup = it->popup && !(flags & MF_SEPARATOR);
  it->flags = (flags & ~MF_BYPOSITION) | (keepPopup ? MF_POPUP : 0);
  if (!keepPopup) {
    it->popup.reset();
    it->id = (flags & MF_SEPARATOR) ? 0 : newId;
  }
  it->text = text;
  return true;
}

bool Menu::deleteMenu(std::uint32_t position, std::uint32_t flags) {
  Menu* where = nullptr;
  Item* it = find(position, flags, &where);
  if (!it) return false;
  where->items_.erase(where->items_.begin() + (it - where->items_.data()));
  return true;
}

std::uint32_t Menu::checkMenuItem(std::uint32_t position, std::uint32_t flags) {
  Item* it = find(position, flags);
  if (!it) return kMenuStateError;
  std::uint32_t before = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  if (!(flags & MF_CHECKED)) it->flags &= ~MFT_RADIOCHECK;
  return before;
}

std::uint32_t Menu::enableMenuItem(std::uint32_t position, std::uint32_t flags) {
  Item* it = find(position, flags);
  if (!it) return kMenuStateError;
  std::uint32_t before = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return before;
}

bool Menu::checkMenuRadioItem(std::uint32_t first, std::uint32_t last, std::uint32_t check, std::uint32_t flags) {
  bool found = false;
  if (flags & MF_BYPOSITION) {
    for (std::uint32_t i = first; i <= last && i < items_.size(); ++i) {
      Item& it = items_[i];
      it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
      if (i == check) {
        it.flags |= MF_CHECKED | MFT_RADIOCHECK;
        found = true;
      }
    }
    return found;
  }
  for (std::uint32_t id = first; id <= last; ++id) {
    Item* it = find(id, MF_BYCOMMAND);
    if (!it) continue;
    it->flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (id == check) {
      it->flags |= MF_CHECKED | MFT_RADIOCHECK;
      found = true;
    }
    if (id == 0xFFFFFFFF) break;
  }
  return found;
}

std::uint32_t Menu::getMenuState(std::uint32_t position, std::uint32_t flags) const {
  const Item* it = find(position, flags);
  if (!it) return kMenuStateError;
  std::uint32_t s = it->flags & ~MF_BYPOSITION;
  if (it->popup) s = (std::uint32_t(it->popup->getMenuItemCount()) << 8) | (s & 0xFF);
  return s;
}

int Menu::getMenuItemId(int pos) const {
  if (pos < 0 || pos >= int(items_.size())) return -1;
  const Item& it = items_[pos];
  if (it.popup) return -1;
  return int(it.id);
}

std::string Menu::getMenuString(std::uint32_t position, std::uint32_t flags) const {
  const Item* it = find(position, flags);
  return it ? it->text : std::string();
}

Menu* Menu::getSubMenu(int pos) const {
  if (pos < 0 || pos >= int(items_.size())) return nullptr;
  return items_[pos].popup.get();
}

bool Menu::setMenuItemData(std::uint32_t position, std::uint32_t flags, std::uintptr_t data) {
  Item* it = find(position, flags);
  if (!it) return false;
  it->data = data;
  return true;
}

bool Menu::setDefaultItem(std::uint32_t position, std::uint32_t flags) {
  for (Item& it : items_) it.flags &= ~MF_DEFAULT;
  Item* it = find(position, flags);
  if (!it) return false;
  it->flags |= MF_DEFAULT;
  return true;
}

void Menu::setOwnerDraw(std::function<void(MeasureItemStruct&)> measure, std::function<void(DrawItemStruct&)> draw) {
  measure_ = std::move(measure);
  draw_ = std::move(draw);
}

void Menu::updateCommandUi(CmdTarget& target, bool disableIfNoHandler) {
  // An update handler may insert or remove items of this menu (lists built as the menu
  // opens): it moves the index and the limit, and the loop goes on behind its items. No item
  // reference is held across a handler. A step that leaves no fewer items ahead of the loop than
  // it found while its own item still lies ahead ends the pass, so a handler that moves the index
  // back onto its item can't spin the loop; a list that replaces its placeholder by several
  // items goes on. However the handlers move it, a pass ends after a bounded number of steps.
  constexpr int kMostSteps = 10000;
  int limit = int(items_.size());
  int index = 0;
  int steps = 0;
  while (index < limit && index < int(items_.size())) {
    if (++steps > kMostSteps) {
      qWarning("%s:%d: the menu update took %d steps; the pass ends", __FILE__, __LINE__, kMostSteps);
      return;
    }
    const int ahead = int(items_.size()) - index;
    if (items_[index].popup) {
      std::shared_ptr<Menu> sub = items_[index].popup;
      sub->updateCommandUi(target, disableIfNoHandler);
      limit = int(items_.size());
      ++index;
      continue;
    }
    const std::uint32_t id = items_[index].id;
    if (items_[index].flags & MF_SEPARATOR || id == 0) {
      ++index;
      continue;
    }
    CmdUi ui(id);
    ui.setMenuItem(this, index);
    ui.setIndexLimit(limit);
    ui.setSubMenu(nullptr);  // a command item: the pop-ups are updated item by item below them
    const bool set = target.routeUpdate(ui, disableIfNoHandler);
    if (set) {
      const int at = ui.index() >= 0 && ui.index() < int(items_.size()) && items_[ui.index()].id == id
                         ? ui.index()
                         : index < int(items_.size()) && items_[index].id == id ? index : -1;
      if (at >= 0) {
        Item& it = items_[at];
        if (ui.enableSet()) it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (ui.enabled() ? 0 : MF_GRAYED);
        if (ui.checkSet()) {
          it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
          if (ui.check()) it.flags |= MF_CHECKED;
        }
        if (ui.radioSet()) {
          it.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
          if (ui.radio()) it.flags |= MF_CHECKED | MFT_RADIOCHECK;
        }
        if (ui.textSet()) it.text = ui.text();
      }
    }
    // Items removed without the handler saying so: step back over them, as the class
    // library's loop does.
    int next = ui.index();
    const int count = int(items_.size());
    if (count < ui.indexLimit()) {
      next -= ui.indexLimit() - count;
      while (next >= 0 && next < count && items_[next].id == id) ++next;
    }
    next = std::max(next + 1, 0);
    limit = count;
    const auto again = [&] {
      for (int i = std::max(next, 0); i < count; ++i)
        if (items_[i].id == id && !items_[i].popup) return true;
      return false;
    };
    if (count - next >= ahead && again()) {
      qWarning("%s:%d: the update of menu item %u left the loop no nearer its end (at %d of %d, then %d of "
               "%d); the pass ends",
               __FILE__, __LINE__, unsigned(id), index, ahead + index, next, count);
      return;
    }
    index = next;
  }
}

void Menu::fillQMenu(QMenu* menu, Window* owner, CmdTarget* updater,
                     std::function<void(std::uint32_t)> onChosen) const {
  Menu* self = const_cast<Menu*>(this);  // the owner-draw records carry the menu, as a handle
  std::vector<QAction*> byPosition;      // the action of each item position
  bool ownerDrawn = false;
  for (const Item& it : items_) {
    if (it.flags & MF_SEPARATOR) {
      byPosition.push_back(menu->addSeparator());
      continue;
    }
    if (it.popup) {
      QMenu* sub = nullptr;
      if (it.flags & MF_OWNERDRAW) {
        // An owner-drawn entry that opens its sub-menu: drawn by the handlers, opened on hover.
        sub = new QMenu(menuText(it.text), menu);
        auto* wa = new QWidgetAction(menu);
        wa->setMenu(sub);
        wa->setDefaultWidget(new OwnerDrawItemWidget(it, self, owner, measure_, draw_, wa));
        wa->setProperty(kMenuEntryTextProperty, QString::fromStdString(it.text));
        menu->addAction(wa);
        ownerDrawn = true;
        byPosition.push_back(wa);
      } else {
        sub = menu->addMenu(menuText(it.text));
        byPosition.push_back(sub->menuAction());
      }
      // A pop-up its update left with nothing to choose is shown greyed: an empty sub-menu
      // would open as nothing and take the menu it hangs from along when it closes.
      const bool empty = std::none_of(it.popup->items_.begin(), it.popup->items_.end(),
                                      [](const Item& i) { return !(i.flags & MF_SEPARATOR); });
      sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)) && !empty);
      auto popup = it.popup;
      const WParam position = WParam(byPosition.size() - 1);
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, owner, updater, onChosen, position] {
        if (owner && owner->exists()) owner->send(WM_INITMENUPOPUP, reinterpret_cast<WParam>(popup.get()), position);
        if (updater) popup->updateCommandUi(*updater);
        sub->clear();
        popup->fillQMenu(sub, owner, updater, onChosen);
      });
      continue;
    }
    QAction* a = nullptr;
    if (it.flags & MF_OWNERDRAW) {
      auto* wa = new QWidgetAction(menu);
      wa->setDefaultWidget(new OwnerDrawItemWidget(it, self, owner, measure_, draw_, wa));
      wa->setProperty(kMenuEntryTextProperty, QString::fromStdString(it.text));
      menu->addAction(wa);
      a = wa;
      ownerDrawn = true;
    } else {
      a = menu->addAction(popupItemText(it.text));
    }
    byPosition.push_back(a);
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    if (it.flags & MF_CHECKED) {
      a->setCheckable(true);
      a->setChecked(true);
      if (it.flags & MFT_RADIOCHECK) {
        auto* g = new QActionGroup(a);
        g->addAction(a);
      }
    }
    if (it.flags & MF_DEFAULT) {
      QFont f = a->font();
      f.setBold(true);
      a->setFont(f);
    }
    const std::uint32_t id = it.id;
    QObject::connect(a, &QAction::triggered, menu, [onChosen, id] {
      if (onChosen) onChosen(id);
    });
  }
  // A sub-menu fills again each time it opens: one filter, for the items it shows now.
  for (QObject* child : menu->children())
    if (auto* old = dynamic_cast<MenuCharFilter*>(child)) {
      menu->removeEventFilter(old);
      old->deleteLater();
    }
  if (ownerDrawn && owner) menu->installEventFilter(new MenuCharFilter(menu, self, owner, byPosition));
}

void Menu::fillQMenuBar(QMenuBar* bar, Window* owner, CmdTarget* updater,
                        std::function<void(std::uint32_t)> onChosen) const {
  bar->clear();
  for (const Item& it : items_) {
    if (it.flags & MF_SEPARATOR) continue;
    if (!it.popup) {
      // A command right on the bar.
      QAction* a = bar->addAction(menuText(it.text));
      a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
      const std::uint32_t id = it.id;
      QObject::connect(a, &QAction::triggered, bar, [onChosen, id] {
        if (onChosen) onChosen(id);
      });
      continue;
    }
    QMenu* sub = bar->addMenu(menuText(it.text));
    sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    auto popup = it.popup;
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, owner, updater, onChosen] {
      if (owner && owner->exists()) owner->send(WM_INITMENUPOPUP, reinterpret_cast<WParam>(popup.get()), 0);
      if (updater) popup->updateCommandUi(*updater);
      sub->clear();
      popup->fillQMenu(sub, owner, updater, onChosen);
    });
  }
}

std::uint32_t Menu::trackPopupMenu(std::uint32_t flags, int x, int y, Window* owner, CmdTarget* updater) {
  if (owner && owner->exists() && !(flags & TPM_NONOTIFY)) {
    owner->send(WM_INITMENUPOPUP, reinterpret_cast<WParam>(this), 0);
  }
  // Without notifications the owner's route does not update the items either (the state
  // update belongs to WM_INITMENUPOPUP); an explicit updater still does.
  if (!updater && owner && !(flags & TPM_NONOTIFY)) updater = dynamic_cast<CmdTarget*>(owner);
  if (updater) updateCommandUi(*updater);

  std::uint32_t chosen = 0;
  if (trackHook()) {
    std::uint32_t pick = trackHook()(*this);
    const Item* it = pick ? find(pick, MF_BYCOMMAND) : nullptr;
    chosen = (it && selectable(*it)) ? pick : 0;
  } else {
    QMenu menu(owner ? owner->widget() : nullptr);
    fillQMenu(&menu, owner, updater, [&chosen](std::uint32_t id) { chosen = id; });
    stylePopup(&menu);
    QSize hint = menu.sizeHint();
    int px = x, py = y;
    if (flags & TPM_RIGHTALIGN) px -= hint.width();
    else if (flags & TPM_CENTERALIGN) px -= hint.width() / 2;
    if (flags & TPM_BOTTOMALIGN) py -= hint.height();
    else if (flags & TPM_VCENTERALIGN) py -= hint.height() / 2;
    menu.exec(QPoint(px, py));
  }
  if (flags & TPM_RETURNCMD) return chosen;
  if (chosen && owner && owner->exists()) owner->post(WM_COMMAND, makeWParam(chosen, 0), 0);
  return chosen ? 1 : 0;
}

// The pop-up background colour.
void Menu::stylePopup(QMenu* menu) const {
  if (!menu || popupBackground_ == kNoColor) return;
  const QColor c(redOf(popupBackground_), greenOf(popupBackground_), blueOf(popupBackground_));
  QPalette palette = menu->palette();
  palette.setColor(QPalette::Window, c);
  palette.setColor(QPalette::Base, c);
  menu->setPalette(palette);
  menu->setAutoFillBackground(true);
  menu->setStyleSheet(QStringLiteral("QMenu { background-color: %1; }").arg(c.name()));
}

}  // namespace plat
