// Tree views on QTreeWidget.
#include "platform/controls/TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

#include <functional>

#include "platform/controls/EventHook.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

constexpr int kHandleRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
constexpr int kSelImageRole = Qt::UserRole + 4;
constexpr int kIntegralRole = Qt::UserRole + 5;  // height in lines
constexpr int kSelectedRole = Qt::UserRole + 6;  // TVIS_SELECTED apart from the caret
constexpr int kDropRole = Qt::UserRole + 7;      // TVIS_DROPHILITED
constexpr int kStateImageRole = Qt::UserRole + 8;  // TVIS_STATEIMAGEMASK bits

QColor qcolor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

class TreeDelegate : public QStyledItemDelegate {
 public:
  TreeDelegate(TreeView* view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    const bool sel = opt.state & QStyle::State_Selected;
    const TreeItem handle = TreeItem(index.data(kHandleRole).value<qulonglong>());
    const QRect qr = opt.rect;
    Color text = kNoColor, back = kNoColor;
    bool drawn = false;
    if (view_->wantsItemDraw()) detail::paintThroughDc(*p, Rect{qr.left(), qr.top(), qr.right() + 1, qr.bottom() + 1}, [&](Dc& dc, const Rect& rc) {
      dc.fillSolidRect(rc, sel ? rgb(0, 120, 215) : rgb(255, 255, 255));
      drawn = view_->customDrawItem(handle, &dc, rc, sel, &text, &back);
    });
    if (drawn) return;
    if (back != kNoColor && !sel) p->fillRect(qr, qcolor(back));
    else if (!sel && view_->wantsItemDraw()) p->fillRect(qr, opt.palette.base());
    if (text != kNoColor) {
      opt.palette.setColor(QPalette::Text, qcolor(text));
      opt.palette.setColor(QPalette::HighlightedText, qcolor(text));
    }
    const ImageList* images = view_->images();
    if (images && images->count() > 0) {
      const bool selected = opt.state & QStyle::State_Selected;
      int image = index.data(selected ? kSelImageRole : kImageRole).toInt();
      if (selected && image < 0) image = index.data(kImageRole).toInt();
      Size sz = images->imageSize();
      detail::drawListImage(*p, *images, image, opt.rect.left(), opt.rect);
      opt.rect.setLeft(opt.rect.left() + sz.cx + 2);
    }
    QStyledItemDelegate::paint(p, opt, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, index);
    if (const ImageList* images = view_->images()) {
      s.setWidth(s.width() + images->imageSize().cx + 2);
      s.setHeight(std::max(s.height(), images->imageSize().cy));
    }
    if (itemHeight > 0) s.setHeight(itemHeight);
    const int lines = index.data(kIntegralRole).toInt();
    if (lines > 1) s.setHeight(s.height() * lines);
    return s;
  }
  int itemHeight = 0;

 private:
  TreeView* view_;
};

}  // namespace

