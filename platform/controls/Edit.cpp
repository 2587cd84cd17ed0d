// Edit controls on QLineEdit and QPlainTextEdit.
#include "platform/controls/Edit.h"

#include <QPalette>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/EventHook.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextCursor>

namespace plat {

namespace {

// A multi-line edit that refuses what the style forbids and keeps the limit.
class MultiEdit : public QPlainTextEdit {
 public:
  std::function<bool(char32_t)> accept;
  int limit = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint()) {
      for (char32_t ch : t.toUcs4())
        if (accept && !accept(ch)) return;
      if (limit > 0 && toPlainText().size() - textCursor().selectedText().size() + t.size() > limit) return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }
  void insertFromMimeData(const QMimeData* src) override {
    if (!src->hasText()) return;
    QString t = src->text();
    for (char32_t ch : t.toUcs4())
      if (accept && ch != '\n' && ch != '\r' && !accept(ch)) return;
    QPlainTextEdit::insertFromMimeData(src);
  }
};

}  // namespace

bool Edit::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  style_ = style;
  QWidget* w = nullptr;
  if (style & ES_MULTILINE) {
    auto* m = new MultiEdit;
    m->accept = [this](char32_t ch) { return accepts(ch); };
    m->setReadOnly(style & ES_READONLY);
    m->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    if (!(style & WS_VSCROLL)) m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!(style & WS_HSCROLL)) m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setFrameStyle(QFrame::NoFrame);
    multi_ = m;
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [this] {
      modified_ = true;
      syncText(text());
      notifyCommand(EN_UPDATE);
      notifyCommand(EN_CHANGE);
    });
    w = m;
  } else {
    auto* l = new QLineEdit;
    l->setFrame(false);
    if (style & ES_PASSWORD) l->setEchoMode(QLineEdit::Password);
    l->setReadOnly(style & ES_READONLY);
    if ((style & 0x3) == ES_CENTER) l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if ((style & 0x3) == ES_RIGHT) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style & ES_NUMBER) l->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), l));
    line_ = l;
    // Typed characters meet the filter before the line takes them (the validator keeps digits).
    new detail::EventHook(l, [this](QEvent* e) {
      if (e->type() != QEvent::KeyPress || !charFilter_) return false;
      const QString t = static_cast<QKeyEvent*>(e)->text();
      if (t.isEmpty() || !t.at(0).isPrint()) return false;
      for (char32_t ch : t.toUcs4())
        if (!accepts(ch)) return true;
      return false;
    });
    QObject::connect(l, &QLineEdit::textChanged, l, [this](const QString& t) {
      if (style_ & (ES_UPPERCASE | ES_LOWERCASE)) {
        // ASCII letters only, as the original's narrow edit folds them.
        QString c = t;
        for (QChar& ch : c)
          if (ch.unicode() < 0x80) ch = (style_ & ES_UPPERCASE) ? ch.toUpper() : ch.toLower();
        if (c != t) {
          int pos = line_->cursorPosition();
          line_->setText(c);
          line_->setCursorPosition(pos);
          return;
        }
      }
      if (limit_ > 0 && t.size() <= limit_ && line_->maxLength() != limit_) line_->setMaxLength(limit_);
      modified_ = true;
      syncText(t.toStdString());
      notifyCommand(EN_UPDATE);
      notifyCommand(EN_CHANGE);
    });
    w = l;
  }
  return createControl(parent, rect, id, style | WS_TABSTOP, exStyle, w, "Edit");
}

bool Edit::accepts(char32_t ch) const {
  if ((style_ & ES_NUMBER) && !(ch >= '0' && ch <= '9')) return false;
  if (charFilter_ && !charFilter_(ch)) {
    if (charRefused_) charRefused_(ch);
    return false;
  }
  return true;
}

void Edit::setCharFilter(std::function<bool(char32_t)> accept, std::function<void(char32_t)> onRefused) {
  charFilter_ = std::move(accept);
  charRefused_ = std::move(onRefused);
}

void Edit::setText(const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (line_) line_->setText(t);
  if (multi_) multi_->setPlainText(t);
  syncText(this->text());
  modified_ = false;
}

std::string Edit::text() const {
  if (line_) return line_->text().toStdString();
  if (multi_) return multi_->toPlainText().toStdString();
  return Window::text();
}

