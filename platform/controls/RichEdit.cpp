// Rich edit on QTextEdit; a source editor on QPlainTextEdit.
#include "platform/controls/RichEdit.h"

#include "platform/controls/ControlMessages.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include <functional>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextOption>

#include "platform/controls/EventHook.h"

namespace plat {

namespace {

QColor qcolor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QTextCharFormat toQt(const CharFormat& cf) {
  QTextCharFormat f;
  if (cf.mask & CFM_BOLD) f.setFontWeight((cf.effects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (cf.mask & CFM_ITALIC) f.setFontItalic(cf.effects & CFE_ITALIC);
  if (cf.mask & CFM_UNDERLINE) f.setFontUnderline(cf.effects & CFE_UNDERLINE);
  if (cf.mask & CFM_COLOR) {
    if (cf.effects & CFE_AUTOCOLOR) f.clearForeground();
    else f.setForeground(qcolor(cf.color));
  }
  if ((cf.mask & CFM_SIZE) && cf.heightTwips > 0) f.setFontPointSize(cf.heightTwips / 20.0);
  if ((cf.mask & CFM_FACE) && !cf.faceName.empty())
    f.setFontFamilies({QString::fromStdString(Font::familyFor(cf.faceName))});
  return f;
}

// The edit with a look at each key before it acts on it.
template <class Base>
class NoticeEdit : public Base {
 public:
  std::function<bool(QKeyEvent*)> before;
  bool refuseOutsideDrops = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (before && before(e)) {
      e->accept();
      return;
    }
    Base::keyPressEvent(e);
  }
  // A drag of the edit's own selection has the edit as its source; anything else is refused.
  bool outside(const QDropEvent* e) const {
    const QObject* from = e->source();
    return refuseOutsideDrops && from != this && from != this->viewport();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (outside(e)) return e->ignore();
    Base::dragEnterEvent(e);
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (outside(e)) return e->ignore();
    Base::dragMoveEvent(e);
  }
  void dropEvent(QDropEvent* e) override {
    if (outside(e)) return e->ignore();
    Base::dropEvent(e);
  }
};

// Whether a key types what it carries: printable text, or Enter, without Ctrl, Alt or Meta.
bool typesText(const QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return true;
  const QString t = e->text();
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

}  // namespace

namespace detail {

// What the control asks of its text widget. A source editor's lines are laid out one by one
// (QPlainTextEdit), so a key typed into a long text redoes only its own line; QTextEdit moves
// every line below the change each time.
class TextWidget {
 public:
  virtual ~TextWidget() = default;
  virtual QAbstractScrollArea* widget() const = 0;
  virtual QTextDocument* document() const = 0;
  virtual QTextCursor textCursor() const = 0;
  virtual void setTextCursor(const QTextCursor& c) = 0;
  virtual QString toPlainText() const = 0;
  virtual void setPlainText(const QString& t) = 0;
  virtual void insertPlainText(const QString& t) = 0;
  virtual bool isReadOnly() const = 0;
  virtual void setReadOnly(bool on) = 0;
  virtual void undo() = 0;
  virtual void cut() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;
  virtual bool canPaste() const = 0;
  virtual void setExtraSelections(const QList<QTextEdit::ExtraSelection>& marks) = 0;
  virtual QTextCursor cursorForPosition(const QPoint& p) const = 0;
  virtual QRect cursorRect(const QTextCursor& c) const = 0;
  virtual void ensureCursorVisible() = 0;
  virtual void setTabStopDistance(qreal d) = 0;
  virtual void mergeCurrentCharFormat(const QTextCharFormat& f) = 0;
  virtual void setNoWrap() = 0;
  virtual void refuseOutsideDrops(bool on) = 0;
  QWidget* viewport() const { return widget()->viewport(); }
  QScrollBar* verticalScrollBar() const { return widget()->verticalScrollBar(); }
  QPalette palette() const { return widget()->palette(); }
  void setPalette(const QPalette& p) { widget()->setPalette(p); }
  void setUpdatesEnabled(bool on) { widget()->setUpdatesEnabled(on); }
  int logicalDpiX() const { return widget()->logicalDpiX(); }
};

template <class E>
class TextWidgetOf final : public TextWidget {
 public:
  explicit TextWidgetOf(E* e) : e_(e) {}
  QAbstractScrollArea* widget() const override { return e_; }
  QTextDocument* document() const override { return e_->document(); }
  QTextCursor textCursor() const override { return e_->textCursor(); }
  void setTextCursor(const QTextCursor& c) override { e_->setTextCursor(c); }
  QString toPlainText() const override { return e_->toPlainText(); }
  void setPlainText(const QString& t) override { e_->setPlainText(t); }
  void insertPlainText(const QString& t) override { e_->insertPlainText(t); }
  bool isReadOnly() const override { return e_->isReadOnly(); }
  void setReadOnly(bool on) override { e_->setReadOnly(on); }
  void undo() override { e_->undo(); }
  void cut() override { e_->cut(); }
  void copy() override { e_->copy(); }
  void paste() override { e_->paste(); }
  bool canPaste() const override { return e_->canPaste(); }
  void setExtraSelections(const QList<QTextEdit::ExtraSelection>& marks) override { e_->setExtraSelections(marks); }
  QTextCursor cursorForPosition(const QPoint& p) const override { return e_->cursorForPosition(p); }
  QRect cursorRect(const QTextCursor& c) const override { return e_->cursorRect(c); }
  void ensureCursorVisible() override { e_->ensureCursorVisible(); }
  void setTabStopDistance(qreal d) override { e_->setTabStopDistance(d); }
  void mergeCurrentCharFormat(const QTextCharFormat& f) override { e_->mergeCurrentCharFormat(f); }
  void setNoWrap() override { e_->setLineWrapMode(E::NoWrap); }
  void refuseOutsideDrops(bool on) override {
    if (auto* notice = dynamic_cast<NoticeEdit<E>*>(e_)) notice->refuseOutsideDrops = on;
  }

 private:
  E* e_;
};

}  // namespace detail

RichEdit::RichEdit() = default;

RichEdit::~RichEdit() {
  batch_.reset();
  destroy();
}

bool RichEdit::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  auto before = [this](QKeyEvent* k) {
    return beforeKey(k->key(), typesText(k), k->matches(QKeySequence::Cut), k->matches(QKeySequence::Paste),
                     k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo));
  };
  QAbstractScrollArea* widget = nullptr;
  if (sourceLayout_) {
    auto* e = new NoticeEdit<QPlainTextEdit>;
    e->before = before;
    edit_ = std::make_unique<detail::TextWidgetOf<QPlainTextEdit>>(e);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { notifyCommand(EN_CHANGE); });
    widget = e;
  } else {
    auto* e = new NoticeEdit<QTextEdit>;
    e->before = before;
    e->setAcceptRichText(false);
    edit_ = std::make_unique<detail::TextWidgetOf<QTextEdit>>(e);
    // Right-aligned and centred boxes (an editor over a cell of such a column).
    if (style & (ES_RIGHT | ES_CENTER))
      e->document()->setDefaultTextOption(QTextOption((style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignHCenter));
    QObject::connect(e, &QTextEdit::textChanged, e, [this] { notifyCommand(EN_CHANGE); });
    widget = e;
  }
  widget->setFrameStyle(QFrame::NoFrame);
  edit_->setReadOnly(style & ES_READONLY);
  if (!(style & WS_VSCROLL)) widget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // One line: no wrapping, no scroll bars; the text scrolls with the caret.
  if (!(style & ES_MULTILINE) && (style & ES_AUTOHSCROLL)) {
    edit_->setNoWrap();
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // A source editor scrolling sideways keeps its lines unwrapped.
  if ((style & ES_MULTILINE) && (style & ES_AUTOHSCROLL) && (style & WS_HSCROLL)) edit_->setNoWrap();
  return createControl(parent, rect, id, style | WS_TABSTOP, exStyle, widget, "RichEdit20A");
}

void RichEdit::setText(const std::string& text) {
  if (!edit_) return;
  noticeChange(WM_SETTEXT);
  edit_->setPlainText(QString::fromStdString(text));
  applyInset();
  syncText(text);
}

void RichEdit::setTextInset(int left, int top) {
  insetLeft_ = std::max(0, left);
  insetTop_ = std::max(0, top);
  applyInset();
}

void RichEdit::applyInset() {
  if (!edit_ || insetLeft_ < 0) return;
  QTextDocument* doc = edit_->document();
  if (qobject_cast<QPlainTextEdit*>(edit_->widget())) {
    // The line-by-line layout knows one margin for all sides only.
    doc->setDocumentMargin(std::max(insetLeft_, insetTop_));
    return;
  }
  QTextFrameFormat f = doc->rootFrame()->frameFormat();
  f.setMargin(0);
  f.setLeftMargin(insetLeft_);
  f.setTopMargin(insetTop_);
  doc->rootFrame()->setFrameFormat(f);
}

std::string RichEdit::text() const { return edit_ ? edit_->toPlainText().toStdString() : std::string(); }

void RichEdit::appendText(const std::string& text, Color color) {
  if (!edit_) return;
  QTextCursor c(edit_->document());
  c.movePosition(QTextCursor::End);
  QTextCharFormat f;
  if (color != kNoColor) f.setForeground(qcolor(color));
  c.insertText(QString::fromStdString(text), f);
  if (autoTrim_ > 0) trimToLines(autoTrim_);
  edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
}

void RichEdit::setSel(int start, int end) {
  if (!edit_) return;
  QTextCursor c = edit_->textCursor();
  const int n = textLength();
  if (start < 0) {
    c.clearSelection();
    edit_->setTextCursor(c);
    return;
  }
  if (end < 0 || end > n) end = n;
  c.setPosition(std::min(start, n));
  c.setPosition(end, QTextCursor::KeepAnchor);
  edit_->setTextCursor(c);
}

void RichEdit::getSel(int* start, int* end) const {
  QTextCursor c = edit_ ? edit_->textCursor() : QTextCursor();
  if (start) *start = edit_ ? c.selectionStart() : 0;
  if (end) *end = edit_ ? c.selectionEnd() : 0;
}

std::string RichEdit::selectedText() const {
  if (!edit_) return {};
  return edit_->textCursor().selectedText().replace(QChar(0x2029), '\n').toStdString();
}

void RichEdit::replaceSel(const std::string& text) {
  if (!edit_ || !noticeChange(EM_REPLACESEL)) return;
  QTextCursor c = edit_->textCursor();
  c.insertText(QString::fromStdString(text));
  edit_->setTextCursor(c);
}

void RichEdit::replaceAll(const std::string& text) {
  if (!edit_) return;
  setSel(0, -1);
  if (!noticeChange(WM_SETTEXT)) return;
  QTextCursor c = edit_->textCursor();
  c.insertText(QString::fromStdString(text));
  edit_->setTextCursor(c);
}

bool RichEdit::noticeChange(MsgId cause, WParam w) {
  if (!(eventMask_ & ENM_PROTECTED) || !edit_) return true;
  EnProtected n;
  n.hdr.code = EN_PROTECTED;
  n.msg = cause;
  n.wParam = w;
  getSel(&n.chrg.cpMin, &n.chrg.cpMax);
  return notifyParent(n.hdr) == 0;
}

bool RichEdit::beforeKey(int key, bool types, bool cut, bool paste, bool undo) {
  if (edit_->isReadOnly()) return false;
  if (types && typingByChar_) return true;  // the WM_CHAR types it
  if (cut) return !noticeChange(WM_CUT);
  if (paste) return !noticeChange(WM_PASTE);
  if (key == Qt::Key_Delete) return !noticeChange(WM_KEYDOWN, VK_DELETE);
  if (key == Qt::Key_Backspace) return !noticeChange(WM_KEYDOWN, VK_BACK);
  if (types) return !noticeChange(WM_CHAR, key == Qt::Key_Return || key == Qt::Key_Enter ? '\r' : WParam(0));
  if (undo) return !noticeChange(EM_UNDO);
  if (key == Qt::Key_Tab) return !noticeChange(WM_CHAR, '\t');
  return false;
}

void RichEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) {
  if (!typingByChar_) {
    defaultProc();
    return;
  }
  (void)repeat;
  (void)flags;
  if (!edit_ || edit_->isReadOnly()) return;
  const bool lineBreak = ch == '\r' || ch == '\n';
  if (!lineBreak && (ch < 0x20 || ch == 0x7F)) return;  // Backspace, Tab and Esc act on their key-down
  if (!noticeChange(WM_CHAR, ch)) return;
  const char32_t c = lineBreak ? U'\n' : char32_t(ch);
  edit_->insertPlainText(QString::fromUcs4(&c, 1));
}

int RichEdit::lineFromChar(int ch) const {
  if (!edit_) return 0;
  if (ch < 0) ch = edit_->textCursor().position();
  const QTextBlock b = edit_->document()->findBlock(std::clamp(ch, 0, textLength()));
  return b.isValid() ? b.blockNumber() : 0;
}

int RichEdit::lineIndex(int line) const {
  if (!edit_) return -1;
  if (line < 0) line = lineFromChar(-1);
  const QTextBlock b = edit_->document()->findBlockByNumber(line);
  return b.isValid() ? b.position() : -1;
}

int RichEdit::lineLength(int ch) const {
  if (!edit_) return 0;
  const QTextBlock b = edit_->document()->findBlock(std::clamp(ch, 0, textLength()));
  return b.isValid() ? b.length() - 1 : 0;
}

std::string RichEdit::lineText(int line) const {
  if (!edit_) return {};
  const QTextBlock b = edit_->document()->findBlockByNumber(line);
  return b.isValid() ? b.text().toStdString() : std::string();
}

void RichEdit::refuseOutsideDrops(bool on) {
  if (edit_) edit_->refuseOutsideDrops(on);
}

void RichEdit::setTabStops(int twips) {
  if (!edit_ || twips <= 0) return;
  edit_->setTabStopDistance(twips * edit_->logicalDpiX() / 1440.0);
}

void RichEdit::setRedraw(bool on) {
  if (!edit_) return;
  edit_->setUpdatesEnabled(on);
  if (on) edit_->viewport()->update();
}

bool RichEdit::setSelectionCharFormat(const CharFormat& cf) {
  if (!edit_) return false;
  QTextCursor c = edit_->textCursor();
  if (c.hasSelection()) c.mergeCharFormat(toQt(cf));
  else edit_->mergeCurrentCharFormat(toQt(cf));
  return true;
}

bool RichEdit::setDefaultCharFormat(const CharFormat& cf) {
  if (!edit_) return false;
  QTextCharFormat f = toQt(cf);
  QFont font = edit_->document()->defaultFont();
  if (f.hasProperty(QTextFormat::FontPointSize)) font.setPointSizeF(f.fontPointSize());
  if (cf.mask & CFM_BOLD) font.setBold(cf.effects & CFE_BOLD);
  if ((cf.mask & CFM_FACE) && !cf.faceName.empty()) font.setFamily(QString::fromStdString(Font::familyFor(cf.faceName)));
  edit_->document()->setDefaultFont(font);
  if (cf.mask & CFM_COLOR) {
    QPalette p = edit_->palette();
    p.setColor(QPalette::Text, qcolor(cf.color));
    edit_->setPalette(p);
  }
  return true;
}

CharFormat RichEdit::selectionCharFormat() const {
  CharFormat cf;
  if (!edit_) return cf;
  QTextCharFormat f = edit_->textCursor().charFormat();
  cf.mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_SIZE;
  if (f.fontWeight() >= QFont::Bold) cf.effects |= CFE_BOLD;
  if (f.fontItalic()) cf.effects |= CFE_ITALIC;
  if (f.fontUnderline()) cf.effects |= CFE_UNDERLINE;
  if (f.hasProperty(QTextFormat::ForegroundBrush)) {
    QColor q = f.foreground().color();
    cf.color = rgb(q.red(), q.green(), q.blue());
  } else {
    cf.effects |= CFE_AUTOCOLOR;
  }
  cf.heightTwips = int(f.fontPointSize() * 20);
  return cf;
}

Color RichEdit::colorAt(int pos) const {
  if (!edit_) return kNoColor;
  QTextCursor c(edit_->document());
  c.setPosition(std::min(pos + 1, textLength()));
  QTextCharFormat f = c.charFormat();
  if (!f.hasProperty(QTextFormat::ForegroundBrush)) return kNoColor;
  QColor q = f.foreground().color();
  return rgb(q.red(), q.green(), q.blue());
}

bool RichEdit::setRangeCharFormat(int start, int end, const CharFormat& cf) {
  if (!edit_) return false;
  const int n = textLength();
  QTextCursor c(edit_->document());
  c.setPosition(std::clamp(start, 0, n));
  c.setPosition(std::clamp(end, 0, n), QTextCursor::KeepAnchor);
  c.mergeCharFormat(toQt(cf));
  return true;
}

std::string RichEdit::textRange(int start, int end) const {
  if (!edit_) return {};
  const int n = textLength();
  QTextCursor c(edit_->document());
  c.setPosition(std::clamp(start, 0, n));
  c.setPosition(std::clamp(end, 0, n), QTextCursor::KeepAnchor);
  return c.selectedText().replace(QChar(0x2029), '\n').toStdString();
}

void RichEdit::beginBatch() {
  if (!edit_) return;
  if (batchDepth_++ == 0) {
    batch_ = std::make_unique<QTextCursor>(edit_->document());
    batch_->beginEditBlock();
  }
}

void RichEdit::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (batch_) batch_->endEditBlock();
  batch_.reset();
}

