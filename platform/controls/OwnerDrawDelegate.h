// Inside the controls: the item delegate of owner-drawn list and combo boxes.
#pragma once

#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/controls/Control.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"

namespace plat::detail {

// The role that holds an item's data word.
constexpr int kDataRole = Qt::UserRole + 1;
// The role that holds an item's own height (0: the common one).
constexpr int kHeightRole = Qt::UserRole + 2;

// Items of an owner-drawn list painted by the parent through WM_DRAWITEM.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(Control* owner, std::uint32_t type, QObject* parent)
      : QStyledItemDelegate(parent), owner_(owner), type_(type) {}
  int itemHeight = 0;
  // A list box without a horizontal scroll bar: each item is as wide as the list, whatever its
  // string, so the owner draws (and wraps) in the width it sees.
  bool listWide = false;

  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, index);
    if (listWide) s.setWidth(0);
    if (itemHeight > 0) s.setHeight(itemHeight);
    if (const int own = index.data(kHeightRole).toInt(); own > 0) s.setHeight(own);
    MeasureItemStruct mis;
    mis.ctlType = type_;
    mis.ctlId = owner_->controlId();
    mis.itemId = std::uint32_t(index.row());
    mis.itemHeight = s.height();
    mis.itemWidth = s.width();
    mis.itemData = index.data(kDataRole).value<qulonglong>();
    if (detail::sendMeasureItem(owner_->parent(), mis)) s.setHeight(mis.itemHeight);
    return s;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    DrawItemStruct dis;
    dis.ctlType = type_;
    dis.ctlId = owner_->controlId();
    dis.hwndItem = owner_->id();
    dis.itemId = std::uint32_t(index.row());
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemData = index.data(kDataRole).value<qulonglong>();
    if (opt.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (opt.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
    if (!(opt.state & QStyle::State_Enabled)) dis.itemState |= ODS_DISABLED;
    const QRect r = opt.rect;
    bool drew = false;
    detail::paintThroughDc(*p, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, [&](Dc& dc, const Rect& rc) {
      dis.dc = &dc;
      dis.rcItem = rc;
      drew = detail::sendDrawItem(owner_->parent(), dis);
    });
    if (!drew) QStyledItemDelegate::paint(p, opt, index);
  }

 private:
  Control* owner_;
  std::uint32_t type_;
};

}  // namespace plat::detail