bool TreeView::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  tvStyle_ = style;
  auto* t = new QTreeWidget;
  tree_ = t;
  t->setColumnCount(1);
  t->setHeaderHidden(true);
  t->setFrameStyle(QFrame::NoFrame);
  t->setRootIsDecorated(style & (TVS_LINESATROOT | TVS_HASBUTTONS));
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setItemDelegate(new TreeDelegate(this, t));
  t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->header()->setStretchLastSection(false);

  QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* cur, QTreeWidgetItem*) {
    if (changingSelection_) return;
    TreeItem now = handleOf(cur);
    if (now == lastSelected_) return;
    NmTreeView nm;
    nm.action = TVC_BYMOUSE;
    nm.itemOld = describe(lastSelected_);
    nm.itemNew = describe(now);
    nm.hdr.code = TVN_SELCHANGING;
    if (notifyParent(nm.hdr) != 0) {
      // Refused: back to the item that was selected.
      changingSelection_ = true;
      tree_->setCurrentItem(qitem(lastSelected_));
      changingSelection_ = false;
      return;
    }
    setSelectedBit(lastSelected_, false);
    setSelectedBit(now, true);
    lastSelected_ = now;
    nm.hdr.code = TVN_SELCHANGED;
    notifyParent(nm.hdr);
  });
  auto expanding = [this](QTreeWidgetItem* it, bool open) {
    NmTreeView nm;
    nm.hdr.code = TVN_ITEMEXPANDING;
    nm.action = open ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew = describe(handleOf(it));
    if (notifyParent(nm.hdr) != 0) {
      QSignalBlocker b(tree_);
      it->setExpanded(!open);
      return;
    }
    nm.hdr.code = TVN_ITEMEXPANDED;
    notifyParent(nm.hdr);
  };
  QObject::connect(t, &QTreeWidget::itemExpanded, t, [expanding](QTreeWidgetItem* it) { expanding(it, true); });
  QObject::connect(t, &QTreeWidget::itemCollapsed, t, [expanding](QTreeWidgetItem* it) { expanding(it, false); });
  QObject::connect(t, &QTreeWidget::itemClicked, t, [this](QTreeWidgetItem* it, int) {
    // A click on a check box toggles it unless the parent (or the tree, by reflection) answers
    // NM_CLICK with non-zero.
    const bool onBox = (tvStyle_ & TVS_CHECKBOXES) && (lastPressFlags_ & TVHT_ONITEMSTATEICON);
    const TreeItem item = handleOf(it);
    if (notifyParent(NM_CLICK) == 0 && onBox && items_.count(item)) setCheck(item, !getCheck(item));
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this](QTreeWidgetItem* it, int) {
    const TreeItem item = handleOf(it);
    notifyParent(NM_DBLCLK);
    if (item != 0 && items_.count(item)) onItemDoubleClicked(item);
  });
  t->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(t, &QWidget::customContextMenuRequested, t, [this](const QPoint&) { notifyParent(NM_RCLICK); });

  new detail::EventHook(t->viewport(), [this](QEvent* e) {
    if (e->type() == QEvent::Paint) beginCustomDrawPaint();
    return false;
  });
  // Drags start from the viewport, which gets the mouse.
  auto press = std::make_shared<std::pair<QPoint, bool>>(QPoint(), false);
  new detail::EventHook(t->viewport(), [this, press](QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      *press = {me->position().toPoint(), me->button() == Qt::LeftButton || me->button() == Qt::RightButton};
      const QPoint at = tree_->viewport()->mapTo(tree_, me->position().toPoint());
      hitTest(Point{at.x(), at.y()}, &lastPressFlags_);
    } else if (type == QEvent::MouseButtonRelease) {
      press->second = false;
    }
    if (forwardItemMouse_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
      Msg m;
      if (!detail::inputMessage(e, tree_->viewport(), this, &m)) return false;
      QPointer<QWidget> guard(tree_->viewport());
      windowProc(m.message, m.wParam, m.lParam);
      return !guard;  // the tree went with its handler
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
      return false;
    } else if (e->type() == QEvent::MouseMove && press->second && !(tvStyle_ & TVS_DISABLEDRAGDROP)) {
      auto* me = static_cast<QMouseEvent*>(e);
      if ((me->position().toPoint() - press->first).manhattanLength() < QApplication::startDragDistance()) return false;
      press->second = false;
      QTreeWidgetItem* it = tree_->itemAt(press->first);
      if (!it) return false;
      NmTreeView nm;
      nm.hdr.code = TVN_BEGINDRAG;
      nm.itemNew = describe(handleOf(it));
      QPoint pt = tree_->viewport()->mapTo(tree_, press->first);
      nm.ptDrag = Point{pt.x(), pt.y()};
      notifyParent(nm.hdr);
      return true;
    } else if (e->type() == QEvent::ToolTip && (tvStyle_ & TVS_INFOTIP)) {
      auto* he = static_cast<QHelpEvent*>(e);
      if (QTreeWidgetItem* it = tree_->itemAt(he->pos())) {
        const std::string tip = infoTip(handleOf(it));
        if (!tip.empty()) QToolTip::showText(he->globalPos(), QString::fromStdString(tip), tree_->viewport());
      }
      return true;
    }
    return false;
  });
  if (!createControl(parent, rect, id, style | WS_TABSTOP, exStyle, t, "SysTreeView32")) return false;
  return true;
}

