// Combo boxes on QComboBox.
#include "platform/controls/ComboBox.h"

#include "platform/controls/ControlMessages.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "platform/controls/OwnerDrawDelegate.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {

using detail::kDataRole;
using detail::OwnerDrawDelegate;

class Combo : public QComboBox {
 public:
  ComboBox* owner = nullptr;
  std::function<void()> onShow, onHide;

  void showPopup() override {
    if (onShow) onShow();
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (onHide) onHide();
  }

 protected:
  // An owner-drawn list combo keeps no text of its own: its owner draws the chosen item in the
  // selection field too, as it draws the rows of the list.
  void paintEvent(QPaintEvent* e) override {
    if (!owner || isEditable() || !(owner->style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
      QComboBox::paintEvent(e);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const int cur = currentIndex();
    if (cur < 0) return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (field.isEmpty()) return;
    DrawItemStruct dis;
    dis.ctlType = ODT_COMBOBOX;
    dis.ctlId = owner->controlId();
    dis.hwndItem = owner->id();
    dis.itemId = std::uint32_t(cur);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemData = itemData(cur, kDataRole).value<qulonglong>();
    dis.itemState = ODS_COMBOBOXEDIT;
    if (hasFocus()) dis.itemState |= ODS_SELECTED | ODS_FOCUS;
    if (!isEnabled()) dis.itemState |= ODS_DISABLED;
    detail::paintThroughDc(painter, Rect{field.left(), field.top(), field.right() + 1, field.bottom() + 1},
                           [&](Dc& dc, const Rect& rc) {
                             dis.dc = &dc;
                             dis.rcItem = rc;
                             detail::sendDrawItem(owner->parent(), dis);
                           });
  }
};

}  // namespace

bool ComboBox::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  style_ = style;
  auto* c = new Combo;
  c->owner = this;
  combo_ = c;
  const bool list = (style & 0x3) == CBS_DROPDOWNLIST;
  c->setEditable(!list);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(12);
  if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
    c->setItemDelegate(new OwnerDrawDelegate(this, ODT_COMBOBOX, c));
  c->onShow = [this] { notifyCommand(CBN_DROPDOWN); };
  c->onHide = [this] { notifyCommand(CBN_CLOSEUP); };
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this](int) {
    notifyCommand(CBN_SELCHANGE);
    notifyCommand(CBN_SELENDOK);
  });
  if (QLineEdit* e = c->lineEdit()) {
    QObject::connect(e, &QLineEdit::textEdited, e, [this](const QString&) {
      notifyCommand(CBN_EDITUPDATE);
      notifyCommand(CBN_EDITCHANGE);
    });
  }
  // The window rectangle of a combo is the height with the list dropped; the field keeps its own.
  Rect r = rect;
  const int h = c->sizeHint().height();
  if (r.height() > h) r.bottom = r.top + h;
  return createControl(parent, r, id, style | WS_TABSTOP, exStyle, c, "ComboBox");
}

int ComboBox::addString(const std::string& text) {
  if (!combo_) return CB_ERR;
  Quiet q(*this);
  const QString t = QString::fromStdString(text);
  int at = combo_->count();
  if (style_ & CBS_SORT) {
    at = 0;
    while (at < combo_->count() && QString::compare(combo_->itemText(at), t, Qt::CaseInsensitive) <= 0) ++at;
  }
  const int cur = combo_->currentIndex();
  const QString edit = combo_->isEditable() ? combo_->currentText() : QString();
  combo_->insertItem(at, t);
  // Adding items selects none, as the original's does; an edit part keeps its text.
  if (cur < 0) {
    combo_->setCurrentIndex(-1);
    if (combo_->isEditable()) combo_->setEditText(edit);
  }
  return at;
}

int ComboBox::insertString(int index, const std::string& text) {
  if (!combo_) return CB_ERR;
  Quiet q(*this);
  if (index < 0 || index > combo_->count()) index = combo_->count();
  const QString keep = combo_->isEditable() ? combo_->currentText() : QString();
  const int cur = combo_->currentIndex();
  combo_->insertItem(index, QString::fromStdString(text));
  if (cur < 0) {
    combo_->setCurrentIndex(-1);
    if (combo_->isEditable()) combo_->setEditText(keep);
  }
  return index;
}

int ComboBox::deleteString(int index) {
  if (!combo_ || index < 0 || index >= combo_->count()) return CB_ERR;
  Quiet q(*this);
  combo_->removeItem(index);
  return combo_->count();
}

void ComboBox::resetContent() {
  if (!combo_) return;
  Quiet q(*this);
  combo_->clear();
}

int ComboBox::getCount() const { return combo_ ? combo_->count() : 0; }

int ComboBox::getCurSel() const {
  if (!combo_) return CB_ERR;
  int i = combo_->currentIndex();
  if (i < 0) return CB_ERR;
  // An edited text that no longer matches the item leaves no selection.
  if (combo_->isEditable() && combo_->currentText() != combo_->itemText(i)) return CB_ERR;
  return i;
}

