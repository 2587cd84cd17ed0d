// List views on QTreeWidget in a flat report layout.
#include "platform/controls/ListView.h"

#include "platform/controls/ControlMessages.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

#include "platform/controls/EventHook.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kIndentRole = Qt::UserRole + 3;
constexpr int kSubItemRole = Qt::UserRole + 4;  // on the header item: a column's sub-item number

QColor qcolor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

std::uint32_t stateImageBits(const QTreeWidgetItem* it, bool checkboxes) {
  if (!checkboxes) return 0;
  return (it->checkState(0) == Qt::Checked ? 2u : 1u) << 12;
}

// Paints the cells: the custom-draw colours, the item image, then the usual text.
class ListDelegate : public QStyledItemDelegate {
 public:
  ListDelegate(ListView* view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (view_->ownerDrawRows() && view_->ownerRowHeight() > 0) s.setHeight(view_->ownerRowHeight());
    else if (view_->rowHeight() > 0) s.setHeight(view_->rowHeight());
    return s;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    const Rect client = view_->viewportToClient(r);
    ListView::CellLook look = view_->customDrawCell(index.row(), index.column(), Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, selected);
    if (!look.postPaint || r.isEmpty()) {
      paintCell(p, option, index, look);
      return;
    }
    // The post-paint stage draws over what the cell shows: the cell is painted into an image
    // first, the parent paints on that, and the image goes to the screen.
    QImage img(r.size(), QImage::Format_RGB32);
    img.fill(QColor(redOf(view_->bkColor()), greenOf(view_->bkColor()), blueOf(view_->bkColor())));
    {
      QPainter ip(&img);
      ip.translate(-r.topLeft());
      paintCell(&ip, option, index, look);
    }
    {
      Dc dc(img);
      dc.setViewportOrg(-client.left, -client.top);
      view_->customDrawCellPost(dc, index.row(), index.column(), client, selected);
    }
    p->drawImage(r.topLeft(), img);
  }

 private:
  void paintCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index,
                 const ListView::CellLook& look) const {
    QStyleOptionViewItem opt(option);
    const bool selected = opt.state & QStyle::State_Selected;
    const QRect r = opt.rect;
    if (look.back != kNoColor && !selected) p->fillRect(r, qcolor(look.back));
    if (look.text != kNoColor) {
      opt.palette.setColor(QPalette::Text, qcolor(look.text));
      opt.palette.setColor(QPalette::HighlightedText, qcolor(look.text));
    }
    const ImageList* images = view_->smallImages();
    int image = index.column() == 0 ? index.data(kImageRole).toInt() : -1;
    int indent = index.column() == 0 ? index.data(kIndentRole).toInt() : 0;
    if (images && images->count() > 0 && index.column() == 0) {
      Size sz = images->imageSize();
      int left = opt.rect.left() + indent * sz.cx;
      detail::drawListImage(*p, *images, image, left, opt.rect);
      opt.rect.setLeft(left + sz.cx + 2);
    }
    if (view_->isOwnerData()) {
      initStyleOption(&opt, index);
      opt.text = QString::fromStdString(view_->displayText(index.row(), index.column()));
      QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
      style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
      return;
    }
    QStyledItemDelegate::paint(p, opt, index);
  }

 private:
  ListView* view_;
};

// The header: its sections go to the parent to draw when the list asks for that.
class ListHeader : public QHeaderView {
 public:
  explicit ListHeader(ListView* view) : QHeaderView(Qt::Horizontal), view_(view) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    if (!view_->headerOwnerDraw()) {
      QHeaderView::paintSection(p, rect, logical);
      return;
    }
    DrawItemStruct dis;
    dis.ctlType = ODT_HEADER;
    dis.ctlId = view_->controlId();
    dis.hwndItem = view_->id();
    dis.itemId = std::uint32_t(logical);
    dis.itemAction = ODA_DRAWENTIRE;
    if (logical == view_->headerPressedItem()) dis.itemState = ODS_SELECTED;
    bool drew = false;
    p->save();
    detail::paintThroughDc(*p, Rect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, [&](Dc& dc, const Rect& rc) {
      dis.dc = &dc;
      dis.rcItem = rc;
      drew = detail::sendDrawItem(view_->parent(), dis);
    });
    p->restore();
    if (!drew) QHeaderView::paintSection(p, rect, logical);
  }
  void paintEvent(QPaintEvent* e) override {
    QHeaderView::paintEvent(e);
    if (!view_->hasHeaderOverlay()) return;
    // On a clear layer, so the items stay where the overlay draws nothing.
    QImage layer(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
      Dc dc(layer);
      view_->drawHeaderOverlay(dc);
    }
    QPainter p(viewport());
    p.drawImage(0, 0, layer);
  }

 private:
  ListView* view_;
};

// Tells the view when a viewport paint begins, for the control-wide custom-draw stage.
class PaintWatcher : public QObject {
 public:
  PaintWatcher(ListView* view, QObject* parent) : QObject(parent), view_(view) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) view_->beginCustomDrawPaint();
    return false;
  }

 private:
  ListView* view_;
};

// The tree behind the list: with LVS_OWNERDRAWFIXED every row goes whole to the list's owner
// (or the list itself, through reflection) as WM_DRAWITEM.
class ListTree : public QTreeWidget {
 public:
  explicit ListTree(ListView* view) : view_(view) {}