QTreeWidgetItem* TreeView::qitem(TreeItem item) const {
  auto it = items_.find(item);
  return it == items_.end() ? nullptr : it->second;
}

TreeItem TreeView::handleOf(const QTreeWidgetItem* it) const {
  return it ? TreeItem(it->data(0, kHandleRole).value<qulonglong>()) : 0;
}

TvItem TreeView::describe(TreeItem item) const {
  TvItem tv;
  QTreeWidgetItem* it = qitem(item);
  if (!it) return tv;
  tv.hItem = item;
  tv.text = it->text(0).toStdString();
  tv.iImage = it->data(0, kImageRole).toInt();
  tv.iSelectedImage = it->data(0, kSelImageRole).toInt();
  tv.lParam = std::uintptr_t(it->data(0, kDataRole).value<qulonglong>());
  const bool selected = it->isSelected() || it->data(0, kSelectedRole).toBool();
  tv.state = (selected ? TVIS_SELECTED : 0) | (it->isExpanded() ? TVIS_EXPANDED : 0);
  return tv;
}

TreeItem TreeView::insertItem(const std::string& text, int image, int selectedImage, TreeItem parent, TreeItem after) {
  if (!tree_) return 0;
  QTreeWidgetItem* p = nullptr;
  if (parent != TVI_ROOT && parent != 0) {
    p = qitem(parent);
    if (!p) return 0;
  }
  auto* it = new QTreeWidgetItem;
  const TreeItem h = next_++;
  it->setText(0, QString::fromStdString(text));
  it->setData(0, kHandleRole, QVariant::fromValue<qulonglong>(h));
  it->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
  it->setData(0, kImageRole, image);
  it->setData(0, kSelImageRole, selectedImage);
  if (tvStyle_ & TVS_CHECKBOXES) {
    // A check-box tree starts every item clear (state image 1); the tree toggles it, not Qt.
    it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    it->setData(0, kStateImageRole, 1u);
    it->setCheckState(0, Qt::Unchecked);
  }
  const int count = p ? p->childCount() : tree_->topLevelItemCount();
  auto childAt = [&](int i) { return p ? p->child(i) : tree_->topLevelItem(i); };
  int at = count;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    at = 0;
    while (at < count && QString::compare(childAt(at)->text(0), it->text(0), Qt::CaseInsensitive) <= 0) ++at;
  } else if (after != TVI_LAST && after != 0) {
    QTreeWidgetItem* a = qitem(after);
    if (a && a->parent() == p) at = (p ? p->indexOfChild(a) : tree_->indexOfTopLevelItem(a)) + 1;
  }
  QSignalBlocker b(tree_);
  if (p) p->insertChild(at, it);
  else tree_->insertTopLevelItem(at, it);
  items_[h] = it;
  return h;
}

void TreeView::forget(QTreeWidgetItem* it) {
  for (int i = 0; i < it->childCount(); ++i) forget(it->child(i));
  const TreeItem h = handleOf(it);
  NmTreeView nm;
  nm.hdr.code = TVN_DELETEITEM;
  nm.itemOld = describe(h);
  notifyParent(nm.hdr);
  items_.erase(h);
  if (lastSelected_ == h) lastSelected_ = 0;
  if (editItem_ == h) endLabelEdit(true);
}

bool TreeView::deleteItem(TreeItem item) {
  if (!tree_) return false;
  if (item == TVI_ROOT) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) forget(tree_->topLevelItem(i));
    changingSelection_ = true;
    tree_->clear();
    changingSelection_ = false;
    items_.clear();
    lastSelected_ = 0;
    return true;
  }
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  forget(it);
  changingSelection_ = true;
  delete it;
  changingSelection_ = false;
  lastSelected_ = handleOf(tree_->currentItem());
  return true;
}

