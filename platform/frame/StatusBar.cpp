#include "platform/frame/StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

#include "platform/frame/FrameWindow.h"

namespace plat {

namespace {

struct Pane {
  std::uint32_t id = 0;
  std::uint32_t style = 0;
  int width = 0;
  std::string text;
  QLabel* label = nullptr;
};

}  // namespace

struct StatusBar::Impl {
  QStatusBar* bar = nullptr;
  std::vector<Pane> panes;
};

StatusBar::StatusBar() : s_(std::make_unique<Impl>()) {}
StatusBar::~StatusBar() { destroy(); }

bool StatusBar::createBar(FrameWindow& frame, std::uint32_t id) {
  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(false);
  s_->bar = bar;
  if (!createBarWidget(frame, id, "StatusBar", bar)) {
    s_->bar = nullptr;
    return false;
  }
  setBarStyle(CBRS_BOTTOM);
  frame.setStatusBar(this);
  return true;
}

bool StatusBar::setIndicators(const std::vector<std::uint32_t>& ids) {
  if (!s_->bar) return false;
  for (Pane& p : s_->panes) delete p.label;
  s_->panes.clear();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Pane p;
    p.id = ids[i];
    p.style = (i == 0 && ids[i] == ID_SEPARATOR) ? SBPS_STRETCH : SBPS_NORMAL;
    p.width = 80;
    s_->panes.push_back(p);
  }
  rebuild();
  return true;
}

void StatusBar::rebuild() {
  QStatusBar* bar = s_->bar;
  for (Pane& p : s_->panes) {
    if (p.label) {
      bar->removeWidget(p.label);
      delete p.label;
      p.label = nullptr;
    }
  }
  for (Pane& p : s_->panes) {
    auto* l = new QLabel(QString::fromStdString(p.text));
    l->setFrameShape((p.style & SBPS_NOBORDERS) ? QFrame::NoFrame : QFrame::Panel);
    l->setFrameShadow((p.style & SBPS_POPOUT) ? QFrame::Raised : QFrame::Sunken);
    l->setEnabled(!(p.style & SBPS_DISABLED));
    const bool stretch = p.style & SBPS_STRETCH;
    if (!stretch) l->setFixedWidth(std::max(0, p.width));
    p.label = l;
    bar->addPermanentWidget(l, stretch ? 1 : 0);
    l->show();
  }
}

int StatusBar::paneCount() const { return int(s_->panes.size()); }

int StatusBar::commandToIndex(std::uint32_t id) const {
  for (std::size_t i = 0; i < s_->panes.size(); ++i)
    if (s_->panes[i].id == id) return int(i);
  return -1;
}

std::uint32_t StatusBar::itemId(int index) const {
  return index >= 0 && index < paneCount() ? s_->panes[index].id : 0;
}

bool StatusBar::setPaneInfo(int index, std::uint32_t id, std::uint32_t style, int width) {
  if (index < 0 || index >= paneCount()) return false;
  Pane& p = s_->panes[index];
  p.id = id;
  p.style = style;
  p.width = width;
  rebuild();
  return true;
}

bool StatusBar::paneInfo(int index, std::uint32_t* id, std::uint32_t* style, int* width) const {
  if (index < 0 || index >= paneCount()) return false;
  const Pane& p = s_->panes[index];
  if (id) *id = p.id;
  if (style) *style = p.style;
  if (width) *width = p.label ? p.label->width() : p.width;
  return true;
}

bool StatusBar::setPaneText(int index, const std::string& text) {
  if (index < 0 || index >= paneCount()) return false;
  Pane& p = s_->panes[index];
  p.text = text;
  if (p.label) p.label->setText(QString::fromStdString(text));
  return true;
}

std::string StatusBar::paneText(int index) const {
  return index >= 0 && index < paneCount() ? s_->panes[index].text : std::string();
}

Rect StatusBar::itemRect(int index) const {
  if (index < 0 || index >= paneCount() || !s_->panes[index].label) return {};
  const QRect g = s_->panes[index].label->geometry();
  return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

}  // namespace plat
