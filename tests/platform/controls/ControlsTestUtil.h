// Small helpers shared by the control-layer tests.
#pragma once

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"

namespace ctltest {

inline bool waitFor(const std::function<bool()>& pred, int timeoutMs = 2000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return pred();
    plat::App::processEvents(5);
  }
  return true;
}

// A top-level window that records what its controls tell it.
class Host : public plat::Window {
 public:
  struct Command {
    std::uint32_t id, code;
  };
  std::vector<Command> commands;
  std::vector<int> notifyCodes;
  std::function<plat::LParam(plat::NotifyHeader*)> onNotifyFn;
  std::function<plat::LParam(plat::MsgId, plat::WParam, plat::LParam)> onMessageFn;

  bool make(int w = 400, int h = 300) {
    plat::CreateParams p;
    p.style = plat::WS_OVERLAPPEDWINDOW;
    p.rect = plat::Rect{50, 50, 50 + w, 50 + h};
    p.text = "host";
    if (!create(p)) return false;
    show();
    return true;
  }
  int countCommand(std::uint32_t id, std::uint32_t code) const {
    int n = 0;
    for (auto& c : commands)
      if (c.id == id && c.code == code) ++n;
    return n;
  }
  int countNotify(int code) const {
    int n = 0;
    for (int c : notifyCodes)
      if (c == code) ++n;
    return n;
  }

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId) override {
    commands.push_back({id, code});
    return true;
  }
  bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam* result) override {
    notifyCodes.push_back(h->code);
    if (onNotifyFn) *result = onNotifyFn(h);
    return true;
  }
  plat::LParam onMessage(plat::MsgId m, plat::WParam w, plat::LParam l) override {
    return onMessageFn ? onMessageFn(m, w, l) : 0;
  }
};

inline std::string outputPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(ORVEX_BINARY_DIR) / "tests" / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Pixels in a rectangle that differ clearly from the background colour there.
inline int inkPixels(const QImage& img, const QRect& r, QRgb background) {
  int n = 0;
  QRect area = r.intersected(img.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb p = img.pixel(x, y);
      int d = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
              std::abs(qBlue(p) - qBlue(background));
      if (d > 150) ++n;
    }
  return n;
}

}  // namespace ctltest