bool TreeView::setItemText(TreeItem item, const std::string& text) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  it->setText(0, QString::fromStdString(text));
  return true;
}

std::string TreeView::getItemText(TreeItem item) const {
  QTreeWidgetItem* it = qitem(item);
  return it ? it->text(0).toStdString() : std::string();
}

bool TreeView::setItemData(TreeItem item, std::uintptr_t data) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  it->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
  return true;
}

std::uintptr_t TreeView::getItemData(TreeItem item) const {
  QTreeWidgetItem* it = qitem(item);
  return it ? std::uintptr_t(it->data(0, kDataRole).value<qulonglong>()) : 0;
}

bool TreeView::setItemImage(TreeItem item, int image, int selectedImage) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  it->setData(0, kImageRole, image);
  it->setData(0, kSelImageRole, selectedImage);
  return true;
}

bool TreeView::getItemImage(TreeItem item, int* image, int* selectedImage) const {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  if (image) *image = it->data(0, kImageRole).toInt();
  if (selectedImage) *selectedImage = it->data(0, kSelImageRole).toInt();
  return true;
}

bool TreeView::setItemBold(TreeItem item, bool bold) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  QFont f = it->font(0);
  f.setBold(bold);
  it->setFont(0, f);
  return true;
}

bool TreeView::setItemColor(TreeItem item, Color c) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  it->setForeground(0, qcolor(c));
  return true;
}

TreeItem TreeView::getRootItem() const { return tree_ && tree_->topLevelItemCount() ? handleOf(tree_->topLevelItem(0)) : 0; }

TreeItem TreeView::getNextItem(TreeItem item, std::uint32_t code) const {
  if (!tree_) return 0;
  if (code == TVGN_ROOT) return getRootItem();
  if (code == TVGN_CARET) return getSelectedItem();
  if (code == TVGN_CHILD && (item == TVI_ROOT || item == 0)) return getRootItem();
  QTreeWidgetItem* it = qitem(item);
  if (!it) return 0;
  QTreeWidgetItem* p = it->parent();
  const int idx = p ? p->indexOfChild(it) : tree_->indexOfTopLevelItem(it);
  const int count = p ? p->childCount() : tree_->topLevelItemCount();
  auto childAt = [&](int i) { return p ? p->child(i) : tree_->topLevelItem(i); };
  switch (code) {
    case TVGN_NEXT: return idx + 1 < count ? handleOf(childAt(idx + 1)) : 0;
    case TVGN_PREVIOUS: return idx > 0 ? handleOf(childAt(idx - 1)) : 0;
    case TVGN_PARENT: return handleOf(p);
    case TVGN_CHILD: return it->childCount() ? handleOf(it->child(0)) : 0;
    default: return 0;
  }
}

TreeItem TreeView::getSelectedItem() const { return tree_ ? handleOf(tree_->currentItem()) : 0; }

bool TreeView::selectItem(TreeItem item) {
  if (!tree_) return false;
  QTreeWidgetItem* it = item ? qitem(item) : nullptr;
  if (item && !it) return false;
  if (item == lastSelected_) return true;
  NmTreeView nm;
  nm.action = TVC_UNKNOWN;
  nm.itemOld = describe(lastSelected_);
  nm.itemNew = describe(item);
  nm.hdr.code = TVN_SELCHANGING;
  if (notifyParent(nm.hdr) != 0) return false;
  changingSelection_ = true;
  tree_->setCurrentItem(it);
  if (!it) tree_->clearSelection();
  changingSelection_ = false;
  setSelectedBit(lastSelected_, false);
  setSelectedBit(item, true);
  lastSelected_ = item;
  nm.itemNew = describe(item);
  nm.hdr.code = TVN_SELCHANGED;
  notifyParent(nm.hdr);
  return true;
}

