// List boxes on QListWidget.
#include "platform/controls/ListBox.h"

#include "platform/controls/ControlMessages.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/controls/EventHook.h"
#include "platform/controls/OwnerDrawDelegate.h"

namespace plat {

using detail::kDataRole;

bool ListBox::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  style_ = style;
  auto* l = new QListWidget;
  list_ = l;
  l->setFrameStyle(QFrame::NoFrame);
  l->setUniformItemSizes(!(style & LBS_OWNERDRAWVARIABLE));
  if (style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else l->setSelectionMode(QAbstractItemView::SingleSelection);
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
    auto* delegate = new detail::OwnerDrawDelegate(this, ODT_LISTBOX, l);
    if (!(style & WS_HSCROLL)) {
      delegate->listWide = true;
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    l->setItemDelegate(delegate);
  }
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
    if (style_ & LBS_NOTIFY) notifyCommand(LBN_SELCHANGE);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this](QListWidgetItem*) {
    if (style_ & LBS_NOTIFY) notifyCommand(LBN_DBLCLK);
  });
  return createControl(parent, rect, id, style | WS_TABSTOP, exStyle, l, "ListBox");
}

void ListBox::onSetFocus(WindowId) {
  defaultProc();
  notifyCommand(LBN_SETFOCUS);
}

void ListBox::onKillFocus(WindowId) {
  defaultProc();
  notifyCommand(LBN_KILLFOCUS);
}

int ListBox::addString(const std::string& text) {
  if (!list_) return LB_ERR;
  const QString t = QString::fromStdString(text);
  int at = list_->count();
  if (style_ & LBS_SORT) {
    at = 0;
    while (at < list_->count() && QString::compare(list_->item(at)->text(), t, Qt::CaseInsensitive) <= 0) ++at;
  }
  Quiet q(*this);
  list_->insertItem(at, t);
  return at;
}

int ListBox::insertString(int index, const std::string& text) {
  if (!list_) return LB_ERR;
  if (index < 0 || index > list_->count()) index = list_->count();
  Quiet q(*this);
  list_->insertItem(index, QString::fromStdString(text));
  return index;
}

int ListBox::deleteString(int index) {
  if (!list_ || index < 0 || index >= list_->count()) return LB_ERR;
  Quiet q(*this);
  delete list_->takeItem(index);
  return list_->count();
}

void ListBox::resetContent() {
  if (!list_) return;
  Quiet q(*this);
  list_->clear();
}

int ListBox::getCount() const { return list_ ? list_->count() : 0; }

std::string ListBox::getText(int index) const {
  if (!list_ || index < 0 || index >= list_->count()) return {};
  return list_->item(index)->text().toStdString();
}

int ListBox::getCurSel() const {
  if (!list_) return LB_ERR;
  if (list_->selectionMode() != QAbstractItemView::SingleSelection) return list_->currentRow() < 0 ? LB_ERR : list_->currentRow();
  auto sel = list_->selectedItems();
  return sel.isEmpty() ? LB_ERR : list_->row(sel.first());
}

int ListBox::setCurSel(int index) {
  if (!list_) return LB_ERR;
  Quiet q(*this);
  if (index < 0 || index >= list_->count()) {
    list_->clearSelection();
    list_->setCurrentRow(-1, QItemSelectionModel::Clear);
    return LB_ERR;
  }
  list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  return index;
}

bool ListBox::setSel(int index, bool select) {
  if (!list_) return false;
  Quiet q(*this);
  if (index < 0) {
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSelected(select);
    return true;
  }
  if (index >= list_->count()) return false;
  list_->item(index)->setSelected(select);
  return true;
}

bool ListBox::getSel(int index) const {
  return list_ && index >= 0 && index < list_->count() && list_->item(index)->isSelected();
}

int ListBox::getSelCount() const { return list_ ? int(list_->selectedItems().size()) : 0; }

std::vector<int> ListBox::getSelItems() const {
  std::vector<int> out;
  if (!list_) return out;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) out.push_back(i);
  return out;
}

int ListBox::findString(int startAfter, const std::string& prefix) const {
  if (!list_) return LB_ERR;
  const QString p = QString::fromStdString(prefix);
  const int n = list_->count();
  for (int k = 1; k <= n; ++k) {
    int i = ((startAfter + k) % n + n) % n;
    if (list_->item(i)->text().startsWith(p, Qt::CaseInsensitive)) return i;
  }
  return LB_ERR;
}

bool ListBox::setItemData(int index, std::uintptr_t data) {
  if (!list_ || index < 0 || index >= list_->count()) return false;
  list_->item(index)->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
  return true;
}

std::uintptr_t ListBox::getItemData(int index) const {
  if (!list_ || index < 0 || index >= list_->count()) return 0;
  return std::uintptr_t(list_->item(index)->data(kDataRole).value<qulonglong>());
}

int ListBox::getTopIndex() const {
  if (!list_) return 0;
  QListWidgetItem* it = list_->itemAt(1, 1);
  return it ? list_->row(it) : 0;
}