bool RichEdit::rangeHasFormat(int start, int end, Color color, bool bold) const {
  if (!edit_) return false;
  const QColor want = qcolor(color);
  for (QTextBlock b = edit_->document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.position() + f.length() <= start || f.position() >= end) continue;
      const QTextCharFormat cf = f.charFormat();
      if (!cf.hasProperty(QTextFormat::ForegroundBrush) || cf.foreground().color() != want) return false;
      if ((cf.fontWeight() >= QFont::Bold) != bold) return false;
    }
  }
  return true;
}

void RichEdit::setBackgroundColor(Color c) {
  if (!edit_) return;
  QPalette p = edit_->palette();
  p.setColor(QPalette::Base, qcolor(c));
  edit_->setPalette(p);
}

void RichEdit::setReadOnly(bool on) {
  if (edit_) edit_->setReadOnly(on);
}

int RichEdit::lineCount() const { return edit_ ? edit_->document()->blockCount() : 0; }

int RichEdit::lineHeight() const {
  return edit_ ? std::max(1, edit_->widget()->fontMetrics().lineSpacing()) : 1;
}

int RichEdit::lineScroll(int lines) {
  if (!edit_ || lines == 0) return 0;
  QScrollBar* bar = edit_->verticalScrollBar();
  // A plain-text layout scrolls by lines, the rich one by pixels.
  const int unit = qobject_cast<QPlainTextEdit*>(edit_->widget()) ? 1 : lineHeight();
  const int before = bar->value();
  bar->setValue(before + lines * unit);
  return (bar->value() - before) / unit;
}