bool TreeView::expand(TreeItem item, std::uint32_t code) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
  QSignalBlocker b(tree_);  // programmatic expansion sends nothing, as the original's
  it->setExpanded(open);
  return true;
}

bool TreeView::isExpanded(TreeItem item) const {
  QTreeWidgetItem* it = qitem(item);
  return it && it->isExpanded();
}

bool TreeView::ensureVisible(TreeItem item) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) {
    QSignalBlocker b(tree_);
    p->setExpanded(true);
  }
  tree_->scrollToItem(it);
  return true;
}

bool TreeView::getItemRect(TreeItem item, Rect* r, bool textOnly) const {
  QTreeWidgetItem* it = qitem(item);
  if (!it || !r) return false;
  QRect q = tree_->visualItemRect(it);
  if (q.isEmpty()) return false;
  if (textOnly) {
    if (images_) q.setLeft(q.left() + images_->imageSize().cx + 2);
    q.setLeft(q.left() + checkBoxWidth());
    q.setWidth(std::min(q.width(), tree_->fontMetrics().horizontalAdvance(it->text(0)) + 6));
  } else {
    q.setLeft(0);
    q.setRight(tree_->viewport()->width() - 1);
  }
  q.translate(tree_->viewport()->mapTo(tree_, QPoint(0, 0)));
  *r = Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  return true;
}

TreeItem TreeView::hitTest(Point p, std::uint32_t* flags) const {
  if (flags) *flags = TVHT_NOWHERE;
  if (!tree_) return 0;
  QPoint vp = tree_->viewport()->mapFrom(tree_, QPoint(p.x, p.y));
  QTreeWidgetItem* it = tree_->itemAt(vp);
  // Right of the text column the row still answers, as TVHT_ONITEMRIGHT.
  if (!it && vp.x() >= 0 && vp.x() < tree_->viewport()->width()) it = tree_->itemAt(QPoint(0, vp.y()));
  if (!it) return 0;
  if (flags) {
    QRect cell = tree_->visualItemRect(it);
    int iconW = images_ ? images_->imageSize().cx + 2 : 0;
    int textW = tree_->fontMetrics().horizontalAdvance(it->text(0)) + 6;
    // The image, then the check box the item's painting puts before the text.
    const int boxW = checkBoxWidth();
    if (vp.x() < cell.left()) *flags = (it->childCount() && vp.x() >= cell.left() - tree_->indentation()) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (vp.x() < cell.left() + iconW) *flags = TVHT_ONITEMICON;
    else if (vp.x() < cell.left() + iconW + boxW) *flags = TVHT_ONITEMSTATEICON;
    else if (vp.x() < cell.left() + iconW + boxW + textW) *flags = TVHT_ONITEMLABEL;
    else *flags = TVHT_ONITEMRIGHT;
  }
  return handleOf(it);
}

int TreeView::checkBoxWidth() const {
  if (!tree_ || !(tvStyle_ & TVS_CHECKBOXES)) return 0;
  return tree_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree_) + 4;
}

bool TreeView::getCheck(TreeItem item) const {
  return ((getItemState(item, TVIS_STATEIMAGEMASK) >> 12) & 0xF) == 2;
}

bool TreeView::setCheck(TreeItem item, bool check) {
  return setItemState(item, (check ? 2u : 1u) << 12, TVIS_STATEIMAGEMASK);
}

TreeItem TreeView::findItemByData(std::uintptr_t data, TreeItem from) const {
  std::function<TreeItem(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) -> TreeItem {
    if (std::uintptr_t(it->data(0, kDataRole).value<qulonglong>()) == data) return handleOf(it);
    for (int i = 0; i < it->childCount(); ++i)
      if (TreeItem h = walk(it->child(i))) return h;
    return 0;
  };
  if (!tree_) return 0;
  if (from == TVI_ROOT) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
      if (TreeItem h = walk(tree_->topLevelItem(i))) return h;
    return 0;
  }
  QTreeWidgetItem* it = qitem(from);
  return it ? walk(it) : 0;
}