 protected:
  void drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!view_->ownerDrawRows() || index.parent().isValid()) {
      QTreeWidget::drawRow(p, option, index);
      return;
    }
    DrawItemStruct dis;
    dis.ctlType = ODT_LISTVIEW;
    const Rect paint = view_->paintRect();
    dis.ctlId = view_->controlId();
    dis.hwndItem = view_->id();
    dis.itemId = std::uint32_t(index.row());
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemData = view_->getItemData(index.row());
    if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (currentIndex().row() == index.row() && hasFocus()) dis.itemState |= ODS_FOCUS;
    // The row spans the columns; in the list's client coordinates, as the owner measures.
    const QRect r = option.rect;
    const QPoint at = viewport()->mapTo(this, QPoint(0, 0));
    bool drew = false;
    p->save();
    p->translate(-at);
    detail::paintThroughDc(*p, Rect{r.left() + at.x(), r.top() + at.y(), r.right() + 1 + at.x(), r.bottom() + 1 + at.y()},
                           [&](Dc& dc, const Rect& rc) {
                             dc.fillSolidRect(rc, view_->bkColor());
                             // Only the part being repainted is the row's clip box.
                             if (!paint.isEmpty()) dc.intersectClipRect(paint);
                             dis.dc = &dc;
                             dis.rcItem = rc;
                             drew = detail::sendDrawItem(view_->parent(), dis);
                           });
    p->restore();
    if (!drew) QTreeWidget::drawRow(p, option, index);
  }

  void paintEvent(QPaintEvent* e) override {
    const QPoint at = viewport()->mapTo(this, QPoint(0, 0));
    const QRect u = e->rect().translated(at);
    view_->setPaintRect(Rect{u.left(), u.top(), u.right() + 1, u.bottom() + 1});
    QTreeWidget::paintEvent(e);
    view_->setPaintRect(Rect{});
    const bool empty = topLevelItemCount() == 0;
    if (empty ? !view_->paintsEmpty() : !view_->paintsOver()) return;
    QPainter p(viewport());
    p.translate(-at);
    const QRect v = viewport()->rect().translated(at);
    const Rect area{v.left(), v.top(), v.right() + 1, v.bottom() + 1};
    if (!empty) {
      // Over what the rows show: drawn on a clear layer, limited to the repainted part.
      QImage layer(v.size(), QImage::Format_ARGB32_Premultiplied);
      layer.fill(Qt::transparent);
      {
        Dc dc(layer);
        dc.setViewportOrg(-area.left, -area.top);
        dc.intersectClipRect(Rect{u.left(), u.top(), u.right() + 1, u.bottom() + 1});
        view_->onPaintOver(dc, area);
      }
      p.drawImage(v.topLeft(), layer);
      return;
    }
    detail::paintThroughDc(p, area, [&](Dc& dc, const Rect& rc) {
      dc.fillSolidRect(rc, view_->bkColor());
      view_->onPaintEmpty(dc, rc);
    });
  }

 private:
  ListView* view_;
};

}  // namespace

bool ListView::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  lvStyle_ = style;
  auto* t = new ListTree(this);
  tree_ = t;
  t->setHeader(new ListHeader(this));
  t->setRootIsDecorated(false);
  t->setItemsExpandable(false);
  t->setUniformRowHeights(true);
  t->setFrameStyle(QFrame::NoFrame);
  t->setColumnCount(0);
  t->setAllColumnsShowFocus(true);
  t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->header()->setStretchLastSection(false);
  // Any width, as the original's columns take (a leading column of 20 pixels, say).
  t->header()->setMinimumSectionSize(0);
  t->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
  t->header()->setSectionsMovable(false);
  if (style & LVS_NOCOLUMNHEADER) t->setHeaderHidden(true);
  t->setItemDelegate(new ListDelegate(this, t));
  t->viewport()->installEventFilter(new PaintWatcher(this, t));

  // Tells the parent an item's state went from old to now.
  auto stateChanged = [this](int i, std::uint32_t now, std::uint32_t old) {
    NmListView nm;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = i;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = getItemData(i);
    notifyParent(nm.hdr);
  };
  auto diffStates = [this, stateChanged] {
    const int n = getItemCount();
    lastStates_.resize(n, 0);
    for (int i = 0; i < n; ++i) {
      std::uint32_t now = getItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
      std::uint32_t old = lastStates_[i] & (LVIS_SELECTED | LVIS_FOCUSED);
      if (now == old) continue;
      lastStates_[i] = (lastStates_[i] & ~(LVIS_SELECTED | LVIS_FOCUSED)) | now;
      stateChanged(i, now, old);
      if (!exists()) return;
    }
  };
  QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, diffStates);
  // The focus mark moves apart from the selection (a click selects, then focuses).
  QObject::connect(t, &QTreeWidget::currentItemChanged, t, diffStates);
  // The viewport gets the mouse: its presses, releases and moves reach the list's handlers,
  // then the tree's own handling unless a handler called skipDefaultMouse.
  new detail::EventHook(t->viewport(), [this](QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: break;
      default: return false;
    }
    Msg m;
    if (!tree_ || !detail::inputMessage(e, tree_->viewport(), this, &m)) return false;
    const bool outer = !viewportMouse_;
    viewportMouse_ = true;
    skipMouseDefault_ = false;
    QPointer<QWidget> guard(tree_->viewport());
    windowProc(m.message, m.wParam, m.lParam);
    if (!guard) return true;  // the list went with its handler
    const bool skip = skipMouseDefault_;
    if (outer) viewportMouse_ = false;
    return skip;
  });
  QObject::connect(t, &QTreeWidget::itemChanged, t, [this, stateChanged](QTreeWidgetItem* it, int col) {
    if (col != 0 || !(lvEx_ & LVS_EX_CHECKBOXES)) return;
    const int i = tree_->indexOfTopLevelItem(it);
    if (i < 0) return;
    lastStates_.resize(getItemCount(), 0);
    std::uint32_t now = stateImageBits(it, true);
    std::uint32_t old = lastStates_[i] & LVIS_STATEIMAGEMASK;
    if (now == old) return;
    lastStates_[i] = (lastStates_[i] & ~LVIS_STATEIMAGEMASK) | now;
    stateChanged(i, now, old);
  });
  auto cellOf = [this](QTreeWidgetItem* it, int col) {
    return std::pair<int, int>(tree_->indexOfTopLevelItem(it), col);
  };
  QObject::connect(t, &QTreeWidget::itemClicked, t, [this, cellOf](QTreeWidgetItem* it, int col) {
    auto [row, c] = cellOf(it, col);
    QPoint pt = tree_->mapFromGlobal(QCursor::pos());
    notifyItem(NM_CLICK, row, c, Point{pt.x(), pt.y()});
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this, cellOf](QTreeWidgetItem* it, int col) {
    auto [row, c] = cellOf(it, col);
    notifyItem(NM_DBLCLK, row, c);
    if (row >= 0 && exists()) notifyItem(LVN_ITEMACTIVATE, row, c);
  });
  t->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(t, &QWidget::customContextMenuRequested, t, [this](const QPoint& vp) {
    QTreeWidgetItem* it = tree_->itemAt(vp);
    QPoint pt = tree_->viewport()->mapTo(tree_, vp);
    notifyItem(NM_RCLICK, it ? tree_->indexOfTopLevelItem(it) : -1, it ? tree_->columnAt(vp.x()) : 0,
               Point{pt.x(), pt.y()});
  });
  QHeaderView* h = t->header();
  // A right click on the header: NM_RCLICK with no item, the column under it and the point in
  // the list's client coordinates (above the rows), to the list itself only, as the header's
  // notifications reach its list view and not the owner.
  h->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(h, &QWidget::customContextMenuRequested, h, [this, h](const QPoint& at) {
    const QPoint pt = h->mapTo(tree_, at);
    NmListView nm;
    nm.hdr.code = NM_RCLICK;
    nm.hdr.from = this->id();
    nm.hdr.idFrom = 0;  // the header's id
    nm.iItem = -1;
    nm.iSubItem = h->logicalIndexAt(at);
    nm.ptAction = Point{pt.x(), pt.y()};
    LParam result = 0;
    reflect(WM_NOTIFY, 0, reinterpret_cast<LParam>(&nm), &result);
  });
  QObject::connect(h, &QHeaderView::sectionClicked, h, [this](int col) {
    NmListView nm;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = col;
    notifyParent(nm.hdr);
  });
  QObject::connect(h, &QHeaderView::sectionResized, h, [this, h](int col, int oldSize, int size) {
    if (restoringWidth_) return;
    // The parent may refuse a drag (HDN_BEGINTRACK, asked once per drag) or one change
    // (HDN_ITEMCHANGING): the width goes back.
    // Only the user's drags are asked about; the program sets widths as it likes.
    const bool dragging = headerPressed_;
    bool refused = dragging && trackRefused_;
    if (dragging && !tracking_) {
      tracking_ = true;
      NmHeader begin;
      begin.hdr.code = HDN_BEGINTRACK;
      begin.iItem = col;
      begin.width = oldSize;
      refused = trackRefused_ = notifyParent(begin.hdr) != 0;
    }
    if (!dragging) tracking_ = trackRefused_ = false;
    if (dragging && !refused) {
      NmHeader changing;
      changing.hdr.code = HDN_ITEMCHANGING;
      changing.iItem = col;
      changing.width = size;
      refused = notifyParent(changing.hdr) != 0;
    }
    if (refused) {
      restoringWidth_ = true;
      h->resizeSection(col, oldSize);
      restoringWidth_ = false;
      return;
    }
    NmHeader nm;
    nm.hdr.code = HDN_ENDTRACK;
    nm.iItem = col;
    nm.width = size;
    notifyParent(nm.hdr);
    nm.hdr.code = HDN_ITEMCHANGED;
    notifyParent(nm.hdr);
  });
  new detail::EventHook(h->viewport(), [this](QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) headerPressed_ = true;
    if (e->type() == QEvent::MouseButtonRelease) headerPressed_ = tracking_ = trackRefused_ = false;
    return headerMouseEvent(e);
  });
  QObject::connect(h, &QHeaderView::sectionMoved, h, [this](int col, int, int to) {
    NmHeader nm;
    nm.hdr.code = HDN_ENDDRAG;
    nm.iItem = col;
    nm.order = to;
    notifyParent(nm.hdr);
  });
  if (!createControl(parent, rect, id, style | WS_TABSTOP, exStyle, t, "SysListView32")) return false;
  // Sideways scrolling reaches the list itself as WM_HSCROLL (lParam 0), after the rows moved.
  QObject::connect(t->horizontalScrollBar(), &QScrollBar::valueChanged, t, [this](int pos) {
    if (exists()) send(WM_HSCROLL, makeWParam(std::uint32_t(SB_THUMBPOSITION), std::uint32_t(pos)), 0);
  });
  applyColors();
  if (ownerDrawRows()) measureRows();
  return true;
}

