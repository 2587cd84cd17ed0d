// The context-help button of windows with WS_EX_CONTEXTHELP: the window manager draws the
// caption, so the button sits at the top right of the client area and reports its press as the
// caption's help button would, with HTHELP and the screen point.
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/paint/Image.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

constexpr int kHelpButtonSize = 16;

class ContextHelpButton : public QWidget {
 public:
  ContextHelpButton(WindowPrivate* d, QWidget* parent) : QWidget(parent), d_(d) {
    setObjectName(QStringLiteral("plat-context-help"));
    setFixedSize(kHelpButtonSize, kHelpButtonSize);
    setCursor(Qt::ArrowCursor);
    parent->installEventFilter(this);
    place();
    show();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!d_->helpImage.isNull()) {
      p.drawImage(QRect(0, 0, kHelpButtonSize, kHelpButtonSize), d_->helpImage);
      return;
    }
    p.fillRect(rect(), QColor(240, 240, 240));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint g = e->globalPosition().toPoint();
    if (Window* w = d_->q; w && w->exists())
      w->send(WM_NCLBUTTONDOWN, WParam(HTHELP), makeLParam(g.x(), g.y()));
  }
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded || e->type() == QEvent::Show))
      place();
    return false;
  }

 private:
  void place() {
    QWidget* p = parentWidget();
    if (!p) return;
    const QPoint origin = d_->clientOrigin();
    const int clientWidth = p->width() - 2 * origin.x();
    move(origin.x() + clientWidth - kHelpButtonSize, origin.y());
    raise();
  }
  WindowPrivate* d_;
};

}  // namespace

void WindowPrivate::syncContextHelp() {
  const bool wanted = widget && !(style & WS_CHILD) && (exStyle & WS_EX_CONTEXTHELP);
  if (!wanted) {
    if (helpButton) delete helpButton.data();
    return;
  }
  if (!helpButton) helpButton = new ContextHelpButton(this, widget);
  helpButton->update();
}

void Window::setContextHelpImage(const Image& image) {
  d_->helpImage = image.isNull() || !image.bitmap().image() ? QImage() : *image.bitmap().image();
  if (d_->helpButton) d_->helpButton->update();
}

}  // namespace plat