bool TreeView::sortChildren(TreeItem item) {
  if (!tree_) return false;
  QSignalBlocker b(tree_);
  if (item == TVI_ROOT || item == 0) {
    tree_->sortItems(0, Qt::AscendingOrder);
    return true;
  }
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  it->sortChildren(0, Qt::AscendingOrder);
  return true;
}

void TreeView::setImageList(const ImageList* list) {
  images_ = list;
  if (tree_) tree_->doItemsLayout();
}

void TreeView::setBkColor(Color c) {
  if (!tree_) return;
  QPalette p = tree_->palette();
  p.setColor(QPalette::Base, qcolor(c));
  tree_->setPalette(p);
}

void TreeView::setTextColor(Color c) {
  if (!tree_) return;
  QPalette p = tree_->palette();
  p.setColor(QPalette::Text, qcolor(c));
  tree_->setPalette(p);
}

void TreeView::setIndent(int indent) {
  if (tree_) tree_->setIndentation(std::max(0, indent));
}

void TreeView::setItemHeight(int height) {
  if (!tree_) return;
  if (auto* d = dynamic_cast<TreeDelegate*>(tree_->itemDelegate())) d->itemHeight = height;
  tree_->doItemsLayout();
}

bool TreeView::editLabel(TreeItem item) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  if (editItem_) endLabelEdit(false);
  NmTvDispInfo info;
  info.hdr.code = TVN_BEGINLABELEDIT;
  info.item = describe(item);
  if (notifyParent(info.hdr) != 0 || !exists()) return false;
  tree_->scrollToItem(it);
  editItem_ = item;
  QRect r = tree_->visualItemRect(it);
  if (images_) r.setLeft(r.left() + images_->imageSize().cx + 2);
  r.setWidth(std::max(80, tree_->fontMetrics().horizontalAdvance(it->text(0)) + 24));
  editor_ = new QLineEdit(tree_->viewport());
  editor_->setText(QString::fromStdString(info.item.text));  // the item's, or what the parent put in
  editor_->selectAll();
  editor_->setGeometry(r);
  editor_->show();
  editor_->setFocus();
  QLineEdit* ed = editor_;
  new detail::EventHook(ed, [this, ed](QEvent* e) {
    // Spent here, as in the list view: Return left to the edit went on to the dialog.
    if (const int key = detail::labelEditEndKey(e)) {
      if (editor_ == ed) endLabelEdit(key == Qt::Key_Escape);
      return true;
    }
    if (e->type() == QEvent::FocusOut && editor_ == ed) endLabelEdit(false);
    return false;
  });
  return true;
}

void TreeView::setLabelEditText(const std::string& text) {
  if (editor_) editor_->setText(QString::fromStdString(text));
}

std::string TreeView::labelEditText() const { return editor_ ? editor_->text().toStdString() : std::string(); }

bool TreeView::endLabelEdit(bool cancel) {
  if (!editItem_ || !editor_) return false;
  const TreeItem item = editItem_;
  const std::string text = editor_->text().toStdString();
  QLineEdit* ed = editor_;
  editor_ = nullptr;
  editItem_ = 0;
  ed->hide();
  ed->deleteLater();
  NmTvDispInfo info;
  info.hdr.code = TVN_ENDLABELEDIT;
  info.item = describe(item);
  info.item.text = cancel ? std::string() : text;
  info.hasText = !cancel;
  const bool keep = notifyParent(info.hdr) != 0 && !cancel;
  if (keep && exists()) setItemText(item, text);
  if (tree_) {
    // Focus coming back must not move the selection.
    changingSelection_ = true;
    tree_->setFocus();
    tree_->setCurrentItem(qitem(lastSelected_));
    if (!lastSelected_) tree_->clearSelection();
    changingSelection_ = false;
  }
  return keep;
}

std::string TreeView::infoTip(TreeItem item) {
  NmTvGetInfoTip tip;
  tip.hdr.code = TVN_GETINFOTIP;
  tip.hItem = item;
  tip.lParam = getItemData(item);
  notifyParent(tip.hdr);
  return tip.text;
}