void ListView::measureRows() {
  if (!tree_) return;
  MeasureItemStruct mis;
  mis.ctlType = ODT_LISTVIEW;
  mis.ctlId = controlId();
  mis.itemHeight = tree_->fontMetrics().height() + 4;
  mis.itemWidth = tree_->viewport()->width();
  if (detail::sendMeasureItem(parent(), mis) && mis.itemHeight > 0) ownerRowHeight_ = mis.itemHeight;
  tree_->doItemsLayout();
  tree_->viewport()->update();
}

void ListView::setPaintEmpty(bool on) {
  paintEmpty_ = on;
  if (tree_) tree_->viewport()->update();
}

void ListView::setPaintOver(bool on) {
  paintOver_ = on;
  if (tree_) tree_->viewport()->update();
}

bool ListView::scroll(int dx, int dy) {
  if (!tree_) return false;
  QScrollBar* h = tree_->horizontalScrollBar();
  h->setValue(h->value() + dx);
  if (dy) {
    const int row = std::max(1, tree_->sizeHintForRow(0));
    QScrollBar* v = tree_->verticalScrollBar();
    v->setValue(v->value() + dy / row);
  }
  return true;
}

bool ListView::setColumnSubItem(int col, int subItem) {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return false;
  tree_->headerItem()->setData(col, kSubItemRole, subItem);
  return true;
}

int ListView::getColumnSubItem(int col) const {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return -1;
  const QVariant v = tree_->headerItem()->data(col, kSubItemRole);
  return v.isValid() ? v.toInt() : col;
}

int ListView::getColumnFormat(int col) const {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return LVCFMT_LEFT;
  const int a = tree_->headerItem()->data(col, Qt::TextAlignmentRole).toInt();
  if (a & Qt::AlignRight) return LVCFMT_RIGHT;
  if (a & Qt::AlignHCenter) return LVCFMT_CENTER;
  return LVCFMT_LEFT;
}

int ListView::headerHeight() const {
  if (!tree_ || tree_->isHeaderHidden()) return 0;
  return tree_->viewport()->mapTo(tree_, QPoint(0, 0)).y();
}

void ListView::setListStyle(std::uint32_t remove, std::uint32_t add) {
  lvStyle_ = (lvStyle_ & ~remove) | add;
  if (!tree_) return;
  const bool single = (lvStyle_ & LVS_SINGLESEL) != 0;
  tree_->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  if (!single) return;
  // A single-selection list keeps the focused row of several selected ones.
  const int keep = getNextItem(-1, LVNI_FOCUSED) >= 0 ? getNextItem(-1, LVNI_FOCUSED) : getNextItem(-1, LVNI_SELECTED);
  for (int i = getNextItem(-1, LVNI_SELECTED); i >= 0; i = getNextItem(i, LVNI_SELECTED))
    if (i != keep) setItemState(i, 0, LVIS_SELECTED);
}