int ComboBox::setCurSel(int index) {
  if (!combo_) return CB_ERR;
  Quiet q(*this);
  if (index < 0 || index >= combo_->count()) {
    combo_->setCurrentIndex(-1);
    if (combo_->isEditable()) combo_->setEditText(QString());
    return CB_ERR;
  }
  combo_->setCurrentIndex(index);
  return index;
}

std::string ComboBox::getLBText(int index) const {
  if (!combo_ || index < 0 || index >= combo_->count()) return {};
  return combo_->itemText(index).toStdString();
}

int ComboBox::findString(int startAfter, const std::string& prefix) const {
  if (!combo_) return CB_ERR;
  const QString p = QString::fromStdString(prefix);
  const int n = combo_->count();
  for (int k = 1; k <= n; ++k) {
    int i = (startAfter + k) % n;
    if (i < 0) i += n;
    if (combo_->itemText(i).startsWith(p, Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}

int ComboBox::findStringExact(int startAfter, const std::string& text) const {
  if (!combo_) return CB_ERR;
  const QString p = QString::fromStdString(text);
  const int n = combo_->count();
  for (int k = 1; k <= n; ++k) {
    int i = (startAfter + k) % n;
    if (i < 0) i += n;
    if (combo_->itemText(i).compare(p, Qt::CaseInsensitive) == 0) return i;
  }
  return CB_ERR;
}

int ComboBox::selectString(int startAfter, const std::string& prefix) {
  int i = findString(startAfter, prefix);
  if (i != CB_ERR) setCurSel(i);
  return i;
}

bool ComboBox::setItemData(int index, std::uintptr_t data) {
  if (!combo_ || index < 0 || index >= combo_->count()) return false;
  combo_->setItemData(index, QVariant::fromValue<qulonglong>(data), kDataRole);
  return true;
}

std::uintptr_t ComboBox::getItemData(int index) const {
  if (!combo_ || index < 0 || index >= combo_->count()) return 0;
  return std::uintptr_t(combo_->itemData(index, kDataRole).value<qulonglong>());
}

void ComboBox::showDropDown(bool show) {
  if (!combo_) return;
  if (show) combo_->showPopup();
  else combo_->hidePopup();
}

bool ComboBox::getDroppedState() const { return combo_ && combo_->view() && combo_->view()->isVisible(); }

void ComboBox::setDroppedWidth(int width) {
  if (combo_ && combo_->view()) combo_->view()->setMinimumWidth(width > 0 ? width : 0);
}

int ComboBox::getDroppedWidth() const {
  if (!combo_ || !combo_->view()) return 0;
  return std::max(combo_->view()->minimumWidth(), combo_->width());
}

void ComboBox::setItemHeight(int height) {
  if (!combo_) return;
  if (auto* d = dynamic_cast<OwnerDrawDelegate*>(combo_->itemDelegate())) d->itemHeight = height;
}

void ComboBox::setText(const std::string& text) {
  if (!combo_) return;
  Quiet q(*this);
  if (combo_->isEditable()) {
    combo_->setEditText(QString::fromStdString(text));
  } else {
    int i = combo_->findText(QString::fromStdString(text));
    if (i >= 0) combo_->setCurrentIndex(i);
  }
  syncText(this->text());
}

std::string ComboBox::text() const { return combo_ ? combo_->currentText().toStdString() : std::string(); }

void ComboBox::setEditSel(int start, int end) {
  if (!combo_ || !combo_->lineEdit()) return;
  QLineEdit* e = combo_->lineEdit();
  if (start < 0) {
    e->deselect();
    return;
  }
  if (end < 0) end = e->text().size();
  e->setSelection(start, end - start);
}

void ComboBox::limitText(int maxChars) {
  if (combo_ && combo_->lineEdit()) combo_->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void ComboBox::chooseItem(int index) {
  if (!combo_ || index < 0 || index >= combo_->count()) return;
  {
    Quiet q(*this);
    combo_->setCurrentIndex(index);
  }
  notifyCommand(CBN_SELCHANGE);
  notifyCommand(CBN_SELENDOK);
}

LParam ComboBox::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case CB_ADDSTRING: return addString(l ? reinterpret_cast<const char*>(l) : "");
    case CB_DELETESTRING: return deleteString(int(w));
    case CB_GETCOUNT: return getCount();
    case CB_GETCURSEL: return getCurSel();
    case CB_SETCURSEL: return setCurSel(int(std::intptr_t(w)));
    case CB_RESETCONTENT: resetContent(); return 0;
    case CB_SHOWDROPDOWN: showDropDown(w != 0); return 1;
    case CB_GETITEMDATA: return int(w) >= 0 && int(w) < getCount() ? LParam(getItemData(int(w))) : CB_ERR;
    case CB_SETITEMDATA: return setItemData(int(w), std::uintptr_t(l)) ? 0 : CB_ERR;
    case CB_GETDROPPEDSTATE: return getDroppedState() ? 1 : 0;
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