void TreeView::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) {
  if (vk == VK_F2 && (tvStyle_ & TVS_EDITLABELS) && !editItem_) {
    if (TreeItem sel = getSelectedItem()) editLabel(sel);
    return;
  }
  defaultProc();
}

void TreeView::beginCustomDrawPaint() {
  NmTvCustomDraw cd;
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.drawStage = CDDS_PREPAINT;
  cd.rc = clientRect();
  customDrawMode_ = notifyParent(cd.hdr);
}

bool TreeView::customDrawItem(TreeItem item, Dc* dc, const Rect& rc, bool selected, Color* text, Color* back) {
  if (!(customDrawMode_ & CDRF_NOTIFYITEMDRAW)) return false;
  NmTvCustomDraw cd;
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.drawStage = CDDS_ITEMPREPAINT;
  cd.dc = dc;
  cd.rc = rc;
  cd.itemSpec = item;
  cd.itemState = selected ? ODS_SELECTED : 0;
  cd.itemlParam = getItemData(item);
  int level = 0;
  for (QTreeWidgetItem* it = qitem(item); it && it->parent(); it = it->parent()) ++level;
  cd.iLevel = level;
  LParam r = notifyParent(cd.hdr);
  if (text) *text = cd.clrText;
  if (back) *back = cd.clrTextBk;
  return (r & CDRF_SKIPDEFAULT) != 0;
}

// ---------------------------------------------------------------------------------------------
// self-drawn trees

void TreeView::invalidateItems() {
  if (tree_) tree_->viewport()->update();
}