std::uint32_t ListView::setExtendedStyle(std::uint32_t exStyle) {
  std::uint32_t old = lvEx_;
  lvEx_ = exStyle;
  if (!tree_) return old;
  tree_->header()->setSectionsMovable(exStyle & LVS_EX_HEADERDRAGDROP);
  tree_->header()->setFirstSectionMovable(exStyle & LVS_EX_HEADERDRAGDROP);
  if ((old ^ exStyle) & LVS_EX_CHECKBOXES) {
    QSignalBlocker b(tree_);
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = tree_->topLevelItem(i);
      if (exStyle & LVS_EX_CHECKBOXES) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
      } else {
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setData(0, Qt::CheckStateRole, QVariant());
      }
    }
  }
  // An item rule alone gives a selected row a pale ground under the selected rows' light text,
  // which leaves nothing of it to read: the selected rule gives it the highlight as without lines.
  if (exStyle & LVS_EX_GRIDLINES)
    tree_->setStyleSheet(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background-color: palette(highlight); }");
  else tree_->setStyleSheet(QString());
  return old;
}

// --- columns --------------------------------------------------------------------------------

int ListView::columnCount() const { return tree_ ? tree_->columnCount() : 0; }

int ListView::insertColumn(int col, const std::string& heading, int format, int width) {
  if (!tree_) return -1;
  const int n = tree_->columnCount();
  if (col < 0 || col > n) col = n;
  QTreeWidgetItem* hdr = tree_->headerItem();
  // Shift the existing texts one column right from col (Qt appends columns only).
  tree_->setColumnCount(n + 1);
  std::vector<int> widths;
  for (int c = 0; c < n; ++c) widths.push_back(tree_->columnWidth(c));
  for (int c = n; c > col; --c) {
    hdr->setText(c, hdr->text(c - 1));
    hdr->setData(c, Qt::TextAlignmentRole, hdr->data(c - 1, Qt::TextAlignmentRole));
    hdr->setData(c, kSubItemRole, hdr->data(c - 1, kSubItemRole));
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = tree_->topLevelItem(i);
      it->setText(c, it->text(c - 1));
      it->setData(c, Qt::TextAlignmentRole, it->data(c - 1, Qt::TextAlignmentRole));
    }
    tree_->setColumnWidth(c, widths[c - 1]);
  }
  hdr->setText(col, QString::fromStdString(heading));
  hdr->setData(col, kSubItemRole, QVariant());
  Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
  if ((format & 0x3) == LVCFMT_RIGHT) a = Qt::AlignRight | Qt::AlignVCenter;
  if ((format & 0x3) == LVCFMT_CENTER) a = Qt::AlignHCenter | Qt::AlignVCenter;
  hdr->setData(col, Qt::TextAlignmentRole, int(a));
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = tree_->topLevelItem(i);
    if (col != 0) it->setText(col, QString());
    it->setData(col, Qt::TextAlignmentRole, int(a));
  }
  tree_->setColumnWidth(col, width >= 0 ? width : 100);
  return col;
}

bool ListView::deleteColumn(int col) {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return false;
  const int n = tree_->columnCount();
  QTreeWidgetItem* hdr = tree_->headerItem();
  for (int c = col; c + 1 < n; ++c) {
    hdr->setText(c, hdr->text(c + 1));
    hdr->setData(c, Qt::TextAlignmentRole, hdr->data(c + 1, Qt::TextAlignmentRole));
    hdr->setData(c, kSubItemRole, hdr->data(c + 1, kSubItemRole));
    tree_->setColumnWidth(c, tree_->columnWidth(c + 1));
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = tree_->topLevelItem(i);
      it->setText(c, it->text(c + 1));
    }
  }
  tree_->setColumnCount(n - 1);
  return true;
}

bool ListView::setColumnWidth(int col, int width) {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return false;
  tree_->setColumnWidth(col, std::max(0, width));
  return true;
}

int ListView::getColumnWidth(int col) const {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return 0;
  return tree_->columnWidth(col);
}

int ListView::textCellWidth(int col, const std::string& text) const {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return 0;
  // The item delegate keeps a focus-frame margin and one pixel on either side of the text.
  const int margin = tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree_) + 1;
  int width = tree_->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 2 * margin;
  if (col == 0 && images_ && images_->count() > 0) width += images_->imageSize().cx + 2;
  return width;
}

void ListView::fitColumnToText(int col, const std::string& text) {
  const int need = textCellWidth(col, text);
  if (need > getColumnWidth(col)) setColumnWidth(col, need);
}

bool ListView::setColumnText(int col, const std::string& text) {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return false;
  tree_->headerItem()->setText(col, QString::fromStdString(text));
  return true;
}

std::string ListView::getColumnText(int col) const {
  if (!tree_ || col < 0 || col >= tree_->columnCount()) return {};
  return tree_->headerItem()->text(col).toStdString();
}

bool ListView::setColumnOrderArray(const std::vector<int>& order) {
  if (!tree_ || int(order.size()) != tree_->columnCount()) return false;
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < int(sorted.size()); ++i)
    if (sorted[i] != i) return false;
  QHeaderView* h = tree_->header();
  QSignalBlocker b(h);
  for (int pos = 0; pos < int(order.size()); ++pos) h->moveSection(h->visualIndex(order[pos]), pos);
  return true;
}

std::vector<int> ListView::getColumnOrderArray() const {
  std::vector<int> out;
  if (!tree_) return out;
  for (int pos = 0; pos < tree_->columnCount(); ++pos) out.push_back(tree_->header()->logicalIndex(pos));
  return out;
}

// --- items ----------------------------------------------------------------------------------

QTreeWidgetItem* ListView::itemAt(int index) const {
  if (!tree_ || index < 0 || index >= tree_->topLevelItemCount()) return nullptr;
  return tree_->topLevelItem(index);
}

int ListView::insertItem(int index, const std::string& text, int image) {
  LvItem item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.text = text;
  item.iImage = image;
  return insertItem(item);
}

int ListView::insertItem(const LvItem& item) {
  if (!tree_) return -1;
  int index = item.iItem;
  const int n = tree_->topLevelItemCount();
  if (index < 0 || index > n) index = n;
  auto* it = new QTreeWidgetItem;
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | ((lvEx_ & LVS_EX_CHECKBOXES) ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
  QTreeWidgetItem* hdr = tree_->headerItem();
  for (int c = 0; c < tree_->columnCount(); ++c) it->setData(c, Qt::TextAlignmentRole, hdr->data(c, Qt::TextAlignmentRole));
  if (item.mask & LVIF_TEXT) it->setText(0, QString::fromStdString(item.text));
  it->setData(0, kImageRole, (item.mask & LVIF_IMAGE) ? item.iImage : -1);
  it->setData(0, kDataRole, QVariant::fromValue<qulonglong>((item.mask & LVIF_PARAM) ? item.lParam : 0));
  it->setData(0, kIndentRole, (item.mask & LVIF_INDENT) ? item.iIndent : 0);
  {
    QSignalBlocker b(tree_);
    if (lvEx_ & LVS_EX_CHECKBOXES) it->setCheckState(0, Qt::Unchecked);
    tree_->insertTopLevelItem(index, it);
  }
  lastStates_.insert(lastStates_.begin() + std::min<std::size_t>(index, lastStates_.size()), stateImageBits(it, lvEx_ & LVS_EX_CHECKBOXES));
  if (item.mask & LVIF_STATE) setItemState(index, item.state, item.stateMask);
  notifyItem(LVN_INSERTITEM, index);
  return index;
}

bool ListView::deleteItem(int index) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return false;
  notifyItem(LVN_DELETEITEM, index);
  if (editRow_ == index) endLabelEdit(true);
  {
    QSignalBlocker b(tree_);
    delete tree_->takeTopLevelItem(index);
  }
  if (index < int(lastStates_.size())) lastStates_.erase(lastStates_.begin() + index);
  return true;
}