void Edit::setLimitText(int maxChars) {
  limit_ = std::max(0, maxChars);
  // A longer text already there stays, as the original's limit only stops typing.
  if (line_) line_->setMaxLength(limit_ > 0 ? std::max<int>(limit_, line_->text().size()) : 32767);
  if (auto* m = static_cast<MultiEdit*>(multi_)) m->limit = limit_;
}

void Edit::setReadOnly(bool on) {
  if (on) style_ |= ES_READONLY;
  else style_ &= ~ES_READONLY;
  if (line_) line_->setReadOnly(on);
  if (multi_) multi_->setReadOnly(on);
}

bool Edit::isReadOnly() const { return (style_ & ES_READONLY) != 0; }

void Edit::setPasswordChar(char32_t ch) {
  if (!line_) return;
  line_->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

void Edit::setSel(int start, int end, bool) {
  if (line_) {
    const int n = line_->text().size();
    if (start < 0) {
      line_->deselect();
      return;
    }
    if (end < 0 || end > n) end = n;
    start = std::min(start, n);
    line_->setSelection(start, end - start);
    if (end == start) line_->setCursorPosition(start);
  } else if (multi_) {
    QTextCursor c = multi_->textCursor();
    const int n = multi_->document()->characterCount() - 1;
    if (start < 0) {
      c.clearSelection();
    } else {
      if (end < 0 || end > n) end = n;
      c.setPosition(std::min(start, n));
      c.setPosition(end, QTextCursor::KeepAnchor);
    }
    multi_->setTextCursor(c);
  }
}

void Edit::getSel(int* start, int* end) const {
  int s = 0, e = 0;
  if (line_) {
    if (line_->hasSelectedText()) {
      s = line_->selectionStart();
      e = s + line_->selectedText().size();
    } else {
      s = e = line_->cursorPosition();
    }
  } else if (multi_) {
    QTextCursor c = multi_->textCursor();
    s = c.selectionStart();
    e = c.selectionEnd();
  }
  if (start) *start = s;
  if (end) *end = e;
}

void Edit::replaceSel(const std::string& text, bool) {
  const QString t = QString::fromStdString(text);
  if (line_) line_->insert(t);
  if (multi_) multi_->textCursor().insertText(t);
}

std::string Edit::selectedText() const {
  if (line_) return line_->selectedText().toStdString();
  if (multi_) return multi_->textCursor().selectedText().replace(QChar(0x2029), '\n').toStdString();
  return {};
}

void Edit::showVerticalScrollBar(bool show) {
  modifyStyle(show ? 0 : WS_VSCROLL, show ? WS_VSCROLL : 0);
  if (multi_) multi_->setVerticalScrollBarPolicy(show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Edit::setColors(Color text, Color background) {
  QWidget* w = widget();
  if (!w) return;
  QPalette pal = w->palette();
  const QColor fore(redOf(text), greenOf(text), blueOf(text));
  const QColor back(redOf(background), greenOf(background), blueOf(background));
  if (pal.color(QPalette::Text) == fore && pal.color(QPalette::Base) == back) return;
  pal.setColor(QPalette::Text, fore);
  pal.setColor(QPalette::Base, back);
  w->setPalette(pal);
}

int Edit::lineCount() const {
  if (multi_) return multi_->document()->blockCount();
  return 1;
}

std::string Edit::line(int index) const {
  if (line_) return index == 0 ? text() : std::string();
  if (!multi_ || index < 0 || index >= multi_->document()->blockCount()) return {};
  return multi_->document()->findBlockByNumber(index).text().toStdString();
}

int Edit::charCount() const {
  if (line_) return line_->text().size();
  if (multi_) return multi_->document()->characterCount() - 1;
  return 0;
}

Point Edit::posFromChar(int index) const {
  if (line_) {
    // QLineEdit tells the caret rectangle only at the caret: move it there and back.
    const int keep = line_->cursorPosition();
    const bool sel = line_->hasSelectedText();
    const int s0 = line_->selectionStart(), n = line_->selectedText().size();
    line_->setCursorPosition(std::clamp(index, 0, int(line_->text().size())));
    QRect r = line_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (sel) line_->setSelection(s0, n);
    else line_->setCursorPosition(keep);
    return Point{r.left(), r.top()};
  }
  if (multi_) {
    QTextCursor c(multi_->document());
    c.setPosition(std::clamp(index, 0, charCount()));
    QRect r = multi_->cursorRect(c);
    QPoint o = multi_->viewport()->mapTo(multi_, r.topLeft());
    return Point{o.x(), o.y()};
  }
  return {};
}

int Edit::charFromPos(Point p) const {
  if (line_) {
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i <= line_->text().size(); ++i) {
      int d = std::abs(posFromChar(i).x - p.x);
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
    return best;
  }
  if (multi_) return multi_->cursorForPosition(multi_->viewport()->mapFrom(multi_, QPoint(p.x, p.y))).position();
  return 0;
}

void Edit::copy() {
  if (line_) line_->copy();
  if (multi_) multi_->copy();
}
void Edit::cut() {
  if (line_) line_->cut();
  if (multi_) multi_->cut();
}
void Edit::paste() {
  if (line_) line_->paste();
  if (multi_) multi_->paste();
}
void Edit::undo() {
  if (line_) line_->undo();
  if (multi_) multi_->undo();
}

void Edit::typeText(const std::string& text) {
  if (isReadOnly()) return;
  for (char32_t ch : QString::fromStdString(text).toUcs4()) {
    if (!accepts(ch)) continue;
    if (limit_ > 0 && charCount() >= limit_) break;
    const QString s = QString::fromUcs4(&ch, 1);
    if (line_) {
      if (line_->maxLength() <= line_->text().size()) break;
      QString next = line_->text();
      line_->insert(s);
    }
    if (multi_) multi_->textCursor().insertText(s);
  }
}

void Edit::onSetFocus(WindowId) {
  defaultProc();
  notifyCommand(EN_SETFOCUS);
}

void Edit::onKillFocus(WindowId) {
  defaultProc();
  notifyCommand(EN_KILLFOCUS);
}

LParam Edit::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case EM_GETSEL: {
      int s = 0, e = 0;
      getSel(&s, &e);
      if (w) *reinterpret_cast<std::uint32_t*>(w) = std::uint32_t(s);
      if (l) *reinterpret_cast<std::uint32_t*>(l) = std::uint32_t(e);
      return LParam(makeWParam(std::uint32_t(s), std::uint32_t(e)));
    }
    case EM_SETSEL: return onSetSel(int(std::intptr_t(w)), int(l));
    case EM_REPLACESEL: replaceSel(l ? reinterpret_cast<const char*>(l) : "", w != 0); return 0;
    case EM_LIMITTEXT: setLimitText(int(w)); return 0;
    case EM_GETLIMITTEXT: return limit_ > 0 ? limit_ : 0x7FFFFFFE;
    case EM_SETREADONLY: setReadOnly(w != 0); return 1;
    case EM_GETLINECOUNT: return lineCount();
    case EM_SCROLLCARET: return 1;
    case EM_POSFROMCHAR: {
      Point p = posFromChar(int(w));
      return makeLParam(p.x, p.y);
    }
    case EM_CHARFROMPOS: return LParam(charFromPos(Point{xFromLParam(l), yFromLParam(l)}));
    case WM_COPY: return onCopy();
    case WM_CUT: return onCut();
    case WM_PASTE: return onPaste();
    case WM_CLEAR: return onClear();
    default: return Control::windowProc(msg, w, l);
  }
}

LParam Edit::onCut() {
  cut();
  return 0;
}
LParam Edit::onCopy() {
  copy();
  return 0;
}
LParam Edit::onPaste() {
  paste();
  return 0;
}
LParam Edit::onClear() {
  replaceSel("");
  return 0;
}
LParam Edit::onSetSel(int start, int end) {
  setSel(start, end);
  return 0;
}

void Edit::keepWidgetInputOut() {
  QWidget* w = widget();
  if (!w) return;
  w->setAcceptDrops(false);
  w->setContextMenuPolicy(Qt::NoContextMenu);
  if (line_) line_->setDragEnabled(false);
  // Drops and menus that reach the widget anyway (a parent's policy) go nowhere.
  new detail::EventHook(w, [](QEvent* e) {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::ContextMenu: e->ignore(); return true;
      default: return false;
    }
  });
}

int Edit::caretIndex() const {
  if (line_) return line_->cursorPosition();
  if (multi_) return multi_->textCursor().position();
  return 0;
}

void Edit::setTextColor(Color text) {
  QWidget* w = widget();
  if (!w) return;
  QPalette pal = w->palette();
  const QColor fore(redOf(text), greenOf(text), blueOf(text));
  if (pal.color(QPalette::Text) == fore) return;
  pal.setColor(QPalette::Text, fore);
  w->setPalette(pal);
}

}  // namespace plat
