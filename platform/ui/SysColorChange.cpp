#include "platform/ui/SysColorChange.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include "platform/ui/Messages.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

class PaletteChangeFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Widgets get their own palette events too; the application's one is sent once.
    if (watched == QCoreApplication::instance() && e->type() == QEvent::ApplicationPaletteChange)
      broadcastSysColorChange();
    return false;
  }
};

QPointer<PaletteChangeFilter>& paletteFilterSlot() {
  static QPointer<PaletteChangeFilter> filter;
  return filter;
}

}  // namespace

void watchPaletteChanges() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || paletteFilterSlot()) return;
  // Owned by the application object, so it goes with it.
  auto* filter = new PaletteChangeFilter(app);
  app->installEventFilter(filter);
  paletteFilterSlot() = filter;
}

void broadcastSysColorChange() {
  std::vector<WindowId> ids;
  {
    detail::Registry& reg = detail::registry();
    std::lock_guard lock(reg.mutex);
    ids.reserve(reg.windows.size());
    for (const auto& entry : reg.windows) ids.push_back(entry.first);
  }
  // A handler may destroy windows: each id is looked up again when it is sent.
  for (WindowId id : ids)
    if (Window::fromId(id)) sendMessage(id, WM_SYSCOLORCHANGE, 0, 0);
}

}  // namespace plat

// Every application object watches from its start.
static void startWatchingPaletteChanges() { plat::watchPaletteChanges(); }
Q_COREAPP_STARTUP_FUNCTION(startWatchingPaletteChanges)