bool ListView::deleteAllItems() {
  if (!tree_) return false;
  if (editRow_ >= 0) endLabelEdit(true);
  notifyItem(LVN_DELETEALLITEMS, -1);
  {
    QSignalBlocker b(tree_);
    tree_->clear();
  }
  lastStates_.clear();
  return true;
}

int ListView::getItemCount() const { return tree_ ? tree_->topLevelItemCount() : 0; }

bool ListView::setItemText(int index, int subItem, const std::string& text) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it || subItem < 0 || subItem >= std::max(1, tree_->columnCount())) return false;
  it->setText(subItem, QString::fromStdString(text));
  return true;
}

std::string ListView::getItemText(int index, int subItem) const {
  QTreeWidgetItem* it = itemAt(index);
  if (!it || subItem < 0) return {};
  if (isOwnerData()) return const_cast<ListView*>(this)->displayText(index, subItem);
  return it->text(subItem).toStdString();
}

bool ListView::setItemCountEx(int count) {
  if (!tree_ || !isOwnerData() || count < 0) return false;
  QSignalBlocker b(tree_);
  while (tree_->topLevelItemCount() > count) delete tree_->takeTopLevelItem(tree_->topLevelItemCount() - 1);
  QList<QTreeWidgetItem*> add;
  for (int i = tree_->topLevelItemCount(); i < count; ++i) {
    auto* it = new QTreeWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    add.push_back(it);
  }
  tree_->addTopLevelItems(add);
  lastStates_.resize(count, 0);
  tree_->viewport()->update();
  return true;
}

std::string ListView::displayText(int index, int subItem) {
  if (!isOwnerData()) return getItemText(index, subItem);
  if (index < 0 || index >= getItemCount()) return {};
  NmLvDispInfo info;
  info.hdr.code = LVN_GETDISPINFO;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = subItem;
  notifyParent(info.hdr);
  return info.item.text;
}

bool ListView::setItemData(int index, std::uintptr_t data) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return false;
  it->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
  return true;
}

std::uintptr_t ListView::getItemData(int index) const {
  QTreeWidgetItem* it = itemAt(index);
  return it ? std::uintptr_t(it->data(0, kDataRole).value<qulonglong>()) : 0;
}

bool ListView::setItem(const LvItem& item) {
  QTreeWidgetItem* it = itemAt(item.iItem);
  if (!it) return false;
  if (item.mask & LVIF_TEXT) setItemText(item.iItem, item.iSubItem, item.text);
  if (item.mask & LVIF_IMAGE && item.iSubItem == 0) setItemImage(item.iItem, item.iImage);
  if (item.mask & LVIF_PARAM) setItemData(item.iItem, item.lParam);
  if (item.mask & LVIF_INDENT) it->setData(0, kIndentRole, item.iIndent);
  if (item.mask & LVIF_STATE) setItemState(item.iItem, item.state, item.stateMask);
  return true;
}

bool ListView::getItem(LvItem& item) const {
  QTreeWidgetItem* it = itemAt(item.iItem);
  if (!it) return false;
  if (item.mask & LVIF_TEXT) item.text = getItemText(item.iItem, item.iSubItem);
  if (item.mask & LVIF_IMAGE) item.iImage = it->data(0, kImageRole).toInt();
  if (item.mask & LVIF_PARAM) item.lParam = getItemData(item.iItem);
  if (item.mask & LVIF_INDENT) item.iIndent = it->data(0, kIndentRole).toInt();
  if (item.mask & LVIF_STATE) item.state = getItemState(item.iItem, item.stateMask ? item.stateMask : 0xFFFFFFFF);
  return true;
}

bool ListView::setItemImage(int index, int image) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return false;
  it->setData(0, kImageRole, image);
  return true;
}

bool ListView::setItemState(int index, std::uint32_t state, std::uint32_t mask) {
  if (!tree_) return false;
  if (index == -1) {
    for (int i = 0; i < getItemCount(); ++i) setItemState(i, state, mask);
    return true;
  }
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return false;
  // A single-selection list gives up its other selected row, as the common control does.
  if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (lvStyle_ & LVS_SINGLESEL))
    for (QTreeWidgetItem* other : tree_->selectedItems())
      if (other != it) other->setSelected(false);
  if (mask & LVIS_SELECTED) it->setSelected(state & LVIS_SELECTED);
  if (mask & LVIS_FOCUSED) {
    if (state & LVIS_FOCUSED) tree_->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    else if (tree_->currentItem() == it) tree_->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
  }
  if ((mask & LVIS_STATEIMAGEMASK) && (lvEx_ & LVS_EX_CHECKBOXES))
    it->setCheckState(0, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
  return true;
}

std::uint32_t ListView::getItemState(int index, std::uint32_t mask) const {
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return 0;
  std::uint32_t s = 0;
  if (it->isSelected()) s |= LVIS_SELECTED;
  if (tree_->currentItem() == it) s |= LVIS_FOCUSED;
  s |= stateImageBits(it, lvEx_ & LVS_EX_CHECKBOXES);
  return s & mask;
}

int ListView::getNextItem(int start, std::uint32_t flags) const {
  const int n = getItemCount();
  for (int i = std::max(0, start + 1); i < n; ++i) {
    std::uint32_t s = getItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
    if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

int ListView::getSelectedCount() const { return tree_ ? int(tree_->selectedItems().size()) : 0; }

int ListView::getSelectionMark() const {
  if (!tree_ || !tree_->currentItem()) return getNextItem(-1, LVNI_SELECTED);
  return tree_->indexOfTopLevelItem(tree_->currentItem());
}

int ListView::setSelectionMark(int index) {
  const int old = getSelectionMark();
  QTreeWidgetItem* it = itemAt(index);
  if (!tree_ || !it) return old;
  tree_->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
  return old;
}

bool ListView::setCheck(int index, bool check) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it || !(lvEx_ & LVS_EX_CHECKBOXES)) return false;
  it->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
  return true;
}