void ListBox::setTopIndex(int index) {
  if (!list_ || index < 0 || index >= list_->count()) return;
  list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

bool ListBox::getItemRect(int index, Rect* r) const {
  if (!list_ || index < 0 || index >= list_->count() || !r) return false;
  QRect q = list_->visualItemRect(list_->item(index));
  QPoint o = list_->viewport()->mapTo(list_, QPoint(0, 0));
  q.translate(o);
  *r = Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  return true;
}

void ListBox::setItemHeight(int height) {
  if (!list_) return;
  if (auto* d = dynamic_cast<detail::OwnerDrawDelegate*>(list_->itemDelegate())) d->itemHeight = height;
  list_->doItemsLayout();
}

bool ListBox::setItemHeight(int index, int height) {
  if (!list_ || index < 0 || index >= list_->count()) return false;
  list_->item(index)->setData(detail::kHeightRole, height > 0 ? height : 0);
  list_->doItemsLayout();
  return true;
}

int ListBox::getItemHeight(int index) const {
  if (!list_ || index < 0 || index >= list_->count()) return LB_ERR;
  return list_->visualItemRect(list_->item(index)).height();
}

int ListBox::itemFromPoint(Point p, bool* outside) const {
  if (outside) *outside = true;
  if (!list_ || list_->count() == 0) return 0;
  QPoint vp = list_->viewport()->mapFrom(list_, QPoint(p.x, p.y));
  QListWidgetItem* it = list_->itemAt(vp);
  if (it) {
    if (outside) *outside = false;
    return list_->row(it);
  }
  // Below the last item: the nearest one, marked outside.
  QRect last = list_->visualItemRect(list_->item(list_->count() - 1));
  return vp.y() >= last.top() ? list_->count() - 1 : getTopIndex();
}

void ListBox::redrawItem(int index) {
  if (!list_ || index < 0 || index >= list_->count()) return;
  list_->viewport()->update(list_->visualItemRect(list_->item(index)));
}

LParam ListBox::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case LB_ADDSTRING: return addString(l ? reinterpret_cast<const char*>(l) : "");
    case LB_DELETESTRING: return deleteString(int(w));
    case LB_RESETCONTENT: resetContent(); return 0;
    case LB_SETCURSEL: return setCurSel(int(std::intptr_t(w)));
    case LB_GETCURSEL: return getCurSel();
    case LB_GETCOUNT: return getCount();
    case LB_GETITEMDATA: return int(w) >= 0 && int(w) < getCount() ? LParam(getItemData(int(w))) : LB_ERR;
    case LB_SETITEMDATA: return setItemData(int(w), std::uintptr_t(l)) ? 0 : LB_ERR;
    case LB_ITEMFROMPOINT: {
      // The item in the low word, 1 in the high word when the point lies outside the items.
      bool outside = true;
      int i = itemFromPoint(Point{xFromLParam(l), yFromLParam(l)}, &outside);
      return LParam(makeWParam(std::uint32_t(i), outside ? 1u : 0u));
    }
    default: return Control::windowProc(msg, w, l);
  }
}

void ListBox::setSelfErase(bool on) {
  if (!list_ || on == (eraseHook_ != nullptr)) return;
  if (!on) {
    delete eraseHook_;
    eraseHook_ = nullptr;
    list_->viewport()->update();
    return;
  }
  QWidget* vp = list_->viewport();
  auto* hook = new detail::EventHook(vp, [this, vp](QEvent* e) {
    if (e->type() != QEvent::Paint) return false;
    {
      QPainter p(vp);
      detail::paintThroughDc(p, Rect{0, 0, vp->width(), vp->height()}, [&](Dc& dc, const Rect&) {
        try {
          onEraseBkgnd(dc);
        } catch (...) {
          qWarning("plat::ListBox: exception in an erase handler");
        }
      });
    }
    return false;  // the items are drawn over it as usual
  });
  eraseHook_ = hook;
  QObject::connect(hook, &QObject::destroyed, list_, [this, hook] {
    if (eraseHook_ == hook) eraseHook_ = nullptr;
  });
  vp->update();
}

void ListBox::routeDoubleClicks(bool on) {
  if (!list_ || on == (dblClickHook_ != nullptr)) return;
  if (!on) {
    delete dblClickHook_;
    dblClickHook_ = nullptr;
    return;
  }
  QWidget* vp = list_->viewport();
  auto* hook = new detail::EventHook(vp, [this, vp](QEvent* e) {
    if (e->type() != QEvent::MouseButtonDblClick) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton) return false;
    const QPoint p = vp->mapTo(list_, me->position().toPoint());
    std::uint32_t keys = MK_LBUTTON;
    if (me->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (me->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    windowProc(WM_LBUTTONDBLCLK, keys, makeLParam(p.x(), p.y()));
    return false;
  });
  dblClickHook_ = hook;
  QObject::connect(hook, &QObject::destroyed, list_, [this, hook] {
    if (dblClickHook_ == hook) dblClickHook_ = nullptr;
  });
}

void ListBox::routeMouse(bool on) {
  if (!list_ || on == (mouseHook_ != nullptr)) return;
  if (!on) {
    delete mouseHook_;
    mouseHook_ = nullptr;
    return;
  }
  QWidget* vp = list_->viewport();
  vp->setMouseTracking(true);
  auto* hook = new detail::EventHook(vp, [this, vp](QEvent* e) {
    const auto t = e->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint p = vp->mapTo(list_, me->position().toPoint());
    std::uint32_t keys = 0;
    if (me->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (me->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (me->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (me->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    const LParam at = makeLParam(p.x(), p.y());
    MsgId msg = WM_MOUSEMOVE;
    if (t == QEvent::MouseMove) {
      windowProc(WM_SETCURSOR, id(), makeLParam(HTCLIENT, WM_MOUSEMOVE));
    } else {
      const bool left = me->button() == Qt::LeftButton;
      if (!left && me->button() != Qt::RightButton) return false;
      msg = t == QEvent::MouseButtonPress ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
    }
    windowProc(msg, keys, at);
    return false;  // the list still selects and scrolls as usual
  });
  mouseHook_ = hook;
  QObject::connect(hook, &QObject::destroyed, list_, [this, hook] {
    if (mouseHook_ == hook) mouseHook_ = nullptr;
  });
}

}  // namespace plat
