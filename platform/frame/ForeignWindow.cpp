#include "platform/frame/ForeignWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/ui/Window.h"

namespace plat {

namespace {

// Keeps the container as large as its host.
class FollowSize : public QObject {
 public:
  FollowSize(QWidget* host, QWidget* container) : QObject(container), host_(host), container_(container) {
    host->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == host_ && e->type() == QEvent::Resize && container_) container_->setGeometry(host_->rect());
    return false;
  }

 private:
  QPointer<QWidget> host_;
  QPointer<QWidget> container_;
};

}  // namespace

struct ForeignWindow::Impl {
  QPointer<QWidget> container;
  QPointer<QWindow> window;
  std::uint64_t id = 0;
};

ForeignWindow::ForeignWindow() : d_(std::make_unique<Impl>()) {}
ForeignWindow::~ForeignWindow() { release(); }

bool ForeignWindow::available(std::string* why) {
  if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) return true;
  if (why)
    *why = "embedding another program's window needs an X11 display (the platform is " +
           (qGuiApp ? QGuiApplication::platformName().toStdString() : std::string("none")) + ")";
  return false;
}

std::uint64_t ForeignWindow::nativeId(Window& w) {
  if (!available() || !w.widget()) return 0;
  return std::uint64_t(w.widget()->winId());
}

bool ForeignWindow::embed(std::uint64_t nativeId, Window& host, std::string* why) {
  if (!available(why)) return false;
  if (isEmbedded()) {
    if (why) *why = "a window is embedded already";
    return false;
  }
  if (!nativeId || !host.widget()) {
    if (why) *why = "no window to embed or no host";
    return false;
  }
  QWindow* fw = QWindow::fromWinId(WId(nativeId));
  if (!fw) {
    if (why) *why = "no window has that id";
    return false;
  }
  QWidget* container = QWidget::createWindowContainer(fw, host.widget());
  container->setGeometry(host.widget()->rect());
  new FollowSize(host.widget(), container);
  container->show();
  fw->show();
  d_->container = container;
  d_->window = fw;
  d_->id = nativeId;
  return true;
}

void ForeignWindow::release() {
  if (d_->window) {
    d_->window->hide();
    d_->window->setParent(nullptr);  // back to the desktop's root, not destroyed
    d_->window->setFlags(Qt::Window);
    d_->window->show();
  }
  delete d_->container.data();
  // A window made from a foreign id only wraps it; deleting the wrapper leaves the window.
  delete d_->window.data();
  d_->container = nullptr;
  d_->window = nullptr;
  d_->id = 0;
}

bool ForeignWindow::isEmbedded() const { return d_->container && d_->window; }
std::uint64_t ForeignWindow::embeddedId() const { return isEmbedded() ? d_->id : 0; }

}  // namespace plat