bool ListView::getCheck(int index) const {
  QTreeWidgetItem* it = itemAt(index);
  return it && (lvEx_ & LVS_EX_CHECKBOXES) && it->checkState(0) == Qt::Checked;
}

int ListView::findItemByData(std::uintptr_t data) const {
  for (int i = 0; i < getItemCount(); ++i)
    if (getItemData(i) == data) return i;
  return -1;
}

bool ListView::ensureVisible(int index) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return false;
  tree_->scrollToItem(it);
  return true;
}

int ListView::getTopIndex() const {
  if (!tree_) return 0;
  QTreeWidgetItem* it = tree_->itemAt(QPoint(1, 1));
  return it ? tree_->indexOfTopLevelItem(it) : 0;
}

int ListView::getCountPerPage() const {
  if (!tree_) return 0;
  int rowH = tree_->topLevelItemCount() ? tree_->visualItemRect(tree_->topLevelItem(0)).height() : 0;
  if (rowH <= 0) rowH = tree_->fontMetrics().height() + 4;
  return std::max(1, tree_->viewport()->height() / rowH);
}

bool ListView::getItemRect(int index, Rect* r, int code) const {
  QTreeWidgetItem* it = itemAt(index);
  if (!it || !r) return false;
  QRect q = tree_->visualItemRect(it);
  if (code == LVIR_BOUNDS) {
    q.setLeft(0);
    q.setRight(std::max(q.right(), tree_->header()->length() - 1 - tree_->horizontalScrollBar()->value()));
  } else if (code == LVIR_ICON) {
    int w = images_ ? images_->imageSize().cx : 0;
    q = QRect(tree_->visualRect(tree_->indexFromItem(it, 0)).left(), q.top(), w, q.height());
  } else {
    q = tree_->visualRect(tree_->indexFromItem(it, 0));
    if (images_) q.setLeft(q.left() + images_->imageSize().cx + 2);
  }
  q.translate(tree_->viewport()->mapTo(tree_, QPoint(0, 0)));
  *r = Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  return true;
}

bool ListView::getSubItemRect(int index, int subItem, Rect* r) const {
  QTreeWidgetItem* it = itemAt(index);
  if (!it || !r || subItem < 0 || subItem >= tree_->columnCount()) return false;
  QRect q = tree_->visualRect(tree_->indexFromItem(it, subItem));
  q.translate(tree_->viewport()->mapTo(tree_, QPoint(0, 0)));
  *r = Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  return true;
}

int ListView::hitTest(Point p, std::uint32_t* flags, int* subItem) const {
  if (flags) *flags = LVHT_NOWHERE;
  if (subItem) *subItem = -1;
  if (!tree_) return -1;
  QPoint vp = tree_->viewport()->mapFrom(tree_, QPoint(p.x, p.y));
  if (!tree_->viewport()->rect().contains(vp)) return -1;
  QTreeWidgetItem* it = tree_->itemAt(vp);
  if (!it) return -1;
  const int col = tree_->columnAt(vp.x());
  if (subItem) *subItem = col;
  if (flags) {
    *flags = LVHT_ONITEMLABEL;
    QRect cell = tree_->visualRect(tree_->indexFromItem(it, 0));
    if (col == 0 && images_ && vp.x() < cell.left() + images_->imageSize().cx) *flags = LVHT_ONITEMICON;
    if (col < 0) *flags = LVHT_NOWHERE;
  }
  return tree_->indexOfTopLevelItem(it);
}

// --- looks ----------------------------------------------------------------------------------

void ListView::setImageList(const ImageList* list, int which) {
  if (which == LVSIL_STATE) stateImages_ = list;
  else images_ = list;
  if (tree_) tree_->viewport()->update();
}

void ListView::applyColors() {
  if (!tree_) return;
  QPalette p = tree_->palette();
  p.setColor(QPalette::Base, qcolor(bk_));
  p.setColor(QPalette::Text, qcolor(text_));
  tree_->setPalette(p);
  tree_->viewport()->update();
}

void ListView::setBkColor(Color c) {
  bk_ = c == kNoColor ? 0xFFFFFF : c;
  applyColors();
}

void ListView::setTextColor(Color c) {
  text_ = c;
  applyColors();
}

void ListView::setTextBkColor(Color c) {
  textBk_ = c;
  if (tree_) tree_->viewport()->update();
}

void ListView::beginCustomDrawPaint() {
  NmLvCustomDraw cd;
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.drawStage = CDDS_PREPAINT;
  cd.rc = clientRect();
  customDrawMode_ = notifyParent(cd.hdr);
}

ListView::CellLook ListView::customDrawCell(int row, int col, const Rect& rc, bool selected) {
  CellLook look;
  look.back = textBk_;
  if (!(customDrawMode_ & CDRF_NOTIFYITEMDRAW)) return look;
  NmLvCustomDraw cd;
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.drawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  cd.rc = rc;
  cd.itemSpec = std::uintptr_t(row);
  cd.iSubItem = col;
  cd.itemState = selected ? ODS_SELECTED : 0;
  cd.itemlParam = getItemData(row);
  const LParam answer = notifyParent(cd.hdr);
  if (cd.clrText != kNoColor) look.text = cd.clrText;
  if (cd.clrTextBk != kNoColor) look.back = cd.clrTextBk;
  look.postPaint = (answer & CDRF_NOTIFYPOSTPAINT) != 0;
  return look;
}

Rect ListView::viewportToClient(const QRect& r) const {
  const QPoint at = tree_ ? tree_->viewport()->mapTo(tree_, QPoint(0, 0)) : QPoint();
  return Rect{r.left() + at.x(), r.top() + at.y(), r.right() + 1 + at.x(), r.bottom() + 1 + at.y()};
}

void ListView::customDrawCellPost(Dc& dc, int row, int col, const Rect& rc, bool selected) {
  NmLvCustomDraw cd;
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.drawStage = CDDS_ITEMPOSTPAINT | CDDS_SUBITEM;
  cd.dc = &dc;
  cd.rc = rc;
  cd.itemSpec = std::uintptr_t(row);
  cd.iSubItem = col;
  cd.itemState = selected ? ODS_SELECTED : 0;
  cd.itemlParam = getItemData(row);
  notifyParent(cd.hdr);
}

void ListView::setHeaderOwnerDraw(bool on) {
  headerOwnerDraw_ = on;
  if (tree_) tree_->header()->viewport()->update();
}