int RichEdit::firstVisibleLine() const {
  if (!edit_) return 0;
  return edit_->cursorForPosition(QPoint(0, 0)).blockNumber();
}

bool RichEdit::isScrolledToEnd() const {
  if (!edit_) return true;
  const QScrollBar* bar = edit_->verticalScrollBar();
  return bar->value() >= bar->maximum();
}

int RichEdit::textLength() const { return edit_ ? edit_->document()->characterCount() - 1 : 0; }

void RichEdit::trimToLines(int maxLines) {
  if (!edit_ || maxLines <= 0) return;
  QTextDocument* doc = edit_->document();
  const int extra = doc->blockCount() - maxLines;
  if (extra <= 0) return;
  QTextCursor c(doc);
  c.movePosition(QTextCursor::Start);
  c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, extra);
  c.removeSelectedText();
}

// ---------------------------------------------------------------------------------------------
// links

namespace {

// What the original's detection takes for a link: a known scheme (or "www.") and what follows
// up to a blank or a bracket.
const QRegularExpression& linkPattern() {
  static const QRegularExpression re(QStringLiteral(R"((?:https?://|ftp://|file:|mailto:|news:|www\.)[^\s<>"]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

void collectLinks(const QString& text, int offset, std::vector<CharRange>& out) {
  QRegularExpressionMatchIterator it = linkPattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out.push_back({offset + int(m.capturedStart()), offset + int(m.capturedEnd())});
  }
}

MsgId mouseMessage(const QMouseEvent* e) {
  const bool left = e->button() == Qt::LeftButton;
  const bool right = e->button() == Qt::RightButton;
  switch (e->type()) {
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
    case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0;
    default: return 0;
  }
}

}  // namespace

void RichEdit::setAutoUrlDetect(bool on) {
  autoUrl_ = on;
  if (!edit_) return;
  if (on && !linkHooked_) {
    linkHooked_ = true;
    // Real clicks land on the viewport, clicks sent to the window on the edit itself.
    QWidget* const area = edit_->widget();
    for (QWidget* target : {static_cast<QWidget*>(area), edit_->viewport()}) {
      new detail::EventHook(target, [this, target, area](QEvent* e) {
        if (!autoUrl_ || !edit_) return false;
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
          return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const MsgId msg = mouseMessage(me);
        if (!msg) return false;
        const QPoint p = target == area ? me->position().toPoint() : target->mapTo(area, me->position().toPoint());
        std::uint32_t flags = 0;
        if (me->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
        if (me->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
        return linkMouse(msg, Point{p.x(), p.y()}, flags);
      });
    }
    QObject::connect(edit_->document(), &QTextDocument::contentsChanged, area, [this] { markLinks(); });
  }
  markLinks();
}

std::vector<CharRange> RichEdit::linkRanges() const {
  std::vector<CharRange> out;
  if (!edit_) return out;
  for (QTextBlock b = edit_->document()->begin(); b.isValid(); b = b.next()) collectLinks(b.text(), b.position(), out);
  return out;
}

int RichEdit::charFromPos(Point client) const {
  if (!edit_ || textLength() == 0) return -1;
  const QPoint vp = edit_->viewport()->mapFrom(edit_->widget(), QPoint(client.x, client.y));
  const QTextCursor c = edit_->cursorForPosition(vp);
  const int pos = c.position();
  // The caret lies before the character at pos: a point left of it is on the one before.
  if (pos > 0 && vp.x() < edit_->cursorRect(c).left()) return pos - 1;
  return pos;
}

Point RichEdit::posFromChar(int ch) const {
  if (!edit_) return {};
  QTextCursor c(edit_->document());
  c.setPosition(std::clamp(ch, 0, textLength()));
  const QPoint p = edit_->viewport()->mapTo(edit_->widget(), edit_->cursorRect(c).topLeft());
  return {p.x(), p.y()};
}

bool RichEdit::linkMouse(MsgId msg, Point client, std::uint32_t flags) {
  const int ch = charFromPos(client);
  if (ch < 0) return false;
  const QTextBlock block = edit_->document()->findBlock(ch);
  if (!block.isValid()) return false;
  std::vector<CharRange> ranges;
  collectLinks(block.text(), block.position(), ranges);
  for (const CharRange& r : ranges) {
    if (ch < r.cpMin || ch >= r.cpMax) continue;
    EnLink link;
    link.hdr.code = EN_LINK;
    link.msg = msg;
    link.wParam = flags;
    link.lParam = makeLParam(client.x, client.y);
    link.chrg = r;
    return notifyParent(link.hdr) != 0;
  }
  return false;
}

void RichEdit::markLinks() {
  if (!edit_) return;
  QList<QTextEdit::ExtraSelection> marks;
  if (autoUrl_) {
    for (const CharRange& r : linkRanges()) {
      QTextEdit::ExtraSelection sel;
      sel.cursor = QTextCursor(edit_->document());
      sel.cursor.setPosition(r.cpMin);
      sel.cursor.setPosition(r.cpMax, QTextCursor::KeepAnchor);
      sel.format.setFontUnderline(true);
      sel.format.setForeground(QColor(0, 0, 255));
      marks.push_back(sel);
    }
  }
  edit_->setExtraSelections(marks);
}

void RichEdit::hideSelection(bool hide) {
  if (!edit_) return;
  QPalette p = edit_->palette();
  if (hide) {
    p.setColor(QPalette::Highlight, Qt::transparent);
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
  } else {
    const QPalette standard = QApplication::palette(edit_->widget());
    p.setColor(QPalette::Highlight, standard.color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, standard.color(QPalette::HighlightedText));
  }
  edit_->setPalette(p);
}

void RichEdit::scrollCaret() {
  if (edit_) edit_->ensureCursorVisible();
}

LParam RichEdit::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case EM_HIDESELECTION: hideSelection(w != 0); return 0;
    case EM_SCROLLCARET: scrollCaret(); return 1;
    case EM_SETSEL: setSel(int(w), int(l)); return 0;
    default: return Control::windowProc(msg, w, l);
  }
}

// --- the edit menu's operations ---

void RichEdit::undo() {
  if (edit_ && noticeChange(EM_UNDO)) edit_->undo();
}

void RichEdit::cut() {
  if (edit_ && noticeChange(WM_CUT)) edit_->cut();
}

void RichEdit::copy() {
  if (edit_) edit_->copy();
}

void RichEdit::paste() {
  if (edit_ && noticeChange(WM_PASTE)) edit_->paste();
}

bool RichEdit::canUndo() const { return edit_ && !edit_->isReadOnly() && edit_->document()->isUndoAvailable(); }

bool RichEdit::canPaste() const { return edit_ && edit_->canPaste(); }

}  // namespace plat