void TreeView::setSelfDrawn(bool on) {
  if (!tree_ || on == isSelfDrawn()) return;
  if (!on) {
    delete selfDrawHook_;
    selfDrawHook_ = nullptr;
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tree_->viewport()->update();
    return;
  }
  tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QWidget* vp = tree_->viewport();
  auto* hook = new detail::EventHook(vp, [this, vp](QEvent* e) {
    switch (e->type()) {
      case QEvent::Paint: {
        QPainter p(vp);
        detail::paintThroughDc(p, Rect{0, 0, vp->width(), vp->height()}, [&](Dc& dc, const Rect&) {
          try {
            onPaint(dc);
          } catch (...) {
            qWarning("plat::TreeView: exception in a paint handler");
          }
        });
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        // The control's own handlers get the mouse, in the control's coordinates.
        auto* me = static_cast<QMouseEvent*>(e);
        const QPointF local = vp->mapTo(tree_, me->position().toPoint());
        QMouseEvent copy(me->type(), local, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
        QApplication::sendEvent(tree_, &copy);
        return true;
      }
      default: return false;
    }
  });
  selfDrawHook_ = hook;
  QObject::connect(hook, &QObject::destroyed, tree_, [this, hook] {
    if (selfDrawHook_ == hook) selfDrawHook_ = nullptr;
  });
  vp->update();
}

bool TreeView::setItemIntegral(TreeItem item, int lines) {
  QTreeWidgetItem* it = qitem(item);
  if (!it || lines < 1) return false;
  it->setData(0, kIntegralRole, lines);
  tree_->doItemsLayout();
  return true;
}

int TreeView::getItemIntegral(TreeItem item) const {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return 0;
  const int lines = it->data(0, kIntegralRole).toInt();
  return lines > 1 ? lines : 1;
}

int TreeView::getItemHeight() const {
  if (!tree_) return 0;
  if (auto* d = dynamic_cast<TreeDelegate*>(tree_->itemDelegate()); d && d->itemHeight > 0) return d->itemHeight;
  return tree_->fontMetrics().height() + 2;
}

void TreeView::setSelectedBit(TreeItem item, bool on) {
  if (QTreeWidgetItem* it = qitem(item)) it->setData(0, kSelectedRole, on);
}

bool TreeView::setItemState(TreeItem item, std::uint32_t state, std::uint32_t mask) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  if (mask & TVIS_SELECTED) {
    setSelectedBit(item, (state & TVIS_SELECTED) != 0);
    // The caret's own mark follows too, so a deselected caret reads as deselected.
    if (!(state & TVIS_SELECTED) && it->isSelected()) {
      QSignalBlocker b(tree_);
      it->setSelected(false);
    }
  }
  if (mask & TVIS_EXPANDED) expand(item, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
  if (mask & TVIS_BOLD) setItemBold(item, (state & TVIS_BOLD) != 0);
  if (mask & TVIS_DROPHILITED) it->setData(0, kDropRole, (state & TVIS_DROPHILITED) != 0);
  if (mask & TVIS_STATEIMAGEMASK) {
    const unsigned image = (state & TVIS_STATEIMAGEMASK) >> 12;
    it->setData(0, kStateImageRole, image);
    // Images 1-3 of a check-box tree: clear, checked, partly checked.
    if (image >= 1 && image <= 3)
      it->setCheckState(0, image == 2 ? Qt::Checked : image == 3 ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  tree_->viewport()->update();
  return true;
}

std::uint32_t TreeView::getItemState(TreeItem item, std::uint32_t mask) const {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return 0;
  std::uint32_t state = 0;
  if (it->data(0, kSelectedRole).toBool()) state |= TVIS_SELECTED;
  if (it->isExpanded()) state |= TVIS_EXPANDED;
  if (it->font(0).bold()) state |= TVIS_BOLD;
  if (it->data(0, kDropRole).toBool()) state |= TVIS_DROPHILITED;
  state |= (it->data(0, kStateImageRole).toUInt() & 0xF) << 12;
  return state & mask;
}

TreeItem TreeView::getFirstVisibleItem() const {
  if (!tree_) return 0;
  if (QTreeWidgetItem* it = tree_->itemAt(QPoint(0, 0))) return handleOf(it);
  return tree_->topLevelItemCount() && tree_->verticalScrollBar()->value() == 0 ? handleOf(tree_->topLevelItem(0)) : 0;
}

TreeItem TreeView::getNextVisibleItem(TreeItem item) const {
  QTreeWidgetItem* it = qitem(item);
  return it ? handleOf(tree_->itemBelow(it)) : 0;
}

bool TreeView::getTreeScrollInfo(int bar, ScrollInfo* info) const {
  if (!tree_ || !info || (bar != SB_HORZ && bar != SB_VERT)) return false;
  const QScrollBar* sb = bar == SB_VERT ? tree_->verticalScrollBar() : tree_->horizontalScrollBar();
  if (sb->maximum() <= sb->minimum()) return false;
  const bool perPixel = bar == SB_HORZ || tree_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
  const int unit = bar == SB_VERT && perPixel ? std::max(1, getItemHeight()) : 1;
  info->nMin = 0;
  info->nPage = unsigned(std::max(1, sb->pageStep() / unit));
  info->nMax = (sb->maximum() + sb->pageStep()) / unit - 1;
  info->nPos = sb->value() / unit;
  info->nTrackPos = sb->sliderPosition() / unit;
  return true;
}

int TreeView::setTreeScrollPos(int bar, int pos) {
  if (!tree_ || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  QScrollBar* sb = bar == SB_VERT ? tree_->verticalScrollBar() : tree_->horizontalScrollBar();
  const bool perPixel = bar == SB_HORZ || tree_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
  const int unit = bar == SB_VERT && perPixel ? std::max(1, getItemHeight()) : 1;
  sb->setValue(pos * unit);
  return sb->value() / unit;
}

bool TreeView::setItemHasChildren(TreeItem item, bool has) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  it->setChildIndicatorPolicy(has ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return true;
}

bool TreeView::expandByUser(TreeItem item, std::uint32_t code) {
  QTreeWidgetItem* it = qitem(item);
  if (!it) return false;
  const bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
  it->setExpanded(open);  // the tree's signal notifies the parent
  return true;
}

}  // namespace plat