// --- sorting --------------------------------------------------------------------------------

bool ListView::sortItems(const CompareFn& compare, std::uintptr_t param) {
  if (!compare) return false;
  // The data words as they stand before the sort, by row.
  std::vector<std::uintptr_t> data;
  for (int i = 0; i < getItemCount(); ++i) data.push_back(getItemData(i));
  return sortRows([&](int a, int b) { return compare(data[a], data[b], param); });
}

bool ListView::sortRows(const std::function<int(int rowA, int rowB)>& compare) {
  if (!tree_ || !compare) return false;
  if (editRow_ >= 0) endLabelEdit(true);
  const int n = tree_->topLevelItemCount();
  std::vector<QTreeWidgetItem*> items;
  std::vector<std::uint32_t> states;
  QTreeWidgetItem* current = tree_->currentItem();
  QSignalBlocker b(tree_);
  for (int i = 0; i < n; ++i) {
    items.push_back(tree_->topLevelItem(i));
    states.push_back(i < int(lastStates_.size()) ? lastStates_[i] : 0);
  }
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b2) { return compare(a, b2) < 0; });
  std::vector<bool> selected(n);
  for (int i = 0; i < n; ++i) selected[i] = items[i]->isSelected();
  while (tree_->topLevelItemCount()) tree_->takeTopLevelItem(0);
  std::vector<std::uint32_t> nextStates;
  for (int k = 0; k < n; ++k) {
    tree_->addTopLevelItem(items[order[k]]);
    nextStates.push_back(states[order[k]]);
  }
  for (int k = 0; k < n; ++k) items[order[k]]->setSelected(selected[order[k]]);
  if (current) tree_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  lastStates_ = std::move(nextStates);
  return true;
}

// --- label editing --------------------------------------------------------------------------

bool ListView::editLabel(int index) {
  QTreeWidgetItem* it = itemAt(index);
  if (!it) return false;
  if (editRow_ >= 0) endLabelEdit(false);
  NmLvDispInfo info;
  info.hdr.code = LVN_BEGINLABELEDIT;
  info.item.iItem = index;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.text = getItemText(index, 0);
  info.item.lParam = getItemData(index);
  if (notifyParent(info.hdr) != 0) return false;
  if (!exists()) return false;
  editRow_ = index;
  QRect r = tree_->visualRect(tree_->indexFromItem(it, 0));
  if (images_) r.setLeft(r.left() + images_->imageSize().cx + 2);
  editor_ = new QLineEdit(tree_->viewport());
  editor_->setText(it->text(0));
  editor_->selectAll();
  editor_->setGeometry(r);
  editor_->show();
  editor_->setFocus();
  QLineEdit* ed = editor_;
  new detail::EventHook(ed, [this, ed](QEvent* e) {
    // Return and Escape end the edit and are spent there: the edit ignored Return, which went on
    // to the list and pressed its dialog's default button.
    if (const int key = detail::labelEditEndKey(e)) {
      if (editor_ == ed) endLabelEdit(key == Qt::Key_Escape);
      return true;
    }
    if (e->type() == QEvent::FocusOut && editor_ == ed) endLabelEdit(false);
    return false;
  });
  return true;
}

bool ListView::isEditingLabel() const { return editRow_ >= 0 && editor_; }

void ListView::setLabelEditText(const std::string& text) {
  if (editor_) editor_->setText(QString::fromStdString(text));
}

std::string ListView::labelEditText() const { return editor_ ? editor_->text().toStdString() : std::string(); }

bool ListView::endLabelEdit(bool cancel) {
  if (editRow_ < 0 || !editor_) return false;
  const int row = editRow_;
  const std::string text = editor_->text().toStdString();
  QLineEdit* ed = editor_;
  editor_ = nullptr;
  editRow_ = -1;
  ed->hide();
  ed->deleteLater();
  NmLvDispInfo info;
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.iItem = row;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.text = cancel ? std::string() : text;
  info.item.lParam = getItemData(row);
  info.hasText = !cancel;
  const bool keep = notifyParent(info.hdr) != 0 && !cancel;
  if (keep && exists()) setItemText(row, 0, text);
  if (tree_) tree_->setFocus();
  return keep;
}

void ListView::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) {
  if (editRow_ >= 0 && editor_) {
    if (vk == VK_ESCAPE) {
      endLabelEdit(true);
      return;
    }
    if (vk == VK_RETURN) {
      endLabelEdit(false);
      return;
    }
  }
  NmLvKeyDown kd;
  kd.hdr.code = LVN_KEYDOWN;
  kd.wVKey = vk;
  kd.flags = flags;
  notifyParent(kd.hdr);
  if (!exists()) return;
  if (vk == VK_RETURN && getSelectionMark() >= 0) {
    notifyItem(LVN_ITEMACTIVATE, getSelectionMark(), 0);
    if (!exists()) return;
  }
  if (vk == VK_F2 && (lvStyle_ & LVS_EDITLABELS) && editRow_ < 0) {
    int i = getSelectionMark();
    if (i >= 0) editLabel(i);
    return;
  }
  defaultProc();
}

void ListView::notifyItem(int code, int index, int subItem, Point pt) {
  NmListView nm;
  nm.hdr.code = code;
  nm.iItem = index;
  nm.iSubItem = subItem;
  nm.ptAction = pt;
  nm.lParam = index >= 0 ? getItemData(index) : 0;
  notifyParent(nm.hdr);
}

LParam ListView::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case WM_WINDOWPOSCHANGED:
      if (ownerDrawRows()) measureRows();
      return Control::windowProc(msg, w, l);
    case LVM_GETBKCOLOR: return LParam(bk_);
    case LVM_SETBKCOLOR: setBkColor(Color(l)); return 1;
    case LVM_GETTEXTCOLOR: return LParam(text_);
    case LVM_SETTEXTCOLOR: setTextColor(Color(l)); return 1;
    case LVM_GETTEXTBKCOLOR: return LParam(textBk_);
    case LVM_SETTEXTBKCOLOR: setTextBkColor(Color(l)); return 1;
    case LVM_GETITEMCOUNT: return getItemCount();
    case LVM_GETITEM: return l && getItem(*reinterpret_cast<LvItem*>(l)) ? 1 : 0;
    case LVM_SETITEM: return l && setItem(*reinterpret_cast<const LvItem*>(l)) ? 1 : 0;
    case LVM_INSERTITEM: return l ? insertItem(*reinterpret_cast<const LvItem*>(l)) : -1;
    case LVM_DELETEITEM: return deleteItem(int(w)) ? 1 : 0;
    case LVM_DELETEALLITEMS: return deleteAllItems() ? 1 : 0;
    case LVM_GETNEXTITEM: return getNextItem(int(std::intptr_t(w)), std::uint32_t(l));
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(l);
      return r && getItemRect(int(w), r, r->left) ? 1 : 0;
    }
    case LVM_ENSUREVISIBLE: return ensureVisible(int(w)) ? 1 : 0;
    case LVM_DELETECOLUMN: return deleteColumn(int(w)) ? 1 : 0;
    case LVM_GETCOLUMNWIDTH: return getColumnWidth(int(w));
    case LVM_SETCOLUMNWIDTH: return setColumnWidth(int(w), int(l)) ? 1 : 0;
    case LVM_GETTOPINDEX: return getTopIndex();
    case LVM_GETCOUNTPERPAGE: return getCountPerPage();
    case LVM_SETITEMSTATE: {
      auto* it = reinterpret_cast<const LvItem*>(l);
      return it && setItemState(int(std::intptr_t(w)), it->state, it->stateMask) ? 1 : 0;
    }
    case LVM_GETITEMSTATE: return LParam(getItemState(int(w), std::uint32_t(l)));
    case LVM_GETITEMTEXT: {
      auto* it = reinterpret_cast<LvItem*>(l);
      if (!it) return 0;
      it->text = getItemText(int(w), it->iSubItem);
      return LParam(it->text.size());
    }
    case LVM_SETITEMTEXT: {
      auto* it = reinterpret_cast<const LvItem*>(l);
      return it && setItemText(int(w), it->iSubItem, it->text) ? 1 : 0;
    }
    case LVM_GETSELECTEDCOUNT: return getSelectedCount();
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // wParam masks the bits to change (0: all), lParam gives them.
      std::uint32_t mask = w ? std::uint32_t(w) : 0xFFFFFFFF;
      return LParam(setExtendedStyle((lvEx_ & ~mask) | (std::uint32_t(l) & mask)));
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LParam(lvEx_);
    default: return Control::windowProc(msg, w, l);
  }
}

// --- the header as a window of its own ---

bool ListView::headerMouseEvent(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick)
    return false;
  auto* me = static_cast<QMouseEvent*>(e);
  const QPoint at = me->position().toPoint();
  QHeaderView* h = tree_ ? tree_->header() : nullptr;
  if (!h) return false;
  MsgId msg = WM_MOUSEMOVE;
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
    if (me->button() == Qt::RightButton && type != QEvent::MouseButtonDblClick) {
      // The right button reaches the hook alone (a header menu); pressed items are the left's.
      if (!headerMouse_) return false;
      HeaderMouseFn fn = headerMouse_;
      const std::uint32_t rflags = type == QEvent::MouseButtonPress ? MK_RBUTTON : 0;
      return fn(type == QEvent::MouseButtonPress ? WM_RBUTTONDOWN : WM_RBUTTONUP, rflags, Point{at.x(), at.y()});
    }
    if (me->button() != Qt::LeftButton) return false;
    msg = type == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : type == QEvent::MouseButtonRelease ? WM_LBUTTONUP : WM_LBUTTONDBLCLK;
  }
  const int before = headerPressedItem_;
  if (msg == WM_LBUTTONDOWN && h->sectionsClickable()) headerPressedItem_ = h->logicalIndexAt(at);
  if (msg == WM_LBUTTONUP) headerPressedItem_ = -1;
  if (headerPressedItem_ != before) h->viewport()->update();
  if (!headerMouse_) return false;
  std::uint32_t flags = 0;
  if (me->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (me->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (me->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (me->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  // The handler may end the list (a drop that rebuilds it): nothing of this object after it.
  HeaderMouseFn fn = headerMouse_;
  return fn(msg, flags, Point{at.x(), at.y()});
}

void ListView::setHeaderOverlay(std::function<void(Dc&)> fn) {
  headerOverlay_ = std::move(fn);
  invalidateHeader();
}

Rect ListView::headerClientRect() const {
  if (!tree_ || tree_->isHeaderHidden()) return Rect{};
  const QWidget* vp = tree_->header()->viewport();
  return Rect{0, 0, vp->width(), vp->height()};
}

bool ListView::getHeaderItemRect(int col, Rect* r) const {
  if (!tree_ || !r || col < 0 || col >= tree_->columnCount()) return false;
  QHeaderView* h = tree_->header();
  const int x = h->sectionViewportPosition(col);
  *r = Rect{x, 0, x + h->sectionSize(col), h->viewport()->height()};
  return true;
}

QTreeWidget* ListView::treeWidget() const { return tree_; }

void ListView::invalidateHeader() {
  if (tree_) tree_->header()->viewport()->update();
}

bool ListView::headerDividerAt(Point pt) const {
  if (!tree_) return false;
  QHeaderView* h = tree_->header();
  const int grip = h->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, h);
  const int logical = h->logicalIndexAt(pt.x);
  if (logical < 0) return false;
  const int left = h->sectionViewportPosition(logical);
  // The left edge of any but the first shown section is the divider of the one before it.
  return (pt.x < left + grip && h->visualIndex(logical) > 0) || pt.x > left + h->sectionSize(logical) - grip;
}

void ListView::setScrollBarsAlwaysShown(bool on) {
  if (!tree_) return;
  const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  tree_->setVerticalScrollBarPolicy(policy);
  tree_->setHorizontalScrollBarPolicy(policy);
}

void ListView::enableScrollBarCtrl(int bar, bool on) {
  if (!tree_) return;
  QScrollBar* sb = bar == SB_HORZ ? tree_->horizontalScrollBar() : tree_->verticalScrollBar();
  sb->setEnabled(on);
}

bool ListView::isScrollBarCtrlEnabled(int bar) const {
  if (!tree_) return false;
  const QScrollBar* sb = bar == SB_HORZ ? tree_->horizontalScrollBar() : tree_->verticalScrollBar();
  return sb->isEnabled();
}

void ListView::setHeaderArrowCursor() {
  if (tree_) tree_->header()->viewport()->setCursor(Qt::ArrowCursor);
}

void ListView::setRowHeight(int height) {
  rowHeight_ = std::max(0, height);
  if (tree_) tree_->doItemsLayout();
}

void ListView::setHeaderHeight(int height) {
  if (!tree_) return;
  if (height > 0)
    tree_->header()->setFixedHeight(height);
  else {
    tree_->header()->setMinimumHeight(0);
    tree_->header()->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  // The view places its header and rows again now: freed limits alone leave the header as high
  // as it was.
  tree_->doItemsLayout();
}

}  // namespace plat
